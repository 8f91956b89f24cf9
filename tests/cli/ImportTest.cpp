// Tests of the import options of snfit: values accepted and refused, and the JSON member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Import.h"
#include "cli/Options.h"
#include "cli/Summary.h"

namespace sn::test {
using namespace sn::cli;  // the batch command under test
namespace {

bool Parse(std::vector<std::string> args, SnfitOptions& options, std::string& error) {
  args.insert(args.begin(), "snfit");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseSnfitArguments(static_cast<int>(argv.size()), argv.data(), options, error);
}

struct OptionCase {
  std::string arg;
  std::string value;
  bool good;  // the value is taken
};

// Each import option with a value takes the forms the usage names and refuses others.
TEST(ConsoleImport, OptionValues) {
  const OptionCase cases[] = {
      {"--stress-col", "Load (MPa)", true},
      {"--stress-col", " ", false},
      {"--runout-col", "none", true},
      {"--runout-marks", "stopped, DNF", true},
      {"--runout-marks", " , ", false},
      {"--runout-at-cycles", "1e7", true},
      {"--runout-at-cycles", "0", false},
      {"--runout-at-cycles", "1e7x", false},
      {"--unit", "ksi", true},
      {"--unit", "N/mm2", true},
      {"--unit", "psi", false},
      {"--delimiter", "semicolon", true},
      {"--delimiter", ";", true},
      {"--delimiter", "pipe", false},
      {"--sheet", "Data", true},
  };
  for (const OptionCase& c : cases) {
    SnfitOptions o;
    std::string error;
    EXPECT_EQ(Parse({c.arg, c.value, "a.dat"}, o, error), c.good) << c.arg << " " << c.value;
  }
  SnfitOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--runout-marks", "stopped, DNF ,", "--skip-bad-rows", "a.dat"}, o, error));
  EXPECT_EQ(*o.importer.runOutWords, (std::vector<std::string>{"stopped", "DNF"}));
  EXPECT_TRUE(o.importer.skipBadRows);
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
}  // namespace sn::test
