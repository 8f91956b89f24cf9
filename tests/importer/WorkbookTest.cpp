// Tests of the workbook reader: cell kinds, sheets, limits and damaged archives. The workbooks
// are written here with libxlsxwriter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "importer/Workbook_qt.h"
#include "tests/importer/XlsxFixture.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

using test::Formula;
using test::WriteXlsx;
using test::XlsxSheet;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class Workbook : public ::testing::Test {
 protected:
  // Two sheets: "Notes" first, then "Data" with numbers, texts, a formula and a gap row.
  std::string WriteTwoSheets(bool inlineStrings) {
    const std::string path = (dir_ / (inlineStrings ? "inline.xlsx" : "shared.xlsx")).string();
    const std::vector<XlsxSheet> sheets{
        {"Notes", {{std::string("series 7")}}},
        {"Data",
         {{std::string("Load (MPa)"), std::string("Cycles"), std::string("Status")},
          {420.0, 6.0e4, std::string("Failure")},
          {},
          {Formula{"=A2/2+40", 250.0}, 1.0e7, std::string("未破断")}}}};
    EXPECT_TRUE(WriteXlsx(path, sheets, inlineStrings));
    return path;
  }

  test::ScratchFolder dir_{"sn_workbook"};
};

// Numbers, shared or inline strings and cached formula values, with the sheet's row numbers;
// a named sheet is found without regard to case, and the sheets are listed.
TEST_F(Workbook, ReadsCellsOfTheChosenSheet) {
  for (const bool inlineStrings : {false, true}) {
    SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
    ImportSettings s;
    s.sheet = "data";
    ImportTable table;
    std::string error;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadWorkbook(WriteTwoSheets(inlineStrings), s, true, table, error, &names))
        << error;
    EXPECT_EQ(names, (std::vector<std::string>{"Notes", "Data"}));
    EXPECT_EQ(s.sheet, "Data");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"Load (MPa)", "Cycles", "Status"}));
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"420", "60000", "Failure"}));
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"250", "10000000", "未破断"}));
    EXPECT_EQ(table.rowNumbers, (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_TRUE(s.headerRow);
    EXPECT_EQ(s.runOutColumn, 2);
    const ImportResult r = MapRows(table, s);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.brokenCount, 1);
    EXPECT_EQ(r.runOutCount, 1);
  }
}

// The first sheet by default; a missing sheet is named together with the ones there are.
TEST_F(Workbook, FirstSheetAndMissingSheet) {
  const std::string path = WriteTwoSheets(false);
  ImportSettings s;
  ImportTable table;
  std::string error;
  ASSERT_TRUE(ReadWorkbook(path, s, true, table, error)) << error;
  EXPECT_EQ(s.sheet, "Notes");
  s.sheet = "Results";
  EXPECT_FALSE(ReadWorkbook(path, s, true, table, error));
  EXPECT_NE(error.find("シート「Results」がありません。シート: Notes, Data"), std::string::npos);
  EXPECT_TRUE(table.rows.empty());
}

// A workbook over the unpacked-size or row limit is refused with the limit in the message; a file
// larger than the unpacked-size limit is refused before its archive is opened.
TEST_F(Workbook, RefusesWorkbooksOverTheLimits) {
  const std::string path = WriteTwoSheets(false);
  const std::uint64_t fileBytes = std::filesystem::file_size(path);
  ImportSettings s;
  s.sheet = "Data";
  ImportTable table;
  std::string error;
  EXPECT_FALSE(ReadWorkbook(path, s, true, table, error, nullptr, {fileBytes, kMaxWorkbookRows}));
  EXPECT_NE(error.find("0 MB を超える"), std::string::npos) << error;
  EXPECT_FALSE(
      ReadWorkbook(path, s, true, table, error, nullptr, {fileBytes - 1, kMaxWorkbookRows}));
  EXPECT_NE(error.find("ブックが大きすぎます (0 MB まで)"), std::string::npos) << error;
  EXPECT_FALSE(ReadWorkbook(path, s, true, table, error, nullptr, {kMaxWorkbookBytes, 2}));
  EXPECT_NE(error.find("行数が 2 を超える"), std::string::npos) << error;
  EXPECT_TRUE(ReadWorkbook(path, s, true, table, error, nullptr, {kMaxWorkbookBytes, 3}));
}

// A row number beyond the sheet's last row (1,048,576) is refused and named; the last row itself
// is read, and a row after it without a number is refused as well.
TEST_F(Workbook, RefusesRowNumbersBeyondTheSheet) {
  const std::string path = (dir_ / "rows.xlsx").string();
  const std::string cell = "<c t=\"inlineStr\"><is><t>x</t></is></c>";
  struct Case {
    std::string rows;
    std::string refusal;  // empty: read
  };
  const Case cases[] = {
      {"<row r=\"9223372036854775807\">" + cell + "</row>",
       "行番号「9223372036854775807」がシートの最終行 1048576 を超えるため読み込めません。"},
      {"<row r=\"1048577\">" + cell + "</row>", "行番号「1048577」"},
      {"<row r=\"1048576\">" + cell + "</row><row>" + cell + "</row>", "行番号「」"},
      {"<row r=\"1048576\">" + cell + "</row>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ASSERT_TRUE(test::WriteRawXlsx(path, c.rows));
    ImportSettings s;
    ImportTable table;
    std::string error;
    const bool read = ReadWorkbook(path, s, false, table, error);
    EXPECT_EQ(read, c.refusal.empty()) << error;
    if (read) {
      ASSERT_EQ(table.rowNumbers, std::vector<std::int64_t>{1048576});
    } else {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_EQ(error.find("-9223372036854775808"), std::string::npos);
    }
  }
}

// What a workbook may hold is bounded by what it holds, not by its size on the disk: rows made
// 16,384 cells wide by one cell at column XFD (a few kilobytes of archive), too many shared
// strings and texts repeated by many cells are refused with the limit in the message.
TEST_F(Workbook, RefusesWorkbooksThatWouldHoldTooMuch) {
  const std::string path = (dir_ / "wide.xlsx").string();
  std::string wide;
  for (int r = 1; r <= 2000; ++r) {
    const std::string n = std::to_string(r);
    wide += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"XFD" + n +
            "\"><v>1</v></c></row>";
  }
  ASSERT_TRUE(test::WriteRawXlsx(path, wide));
  ImportSettings s;
  ImportTable table;
  std::string error;
  EXPECT_FALSE(ReadWorkbook(path, s, false, table, error));
  EXPECT_NE(error.find("シートのセルが 3000000 個を超えるため読み込めません"), std::string::npos)
      << error;
  EXPECT_TRUE(table.rows.empty());

  // Four shared strings against a limit of three; a long string that 100 cells repeat.
  const std::string items = "<si><t>" + std::string(1000, 'a') + "</t></si><si/><si/><si/>";
  std::string repeats;
  for (int r = 1; r <= 100; ++r) repeats += "<row><c t=\"s\"><v>0</v></c></row>";
  ASSERT_TRUE(test::WriteRawXlsx(path, repeats, items));
  WorkbookLimits limits;
  limits.sharedStrings = 3;
  EXPECT_FALSE(ReadWorkbook(path, s, false, table, error, nullptr, limits));
  EXPECT_NE(error.find("共有文字列が 3 個を超える"), std::string::npos) << error;
  limits = WorkbookLimits{};
  limits.textBytes = 50'000;
  EXPECT_FALSE(ReadWorkbook(path, s, false, table, error, nullptr, limits));
  EXPECT_NE(error.find("ブックの文字列が合わせて 0 MB を超える"), std::string::npos) << error;
  limits.textBytes = 200'000;
  ASSERT_TRUE(ReadWorkbook(path, s, false, table, error, nullptr, limits)) << error;
  EXPECT_EQ(table.rows.size(), 100u);
}

// Not an archive, a truncated one, one without a workbook: refused as damaged.
TEST_F(Workbook, RefusesDamagedArchives) {
  const std::string good = ReadBytes(WriteTwoSheets(false));
  const std::string cases[] = {"Load,Cycles\n300,1e5\n", good.substr(0, good.size() / 2),
                               good.substr(0, good.size() - 10), ""};
  for (const std::string& bytes : cases) {
    const std::string path = (dir_ / "bad.xlsx").string();
    WriteBytes(path, bytes);
    ImportSettings s;
    ImportTable table;
    std::string error;
    EXPECT_FALSE(ReadWorkbook(path, s, true, table, error));
    EXPECT_NE(error.find("壊れている"), std::string::npos) << error;
  }
}

// The digest of a read workbook is the size and SHA-256 of the file's bytes, from the read that
// opened the archive; a failed read leaves none.
TEST_F(Workbook, DigestIsThatOfTheFile) {
  const std::string path = WriteTwoSheets(false);
  const std::string bytes = ReadBytes(path);
  Sha256 expected;
  expected.Add(bytes.data(), bytes.size());
  ImportSettings s;
  ImportTable table;
  std::string error;
  InputDigest digest;
  ASSERT_TRUE(ReadImportFile(path, s, true, table, error, nullptr, &digest)) << error;
  EXPECT_EQ(digest.sha256, expected.HexDigest());
  EXPECT_EQ(digest.size, bytes.size());
  EXPECT_TRUE(digest.regularFile);

  InputDigest missing;
  EXPECT_FALSE(
      ReadImportFile((dir_ / "gone.xlsx").string(), s, true, table, error, nullptr, &missing));
  EXPECT_TRUE(missing.sha256.empty());
}

// Any single damaged byte either refuses the workbook or, where it lies in a part the reader
// never opens or in a field it ignores, reads exactly the same table: never other numbers.
TEST_F(Workbook, DamagedByteNeverChangesTheNumbers) {
  const std::string path = WriteTwoSheets(false);
  const std::string good = ReadBytes(path);
  ImportSettings s;
  s.sheet = "Data";
  ImportTable want;
  std::string error;
  ASSERT_TRUE(ReadWorkbook(path, s, false, want, error));
  const std::string bad = (dir_ / "flipped.xlsx").string();
  for (std::size_t at = 0; at < good.size(); at += 31) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    WriteBytes(bad, bytes);
    ImportSettings t;
    t.sheet = "Data";
    ImportTable got;
    if (ReadWorkbook(bad, t, false, got, error)) {
      EXPECT_EQ(got.rows, want.rows) << "byte " << at;
    }
  }
}

}  // namespace
}  // namespace sn
