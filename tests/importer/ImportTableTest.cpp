// Tests of how table rows become specimens: marks, units, errors, detection from the header,
// and the refusal or skipping of rows in error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/ImportTable.h"
#include "tests/support/RecordingUserInterface.h"

namespace sn {
namespace {

ImportTable Table(std::vector<std::vector<std::string>> rows) {
  ImportTable t;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    t.rows.push_back(std::move(rows[i]));
    t.rowNumbers.push_back(static_cast<std::int64_t>(i) + 1);
  }
  return t;
}

ImportSettings ColumnMarks() {
  ImportSettings s;
  s.runOutColumn = 2;
  s.runOutRule = RunOutRule::Column;
  return s;
}

struct MarkCase {
  std::string mark;
  bool runOut;
};

// Marks match without regard to case and surrounding blanks; an empty cell is broken.
TEST(MapRows, RunOutMarks) {
  const MarkCase cases[] = {
      {"R", true},     {" ro ", true},     {"Run-Out", true},  {"RUNOUT", true},
      {"dnf", true},   {"Survived", true}, {"censored", true}, {"未破断", true},
      {"F", false},    {"Failure", false}, {" broken", false}, {"FRACTURE", false},
      {"破断", false}, {"0", false},       {"", false},
  };
  for (const MarkCase& c : cases) {
    const ImportResult r =
        MapRows(Table({{"S", "N", "Mark"}, {"300", "1e6", c.mark}}), ColumnMarks());
    ASSERT_EQ(r.specimens.size(), 1u) << c.mark;
    EXPECT_EQ(r.specimens[0].runOut, c.runOut) << c.mark;
  }
}

// Full-width marks (as Japanese input methods write them) read as their half-width words.
TEST(MapRows, FullWidthMarks) {
  const MarkCase cases[] = {{"Ｒ", true},
                            {"ＲＵＮＯＵＴ", true},
                            {"\u3000ｒｏ\u3000", true},
                            {"Ｆ", false},
                            {"０", false}};
  for (const MarkCase& c : cases) {
    const ImportResult r =
        MapRows(Table({{"S", "N", "Mark"}, {"300", "1e6", c.mark}}), ColumnMarks());
    ASSERT_EQ(r.specimens.size(), 1u) << c.mark;
    EXPECT_EQ(r.specimens[0].runOut, c.runOut) << c.mark;
  }
  const ImportResult zeroOne =
      MapRows(Table({{"S", "N", "C"}, {"300", "1e6", "１"}, {"310", "1e5", "0"}}), ColumnMarks());
  EXPECT_EQ(zeroOne.runOutCount, 1);
}

// 1 is a run-out mark only in a column of nothing but 0 and 1; beside words it is an error.
TEST(MapRows, OneMeansRunOutOnlyAmongZerosAndOnes) {
  const ImportResult zeroOne = MapRows(
      Table({{"S", "N", "C"}, {"300", "1e6", "1"}, {"310", "1e5", "0"}, {"320", "1e5", ""}}),
      ColumnMarks());
  ASSERT_EQ(zeroOne.specimens.size(), 3u);
  EXPECT_EQ(zeroOne.runOutCount, 1);
  EXPECT_TRUE(zeroOne.specimens[0].runOut);

  const ImportResult mixed =
      MapRows(Table({{"S", "N", "C"}, {"300", "1e6", "1"}, {"310", "1e5", "F"}}), ColumnMarks());
  ASSERT_EQ(mixed.errors.size(), 1u);
  EXPECT_EQ(mixed.errors[0].row, 2);
}

// The user's own words replace the defaults.
TEST(MapRows, OwnMarkWords) {
  ImportSettings s = ColumnMarks();
  s.runOutWords = {"stopped"};
  const ImportResult r =
      MapRows(Table({{"S", "N", "M"}, {"300", "1e7", "Stopped"}, {"310", "1e7", "R"}}), s);
  ASSERT_EQ(r.specimens.size(), 1u);
  EXPECT_TRUE(r.specimens[0].runOut);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].text, "R");
}

// Without a column: every specimen broken, or run-out from a cycles limit on (>=).
TEST(MapRows, RunOutRulesWithoutAColumn) {
  const ImportTable t = Table({{"S", "N"}, {"300", "9999999"}, {"290", "1e7"}});
  ImportSettings s;
  s.runOutRule = RunOutRule::AllBroken;
  EXPECT_EQ(MapRows(t, s).runOutCount, 0);
  s.runOutRule = RunOutRule::CyclesLimit;
  s.runOutCycles = 1e7;
  const ImportResult r = MapRows(t, s);
  EXPECT_FALSE(r.specimens[0].runOut);
  EXPECT_TRUE(r.specimens[1].runOut);
}

// Units: ksi times the exact factor, N/mm² as MPa, ranges halved after the unit.
TEST(MapRows, StressUnits) {
  const ImportTable t = Table({{"S", "N"}, {"50", "1e5"}});
  struct Case {
    StressUnit unit;
    bool range;
    double stress;
  };
  const Case cases[] = {{StressUnit::MPa, false, 50},
                        {StressUnit::NPerMm2, false, 50},
                        {StressUnit::Ksi, false, 50 * 6.894757293168361},
                        {StressUnit::Ksi, true, 50 * 6.894757293168361 / 2},
                        {StressUnit::MPa, true, 25}};
  for (const Case& c : cases) {
    ImportSettings s;
    s.unit = c.unit;
    s.stressRange = c.range;
    EXPECT_EQ(MapRows(t, s).specimens.at(0).stress, c.stress);
  }
}

struct ErrorCase {
  std::vector<std::string> row;
  std::string column;
  std::string text;
  std::string reason;
};

// Each row that cannot be read names its row, column and text; blank rows are passed over.
TEST(MapRows, RowsInError) {
  const ErrorCase cases[] = {
      {{"abc", "1e5", ""}, "Stress", "abc", "数値ではありません。"},
      {{"", "1e5", ""}, "Stress", "", "空です。"},
      {{"300", "", ""}, "Cycles", "", "空です。"},
      {{"300"}, "Cycles", "", "空です。"},
      {{"-300", "1e5", ""}, "Stress", "-300", "0以下です。"},
      {{"300", "0", ""}, "Cycles", "0", "0以下です。"},
      {{"300", "1e400", ""}, "Cycles", "1e400", "数値が大きすぎるか小さすぎます。"},
      {{"inf", "1e5", ""}, "Stress", "inf", "数値ではありません。"},
      {{"300,5", "1e5", ""}, "Stress", "300,5", "数値ではありません。"},
      {{"300", "1e5", "maybe"}, "Status", "maybe", "破断・未破断の印として読めません。"},
  };
  for (const ErrorCase& c : cases) {
    const ImportResult r =
        MapRows(Table({{"Stress", "Cycles", "Status"}, {"", " ", ""}, c.row}), ColumnMarks());
    ASSERT_EQ(r.errors.size(), 1u) << c.text;
    EXPECT_TRUE(r.specimens.empty());
    EXPECT_EQ(r.errors[0].row, 3);
    EXPECT_EQ(r.errors[0].column, c.column);
    EXPECT_EQ(r.errors[0].text, c.text);
    EXPECT_EQ(r.errors[0].reason, c.reason);
  }
  EXPECT_EQ(DescribeRowError({7, "Load", "x", "数値ではありません。"}),
            "7行目 Load「x」: 数値ではありません。");
}

// A value whose logarithm the reader cannot take is refused with the reader's words, on its row.
TEST(MapRows, ValuesWithoutALogarithm) {
  const ImportResult r =
      MapRows(Table({{"S", "N"}, {"300", "1e-300"}, {"1e-256", "1e5"}, {"300", "1e-255"}}),
              ImportSettings{});
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].row, 2);
  EXPECT_EQ(r.errors[0].reason, "数値を対数で表せません。");
  EXPECT_EQ(r.errors[1].row, 3);
  EXPECT_EQ(r.errors[1].reason, "数値を対数で表せません。");
  EXPECT_EQ(r.specimens.size(), 1u);
}

// Messages quote at most 60 characters of a cell and show what cannot be seen.
TEST(QuoteCell, ShortAndVisible) {
  const std::string huge(1'000'000, '7');
  const std::string kanji60 = [] {
    std::string t;
    for (int i = 0; i < 60; ++i) t += "応";
    return t;
  }();
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"abc", "「abc」"},
      {"", "「」"},
      {std::string("3\0"
                   "60",
                   4),
       "「3␀60」"},
      {"a\tb\x1b", "「a␉b␛」"},
      {"\xEF\xBB\xBF"
       "300",
       "「<BOM>300」"},
      {"a\xFF"
       "b",
       "「a<FF>b」"},
      {"x\u2028y", "「x<U+2028>y」"},
      {huge, "「" + huge.substr(0, 60) + "…」"},
      {kanji60, "「" + kanji60 + "」"},
      {kanji60 + "力", "「" + kanji60 + "…」"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteCell(c.text), c.quoted) << c.quoted;
}

// A row whose cell is one huge line is named with the cell cut short, in the record and the
// message alike; a huge header is cut as well.
TEST(MapRows, HugeCellIsQuotedShort) {
  const std::string huge(5'000'000, 'x');
  const ImportResult r = MapRows(Table({{huge, "N"}, {huge, "1e5"}}), ImportSettings{});
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_LE(r.errors[0].text.size(), 61u);
  EXPECT_EQ(DescribeRowError(r.errors[0]), "2行目 " + std::string(60, 'x') + "…「" +
                                               std::string(60, 'x') + "…」: 数値ではありません。");
}

// One column cannot hold two roles; the check names the column.
TEST(CheckImportSettings, OneRolePerColumn) {
  const std::vector<std::string> header{"Load", "Cycles", "Status"};
  ImportSettings s = ColumnMarks();
  EXPECT_EQ(CheckImportSettings(s, header), "");
  s.cyclesColumn = 0;
  EXPECT_EQ(CheckImportSettings(s, header),
            "列「Load」が応力と繰返し数の両方に指定されています。"
            "一つの列には一つの役割しか指定できません。");
  s = ColumnMarks();
  s.runOutColumn = 1;
  EXPECT_NE(CheckImportSettings(s, header).find("繰返し数と未破断の印"), std::string::npos);
  s.runOutRule = RunOutRule::AllBroken;  // the column is not used then
  EXPECT_EQ(CheckImportSettings(s, header), "");
}

struct DetectCase {
  std::string_view name;
  std::vector<std::vector<std::string>> rows;
  bool header;
  int stress, cycles, runOut;
};

// Columns from header words (cycles words first, so "cycles to failure" is no mark column), or
// from a column of mark words; without a header the first two columns.
TEST(DetectTableSettings, ProposesColumns) {
  const DetectCase cases[] = {
      {"english",
       {{"No", "Cycles to failure", "Stress amplitude", "Status"}, {"1", "1e5", "300", "F"}},
       true,
       2,
       1,
       3},
      {"symbols", {{"N", "S", "Runout"}, {"1e5", "300", ""}}, true, 1, 0, 2},
      {"japanese", {{"寿命", "応力", "未破断"}, {"1e5", "300", ""}}, true, 1, 0, 2},
      {"marks found by content",
       {{"Load", "Life", "Result"}, {"300", "1e5", "Failure"}},
       true,
       0,
       1,
       2},
      {"no header", {{"300", "1e5", "R"}, {"290", "2e5", ""}}, false, 0, 1, 2},
      {"no header, third column not marks", {{"300", "1e5", "7"}}, false, 0, 1, -1},
      {"header RO with a full-width mark",
       {{"Stress", "Cycles", "RO"}, {"300", "1e5", "R"}, {"290", "2e5", "Ｒ"}},
       true,
       0,
       1,
       2},
      {"note column with an unknown word",
       {{"Stress", "Cycles", "Remark", "Note"},
        {"300", "1e5", "", "ok"},
        {"290", "2e5", "batch 2", "R"},
        {"280", "3e5", "", "runout"}},
       true,
       0,
       1,
       3},
      {"first mark far down the column",
       [] {
         std::vector<std::vector<std::string>> rows{{"S", "N", "C"}};
         for (int i = 0; i < 200; ++i) rows.push_back({"300", "1e5", ""});
         rows.push_back({"300", "1e7", "R"});
         return rows;
       }(),
       true, 0, 1, 2},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImportSettings s;
    DetectTableSettings(Table(c.rows), s);
    EXPECT_EQ(s.headerRow, c.header);
    EXPECT_EQ(s.stressColumn, c.stress);
    EXPECT_EQ(s.cyclesColumn, c.cycles);
    EXPECT_EQ(s.runOutColumn, c.runOut);
    EXPECT_EQ(s.runOutRule, c.runOut >= 0 ? RunOutRule::Column : RunOutRule::AllBroken);
  }
}

// A header name (case and blanks ignored) or a 1-based number; a name wins over a number.
TEST(ResolveColumn, NameOrNumber) {
  const std::vector<std::string> header{"Load (MPa)", "Cycles", "2"};
  EXPECT_EQ(ResolveColumn(" load (mpa) ", header), 0);
  EXPECT_EQ(ResolveColumn("3", header), 2);
  EXPECT_EQ(ResolveColumn("2", header), 2);
  EXPECT_EQ(ResolveColumn("Cycles", {}), -1);
  EXPECT_EQ(ResolveColumn("0", header), -1);
}

// A run-out column that the header does not name is never dropped: the marks it knows count
// as run-outs and a mark it does not know fails the import, naming the row and the text.
TEST(DetectTableSettings, KeepsEveryColumnOfRunOutMarks) {
  ImportSettings s;
  const ImportTable ro = Table(
      {{"Stress", "Cycles", "RO"}, {"300", "1e5", ""}, {"200", "1e7", "R"}, {"210", "1e7", "Ｒ"}});
  DetectTableSettings(ro, s);
  EXPECT_EQ(MapRows(ro, s).runOutCount, 2);

  const ImportTable note = Table({{"Stress", "Cycles", "Note"},
                                  {"300", "1e5", "ok"},
                                  {"200", "1e7", "R"},
                                  {"210", "1e7", "runout"}});
  DetectTableSettings(note, s);
  const ImportResult r = MapRows(note, s);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(DescribeRowError(r.errors[0]), "2行目 Note「ok」: 破断・未破断の印として読めません。");
}

// Rows in error refuse the import and name the rows, leaving the records alone; with skipping
// the good rows are added.
TEST(AddImportedSpecimens, RefusesOrSkipsRowsInError) {
  const ImportTable t = Table({{"S", "N"}, {"300", "1e5"}, {"x", "2e5"}, {"280", "3e5"}});
  const ImportResult r = MapRows(t, ImportSettings{});
  test::RecordingUserInterface ui;
  TestDataSet data;
  AnalysisSettings settings;
  EXPECT_FALSE(AddImportedSpecimens(data, settings, "a.csv", r, false, "", ui));
  EXPECT_EQ(data.brokenCount, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("3行目 S「x」"), std::string::npos);
  EXPECT_NE(ui.messages[0].find("a.csv"), std::string::npos);
  EXPECT_TRUE(AddImportedSpecimens(data, settings, "a.csv", r, true, "", ui));
  EXPECT_EQ(data.brokenCount, 2);
  EXPECT_EQ(data.fileTitle, "a.csv");
}

}  // namespace
}  // namespace sn
