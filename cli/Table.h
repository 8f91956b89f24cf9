// The table of snfit --each: one row per input file with the headline figures of its run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Statistics.h"
#include "statistics/FatigueStrength.h"

namespace sn::cli {

// One file's row. The figures of the records are those of the JSON summary; a file that did not
// load has none of them (analysed false) and its load message as its message.
struct TableRow {
  std::string file;  // the input file as named on the command line
  bool completed{false};
  int exitStatus{0};      // the status a separate snfit run of the file alone exits with
  bool analysed{false};   // the file loaded: the figures below are the run's
  std::string modelName;  // as the summary's settings.modelName
  std::int32_t brokenCount{0};
  std::int32_t runOutCount{0};
  std::int32_t fitCount{0};
  double coefB{0};
  double coefA{0};
  double levelE{0};
  double offsetD{0};
  double shapeC{0};
  double standardDeviation{0};
  std::optional<double> kneeLife;  // cycles at the knee; none when the fit has no knee
  std::string message;             // the first message box of the run, as its text
  // The statistics headline figures, one per column of TableStatisticsColumns; none where the
  // statistics gave no result.
  std::vector<std::optional<double>> statistics;
  std::string summaryLine;  // the JSON line of --table FILE.jsonl, ending with a line feed
};

// The fatigue-strength methods the options evaluate, in the order of their columns: those of
// --fatigue-strength as given, then that of --fatigue-limit-from when it is not among them.
std::vector<stats::StrengthMethod> StrengthMethodsAsked(const SnfitStatisticsOptions& options);

// The statistics headline columns the options ask for: the ML fit's a, b and sigma with --ml;
// the median fatigue strength of each method of --fatigue-strength and --fatigue-limit-from.
std::vector<std::string> TableStatisticsColumns(const SnfitStatisticsOptions& options);

// Whether the table is written as JSON lines (a path ending in .jsonl) rather than CSV.
bool TableIsJsonLines(const std::string& path);

// The CSV header line, ending with CR LF.
std::string TableCsvHeader(const SnfitStatisticsOptions& options);

// One CSV line, ending with CR LF: texts quoted where they hold a comma, a quote or a line
// break, numbers as short as reads back the same double, an absent figure empty.
std::string TableCsvRow(const TableRow& row);

}  // namespace sn::cli
