// The table of snfit --each.
#include "cli/Table.h"

#include <algorithm>

#include "cli/ConsoleInterface.h"
#include "cli/Summary.h"
#include "output/CsvText.h"

namespace sn::cli {
namespace {

// The columns every table has, in this order.
constexpr std::string_view kColumns[] = {"file",
                                         "completed",
                                         "exitStatus",
                                         "modelName",
                                         "brokenCount",
                                         "runOutCount",
                                         "fitCount",
                                         "coefB",
                                         "coefA",
                                         "levelE",
                                         "offsetD",
                                         "shapeC",
                                         "standardDeviation",
                                         "kneeLife",
                                         "message"};

// A number as the JSON summary writes it; a figure that is not finite is empty, as JSON's null.
std::string NumberCell(double value) {
  // Goes through JsonText so that a cell reads exactly as the summary writes the number; pop_back
  // drops its line feed. For NaN the text is "null\n", then "null", and the cell is empty.
  std::string text = JsonText(Json(value));
  text.pop_back();
  return text == "null" ? std::string() : text;
}

}  // namespace

// Starts from the --fatigue-strength methods as given and appends the --fatigue-limit-from method
// only when it is not already listed. A method named by both options therefore gets one column,
// not two.
std::vector<stats::StrengthMethod> StrengthMethodsAsked(const SnfitStatisticsOptions& options) {
  std::vector<stats::StrengthMethod> methods = options.strength.methods;
  const auto from = options.fatigueLimitFrom;
  if (from && std::find(methods.begin(), methods.end(), *from) == methods.end()) {
    methods.push_back(*from);
  }
  return methods;
}

// The columns are mlA, mlB and mlSigma first when --ml is set, then one "medianStress:<name>" per
// asked method. TableCsvRow writes row.statistics by position, so it must follow this same order.
std::vector<std::string> TableStatisticsColumns(const SnfitStatisticsOptions& options) {
  std::vector<std::string> columns;
  if (options.request.ml) columns.insert(columns.end(), {"mlA", "mlB", "mlSigma"});
  for (const stats::StrengthMethod method : StrengthMethodsAsked(options)) {
    columns.push_back("medianStress:" + std::string(stats::StrengthMethodName(method)));
  }
  return columns;
}

// The suffix test is case-sensitive, so a path ending in ".JSONL" is written as CSV.
bool TableIsJsonLines(const std::string& path) { return path.ends_with(".jsonl"); }

std::string TableCsvHeader(const SnfitStatisticsOptions& options) {
  std::string line;
  // The column names are written without CsvField; none of them holds a comma or quote.
  for (const std::string_view column : kColumns) {
    if (!line.empty()) line += ',';
    line += column;
  }
  for (const std::string& column : TableStatisticsColumns(options)) line += ',' + column;
  return line + "\r\n";
}

// Writes the cells in the order of kColumns: the file name and the message through CsvField,
// completed as a literal, and exitStatus always.
std::string TableCsvRow(const TableRow& row) {
  std::string line = CsvField(row.file);
  line += row.completed ? ",true," : ",false,";
  line += std::to_string(row.exitStatus);
  // Both helpers add the separator even when the row was not analysed. A file that did not load
  // thus keeps the header's column count, with empty cells.
  const auto number = [&line, &row](double value) {
    line += ',';
    if (row.analysed) line += NumberCell(value);
  };
  const auto count = [&line, &row](std::int32_t value) {
    line += ',';
    if (row.analysed) line += std::to_string(value);
  };
  line += ',';
  if (row.analysed) line += CsvField(row.modelName);
  count(row.brokenCount);
  count(row.runOutCount);
  count(row.fitCount);
  number(row.coefB);
  number(row.coefA);
  number(row.levelE);
  number(row.offsetD);
  number(row.shapeC);
  number(row.standardDeviation);
  // The knee cell depends only on kneeLife being present, not on analysed.
  line += ',';
  if (row.kneeLife) line += NumberCell(*row.kneeLife);
  line += ',' + CsvField(OneLine(row.message));
  // Each figure fills the next statistics column, empty where absent. The row matches the header
  // only when the vector has one entry per TableStatisticsColumns entry.
  for (const std::optional<double>& figure : row.statistics) {
    line += ',';
    if (figure) line += NumberCell(*figure);
  }
  return line + "\r\n";
}

}  // namespace sn::cli
