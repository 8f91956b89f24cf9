// The analysis results file.
#include "output/ResultsFile.h"

#include <cmath>

#include "core/ModelName.h"
#include "core/NumberText.h"
#include "output/CodePage932.h"
#include "output/FileReplace.h"

namespace sn {
namespace {

constexpr std::size_t kZoneWidth = 14;
constexpr double kLongRunOutCycles = 1e6;  // run-outs from here on enter the linear and curve fits
constexpr const char* kLineEnd = "\r\n";

// One output line in print-zone layout: Put appends an item directly after the previous one,
// NextZone moves on to the start of the next 14-column zone. Columns count code-page bytes.
class PrintLine {
 public:
  PrintLine& Put(std::string_view item) {
    text_ += item;
    columns_ += out::PrintColumns(item);
    return *this;
  }
  PrintLine& NextZone() {
    const std::size_t next = (columns_ / kZoneWidth + 1) * kZoneWidth;
    text_.append(next - columns_, ' ');
    columns_ = next;
    return *this;
  }
  std::string Text() const { return text_ + kLineEnd; }

 private:
  std::string text_;
  std::size_t columns_{0};
};

std::string Line(std::string_view text) { return PrintLine().Put(text).Text(); }

// The full-precision form of the stress and cycles columns.
std::string FileNumber(double value) { return FormatExponent(value, 10, 2); }

std::string DataLine(std::int32_t row, double stress, double cycles, std::string_view marker) {
  return PrintLine()
      .Put(PrintedNumber(row))
      .NextZone()
      .Put(FileNumber(stress))
      .Put("   ")
      .Put(FileNumber(cycles))
      .NextZone()
      .Put(marker)
      .Text();
}

}  // namespace

std::string ResultsFileText(const TestDataSet& data,
                            const AnalysisSettings& settings,
                            const FitResult& result) {
  const bool fatigueLimitModel = MatchModelName(settings.modelWord).fatigueLimitModel;
  std::string text = PrintLine()
                         .Put(" No.")
                         .NextZone()
                         .Put("S(Y)")
                         .NextZone()
                         .Put("     Nf(X)")
                         .NextZone()
                         .Put("            RunOut Used")
                         .Text();
  std::int32_t row = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    text += DataLine(++row, data.brokenStress[i], data.brokenCycles[i], "       *");
  }
  for (std::int32_t j = 1; j <= data.runOutCount; ++j) {
    const bool used = !fatigueLimitModel && data.runOutCycles[j] >= kLongRunOutCycles;
    text += DataLine(++row, data.runOutStress[j], data.runOutCycles[j], used ? "R      *" : "R");
  }
  text += Line("");
  text += Line(settings.modelName);
  text += Line(result.equationText);
  text += PrintLine()
              .Put("RES = ")
              .Put(FormatResult(result.res))
              .NextZone()
              .Put("RES/解析データ数 = ")
              .Put(FormatResult(result.res / result.fitCount))
              .Text();
  if (fatigueLimitModel) {
    text += PrintLine()
                .Put("疲労限度 = ")
                .Put(PrintedNumber(settings.fatigueLimit))
                .Put(" (MPa)")
                .Text();
    text += PrintLine()
                .Put("限界繰返し数 = ")
                .Put(FormatResult(std::pow(10.0, result.shownKneeLogCycles)))
                .Text();
  }
  text += Line("");
  text += PrintLine().Put("標準偏差 = ").Put(FormatResult(result.standardDeviation)).Text();
  return text;
}

bool SaveResultsFile(const std::string& path,
                     const TestDataSet& data,
                     const AnalysisSettings& settings,
                     const FitResult& result,
                     UserInterface& ui) {
  if (data.brokenCount + data.runOutCount <= 0) {
    ui.ShowMessage(kMsgNoAnalysisData, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  if (result.coefB == 0) {
    ui.ShowMessage(kMsgNoRegressionCurve, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  std::string reason;
  if (!out::ReplaceFileContents(path, out::ToCodePage932(ResultsFileText(data, settings, result)),
                                reason)) {
    const std::string message = std::string(kMsgResultsNotWritten) + std::string(kLineBreak) +
                                path + std::string(kLineBreak) + reason;
    ui.ShowMessage(message, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace sn
