// How the rows of an imported table become specimens, and what is detected from its header.
// This file has no dependencies beyond the C++ standard library and core/.
#include "importer/ImportTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace sn {
namespace {

// Rows looked at to detect the header and the decimal mark.
constexpr std::size_t kDetectRows = 50;

enum class CellNumber { Ok, NotANumber, OutOfRange };

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

CellNumber ParseNumber(std::string_view text, bool decimalComma, double& value) {
  text = TrimBlanks(text);
  std::string buffer;
  if (text.find(decimalComma ? '.' : ',') != std::string_view::npos) return CellNumber::NotANumber;
  if (decimalComma && text.find(',') != std::string_view::npos) {
    buffer.assign(text);
    std::replace(buffer.begin(), buffer.end(), ',', '.');
    text = buffer;
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars also takes "inf", "nan" and hexadecimal digits; a cell number starts with a
  // digit or a point.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
    return CellNumber::NotANumber;
  }
  const char* end = text.data() + text.size();
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (ec == std::errc::invalid_argument || ptr != end) return CellNumber::NotANumber;
  if (ec == std::errc::result_out_of_range) return CellNumber::OutOfRange;
  value = negative ? -v : v;
  return CellNumber::Ok;
}

bool IsBlankRow(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const std::string& cell) { return TrimBlanks(cell).empty(); });
}

// Index of the first non-blank row, rows.size() if none.
std::size_t FirstRow(const ImportTable& table) {
  std::size_t i = 0;
  while (i < table.rows.size() && IsBlankRow(table.rows[i])) ++i;
  return i;
}

bool Contains(const std::string& text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&text](std::string_view w) { return text.find(w) != std::string::npos; });
}

// The header text without its unit in brackets: "S (MPa)" -> "s".
std::string BaseWord(const std::string& lower) {
  std::size_t end = lower.size();
  for (std::string_view open : {"(", "[", "（", "/"}) end = std::min(end, lower.find(open));
  return std::string(TrimBlanks(std::string_view(lower).substr(0, end)));
}

enum class ColumnKind { Other, Stress, Cycles, RunOut };

// The cycles words are tried first, so that "破断繰返し数" or "cycles to failure" name the life,
// then the run-out words, then the stress words.
ColumnKind Classify(const std::string& header) {
  const std::string lower = Lower(TrimBlanks(header));
  const std::string base = BaseWord(lower);
  if (Contains(lower, {"cycle", "life", "寿命", "繰返", "繰り返", "回数"}) || base == "n" ||
      base == "nf") {
    return ColumnKind::Cycles;
  }
  if (Contains(lower, {"runout", "run-out", "run out", "censor", "status", "破断"})) {
    return ColumnKind::RunOut;
  }
  if (Contains(lower, {"stress", "load", "amplitude", "応力", "σ"}) || base == "s" ||
      base == "sa") {
    return ColumnKind::Stress;
  }
  return ColumnKind::Other;
}

std::string ColumnName(const std::vector<std::string>& header, int column) {
  if (column >= 0 && static_cast<std::size_t>(column) < header.size()) {
    const std::string_view name = TrimBlanks(header[static_cast<std::size_t>(column)]);
    if (!name.empty()) return std::string(name);
  }
  return std::to_string(column + 1) + "列目";
}

// Whether two texts are equal when ASCII letters are compared without regard to case.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Whether the mark (without surrounding blanks) is one of the words.
bool InList(std::string_view mark, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(), [mark](const std::string& w) {
    return EqualIgnoringCase(TrimBlanks(w), mark);
  });
}

std::string_view Cell(const std::vector<std::string>& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
  return row[static_cast<std::size_t>(column)];
}

// The number of a stress or cycles cell, or the reason it has none.
const char* NumberProblem(std::string_view cell, bool decimalComma, double& value) {
  if (TrimBlanks(cell).empty()) return "空です。";
  switch (ParseNumber(cell, decimalComma, value)) {
    case CellNumber::NotANumber:
      return "数値ではありません。";
    case CellNumber::OutOfRange:
      return "数値が大きすぎるか小さすぎます。";
    case CellNumber::Ok:
      break;
  }
  if (!(value > 0) || !std::isfinite(value)) return "0以下です。";
  return nullptr;
}

// Whether the data cells of column (among the first rows) all read as run-out marks, at least
// one of them a word: a column of Failure and RunOut words is the run-out column, whatever its
// header says.
bool HoldsMarkWords(const ImportTable& table,
                    std::size_t dataBegin,
                    int column,
                    const ImportSettings& s) {
  bool word = false;
  for (std::size_t i = dataBegin; i < table.rows.size() && i < dataBegin + kDetectRows; ++i) {
    const std::string_view mark = TrimBlanks(Cell(table.rows[i], column));
    if (mark.empty() || mark == "0" || mark == "1") continue;
    if (!InList(mark, s.runOutWords) && !InList(mark, s.brokenWords)) return false;
    word = true;
  }
  return word;
}

}  // namespace

std::vector<std::string> DefaultRunOutWords() {
  return {"R", "RO", "run-out", "runout", "DNF", "survived", "censored", "未破断"};
}

std::vector<std::string> DefaultBrokenWords() {
  return {"F", "failure", "broken", "fracture", "破断", "0"};
}

const char* DelimiterName(Delimiter d) {
  switch (d) {
    case Delimiter::Comma:
      return "comma";
    case Delimiter::Semicolon:
      return "semicolon";
    case Delimiter::Tab:
      return "tab";
    case Delimiter::Blanks:
      return "blank";
  }
  return "";
}

const char* EncodingName(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf16:
      return "UTF-16";
    case TextEncoding::Cp932:
      return "CP932";
  }
  return "";
}

const char* UnitName(StressUnit u) {
  switch (u) {
    case StressUnit::MPa:
      return "MPa";
    case StressUnit::Ksi:
      return "ksi";
    case StressUnit::NPerMm2:
      return "N/mm²";
  }
  return "";
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ParseCellNumber(std::string_view text, bool decimalComma, double& value) {
  return ParseNumber(text, decimalComma, value) == CellNumber::Ok;
}

std::vector<std::string> HeaderRow(const ImportTable& table, const ImportSettings& settings) {
  const std::size_t first = FirstRow(table);
  if (!settings.headerRow || first == table.rows.size()) return {};
  return table.rows[first];
}

ImportResult MapRows(const ImportTable& table, const ImportSettings& s) {
  ImportResult result;
  const std::vector<std::string> header = HeaderRow(table, s);
  std::size_t first = FirstRow(table);
  if (s.headerRow && first < table.rows.size()) ++first;

  // 1 means run-out when the column holds nothing but 0 and 1 (besides blanks).
  bool zeroOne = s.runOutRule == RunOutRule::Column;
  for (std::size_t i = first; zeroOne && i < table.rows.size(); ++i) {
    const std::string_view mark = TrimBlanks(Cell(table.rows[i], s.runOutColumn));
    if (!mark.empty() && mark != "0" && mark != "1") zeroOne = false;
  }

  for (std::size_t i = first; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (IsBlankRow(row)) continue;
    const std::int64_t rowNumber = table.rowNumbers[i];
    auto fail = [&](int column, std::string_view text, const char* reason) {
      result.errors.push_back(
          {rowNumber, ColumnName(header, column), std::string(TrimBlanks(text)), reason});
    };
    Specimen specimen;
    const std::string_view stressCell = Cell(row, s.stressColumn);
    const std::string_view cyclesCell = Cell(row, s.cyclesColumn);
    if (const char* problem = NumberProblem(stressCell, s.decimalComma, specimen.stress)) {
      fail(s.stressColumn, stressCell, problem);
      continue;
    }
    if (s.unit == StressUnit::Ksi) specimen.stress *= kMPaPerKsi;
    if (s.stressRange) specimen.stress /= 2;
    if (!(specimen.stress > 0) || !std::isfinite(specimen.stress)) {
      fail(s.stressColumn, stressCell, "MPaの振幅に直すと範囲外です。");
      continue;
    }
    if (const char* problem = NumberProblem(cyclesCell, s.decimalComma, specimen.cycles)) {
      fail(s.cyclesColumn, cyclesCell, problem);
      continue;
    }
    switch (s.runOutRule) {
      case RunOutRule::AllBroken:
        break;
      case RunOutRule::CyclesLimit:
        specimen.runOut = specimen.cycles >= s.runOutCycles;
        break;
      case RunOutRule::Column: {
        const std::string_view markCell = Cell(row, s.runOutColumn);
        const std::string_view mark = TrimBlanks(markCell);
        if (mark.empty() || InList(mark, s.brokenWords)) {
          specimen.runOut = false;
        } else if (InList(mark, s.runOutWords) || (zeroOne && mark == "1")) {
          specimen.runOut = true;
        } else {
          fail(s.runOutColumn, markCell, "破断・未破断の印として読めません。");
          continue;
        }
        break;
      }
    }
    ++(specimen.runOut ? result.runOutCount : result.brokenCount);
    result.specimens.push_back(specimen);
    result.specimenRows.push_back(rowNumber);
  }
  return result;
}

void DetectTableSettings(const ImportTable& table, ImportSettings& s) {
  const std::size_t first = FirstRow(table);
  if (first == table.rows.size()) return;
  double ignored = 0;
  const std::vector<std::string>& top = table.rows[first];
  s.headerRow = std::none_of(top.begin(), top.end(), [&ignored](const std::string& cell) {
    return ParseCellNumber(cell, false, ignored) || ParseCellNumber(cell, true, ignored);
  });

  // Decimal commas: some cell reads only with a comma as decimal mark and none with a point.
  std::size_t commaCells = 0;
  std::size_t pointCells = 0;
  std::size_t widest = 0;
  const std::size_t dataBegin = first + (s.headerRow ? 1 : 0);
  for (std::size_t i = dataBegin; i < table.rows.size() && i < dataBegin + kDetectRows; ++i) {
    widest = std::max(widest, table.rows[i].size());
    for (const std::string& cell : table.rows[i]) {
      const std::string_view t = TrimBlanks(cell);
      if (t.find(',') != std::string_view::npos && ParseCellNumber(t, true, ignored)) {
        ++commaCells;
      } else if (t.find('.') != std::string_view::npos && ParseCellNumber(t, false, ignored)) {
        ++pointCells;
      }
    }
  }
  s.decimalComma = s.delimiter != Delimiter::Comma && commaCells > 0 && pointCells == 0;

  s.stressColumn = 0;
  s.cyclesColumn = 1;
  s.runOutColumn = -1;
  s.unit = StressUnit::MPa;
  s.stressRange = false;
  if (s.headerRow) {
    int stress = -1;
    int cycles = -1;
    int runOut = -1;
    for (std::size_t c = 0; c < top.size(); ++c) {
      const int column = static_cast<int>(c);
      switch (Classify(top[c])) {
        case ColumnKind::Stress:
          if (stress < 0) stress = column;
          break;
        case ColumnKind::Cycles:
          if (cycles < 0) cycles = column;
          break;
        case ColumnKind::RunOut:
          if (runOut < 0) runOut = column;
          break;
        case ColumnKind::Other:
          break;
      }
    }
    if (stress >= 0) s.stressColumn = stress;
    if (cycles >= 0) s.cyclesColumn = cycles;
    if (s.stressColumn == s.cyclesColumn) s.cyclesColumn = s.stressColumn == 0 ? 1 : 0;
    s.runOutColumn = runOut;
    const std::string stressHeader = Lower(Cell(top, s.stressColumn));
    if (Contains(stressHeader, {"ksi"})) s.unit = StressUnit::Ksi;
    if (Contains(stressHeader, {"n/mm"})) s.unit = StressUnit::NPerMm2;
    s.stressRange = Contains(stressHeader, {"range", "範囲", "Δ"});
  }
  if (s.runOutColumn < 0) {
    for (int c = 0; c < static_cast<int>(widest); ++c) {
      if (c != s.stressColumn && c != s.cyclesColumn && HoldsMarkWords(table, dataBegin, c, s)) {
        s.runOutColumn = c;
        break;
      }
    }
  }
  s.runOutRule = s.runOutColumn >= 0 ? RunOutRule::Column : RunOutRule::AllBroken;
}

int ResolveColumn(std::string_view columnName, const std::vector<std::string>& header) {
  const std::string wanted = Lower(TrimBlanks(columnName));
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (Lower(TrimBlanks(header[c])) == wanted) return static_cast<int>(c);
  }
  int number = 0;
  const char* end = wanted.data() + wanted.size();
  const auto [ptr, ec] = std::from_chars(wanted.data(), end, number);
  if (ec == std::errc() && ptr == end && number >= 1) return number - 1;
  return -1;
}

bool AddImportedSpecimens(TestDataSet& data,
                          AnalysisSettings& settings,
                          const std::string& path,
                          const ImportResult& result,
                          bool skipBadRows,
                          std::string_view knownLimitText,
                          UserInterface& ui) {
  if (!result.errors.empty() && !skipBadRows) {
    constexpr std::size_t kShown = 10;
    std::string text = "読み込めない行が " + std::to_string(result.errors.size()) +
                       " 行あるため読み込みを中止しました。";
    for (std::size_t i = 0; i < result.errors.size() && i < kShown; ++i) {
      text += "\n\r" + DescribeRowError(result.errors[i]);
    }
    if (result.errors.size() > kShown) text += "\n\r…";
    ui.ShowMessage(text, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  return AddSpecimens(data, settings, path, result.specimens, knownLimitText, ui);
}

std::string DescribeRowError(const RowError& e) {
  return std::to_string(e.row) + "行目 " + e.column + "「" + e.text + "」: " + e.reason;
}

std::string DescribeImportSettings(const ImportSettings& s,
                                   const std::vector<std::string>& header,
                                   bool textFile) {
  std::string text;
  if (textFile) {
    text += std::string("文字コード ") + EncodingName(s.encoding) + ", 区切り " +
            DelimiterName(s.delimiter) + ", 小数点 " + (s.decimalComma ? "コンマ" : "ピリオド") +
            ", ";
  } else {
    text += "シート " + (s.sheet.empty() ? std::string("(先頭)") : s.sheet) + ", ";
  }
  text += std::string("見出し行 ") + (s.headerRow ? "あり" : "なし");
  text += ", 応力 " + ColumnName(header, s.stressColumn) + " (" + UnitName(s.unit) +
          (s.stressRange ? ", 範囲÷2)" : ", 振幅)");
  text += ", 繰返し数 " + ColumnName(header, s.cyclesColumn);
  switch (s.runOutRule) {
    case RunOutRule::Column:
      text += ", 未破断の印 " + ColumnName(header, s.runOutColumn);
      break;
    case RunOutRule::AllBroken:
      text += ", 未破断の列なし (全数破断)";
      break;
    case RunOutRule::CyclesLimit: {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%.15g", s.runOutCycles);
      text += std::string(", 繰返し数 ") + limit + " 以上を未破断";
      break;
    }
  }
  return text;
}

}  // namespace sn
