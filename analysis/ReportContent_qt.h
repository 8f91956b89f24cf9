// The analysis report's content gathered from a session and its run, for the windows and the
// batch command alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/RunRecord.h"
#include "analysis/Session.h"
#include "analysis/StatisticsRun.h"
#include "output/ReportPdf_qt.h"
#include "render/CanvasRecorder.h"
#include "statistics/FatigueStrength.h"

namespace sn {

// What was computed beyond the standard and goes into the report with the run: the statistics
// window's (or snfit's) figures and the fatigue strength at the limit life.
struct ReportStatistics {
  bool computed{false};                            // the statistics below were computed
  StatisticsRequest request;                       // what was asked for
  StatisticsReport report;                         // what it gave
  std::optional<stats::FatigueStrength> strength;  // when the fatigue strength was evaluated
  // The staircase plot of the fatigue strength, recorded from its drawing on a CanvasRecorder
  // (the plot draws on any drawing surface); the section shows it when given.
  std::optional<ReportPicture> staircasePlot;
};

// The report's sections for the statistics: the model comparison, the ML fit (coefficients,
// their standard errors, the log-likelihood and its curves at the lives) and each bound table,
// as far as they were asked for, the statistics messages at the end of the last of them.
std::vector<ReportSection> StatisticsSections(const ReportStatistics& statistics);

// The report's section for the fatigue strength at the limit life: the settings, the zone's
// levels, the methods side by side, each method's own figures, the staircase plot and the
// messages.
ReportSection FatigueStrengthSection(const stats::FatigueStrength& strength,
                                     const std::optional<ReportPicture>& staircasePlot);

// The staircase plot of method on the evaluated specimens, drawn at the statistics window's size
// and printed 138 mm wide, for the report's fatigue-strength section.
inline constexpr std::int32_t kStaircasePlotWidth = 552;   // canvas units
inline constexpr std::int32_t kStaircasePlotHeight = 400;  // canvas units
CanvasPicture StaircasePicture(const StatisticsReport& report,
                               stats::StrengthMethod method,
                               const DrawingSettings& drawing);
ReportPicture StaircaseReportPicture(CanvasPicture picture);

// The report of the session's last run, stamped with the present time: the fit's diagnostics
// under the result, then the sections of statistics when they were computed.
ReportContent ReportContentOf(const Session& session,
                              std::string program,
                              std::vector<InputFileRecord> inputs,
                              const RunRecord& run,
                              CanvasPicture picture,
                              const ReportStatistics& statistics = {});

}  // namespace sn
