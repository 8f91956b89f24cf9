// The JSON summary of one snfit run: data, settings, fit, axes, result fields and messages, and
// the members of the import and the statistics. The only header of the batch command that
// brings in the JSON library: the files that build JSON include it, no other.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/Session.h"
#include "analysis/StatisticsRun.h"
#include "cli/ConsoleInterface.h"
#include "cli/Import.h"
#include "statistics/FatigueStrength.h"
#include "statistics/KneeCurve.h"

namespace sn::cli {

// A JSON value whose objects keep their members in the order they were added, so that the
// summary reads in the documented order.
using Json = nlohmann::ordered_json;

// What the run drew beyond the records.
struct DrawnContent {
  std::int32_t stressStep{0};           // tick step of the linear stress axis, MPa
  std::int32_t stressIntervals{0};      // whole steps in the stress span
  std::vector<double> stressLabels;     // stress-axis label values in drawing order, MPa
  std::vector<double> psnCoefficients;  // P-S-N coefficients in drawing order
};

// The summary as one JSON object, its last member "diagnostics" (the findings on the fit of a
// completed run, empty when there are none); "import" and the statistics members are added
// after it.
Json SummaryJson(const Session& session,
                 const DrawnContent& drawn,
                 const std::vector<ShownMessage>& messages,
                 bool completed,
                 const std::vector<FitDiagnostic>& diagnostics);

// The summary's "import" member: the settings each imported file was read with.
Json ImportJson(const std::vector<ImportRecord>& records);

// The JSON members "comparison", "ml", "bounds" (each only when asked for), "fatigueStrength"
// (when strength is given), "kneeMl" and "pearlChain" (each when knee is given and asks for it;
// null when refused) and "statisticsMessages", as one object whose members are added to the
// summary.
Json StatisticsJson(const StatisticsRequest& request,
                    const StatisticsReport& report,
                    const stats::FatigueStrength* strength = nullptr,
                    const stats::KneeCurve* knee = nullptr);

// The JSON members "series" and "seriesComparison" (null when not computed) of --series.
struct SnfitSeries;
Json SeriesJson(const SnfitSeries& series);

// The text of a JSON value on one line, ending with a line feed. Numbers are written as short as
// the library's Grisu2 conversion makes them while they read back to the same double (at most 17
// significant digits), non-finite numbers as null; texts are UTF-8, and bytes that are not (a
// file name from a foreign system) become U+FFFD, so that the text is always valid JSON.
std::string JsonText(const Json& value);

}  // namespace sn::cli
