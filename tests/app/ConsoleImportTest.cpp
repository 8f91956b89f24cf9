// Tests of the import options of snfit: values accepted and refused, and the JSON member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ConsoleImport.h"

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

// The member goes in as the last of the object, before its closing brace and line feed.
TEST(ConsoleImport, AppendsJsonMember) {
  std::string json = "{\"completed\": true}\n";
  AppendJsonMember(json, "import", "[]");
  EXPECT_EQ(json, "{\"completed\": true, \"import\": []}\n");
}

}  // namespace
}  // namespace sn
