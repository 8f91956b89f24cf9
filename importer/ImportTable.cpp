// How the rows of an imported table become specimens, and what is detected from its header.
// This file has no dependencies beyond the C++ standard library and core/.
#include "importer/ImportTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "core/Arithmetic.h"
#include "core/NumberText.h"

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
    if (!name.empty()) return ShownText(name);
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

// The length of the UTF-8 sequence that starts with byte c, 0 if c cannot start one.
std::size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// The code point of the well-formed UTF-8 sequence at text[i], its length in used; -1 with used
// 1 for a byte that starts no well-formed sequence.
long DecodeAt(std::string_view text, std::size_t i, std::size_t& used) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const std::size_t n = SequenceLength(byte(i));
  used = 1;
  if (n == 0 || i + n > text.size()) return -1;
  long code = n == 1 ? byte(i) : byte(i) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  used = n;
  return code;
}

void AppendUtf8(std::string& out, long code) {
  const auto put = [&out](long byte) { out.push_back(static_cast<char>(byte)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

// A mark as it is compared with the words: full-width letters, digits and signs (Ｒ, ０) as
// their half-width forms and the ideographic space as a blank, without the blanks around it.
// Japanese input methods write marks in full width as often as not.
std::string NormalisedMark(std::string_view cell) {
  std::string mark;
  mark.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size();) {
    std::size_t used = 1;
    const long code = DecodeAt(cell, i, used);
    if (code >= 0xFF01 && code <= 0xFF5E) {
      mark.push_back(static_cast<char>(code - 0xFF01 + 0x21));
    } else if (code == 0x3000) {
      mark.push_back(' ');
    } else {
      mark.append(cell.substr(i, used));
    }
    i += used;
  }
  return std::string(TrimBlanks(mark));
}

// The run-out and broken words of the settings, normalised once as the marks are.
struct MarkWords {
  explicit MarkWords(const ImportSettings& s)
      : runOut(Normalised(s.runOutWords)), broken(Normalised(s.brokenWords)) {}
  static std::vector<std::string> Normalised(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const std::string& w : words) out.push_back(NormalisedMark(w));
    return out;
  }
  std::vector<std::string> runOut;
  std::vector<std::string> broken;
};

// Whether the mark (normalised by NormalisedMark) is one of the normalised words.
bool InList(std::string_view mark, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [mark](const std::string& w) { return EqualIgnoringCase(w, mark); });
}

// Whether the mark is a word of the run-out or the broken list; 0 and 1 do not count, as a
// column of numbers may hold them for other reasons.
bool IsMarkWord(std::string_view mark, const MarkWords& words) {
  return !mark.empty() && mark != "0" && mark != "1" &&
         (InList(mark, words.runOut) || InList(mark, words.broken));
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
  // The plain-file reader refuses such a value when it takes the logarithm; refuse it here
  // already, where the row can be named.
  if (value < kLogFloor) return kLogDomainMessage;
  return nullptr;
}

// The first column other than the stress and cycles columns in which some data cell is a mark
// word, -1 if none: a column that holds a run-out mark anywhere is the run-out column, whatever
// its header says and whatever else it holds, so that no run-out is ever counted as broken
// unseen (a cell that is no mark then fails the load and is named).
int ColumnWithMarkWords(const ImportTable& table, std::size_t dataBegin, const ImportSettings& s) {
  const MarkWords words(s);
  int found = -1;
  for (std::size_t i = dataBegin; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    const std::size_t end = found < 0 ? row.size() : std::min(row.size(), std::size_t(found));
    for (std::size_t c = 0; c < end; ++c) {
      const int column = static_cast<int>(c);
      if (column == s.stressColumn || column == s.cyclesColumn) continue;
      if (TrimBlanks(row[c]).empty()) continue;
      if (IsMarkWord(NormalisedMark(row[c]), words)) {
        found = column;
        break;
      }
    }
  }
  return found;
}

// The first characters of text, at most count of them (a byte that is not UTF-8 counts as one).
std::string_view LeadingChars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    std::size_t used = 1;
    DecodeAt(text, i, used);
    i += used;
  }
  return text.substr(0, i);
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

  const MarkWords words(s);
  // 1 means run-out when the column holds nothing but 0 and 1 (besides blanks).
  bool zeroOne = s.runOutRule == RunOutRule::Column;
  for (std::size_t i = first; zeroOne && i < table.rows.size(); ++i) {
    const std::string mark = NormalisedMark(Cell(table.rows[i], s.runOutColumn));
    if (!mark.empty() && mark != "0" && mark != "1") zeroOne = false;
  }

  for (std::size_t i = first; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (IsBlankRow(row)) continue;
    const std::int64_t rowNumber = table.rowNumbers[i];
    auto fail = [&](int column, std::string_view text, const char* reason) {
      result.errors.push_back({rowNumber, ColumnName(header, column),
                               std::string(LeadingChars(TrimBlanks(text), kQuotedChars + 1)),
                               reason});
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
    if (!(specimen.stress >= kLogFloor) || !std::isfinite(specimen.stress)) {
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
        const std::string mark = NormalisedMark(markCell);
        if (mark.empty() || InList(mark, words.broken)) {
          specimen.runOut = false;
        } else if (InList(mark, words.runOut) || (zeroOne && mark == "1")) {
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
  const std::size_t dataBegin = first + (s.headerRow ? 1 : 0);
  for (std::size_t i = dataBegin; i < table.rows.size() && i < dataBegin + kDetectRows; ++i) {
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
  if (s.runOutColumn < 0) s.runOutColumn = ColumnWithMarkWords(table, dataBegin, s);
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
    text += "\n\r" + path;
    ui.ShowMessage(text, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  return AddSpecimens(data, settings, path, result.specimens, knownLimitText, ui);
}

std::string DescribeRowError(const RowError& e) {
  return std::to_string(e.row) + "行目 " + e.column + QuoteCell(e.text) + ": " + e.reason;
}

std::string ShownText(std::string_view text) {
  text = TrimBlanks(text);
  std::string shown;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    if (chars == kQuotedChars) {
      shown += "…";
      break;
    }
    std::size_t used = 1;
    const long code = DecodeAt(text, i, used);
    char hex[32];  // room for any long in hexadecimal, as the compiler counts it
    if (code < 0) {
      std::snprintf(hex, sizeof hex, "<%02X>", static_cast<unsigned char>(text[i]));
      shown += hex;
    } else if (code < 0x20 || code == 0x7F) {
      AppendUtf8(shown, code == 0x7F ? 0x2421 : 0x2400 + code);  // the control pictures
    } else if (code == 0xFEFF) {
      shown += "<BOM>";
    } else if ((code >= 0x80 && code < 0xA0) || code == 0x2028 || code == 0x2029) {
      std::snprintf(hex, sizeof hex, "<U+%04lX>", code);
      shown += hex;
    } else {
      shown.append(text.substr(i, used));
    }
    i += used;
  }
  return shown;
}

std::string QuoteCell(std::string_view text) { return "「" + ShownText(text) + "」"; }

std::string CheckImportSettings(const ImportSettings& s, const std::vector<std::string>& header) {
  struct Role {
    int column;
    const char* name;
  };
  const Role roles[] = {{s.stressColumn, "応力"},
                        {s.cyclesColumn, "繰返し数"},
                        {s.runOutRule == RunOutRule::Column ? s.runOutColumn : -1, "未破断の印"}};
  for (std::size_t a = 0; a < std::size(roles); ++a) {
    for (std::size_t b = a + 1; b < std::size(roles); ++b) {
      if (roles[a].column >= 0 && roles[a].column == roles[b].column) {
        return "列" + QuoteCell(ColumnName(header, roles[a].column)) + "が" + roles[a].name + "と" +
               roles[b].name +
               "の両方に指定されています。一つの列には一つの役割しか指定できません。";
      }
    }
  }
  return {};
}

std::string DescribeRunOutRule(const ImportSettings& s, const std::vector<std::string>& header) {
  switch (s.runOutRule) {
    case RunOutRule::Column:
      return "未破断の印 " + ColumnName(header, s.runOutColumn);
    case RunOutRule::AllBroken:
      return "未破断の列なし (全数破断)";
    case RunOutRule::CyclesLimit:
      return "繰返し数 " + FormatShortest(s.runOutCycles) + " 以上を未破断";
  }
  return {};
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
  text += ", " + DescribeRunOutRule(s, header);
  return text;
}

}  // namespace sn
