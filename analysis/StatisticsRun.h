// The statistics beyond the standard for the loaded data and the current settings: what the
// statistics window and snfit ask for, computed together, and the overlay curves they draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "render/StaircasePlot.h"
#include "render/StatisticsOverlay.h"
#include "statistics/Bounds.h"
#include "statistics/CensoredFit.h"
#include "statistics/FatigueStrength.h"
#include "statistics/ModelComparison.h"

namespace sn {

struct StatisticsRequest {
  bool compare{false};                   // the all-model comparison
  bool ml{false};                        // the censored ML fit and its curves
  std::vector<stats::BoundKind> bounds;  // bound kinds asked for, in the order asked
  stats::BoundLevels levels;             // C and R in percent
  std::vector<double> lives;             // cycles at which curves and bounds are reported; empty:
                                         // 2e6 and 1e7
  bool strength{false};                  // the fatigue strength at the limit life
  stats::StrengthSettings strengthSettings;  // its methods, limit life, scale, probabilities, C
  bool Any() const { return compare || ml || !bounds.empty() || strength; }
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
  bool strengthAsked{false};
  // The specimens in the order loaded, and what their evaluation found (strength.outcomes
  // follow the same order); its refusals and notes stay in strength.messages.
  std::vector<stats::StrengthSpecimen> strengthSpecimens;
  stats::FatigueStrength strength;
};

// The loaded specimens in the order of the files' lines, files in the order loaded: the order of
// a staircase test. A data set built without that order (it keeps fewer entries than it counts)
// gives its broken specimens and then its run-outs.
std::vector<stats::StrengthSpecimen> SpecimensInLoadOrder(const TestDataSet& data);

// The evaluation of one method in the record, when it was asked for (refused or not).
struct StrengthMethodView {
  bool asked{false};
  bool ok{false};
  std::string message;     // the refusal
  double mean{0};          // in the scale's unit
  double sd{0};            // in the scale's unit
  double medianStress{0};  // MPa
  const std::vector<stats::StressAtProbability>* atProbabilities{nullptr};
};
StrengthMethodView ViewOf(const stats::FatigueStrength& strength, stats::StrengthMethod method);

// The methods in the order the window, the report and the overlay list them.
inline constexpr stats::StrengthMethod kStrengthMethods[] = {
    stats::StrengthMethod::DixonMood, stats::StrengthMethod::MaximumLikelihood,
    stats::StrengthMethod::Probit};
// "Dixon-Mood", "ML", "Probit": the method's name in the tables and the overlay's legend.
std::string_view StrengthMethodTitle(stats::StrengthMethod method);

// The table of the fatigue strength: a header row (the figure, then one column per method) and
// one row per figure; "-" where a method has no such figure or was not asked for. Stresses in MPa
// with one decimal, the scale's figures with a fixed number of decimals per row.
std::vector<std::vector<std::string>> FatigueStrengthTable(const stats::FatigueStrength& strength);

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

// The overlay of the fatigue strength of method on the present axis limits: its median and its
// stresses at the probabilities as horizontal lines from the knee of the fit (or, without one,
// the shortest run-out life) to the right end of the life axis. Empty when the method stands not.
std::vector<OverlayCurve> StrengthOverlayCurves(const Session& session,
                                                const stats::FatigueStrength& strength,
                                                stats::StrengthMethod method);

// The staircase plot of the evaluated specimens (in the order loaded) with the lines of method
// (none when it stands not), in the diagram's marker and line colours.
StaircasePlot StrengthStaircasePlot(const StatisticsReport& report,
                                    stats::StrengthMethod method,
                                    const DrawingSettings& drawing);

// The ranked comparison as the lines of a plain-text table, the header first; no line ends with a
// line break.
std::vector<std::string> ComparisonTableLines(const std::vector<stats::ComparisonRow>& rows);

}  // namespace sn
