// Fuzz target of the workbook importer. The first byte chooses the form of the rest: the whole
// archive as bytes (damaged archives), or the sheet's XML packed into an otherwise sound
// workbook (the XML readers). Either way the import adds consistent records or fails with one
// message and leaves the records exactly as they were.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/RecordChecks.h"
#include "importer/ImportTable.h"
#include "importer/Workbook_qt.h"

namespace {

constexpr char kWorkbook[] =
    "<?xml version=\"1.0\"?><workbook "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr char kRelations[] =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
constexpr char kStrings[] =
    "<?xml version=\"1.0\"?><sst><si><t>Stress</t></si><si><t>Cycles</t></si>"
    "<si><r><t>Run</t></r><r><t>out</t></r><rPh><t>x</t></rPh></si><si><t>RO</t></si></sst>";

bool Add(zip_t* zip, const char* name, std::string_view content) {
  zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
  if (source == nullptr) return false;
  if (zip_file_add(zip, name, source, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    return false;
  }
  return true;
}

// A workbook whose sheet is the given XML.
void WriteWorkbook(const std::string& path, std::string_view sheet) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  SN_FUZZ_CHECK(zip != nullptr);
  SN_FUZZ_CHECK(Add(zip, "xl/workbook.xml", kWorkbook));
  SN_FUZZ_CHECK(Add(zip, "xl/_rels/workbook.xml.rels", kRelations));
  SN_FUZZ_CHECK(Add(zip, "xl/sharedStrings.xml", kStrings));
  SN_FUZZ_CHECK(Add(zip, "xl/worksheets/sheet1.xml", sheet));
  SN_FUZZ_CHECK(zip_close(zip) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace sn;
  using namespace sn::fuzz;
  if (size == 0) return 0;
  static const struct InputFile {
    std::string path = TempPath("sn_workbook_fuzz_") + ".xlsx";
    ~InputFile() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } input;
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  if ((bytes[0] & 1) == 0) {
    WriteFile(input.path, bytes + 1, size - 1);
  } else {
    WriteWorkbook(input.path, rest);
  }

  ImportSettings settings;
  ImportTable table;
  std::string error;
  if (!ReadWorkbook(input.path, settings, true, table, error)) {
    SN_FUZZ_CHECK(!error.empty() && table.rows.empty());
    return 0;
  }
  SN_FUZZ_CHECK(table.rows.size() == table.rowNumbers.size());
  SN_FUZZ_CHECK(static_cast<std::int64_t>(table.rows.size()) <= kMaxWorkbookRows);
  const ImportResult result = MapRows(table, settings);
  TestDataSet data = Baseline();
  AnalysisSettings analysis;
  CountingUi ui;
  const bool skipBadRows = (bytes[0] & 2) != 0;
  if (AddImportedSpecimens(data, analysis, input.path, result, skipBadRows, "", ui)) {
    SN_FUZZ_CHECK(ui.shown == 0);
    SN_FUZZ_CHECK(data.brokenCount == Baseline().brokenCount + result.brokenCount);
    CheckLoaded(data, analysis);
  } else {
    SN_FUZZ_CHECK(ui.shown == 1);
    SN_FUZZ_CHECK(SameRecords(data, Baseline()));
  }
  return 0;
}
