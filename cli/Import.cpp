// The import options of the batch command snfit.
#include "cli/Import.h"

#include <cmath>

#include "cli/ConsoleInterface.h"
#include "cli/Summary.h"
#include "importer/DelimitedText.h"
#include "importer/Workbook_qt.h"

namespace sn::cli {
namespace {

// Sets column from columnName; false with a message if the file has no such column.
bool Column(const std::optional<std::string>& columnName,
            const std::vector<std::string>& header,
            const char* option,
            int& column,
            std::string& failure) {
  // An option that was not given leaves the detected column as it is.
  if (!columnName) return true;
  // The column is written before the check, so on failure it holds the negative value
  // ResolveColumn returned. The caller then stops on the false result.
  column = ResolveColumn(*columnName, header);
  if (column >= 0) return true;
  // The message names the option and the quoted column name as given on the command line.
  failure = std::string(option) + " の列" + QuoteCell(*columnName) + "がありません。";
  return false;
}

// These are the words for the runOutRule field of the JSON summary. AllBroken is "none", the same
// word --runout-col takes. A value outside the three cases gives an empty string.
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
                       std::string& failure,
                       InputDigest* digest) {
  // The sheet is set before reading, so that a workbook is read from the sheet asked for and not
  // from the detected one.
  ImportSettings& s = record.settings;
  if (o.sheet) s.sheet = *o.sheet;
  record.workbook = IsWorkbookPath(path);
  // A workbook, or a text file without --delimiter, is read in one call with detection. Only a
  // text file with a delimiter override takes the two-step path below.
  if (record.workbook || !o.delimiter) {
    if (!ReadImportFile(path, s, true, table, failure, nullptr, digest)) return false;
  } else {
    // The bytes are read once (a pipe gives them only once) and split again with the delimiter
    // asked for when it is not the detected one.
    std::string bytes;
    if (!ReadDelimitedBytes(path, bytes, failure, digest) ||
        !ParseDelimitedBytes(bytes, path, s, true, table, failure)) {
      return false;
    }
    // The table is split again only when the asked delimiter differs from the detected one. The
    // second parse passes false and gets the bytes by move, since they are not needed afterwards.
    // DetectTableSettings then detects the other settings again on the newly split table.
    if (*o.delimiter != s.delimiter) {
      s.delimiter = *o.delimiter;
      if (!ParseDelimitedBytes(std::move(bytes), path, s, false, table, failure)) return false;
      DetectTableSettings(table, s);
    }
  }
  // --decimal-comma can only turn the decimal comma on. Without it the detected choice stays.
  if (o.decimalComma) s.decimalComma = true;
  // The header is taken after the final split, so that column names and numbers are matched
  // against the columns actually used.
  record.header = HeaderRow(table, s);
  // The columns are resolved in order, and the cycles column is not looked at once the stress
  // column has failed.
  if (!Column(o.stressColumn, record.header, "--stress-col", s.stressColumn, failure) ||
      !Column(o.cyclesColumn, record.header, "--cycles-col", s.cyclesColumn, failure)) {
    return false;
  }
  // "none" clears the run-out column and treats every specimen as broken. Any other text must name
  // a column, which then decides run-outs.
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
  // This comes after the column choice, so --runout-at-cycles wins over --runout-col. For example,
  // "--runout-col 3 --runout-at-cycles 1e7" leaves column 3 set, but the rule is CyclesLimit.
  if (o.runOutCycles) {
    s.runOutRule = RunOutRule::CyclesLimit;
    s.runOutCycles = *o.runOutCycles;
  }
  if (o.unit) s.unit = *o.unit;
  if (o.stressRange) s.stressRange = true;
  // Unlike the optional overrides, this flag is always copied, so a file's detected value is
  // replaced even when the option is absent.
  s.skipBadRows = o.skipBadRows;
  // CheckImportSettings returns an empty text when the settings are usable, so the result is
  // success exactly when it is empty.
  failure = CheckImportSettings(s, record.header);
  return failure.empty();
}

}  // namespace

bool ImportFile(const std::string& path,
                const ImportOptions& options,
                Session& session,
                std::string_view knownLimitText,
                UserInterface& ui,
                std::ostream& err,
                ImportRecord& record,
                InputDigest* digest) {
  // The record is reset first, so that nothing from an earlier file survives in it. The file name
  // is kept even when the read fails.
  record = ImportRecord{};
  record.file = path;
  ImportTable table;
  std::string failure;
  if (!ReadWithOverrides(path, options, record, table, failure, digest)) {
    ui.ShowMessage(failure, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  // The counts are copied from the mapping result. Skipped rows are counted only with
  // --skip-bad-rows; otherwise the errors go on to AddImportedSpecimens with the flag false.
  const ImportResult result = MapRows(table, record.settings);
  record.brokenCount = result.brokenCount;
  record.runOutCount = result.runOutCount;
  record.skippedRows = options.skipBadRows ? result.errors.size() : 0;
  // One line per file on err: the settings as DescribeImportSettings words them, the broken and
  // run-out counts, and the count of skipped rows when rows are skipped. Each skipped row then
  // gets its own "snfit: skipped" line.
  err << "snfit: import " << path << ": "
      << DescribeImportSettings(record.settings, record.header, !record.workbook) << "; 破断 "
      << result.brokenCount << ", 未破断 " << result.runOutCount;
  if (options.skipBadRows) err << ", 読み飛ばした行 " << result.errors.size();
  err << '\n';
  if (options.skipBadRows) {
    for (const RowError& e : result.errors) err << "snfit: skipped " << DescribeRowError(e) << '\n';
  }
  // The specimens are added to the session's data. This call's result is the import's result, so
  // it decides whether the load failed.
  return AddImportedSpecimens(session.data, session.settings, path, result, options.skipBadRows,
                              knownLimitText, ui);
}

// One JSON object per record, in the order of the records.
Json ImportJson(const std::vector<ImportRecord>& records) {
  Json out = Json::array();
  for (const ImportRecord& r : records) {
    const ImportSettings& s = r.settings;
    // A negative column index becomes JSON null. Otherwise it becomes a 1-based number, with the
    // header text only when the index lies within the header. For example, index 2 with a
    // five-name header gives {"number": 3, "header": header[2]}.
    auto column = [&r](int c) -> Json {
      if (c < 0) return nullptr;
      Json o = {{"number", c + 1}};
      if (static_cast<std::size_t>(c) < r.header.size()) {
        o["header"] = r.header[static_cast<std::size_t>(c)];
      }
      return o;
    };
    Json file = {{"file", r.file}};
    // Only the settings that apply to the file's kind are written: the sheet for a workbook, and
    // the encoding, delimiter and decimal comma for text.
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
    // The run-out column and marks appear only under the Column rule, the cycles only under
    // CyclesLimit, and neither under AllBroken.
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

}  // namespace sn::cli
