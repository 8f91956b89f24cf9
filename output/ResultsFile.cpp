// The analysis results file.
#include "output/ResultsFile.h"

#include <cmath>
#include <functional>

#include "core/CodePage932.h"
#include "core/ModelName.h"
#include "core/NumberText.h"
#include "output/FileReplace.h"
#include "regression/FitRules.h"

namespace sn {
namespace {

constexpr std::size_t kZoneWidth = 14;
constexpr const char* kLineEnd = "\r\n";

// One output line in print-zone layout: Put appends an item directly after the previous one,
// NextZone moves on to the start of the next 14-column zone. Columns count code-page bytes.
class PrintLine {
 public:
  PrintLine() { text_.reserve(80); }
  PrintLine& Put(std::string_view item) {
    text_ += item;
    columns_ += PrintColumns(item);
    return *this;
  }
  PrintLine& NextZone() {
    const std::size_t next = (columns_ / kZoneWidth + 1) * kZoneWidth;
    text_.append(next - columns_, ' ');
    columns_ = next;
    return *this;
  }
  // The line with its CR LF; the line is used up.
  std::string Text() {
    text_ += kLineEnd;
    return std::move(text_);
  }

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

namespace {

// The "0.0000E+0" form of a result, or nothing where the value is not finite: the result window
// leaves such a field empty, and the file shows what the window shows.
std::string ResultText(double value) {
  return std::isfinite(value) ? FormatResult(value) : std::string();
}

// Hands the file's lines in UTF-8, each with its CR LF, one at a time to put.
void ProduceResultsLines(const TestDataSet& data,
                         const AnalysisSettings& settings,
                         const FitResult& result,
                         const std::function<void(const std::string&)>& put) {
  const bool fatigueLimitModel = MatchModelName(settings.modelWord).fatigueLimitModel;
  put(PrintLine()
          .Put(" No.")
          .NextZone()
          .Put("S(Y)")
          .NextZone()
          .Put("     Nf(X)")
          .NextZone()
          .Put("            RunOut Used")
          .Text());
  std::int32_t row = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    put(DataLine(++row, data.brokenStress[i], data.brokenCycles[i], "       *"));
  }
  for (std::int32_t j = 1; j <= data.runOutCount; ++j) {
    const bool used = !fatigueLimitModel && IsLongRunOut(data.runOutCycles[j]);
    put(DataLine(++row, data.runOutStress[j], data.runOutCycles[j], used ? "R      *" : "R"));
  }
  put(Line(""));
  put(Line(settings.modelName));
  put(Line(result.equationText));
  put(PrintLine()
          .Put("RES = ")
          .Put(ResultText(result.res))
          .NextZone()
          .Put("RES/解析データ数 = ")
          .Put(ResultText(result.res / result.fitCount))
          .Text());
  if (fatigueLimitModel) {
    put(PrintLine()
            .Put("疲労限度 = ")
            .Put(PrintedNumber(settings.fatigueLimit))
            .Put(" (MPa)")
            .Text());
    put(PrintLine()
            .Put("限界繰返し数 = ")
            .Put(ResultText(std::pow(10.0, result.shownKneeLogCycles)))
            .Text());
  }
  put(Line(""));
  put(PrintLine().Put("標準偏差 = ").Put(ResultText(result.standardDeviation)).Text());
}

}  // namespace

std::string ResultsFileText(const TestDataSet& data,
                            const AnalysisSettings& settings,
                            const FitResult& result) {
  std::string text;
  ProduceResultsLines(data, settings, result, [&text](const std::string& line) { text += line; });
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
  if (!HasFitSlope(result)) {
    ui.ShowMessage(kMsgNoRegressionCurve, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  // Converted and written line by line: a file of a million specimens never lies in memory whole.
  std::string reason;
  const auto produce = [&](const ByteSink& sink) {
    ProduceResultsLines(data, settings, result, [&sink](const std::string& line) {
      // ASCII lines (every data line) are the same in code page 932.
      if (IsAscii(line)) {
        sink(line);
      } else {
        sink(ToCodePage932(line));
      }
    });
  };
  if (!ReplaceFileWith(path, produce, reason)) {
    ReportWriteFailure(kMsgResultsNotWritten, path, reason, ui);
    return false;
  }
  return true;
}

}  // namespace sn
