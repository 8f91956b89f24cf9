// The statistics beyond the standard in snfit (--compare, --ml, --at-life, --bounds,
// --confidence, --reliability, --overlay): their options and their run after the analysis.
#pragma once

#include <vector>

#include "analysis/StatisticsRun.h"
#include "core/UserInterface.h"
#include "render/ScreenCanvas.h"

namespace sn::cli {

struct SnfitStatisticsOptions {
  StatisticsRequest request;
  bool overlay{false};  // draw the requested statistics on the PNG and bitmap outputs
};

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
