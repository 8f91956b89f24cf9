// Writes small workbooks for the importer tests with libxlsxwriter, so that no binary fixture
// is kept in the tree.
#pragma once

#include <xlsxwriter.h>

#include <string>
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

}  // namespace sn::test
