// The statistics beyond the standard for the loaded data and the current settings: what the
// statistics window and snfit ask for, computed together, and the overlay curves they draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "render/StatisticsOverlay.h"
#include "statistics/Bounds.h"
#include "statistics/CensoredFit.h"
#include "statistics/ModelComparison.h"

namespace sn {

struct StatisticsRequest {
  bool compare{false};                   // the all-model comparison
  bool ml{false};                        // the censored ML fit and its curves
  std::vector<stats::BoundKind> bounds;  // bound kinds asked for, in the order asked
  stats::BoundLevels levels;             // C and R in percent
  std::vector<double> lives;             // cycles at which curves and bounds are reported; empty:
                                         // 2e6 and 1e7
  bool Any() const { return compare || ml || !bounds.empty(); }
};

// The span of lives that figures beyond the standard stand on; outside it they extrapolate (the
// overlays draw dotted there, the tables mark them).
struct TestedLives {
  double lower{0};  // log10 cycles
  double upper{0};  // log10 cycles
  // True when life (cycles) lies outside them: a figure there is an extrapolation.
  bool Outside(double life) const;
};
// The lives the ML fit stands on: from the shortest to the longest life of every specimen, broken
// or run-out.
TestedLives MlTestedLives(const TestDataSet& data);
// The lives of the data of the standard's line behind the bounds.
TestedLives BoundsTestedLives(const stats::LinearBasis& basis);

// An ML curve of equal failure probability and its stresses at the lives.
struct MlCurveValues {
  stats::ProbabilityCurve curve;
  std::vector<double> stress;  // MPa at each of StatisticsReport::lives
};

struct StatisticsReport {
  std::vector<double> lives;                     // the lives used, cycles
  std::vector<stats::ComparisonRow> comparison;  // when asked for
  bool mlAsked{false};
  stats::CensoredFit ml;                  // ml.ok false: see messages
  TestedLives mlTested;                   // the lives the ML fit stands on
  std::vector<MlCurveValues> mlCurves;    // median first
  stats::LinearBasis basis;               // the standard's linear fit behind the bounds
  std::vector<stats::BoundTable> bounds;  // one per kind asked for
  std::vector<std::string> messages;      // every statistics failure, Japanese
};

// The lives typed in the statistics window's box, in cycles: numbers as the program reads every
// number (ParseDecimal), separated by blanks, semicolons or commas. A comma is a thousands
// separator when it follows a run of one to three digits and three digits follow it
// ("2,000,000"); where it follows one to three digits and some other number of digits follows,
// it might be either (or a decimal comma), and the text is refused. Each life must be a positive
// number within the range of a double. False, with a message naming every text refused (one line
// each, Japanese), when any is; lives is then left as it was. An empty text gives no lives.
bool ReadLives(std::string_view text, std::vector<double>& lives, std::string& message);

// Computes what request asks for from session.data and session.settings (axis type, model,
// fatigue limit, P-S-N option). Runs whether or not the standard's run completed.
StatisticsReport RunStatistics(const Session& session, const StatisticsRequest& request);

// The overlay curves of the report on the present axis limits: the ML median and P curves and
// every bound table that succeeded, each sampled across the life axis.
std::vector<OverlayCurve> StatisticsOverlayCurves(const Session& session,
                                                  const StatisticsRequest& request,
                                                  const StatisticsReport& report,
                                                  bool mlCurves,
                                                  bool boundCurves);

// The ranked comparison as the lines of a plain-text table, the header first; no line ends with a
// line break.
std::vector<std::string> ComparisonTableLines(const std::vector<stats::ComparisonRow>& rows);

}  // namespace sn
