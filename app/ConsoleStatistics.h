// The statistics options of snfit (--compare, --ml, --at-life, --bounds, --confidence,
// --reliability, --overlay), their JSON fields and the ranked comparison table.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "analysis/StatisticsRun.h"

namespace sn {

struct SnfitStatisticsOptions {
  StatisticsRequest request;
  bool overlay{false};  // draw the requested statistics on the PNG and bitmap outputs
};

enum class OptionMatch { NotMine, Taken, Bad };

// A statistics option without a value (--compare, --ml, --overlay).
bool ParseStatisticsFlag(std::string_view arg, SnfitStatisticsOptions& options);

// A statistics option with its value; Bad sets error to a one-line reason.
OptionMatch ParseStatisticsOption(std::string_view arg,
                                  const std::string& value,
                                  SnfitStatisticsOptions& options,
                                  std::string& error);

// The usage lines of the statistics options.
const char* StatisticsUsage();

// The JSON members "comparison", "ml", "bounds" (each only when asked for) and
// "statisticsMessages", without the enclosing braces, starting with ", ".
std::string StatisticsJsonMembers(const StatisticsRequest& request, const StatisticsReport& report);

// Inserts members (as made above) before the closing brace of a JSON object text.
void AppendJsonMembers(std::string& objectText, const std::string& members);

// What the statistics of one snfit run gave.
struct SnfitStatistics {
  bool asked{false};        // any statistics option was given
  bool ok{true};            // no statistics message
  std::string jsonMembers;  // for AppendJsonMembers
};

// Runs the statistics asked for after the standard's run: prints the comparison table (to
// standard output, or to standard error when the JSON summary goes to standard output), each
// statistics message to standard error, and draws the overlays on canvas when asked for and the
// run drew a frame.
SnfitStatistics RunSnfitStatistics(const SnfitStatisticsOptions& options,
                                   const Session& session,
                                   ScreenCanvas& canvas,
                                   bool jsonToStandardOutput);

// The ranked comparison as a plain-text table.
void PrintComparisonTable(std::ostream& out, const std::vector<stats::ComparisonRow>& rows);

}  // namespace sn
