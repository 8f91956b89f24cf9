// Writes small workbooks for the importer tests with libxlsxwriter, so that no binary fixture
// is kept in the tree, and hostile ones that no writer would make by zipping their XML parts
// with libzip.
#pragma once

#include <xlsxwriter.h>
#include <zip.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sn::test {

// A cell: a number, a text, or a formula with its cached value.
struct Formula {
  std::string text;
  double cached{0};
};
using XlsxCell = std::variant<std::monostate, double, std::string, Formula>;
using XlsxRows = std::vector<std::vector<XlsxCell>>;

struct XlsxSheet {
  std::string name;
  XlsxRows rows;
};

// Writes the sheets to path; inlineStrings writes texts inside the cells instead of in the
// shared-string table. False if the library failed.
inline bool WriteXlsx(const std::string& path,
                      const std::vector<XlsxSheet>& sheets,
                      bool inlineStrings = false) {
  lxw_workbook_options options{};
  options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) return false;
  for (const XlsxSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name.c_str());
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
        const auto row = static_cast<lxw_row_t>(r);
        const auto col = static_cast<lxw_col_t>(c);
        const XlsxCell& cell = sheet.rows[r][c];
        if (const auto* number = std::get_if<double>(&cell)) {
          worksheet_write_number(ws, row, col, *number, nullptr);
        } else if (const auto* text = std::get_if<std::string>(&cell)) {
          worksheet_write_string(ws, row, col, text->c_str(), nullptr);
        } else if (const auto* formula = std::get_if<Formula>(&cell)) {
          worksheet_write_formula_num(ws, row, col, formula->text.c_str(), nullptr,
                                      formula->cached);
        }
      }
    }
  }
  return workbook_close(workbook) == LXW_NO_ERROR;
}

// Writes a workbook of one sheet "Data" whose sheet part is sheetXml (the <sheetData> content
// is enough: it is wrapped in <worksheet>), with sharedStringsXml as the shared-string part
// when it is not empty (the <si> items: wrapped in <sst>). False if libzip failed.
inline bool WriteRawXlsx(const std::string& path,
                         const std::string& sheetData,
                         const std::string& sharedItems = {}) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<std::pair<std::string, std::string>> parts{
      {"xl/workbook.xml", "<workbook " + ns + " xmlns:r=\"" + rel +
                              "\"><sheets><sheet name=\"Data\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" Type=\"" +
           rel + "/worksheet\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"}};
  if (!sharedItems.empty()) {
    parts.push_back({"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedItems + "</sst>"});
  }
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) return false;
  for (const auto& [name, text] : parts) {
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;  // the buffers are read here, while parts still holds them
}

}  // namespace sn::test
