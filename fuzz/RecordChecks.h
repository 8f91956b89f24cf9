// Checks shared by the fuzz targets of the readers: a load either gives consistent records or
// fails with one message and leaves them exactly as they were.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/Arithmetic.h"
#include "core/TestFile.h"

namespace sn::fuzz {

// Wrapping the check in do/while(false) makes it a single statement, so it also works after an
// unbraced if, as in CheckGroup and CheckLoaded. On failure it prints the file, the line and the
// condition's text, then aborts, so the fuzzer records the input as a crash.
#define SN_FUZZ_CHECK(condition)                                                     \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: violated: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)

// Counts the messages a load shows. Each message must have text, no icon and only an Ok button,
// and it is always answered with Ok; the targets then require `shown` to be 0 on success and 1 on
// failure.
class CountingUi : public sn::UserInterface {
 public:
  sn::MessageAnswer ShowMessage(std::string_view text,
                                sn::MessageIcon icon,
                                sn::MessageButtons buttons) override {
    ++shown;
    SN_FUZZ_CHECK(!text.empty());
    SN_FUZZ_CHECK(icon == sn::MessageIcon::None);
    SN_FUZZ_CHECK(buttons == sn::MessageButtons::Ok);
    return sn::MessageAnswer::Ok;
  }
  // The number of ShowMessage calls since this object was built.
  int shown{0};
};

// The process id keeps parallel fuzzer processes off each other's file: stem "sn_reader_fuzz_" in
// process 42 gives "sn_reader_fuzz_42.txt" in the temporary folder.
inline std::string TempPath(const char* stem) {
  return (std::filesystem::temp_directory_path() /
          (std::string(stem) + std::to_string(static_cast<long>(getpid())) + ".txt"))
      .string();
}

inline void WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  // Truncating drops whatever a longer earlier input left behind; a failed write aborts through
  // the check.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  SN_FUZZ_CHECK(out.good());
}

// The data set every input is appended to: broken and run-out specimens from an earlier load.
inline const sn::TestDataSet& Baseline() {
  // Built once, on the first call, and the same object is returned afterwards. The load must
  // succeed, or every run aborts here.
  static const sn::TestDataSet baseline = [] {
    const char text[] = "S N\r\n400 1e5\r\n300 2e5\r\n300 1e5\r\n250 2e6 R\r\n200 6e6 R\r\n";
    const std::string path = TempPath("sn_reader_fuzz_base_");
    // `sizeof text - 1` leaves out the terminating null, so only the visible characters are
    // written.
    WriteFile(path, reinterpret_cast<const std::uint8_t*>(text), sizeof text - 1);
    sn::TestDataSet data;
    sn::AnalysisSettings settings;
    CountingUi ui;
    SN_FUZZ_CHECK(sn::LoadTestFile(data, settings, path, "", ui));
    std::filesystem::remove(path);
    return data;
  }();
  return baseline;
}

// Compares the counts, every sequence and the summary values one field by one. The file path and
// title are not compared, so a failed load may still change them.
inline bool SameRecords(const sn::TestDataSet& a, const sn::TestDataSet& b) {
  return a.brokenCount == b.brokenCount && a.runOutCount == b.runOutCount &&
         a.analysisCount == b.analysisCount && a.brokenStress == b.brokenStress &&
         a.brokenCycles == b.brokenCycles && a.brokenStressLog == b.brokenStressLog &&
         a.brokenCyclesLog == b.brokenCyclesLog && a.runOutStress == b.runOutStress &&
         a.runOutCycles == b.runOutCycles && a.runOutStressLog == b.runOutStressLog &&
         a.runOutCyclesLog == b.runOutCyclesLog && a.maxCycles == b.maxCycles &&
         a.minCycles == b.minCycles && a.maxStress == b.maxStress && a.minStress == b.minStress &&
         a.minBrokenStress == b.minBrokenStress && a.lowestLevelCycles == b.lowestLevelCycles &&
         a.estimateRunOutStress == b.estimateRunOutStress &&
         a.estimateRunOutCycles == b.estimateRunOutCycles;
}

// One specimen group: sorted by stress descending, equal stress by cycles ascending, positive
// finite values and their logarithms. Updates the extremes seen.
inline void CheckGroup(const sn::Seq& stress,
                       const sn::Seq& cycles,
                       const sn::Seq& stressLog,
                       const sn::Seq& cyclesLog,
                       std::int32_t n,
                       double& maxCycles,
                       double& minCycles) {
  // Element 0 of each sequence is unused and items run from 1 to n, so n items need a size of n +
  // 1; for example, n = 3 needs at least 4.
  const auto size = static_cast<std::size_t>(n) + 1;
  SN_FUZZ_CHECK(stress.size() >= size && cycles.size() >= size);
  SN_FUZZ_CHECK(stressLog.size() >= size && cyclesLog.size() >= size);
  for (std::int32_t i = 1; i <= n; ++i) {
    SN_FUZZ_CHECK(std::isfinite(stress[i]) && stress[i] > 0);
    SN_FUZZ_CHECK(std::isfinite(cycles[i]) && cycles[i] > 0);
    // Exact equality, so each stored logarithm must come from SafeLog10 of the very value stored
    // beside it.
    SN_FUZZ_CHECK(stressLog[i] == sn::SafeLog10(stress[i]));
    SN_FUZZ_CHECK(cyclesLog[i] == sn::SafeLog10(cycles[i]));
    if (i > 1) {
      SN_FUZZ_CHECK(stress[i - 1] >= stress[i]);
      if (stress[i - 1] == stress[i]) SN_FUZZ_CHECK(cycles[i - 1] <= cycles[i]);
    }
    // The extremes accumulate across both groups because CheckLoaded passes the same two variables
    // for each group.
    maxCycles = std::fmax(maxCycles, cycles[i]);
    minCycles = std::fmin(minCycles, cycles[i]);
  }
}

inline void CheckLoaded(const sn::TestDataSet& d, const sn::AnalysisSettings& settings) {
  const sn::TestDataSet& base = Baseline();
  const std::int32_t nb = d.brokenCount;
  const std::int32_t nr = d.runOutCount;
  SN_FUZZ_CHECK(nb >= base.brokenCount && nr >= base.runOutCount && nb >= 1);
  SN_FUZZ_CHECK(d.analysisCount >= nb && d.analysisCount - nb <= nr);
  // Seeding from the first broken value is sound only because the earlier check requires at least
  // one broken specimen.
  double maxCycles = d.brokenCycles[1];
  double minCycles = d.brokenCycles[1];
  CheckGroup(d.brokenStress, d.brokenCycles, d.brokenStressLog, d.brokenCyclesLog, nb, maxCycles,
             minCycles);
  CheckGroup(d.runOutStress, d.runOutCycles, d.runOutStressLog, d.runOutCyclesLog, nr, maxCycles,
             minCycles);
  SN_FUZZ_CHECK(d.maxCycles == maxCycles && d.minCycles == minCycles);
  // With stress sorted descending, each group's first item is its largest and its last item is its
  // smallest.
  const double maxStress =
      nr > 0 ? std::fmax(d.brokenStress[1], d.runOutStress[1]) : d.brokenStress[1];
  const double minStress =
      nr > 0 ? std::fmin(d.brokenStress[nb], d.runOutStress[nr]) : d.brokenStress[nb];
  SN_FUZZ_CHECK(d.maxStress == maxStress && d.minStress == minStress);
  SN_FUZZ_CHECK(d.minBrokenStress == d.brokenStress[nb]);
  SN_FUZZ_CHECK(d.lowestLevelCycles == d.brokenCycles[nb]);

  // The analysis data: the long run-outs in run-out order after the broken specimens.
  SN_FUZZ_CHECK(d.brokenStress.size() > static_cast<std::size_t>(d.analysisCount));
  SN_FUZZ_CHECK(d.brokenCyclesLog.size() > static_cast<std::size_t>(d.analysisCount));
  // Every run-out with at least 1e6 cycles must follow the broken specimens, in order. For
  // example, with nb = 3 and run-out cycles 2e6, 5e5 and 6e6, the run-outs land at 4 and 5, so
  // analysisCount must be 5.
  std::int32_t k = nb;
  for (std::int32_t j = 1; j <= nr; ++j) {
    if (d.runOutCycles[j] < 1e6) continue;
    ++k;
    SN_FUZZ_CHECK(k <= d.analysisCount);
    SN_FUZZ_CHECK(d.brokenStress[k] == d.runOutStress[j] && d.brokenCycles[k] == d.runOutCycles[j]);
    SN_FUZZ_CHECK(d.brokenStressLog[k] == d.runOutStressLog[j]);
    SN_FUZZ_CHECK(d.brokenCyclesLog[k] == d.runOutCyclesLog[j]);
  }
  SN_FUZZ_CHECK(k == d.analysisCount);

  // An estimate lies between sigma_b / 1.05 and sigma_b.
  const double limit = settings.fatigueLimit;
  // A limit of 0 means there is no estimate. Otherwise, with a lowest broken stress of 200, the
  // limit must lie between 200 / 1.05 ≈ 190.48 and 200.
  SN_FUZZ_CHECK(std::isfinite(limit) && limit >= 0);
  if (limit > 0) SN_FUZZ_CHECK(limit <= d.minBrokenStress && 1.05 * limit >= d.minBrokenStress);
}

}  // namespace sn::fuzz
