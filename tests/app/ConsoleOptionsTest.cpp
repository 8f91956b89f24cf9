// Tests of the batch command's units: its command line, its console messages and its JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/ConsoleInterface.h"
#include "app/ConsoleOptions.h"
#include "app/ConsoleSummary.h"

namespace sn {
namespace {

bool Parse(std::vector<std::string> args, SnfitOptions& options, std::string& error) {
  args.insert(args.begin(), "snfit");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseSnfitArguments(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Colours are typed RRGGBB and kept as 0x00BBGGRR.
TEST(ConsoleOptions, ColoursTurnToTheRecordOrder) {
  Colour c = 0;
  ASSERT_TRUE(ParseRgbColour("FF8000", c));
  EXPECT_EQ(c, 0x0080FFu);
  ASSERT_TRUE(ParseRgbColour("0000ff", c));
  EXPECT_EQ(c, 0xFF0000u);
  for (const char* bad : {"12345", "1234567", "GG0000", "#FF8000", ""}) {
    EXPECT_FALSE(ParseRgbColour(bad, c)) << bad;
  }
}

// Malformed command lines are usage errors.
TEST(ConsoleOptions, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},                                   // no file
      {"--axis", "log", "a.dat"},           // unknown axis
      {"--model", "linear"},                // option, but no file
      {"--psn", "6", "a.dat"},              // no such option
      {"--marker", "5", "a.dat"},           // five markers, 0..4
      {"--line-width", "4.5", "a.dat"},     // beyond the list
      {"--line-width", "1.25", "a.dat"},    // between two items
      {"--scale", "1e4,1e8,100", "a.dat"},  // three limits
      {"--background", "red", "a.dat"},     // not RRGGBB
      {"--answer", "yes", "a.dat"},         // ok or cancel
      {"--frame", "FT3", "a.dat"},          // FT1 or FT2
      {"--colour", "FF0000", "a.dat"},      // unknown option
      {"a.dat", "--json"},                  // value missing
  };
  for (const auto& args : cases) {
    SnfitOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
  SnfitOptions options;
  std::string error;
  EXPECT_TRUE(Parse({"--help"}, options, error));
  EXPECT_TRUE(options.help);
}

// The options set the records as the settings window's controls would.
TEST(ConsoleOptions, OptionsSetTheRecords) {
  SnfitOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--axis",
                     "double",
                     "--model",
                     "hyperbola",
                     "--fatigue-limit",
                     "250.",
                     "--ignore-count",
                     "--psn",
                     "5",
                     "--psn-coef",
                     "-1.5",
                     "--life-display",
                     "integer",
                     "--scale",
                     "1e4,10^8,,500",
                     "--frame",
                     "FT2",
                     "--marker",
                     "3",
                     "--line-width",
                     "2.5",
                     "--line-colour",
                     "FF0000",
                     "a.dat",
                     "b.dat"},
                    options, error))
      << error;
  EXPECT_EQ(options.files, (std::vector<std::string>{"a.dat", "b.dat"}));
  Session s;
  ApplySnfitOptions(options, s);
  EXPECT_EQ(s.settings.modelName, "Double logarithmic hyperbola model");
  EXPECT_EQ(s.settings.fatigueLimit, 250.0);
  EXPECT_TRUE(s.settings.fatigueLimitKnown);
  EXPECT_FALSE(s.settings.ignoreStressRange);
  EXPECT_TRUE(s.settings.ignoreDataCount);
  EXPECT_TRUE(s.settings.psnEnabled);
  EXPECT_EQ(s.settings.psnSet, 5);
  EXPECT_EQ(s.settings.psnCoefficient, 1.5);  // the box keeps the magnitude
  EXPECT_FALSE(s.drawing.exponentLifeDisplay);
  EXPECT_TRUE(s.drawing.manualScale);
  EXPECT_EQ(s.drawing.lifeUpperText, "10^8");
  EXPECT_EQ(s.drawing.stressLowerText, "");
  EXPECT_EQ(s.drawing.stressUpperText, "500");
  EXPECT_EQ(s.drawing.frameType, FrameType::FT2);
  EXPECT_EQ(s.drawing.markerShape, 3);
  EXPECT_EQ(s.drawing.lineWidth, 2.5);
  EXPECT_EQ(s.drawing.lineColour, 0x0000FFu);
  EXPECT_EQ(s.drawing.backgroundColour, kWhite);

  // A model word without an axis type leaves the model name empty; --psn none is off.
  SnfitOptions partial;
  ASSERT_TRUE(
      Parse({"--model", "linear", "--psn", "none", "--psn-prob", "99.9", "a.dat"}, partial, error));
  Session t;
  ApplySnfitOptions(partial, t);
  EXPECT_EQ(t.settings.modelWord, "linear model");
  EXPECT_EQ(t.settings.modelName, "");
  EXPECT_FALSE(t.settings.psnEnabled);
  EXPECT_EQ(t.settings.psnProbability, 99.9);
}

// Each message box is one line; questions get the chosen answer, plain boxes OK.
TEST(ConsoleInterface, MessagesAreOneLineEach) {
  EXPECT_EQ(OneLine("a\n\rb\n\rc"), "a / b / c");
  EXPECT_EQ(OneLine("a\r\nb\nc"), "a / b / c");
  std::ostringstream err;
  ConsoleInterface ui(err, MessageAnswer::Ok);
  EXPECT_EQ(ui.ShowMessage("q\n\rr", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Ok);
  ConsoleInterface refusing(err, MessageAnswer::Cancel);
  EXPECT_EQ(refusing.ShowMessage("q", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Cancel);
  EXPECT_EQ(refusing.ShowMessage("note", MessageIcon::None, MessageButtons::Ok), MessageAnswer::Ok);
  EXPECT_EQ(err.str(), "q / r\nq\nnote\n");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "q\n\rr");
}

// JSON texts are escaped, numbers read back to the same double.
TEST(ConsoleSummary, JsonTextsAndNumbers) {
  EXPECT_EQ(JsonString("σ = \"a\\b\"\n\r\t\x01"), "\"σ = \\\"a\\\\b\\\"\\n\\r\\t\\u0001\"");
  for (const double v : {0.1, 1.0 / 3.0, -1.28155079437419, 1e-300, 6.02e23, 0.0}) {
    EXPECT_EQ(std::strtod(JsonNumber(v).c_str(), nullptr), v) << JsonNumber(v);
  }
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

}  // namespace
}  // namespace sn
