// The statistics options of snfit (--compare, --ml, --at-life, --bounds, --confidence,
// --reliability, --overlay), their JSON fields and the ranked comparison table.
#pragma once

#include <string>
#include <string_view>

#include "analysis/StatisticsRun.h"
#include "cli/Summary.h"

namespace sn {

struct SnfitStatisticsOptions {
  StatisticsRequest request;
  bool overlay{false};  // draw the requested statistics on the PNG and bitmap outputs
};

// The JSON members "comparison", "ml", "bounds" (each only when asked for) and
// "statisticsMessages", as one object whose members are added to the summary.
Json StatisticsJson(const StatisticsRequest& request, const StatisticsReport& report);

// What the statistics of one snfit run gave. Its destructor cannot throw; the exception check
// cannot see through the JSON library's destructor.
struct SnfitStatistics {               // NOLINT(bugprone-exception-escape)
  bool asked{false};                   // any statistics option was given
  bool ok{true};                       // no statistics message
  Json json;                           // the members for the summary
  StatisticsReport report;             // the figures, for the curve points and the report
  std::vector<OverlayCurve> overlays;  // the curves drawn over the diagram with --overlay
};

// Runs the statistics asked for after the standard's run: prints the comparison table (to
// standard output, or to standard error when the JSON summary goes to standard output), each
// statistics message to standard error, and draws the overlays on canvas when asked for and the
// run drew a frame.
SnfitStatistics RunSnfitStatistics(const SnfitStatisticsOptions& options,
                                   const Session& session,
                                   ScreenCanvas& canvas,
                                   bool jsonToStandardOutput);

}  // namespace sn
