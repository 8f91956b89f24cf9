// The import options of the batch command snfit.
#include "cli/Import.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "cli/ConsoleInterface.h"
#include "cli/Summary.h"
#include "importer/Workbook_qt.h"

namespace sn {
namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = TrimBlanks(std::string_view(text).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!word.empty()) words.emplace_back(word);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

// Sets column from columnName; false with a message if the file has no such column.
bool Column(const std::optional<std::string>& columnName,
            const std::vector<std::string>& header,
            const char* option,
            int& column,
            std::string& failure) {
  if (!columnName) return true;
  column = ResolveColumn(*columnName, header);
  if (column >= 0) return true;
  failure = std::string(option) + " の列" + QuoteCell(*columnName) + "がありません。";
  return false;
}

const char* RuleWord(RunOutRule rule) {
  switch (rule) {
    case RunOutRule::Column:
      return "column";
    case RunOutRule::AllBroken:
      return "none";
    case RunOutRule::CyclesLimit:
      return "cycles";
  }
  return "";
}

// Reads the file and settles its settings: detected, then overridden.
bool ReadWithOverrides(const std::string& path,
                       const ImportOptions& o,
                       ImportRecord& record,
                       ImportTable& table,
                       std::string& failure) {
  ImportSettings& s = record.settings;
  if (o.sheet) s.sheet = *o.sheet;
  if (!ReadImportFile(path, s, true, table, failure)) return false;
  record.workbook = IsWorkbookPath(path);
  if (!record.workbook && o.delimiter && *o.delimiter != s.delimiter) {
    s.delimiter = *o.delimiter;
    if (!ReadImportFile(path, s, false, table, failure)) return false;
    DetectTableSettings(table, s);
  }
  if (o.decimalComma) s.decimalComma = true;
  record.header = HeaderRow(table, s);
  if (!Column(o.stressColumn, record.header, "--stress-col", s.stressColumn, failure) ||
      !Column(o.cyclesColumn, record.header, "--cycles-col", s.cyclesColumn, failure)) {
    return false;
  }
  if (o.runOutColumn) {
    if (*o.runOutColumn == "none") {
      s.runOutColumn = -1;
      s.runOutRule = RunOutRule::AllBroken;
    } else {
      if (!Column(o.runOutColumn, record.header, "--runout-col", s.runOutColumn, failure)) {
        return false;
      }
      s.runOutRule = RunOutRule::Column;
    }
  }
  if (o.runOutWords) s.runOutWords = *o.runOutWords;
  if (o.runOutCycles) {
    s.runOutRule = RunOutRule::CyclesLimit;
    s.runOutCycles = *o.runOutCycles;
  }
  if (o.unit) s.unit = *o.unit;
  if (o.stressRange) s.stressRange = true;
  s.skipBadRows = o.skipBadRows;
  failure = CheckImportSettings(s, record.header);
  return failure.empty();
}

}  // namespace

bool ParseImportFlag(std::string_view arg, ImportOptions& options) {
  if (arg == "--import") {
    options.enabled = true;
  } else if (arg == "--range") {
    options.stressRange = true;
  } else if (arg == "--decimal-comma") {
    options.decimalComma = true;
  } else if (arg == "--skip-bad-rows") {
    options.skipBadRows = true;
  } else {
    return false;
  }
  return true;
}

int ParseImportOption(std::string_view arg, const std::string& value, ImportOptions& options) {
  if (arg == "--stress-col" || arg == "--cycles-col" || arg == "--runout-col") {
    if (TrimBlanks(value).empty()) return -1;
    (arg == "--stress-col"   ? options.stressColumn
     : arg == "--cycles-col" ? options.cyclesColumn
                             : options.runOutColumn) = value;
  } else if (arg == "--runout-marks") {
    std::vector<std::string> words = SplitWords(value);
    if (words.empty()) return -1;
    options.runOutWords = std::move(words);
  } else if (arg == "--runout-at-cycles") {
    double cycles = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, cycles);
    if (ec != std::errc() || ptr != end || !(cycles > 0) || !std::isfinite(cycles)) return -1;
    options.runOutCycles = cycles;
  } else if (arg == "--unit") {
    if (value == "MPa" || value == "N/mm2") {
      options.unit = value == "MPa" ? StressUnit::MPa : StressUnit::NPerMm2;
    } else if (value == "ksi") {
      options.unit = StressUnit::Ksi;
    } else {
      return -1;
    }
  } else if (arg == "--delimiter") {
    for (const Delimiter d :
         {Delimiter::Comma, Delimiter::Semicolon, Delimiter::Tab, Delimiter::Blanks}) {
      if (value == DelimiterName(d)) options.delimiter = d;
    }
    if (value == ",") options.delimiter = Delimiter::Comma;
    if (value == ";") options.delimiter = Delimiter::Semicolon;
    if (!options.delimiter) return -1;
  } else if (arg == "--sheet") {
    options.sheet = value;
  } else {
    return 0;
  }
  return 1;
}

bool ImportFile(const std::string& path,
                const ImportOptions& options,
                Session& session,
                std::string_view knownLimitText,
                UserInterface& ui,
                std::ostream& err,
                ImportRecord& record) {
  record = ImportRecord{};
  record.file = path;
  ImportTable table;
  std::string failure;
  if (!ReadWithOverrides(path, options, record, table, failure)) {
    ui.ShowMessage(failure, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  const ImportResult result = MapRows(table, record.settings);
  record.brokenCount = result.brokenCount;
  record.runOutCount = result.runOutCount;
  record.skippedRows = options.skipBadRows ? result.errors.size() : 0;
  err << "snfit: import " << path << ": "
      << DescribeImportSettings(record.settings, record.header, !record.workbook) << "; 破断 "
      << result.brokenCount << ", 未破断 " << result.runOutCount;
  if (options.skipBadRows) err << ", 読み飛ばした行 " << result.errors.size();
  err << '\n';
  if (options.skipBadRows) {
    for (const RowError& e : result.errors) err << "snfit: skipped " << DescribeRowError(e) << '\n';
  }
  return AddImportedSpecimens(session.data, session.settings, path, result, options.skipBadRows,
                              knownLimitText, ui);
}

Json ImportJson(const std::vector<ImportRecord>& records) {
  Json out = Json::array();
  for (const ImportRecord& r : records) {
    const ImportSettings& s = r.settings;
    auto column = [&r](int c) -> Json {
      if (c < 0) return nullptr;
      Json o = {{"number", c + 1}};
      if (static_cast<std::size_t>(c) < r.header.size()) {
        o["header"] = r.header[static_cast<std::size_t>(c)];
      }
      return o;
    };
    Json file = {{"file", r.file}};
    if (r.workbook) {
      file["sheet"] = s.sheet;
    } else {
      file["encoding"] = EncodingName(s.encoding);
      file["delimiter"] = DelimiterName(s.delimiter);
      file["decimalComma"] = s.decimalComma;
    }
    file["headerRow"] = s.headerRow;
    file["stressColumn"] = column(s.stressColumn);
    file["cyclesColumn"] = column(s.cyclesColumn);
    file["runOutRule"] = RuleWord(s.runOutRule);
    if (s.runOutRule == RunOutRule::Column) {
      file["runOutColumn"] = column(s.runOutColumn);
      file["runOutMarks"] = s.runOutWords;
    }
    if (s.runOutRule == RunOutRule::CyclesLimit) file["runOutCycles"] = s.runOutCycles;
    file["unit"] = UnitName(s.unit);
    file["range"] = s.stressRange;
    file["brokenCount"] = r.brokenCount;
    file["runOutCount"] = r.runOutCount;
    file["skippedRows"] = r.skippedRows;
    out.push_back(std::move(file));
  }
  return out;
}

}  // namespace sn
