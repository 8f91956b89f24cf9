// The analysis results file: the specimens with their use in the fit, the model, the regression
// equation and the scatter statistics, as text in code page 932 with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "core/Records.h"
#include "core/UserInterface.h"

namespace sn {

// Refusals of the save command.
inline constexpr std::string_view kMsgNoAnalysisData =
    "解析データが入力されてません｡保存できませんでした｡";
inline constexpr std::string_view kMsgNoRegressionCurve =
    "S-N回帰曲線が得られていません｡保存できませんでした｡";
// Heading of the message shown when the file cannot be created or written.
inline constexpr std::string_view kMsgResultsNotWritten = "解析結果を保存できませんでした｡";

// The file's lines in UTF-8, each ending in CR LF, laid out in 14-column print zones: one line per
// specimen (broken specimens, then run-outs, each in the order of the data set) with its stress
// and cycles at full precision in "0.0000000000E+00" and its marker ("       *" used by the fit,
// "R      *" a run-out used by the fit, "R" a run-out left out), then the model name, the
// equation, RES and RES per datum, the fatigue limit and knee life for the bilinear and hyperbola
// models, and the standard deviation. The linear and curve models use the run-outs of at least
// 1,000,000 cycles; the bilinear and hyperbola models use none.
std::string ResultsFileText(const TestDataSet& data,
                            const AnalysisSettings& settings,
                            const FitResult& result);

// The save command after the file dialog: refuses with kMsgNoAnalysisData when no specimen is
// loaded (the caller also refuses when the settings window's grid is empty) and with
// kMsgNoRegressionCurve when coefB is 0; otherwise writes the file at path in code page 932,
// replacing an existing file only once the new one is complete. A file that cannot be created or
// written is reported through ui (kMsgResultsNotWritten, the path and the cause) and leaves an
// existing file as it was. Returns true when the file was written.
bool SaveResultsFile(const std::string& path,
                     const TestDataSet& data,
                     const AnalysisSettings& settings,
                     const FitResult& result,
                     UserInterface& ui);

}  // namespace sn
