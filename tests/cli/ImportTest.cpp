// Tests of the import options of snfit: values accepted and refused, and the JSON member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Import.h"

namespace sn {
namespace {

struct OptionCase {
  std::string arg;
  std::string value;
  int want;  // 1 taken, -1 bad value
};

// Each option with a value takes the forms the usage names and refuses others.
TEST(ConsoleImport, OptionValues) {
  const OptionCase cases[] = {
      {"--stress-col", "Load (MPa)", 1},
      {"--stress-col", " ", -1},
      {"--runout-col", "none", 1},
      {"--runout-marks", "stopped, DNF", 1},
      {"--runout-marks", " , ", -1},
      {"--runout-at-cycles", "1e7", 1},
      {"--runout-at-cycles", "0", -1},
      {"--runout-at-cycles", "1e7x", -1},
      {"--unit", "ksi", 1},
      {"--unit", "N/mm2", 1},
      {"--unit", "psi", -1},
      {"--delimiter", "semicolon", 1},
      {"--delimiter", ";", 1},
      {"--delimiter", "pipe", -1},
      {"--sheet", "Data", 1},
      {"--axis", "semi", 0},
  };
  for (const OptionCase& c : cases) {
    ImportOptions o;
    EXPECT_EQ(ParseImportOption(c.arg, c.value, o), c.want) << c.arg << " " << c.value;
  }
  ImportOptions o;
  ASSERT_EQ(ParseImportOption("--runout-marks", "stopped, DNF ,", o), 1);
  EXPECT_EQ(*o.runOutWords, (std::vector<std::string>{"stopped", "DNF"}));
  EXPECT_TRUE(ParseImportFlag("--skip-bad-rows", o));
  EXPECT_TRUE(o.skipBadRows);
  EXPECT_FALSE(ParseImportFlag("--ignore-range", o));
}

// The "import" member: a text file read by a cycles limit, a workbook read by a mark column whose
// header the file lacks, each with its members in the documented order.
TEST(ConsoleImport, ImportJsonMembers) {
  ImportRecord text;
  text.file = "a.csv";
  text.header = {"S", "N"};
  text.settings.stressColumn = 0;
  text.settings.cyclesColumn = 1;
  text.settings.runOutRule = RunOutRule::CyclesLimit;
  text.settings.runOutCycles = 5e6;
  text.brokenCount = 7;
  text.skippedRows = 2;
  ImportRecord workbook;
  workbook.file = "b.xlsx";
  workbook.workbook = true;
  workbook.settings.sheet = "Data";
  workbook.settings.runOutRule = RunOutRule::Column;
  workbook.settings.runOutColumn = 4;
  workbook.settings.runOutWords = {"R"};
  const Json json = ImportJson({text, workbook});
  ASSERT_EQ(json.size(), 2u);
  std::vector<std::string> keys;
  for (const auto& member : json[0].items()) keys.push_back(member.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "encoding", "delimiter", "decimalComma",
                                            "headerRow", "stressColumn", "cyclesColumn",
                                            "runOutRule", "runOutCycles", "unit", "range",
                                            "brokenCount", "runOutCount", "skippedRows"}));
  EXPECT_EQ(json[0]["cyclesColumn"], Json({{"number", 2}, {"header", "N"}}));
  EXPECT_EQ(json[0]["runOutCycles"], 5e6);
  EXPECT_EQ(json[0]["skippedRows"], 2);
  keys.clear();
  for (const auto& member : json[1].items()) keys.push_back(member.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"file", "sheet", "headerRow", "stressColumn", "cyclesColumn",
                                      "runOutRule", "runOutColumn", "runOutMarks", "unit", "range",
                                      "brokenCount", "runOutCount", "skippedRows"}));
  EXPECT_EQ(json[1]["runOutColumn"], Json({{"number", 5}}));
  EXPECT_EQ(json[1]["runOutMarks"], Json({"R"}));
}

}  // namespace
}  // namespace sn
