// The statistics beyond the standard in snfit (--compare, --ml, --at-life, --bounds,
// --confidence, --reliability, --overlay, the fatigue strength at the limit life and the whole
// S-N curve with its knee): their options, the fatigue strength and the knee evaluated before the
// analysis and the rest run after it.
#pragma once

#include <optional>
#include <vector>

#include "analysis/StatisticsRun.h"
#include "core/UserInterface.h"
#include "render/ScreenCanvas.h"
#include "statistics/FatigueStrength.h"
#include "statistics/KneeCurve.h"

namespace sn::cli {

struct SnfitStatisticsOptions {
  StatisticsRequest request;
  bool overlay{false};  // draw the requested statistics on the PNG and bitmap outputs
  // The fatigue strength at the limit life: methods, limit, scale and probabilities (the
  // confidence of the ML interval is request.levels.levelPercent, as for the bounds).
  stats::StrengthSettings strength;
  bool strengthProbabilitiesGiven{false};  // --strength-prob replaced the default set
  std::optional<stats::StrengthMethod> fatigueLimitFrom;  // its median becomes the known limit
  // The whole S-N curve with its knee and the pearl chain (the limit life is strength's).
  stats::KneeSettings knee;
};

// The fatigue strength of one snfit run, evaluated before the standard's analysis.
struct SnfitStrength {
  bool asked{false};              // --fatigue-strength or --fatigue-limit-from was given
  bool ok{true};                  // no method asked for was refused
  stats::FatigueStrength result;  // its messages include a refused --fatigue-limit-from
  std::vector<stats::StrengthSpecimen> specimens;  // as evaluated: in the order loaded
  stats::StrengthMethod plotted{stats::StrengthMethod::DixonMood};  // the report's staircase lines
};

// Evaluates the methods asked for (those of --fatigue-strength and --fatigue-limit-from) on the
// loaded specimens and prints each message to standard error. With --fatigue-limit-from the
// method's median stress becomes the known fatigue limit of the analysis, as if typed in the
// known-value box; when that method is refused the analysis keeps the limit it had.
SnfitStrength TakeSnfitStrength(const SnfitStatisticsOptions& options, Session& session);

// The whole S-N curve with its knee and the pearl chain of one snfit run.
struct SnfitKnee {
  bool asked{false};  // --knee-ml or --pearl-chain was given
  bool ok{true};      // neither was refused
  stats::KneeCurve result;
};

// Evaluates what --knee-ml and --pearl-chain ask for on the loaded specimens, at the limit life of
// --limit-cycles, and prints each refusal to standard error.
SnfitKnee TakeSnfitKnee(const SnfitStatisticsOptions& options, const Session& session);

// What the statistics of one snfit run gave.
struct SnfitStatistics {
  bool asked{false};                   // any statistics option was given
  bool ok{true};                       // no statistics message
  bool written{true};                  // the comparison table reached standard output
  StatisticsReport report;             // the figures, for the curve points and the report
  std::vector<OverlayCurve> overlays;  // the curves drawn over the diagram with --overlay
};

// Runs the statistics asked for after the standard's run: prints the comparison table (to
// standard output, a failed write reported through ui, or to standard error when the JSON
// summary goes to standard output), each
// statistics message to standard error, and draws the overlays on canvas when asked for and the
// run drew a frame.
SnfitStatistics RunSnfitStatistics(const SnfitStatisticsOptions& options,
                                   const Session& session,
                                   ScreenCanvas& canvas,
                                   bool jsonToStandardOutput,
                                   UserInterface& ui);

}  // namespace sn::cli
