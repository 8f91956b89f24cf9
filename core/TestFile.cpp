// The load of a test-result file or of specimens another reader read: steps 1 to 13 on a staged
// copy of the data set that replaces it only when every step succeeded.
#include "core/TestFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <string>

#include "core/Arithmetic.h"
#include "core/SpecimenSet.h"
#include "core/TestFileReader.h"

namespace sn {
namespace {

// Steps 1 to 13 around a reading step that appends the new specimens to the staged set.
bool LoadSpecimens(TestDataSet& data,
                   AnalysisSettings& settings,
                   const std::string& path,
                   std::string_view knownLimitText,
                   UserInterface& ui,
                   const std::function<bool(TestDataSet&, std::string&)>& read) {
  data.filePath = path;
  data.fileTitle = std::filesystem::path(path).filename().string();
  settings.fatigueLimit = 0;

  // The whole load works on a copy that replaces the data set only when every step succeeded,
  // so a failed load leaves the specimens of the earlier loads exactly as they were.
  std::string failure;
  try {
    TestDataSet staged = data;
    double fatigueLimit = 0;
    if (read(staged, failure)) {
      if (staged.brokenCount == 0 && staged.runOutCount == data.runOutCount) {
        // Nothing loaded and nothing read: the file holds no data line, and the user is told
        // which file that was (the standard's message would only say that no specimen broke).
        failure = "ファイル「" + data.fileTitle + "」には試験データの行がありません。";
      } else if (FillRecords(staged, knownLimitText, fatigueLimit, failure)) {
        data = std::move(staged);
        settings.fatigueLimit = fatigueLimit;
        return true;
      }
    }
  } catch (const LogDomainError&) {
    failure = kLogDomainMessage;
  } catch (const ArithmeticFault&) {
    failure = "数値が大きすぎて計算できません。";
  } catch (const std::bad_alloc&) {
    failure = "メモリが足りないため読み込めません。";
  }
  ui.ShowMessage(failure, MessageIcon::None, MessageButtons::Ok);
  return false;
}

}  // namespace

bool LoadTestFile(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::string_view knownLimitText,
                  UserInterface& ui,
                  InputDigest* digest) {
  return LoadSpecimens(data, settings, path, knownLimitText, ui,
                       [&path, digest](TestDataSet& staged, std::string& failure) {
                         return ReadSpecimens(path, staged, failure, digest);
                       });
}

bool AddSpecimens(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::span<const Specimen> specimens,
                  std::string_view knownLimitText,
                  UserInterface& ui) {
  return LoadSpecimens(
      data, settings, path, knownLimitText, ui,
      [specimens](TestDataSet& staged, std::string& failure) {
        KeepLoadedEntries(staged);
        std::size_t row = 0;
        for (const Specimen& s : specimens) {
          ++row;
          std::int32_t& count = s.runOut ? staged.runOutCount : staged.brokenCount;
          if (count == std::numeric_limits<std::int32_t>::max()) {
            failure = std::to_string(row) + "件目: データの数が多すぎます。";
            return false;
          }
          ++count;
          staged.loadOrder.push_back({s.stress, s.cycles, s.runOut});
          (s.runOut ? staged.runOutStress : staged.brokenStress).push_back(s.stress);
          (s.runOut ? staged.runOutCycles : staged.brokenCycles).push_back(s.cycles);
        }
        return true;
      });
}

double EstimatedFatigueLimit(TestDataSet& data) {
  if (data.brokenCount <= 0) return 0;
  try {
    return EstimateFatigueLimit(data);
  } catch (const ArithmeticFault&) {
    return 0;
  }
}

}  // namespace sn
