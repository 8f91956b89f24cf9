// An imported table of text cells and how its rows become specimens.
// This header has no dependencies beyond the C++ standard library and core/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TestFile.h"
#include "core/UserInterface.h"
#include "importer/ImportSettings.h"

namespace sn {

// The cells of a file as UTF-8 texts, row by row, with each row's number in the file (the line
// of a text file where the row begins, the row of a workbook sheet), 1-based.
struct ImportTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::int64_t> rowNumbers;  // same size as rows
};

// A row that cannot be read: where, what it holds and why.
struct RowError {
  std::int64_t row{0};  // row number in the file
  std::string column;   // the column's header text, or "3列目"
  std::string text;     // the cell as written, its first kQuotedChars + 1 characters at most
  std::string reason;   // Japanese
};

struct ImportResult {
  std::vector<Specimen> specimens;         // stress amplitude in MPa, in the order of the file
  std::vector<std::int64_t> specimenRows;  // row number in the file of each specimen
  std::vector<RowError> errors;
  std::int32_t brokenCount{0};
  std::int32_t runOutCount{0};
};

// Reads the data rows of table (after the header row, if settings says there is one) by the
// settings: blank rows are passed over; every other row gives a specimen or an error.
ImportResult MapRows(const ImportTable& table, const ImportSettings& settings);

// The header row (the first non-blank row) when settings.headerRow, else an empty row.
std::vector<std::string> HeaderRow(const ImportTable& table, const ImportSettings& settings);

// Detects on a split table: whether it has a header row, whether it writes decimal commas
// (only when the delimiter is not a comma), the stress, cycles and run-out columns from the
// header words, and the unit and range from the header of the stress column.
void DetectTableSettings(const ImportTable& table, ImportSettings& settings);

// The 0-based column named by columnName, a header text (case and surrounding blanks ignored) or a
// 1-based number; -1 when nothing matches.
int ResolveColumn(std::string_view columnName, const std::vector<std::string>& header);

// "3行目 応力 (MPa)「abc」: 数値ではありません。"
std::string DescribeRowError(const RowError& e);

// Characters of a cell that a message quotes; a longer cell is cut there and ends in "…".
inline constexpr std::size_t kQuotedChars = 60;

// The text as every import message shows a cell or a header: at most kQuotedChars characters
// and then "…", control characters as their visible symbols (a NUL as "␀", a tab as "␉"), a
// byte-order mark inside the text as "<BOM>", other invisible separators as "<U+2028>" and
// bytes that are not UTF-8 as "<FF>". Blanks around the text are left out.
std::string ShownText(std::string_view text);

// ShownText in the corner brackets of the messages: 「abc」.
std::string QuoteCell(std::string_view text);

// Whether settings give one column two roles (stress, cycles, run-out marks): the message that
// refuses them, naming the column, or empty when each column has one role.
std::string CheckImportSettings(const ImportSettings& settings,
                                const std::vector<std::string>& header);

// How settings tell a run-out, as the console line and the dialog state it:
// "未破断の印 Status", "未破断の列なし (全数破断)" or "繰返し数 1E+07 以上を未破断".
std::string DescribeRunOutRule(const ImportSettings& settings,
                               const std::vector<std::string>& header);

// One line that states the settings, for the console and the records of the dialog.
std::string DescribeImportSettings(const ImportSettings& s,
                                   const std::vector<std::string>& header,
                                   bool textFile);

// Adds the specimens of result to the records through AddSpecimens, as a load of the file at
// path. Rows in error refuse the whole import, with a message that names them, unless
// skipBadRows; then they are left out. On failure the records stay as they were.
bool AddImportedSpecimens(TestDataSet& data,
                          AnalysisSettings& settings,
                          const std::string& path,
                          const ImportResult& result,
                          bool skipBadRows,
                          std::string_view knownLimitText,
                          UserInterface& ui);

// A cell's text without the blanks around it.
std::string_view TrimBlanks(std::string_view text);

// The stress or cycles cell as a number: a decimal number with an optional sign, fraction and
// exponent, with a comma as decimal mark when decimalComma; false if it is none.
bool ParseCellNumber(std::string_view text, bool decimalComma, double& value);

}  // namespace sn
