// Tests of the batch command's units: its command line, its console messages and its JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConsoleInterface.h"
#include "cli/Options.h"
#include "cli/Summary.h"

namespace sn::test {
using namespace sn::cli;  // the batch command under test
namespace {

// Prepends "snfit" as argv[0] so each case lists only the real arguments, then hands
// ParseSnfitArguments an array of pointers into args. The insert must come before the pointers are
// taken, because inserting can move the strings and leave earlier c_str() pointers dangling; args
// is not touched afterwards, so the pointers stay valid for the whole call.
bool Parse(std::vector<std::string> args, SnfitOptions& options, std::string& error) {
  args.insert(args.begin(), "snfit");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseSnfitArguments(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Colours are typed RRGGBB and kept as 0x00BBGGRR.
TEST(ConsoleOptions, ColoursTurnToTheRecordOrder) {
  // ParseRgbColour writes into c only as far as these checks show. "FF8000" is red FF, green 80,
  // blue 00; reversing the bytes into 0x00BBGGRR gives 0x0080FF.
  Colour c = 0;
  ASSERT_TRUE(ParseRgbColour("FF8000", c));
  EXPECT_EQ(c, 0x0080FFu);
  // Lower-case digits are accepted too: blue ff moves to the top byte, giving 0xFF0000.
  ASSERT_TRUE(ParseRgbColour("0000ff", c));
  EXPECT_EQ(c, 0xFF0000u);
  // Five and seven digits, a non-hex digit, a leading '#' and an empty text must each return
  // false.
  for (const char* bad : {"12345", "1234567", "GG0000", "#FF8000", ""}) {
    EXPECT_FALSE(ParseRgbColour(bad, c)) << bad;
  }
}

// What a command line that parses must have set.
using OptionsCheck = std::function<void(const SnfitOptions&)>;

// One accepted command line, without the program name, and the check that runs on the options it
// parsed into.
struct AcceptedCase {
  std::vector<std::string> args;
  OptionsCheck check;
};

// The forms the command line accepts: every option, files anywhere and in their order, names
// passed through byte for byte, values that begin with a dash, and the last of a repeated option.
TEST(ConsoleOptions, AcceptedForms) {
  using Files = std::vector<std::string>;
  // Each case below fails alone under its SCOPED_TRACE of the arguments, so one wrong field does
  // not hide the others in the same case.
  const std::vector<AcceptedCase> cases = {
      {{"--axis", "semi", "--model", "linear", "a.dat"},
       [](const SnfitOptions& o) {
         EXPECT_EQ(o.axis, AxisType::SemiLogarithmic);
         EXPECT_EQ(o.model, ModelKind::Linear);
         EXPECT_EQ(o.files, Files{"a.dat"});
       }},
      {{"b.dat", "--axis", "double", "a.dat", "--model", "hyperbola", "c.dat"},
       [](const SnfitOptions& o) {
         EXPECT_EQ(o.files, (Files{"b.dat", "a.dat", "c.dat"}));
         EXPECT_EQ(o.axis, AxisType::DoubleLogarithmic);
         EXPECT_EQ(o.model, ModelKind::Hyperbola);
       }},
      // Names that are not UTF-8, a lone dash, and after "--" names that look like options.
      {{"\xff\xfe.dat", "\x82\xa0.dat", "-", "--", "-x.dat", "--json", "--"},
       [](const SnfitOptions& o) {
         // After "--" every argument is a file, even "--json" and a second "--". That is why
         // jsonPath stays empty. Bytes that are not UTF-8 pass through unchanged, and a lone "-"
         // is already a file before "--".
         EXPECT_EQ(o.files, (Files{"\xff\xfe.dat", "\x82\xa0.dat", "-", "-x.dat", "--json", "--"}));
         EXPECT_EQ(o.jsonPath, "");
       }},
      // A value is the next argument, whatever it looks like.
      {{"--psn-coef", "-1.5", "--json", "-", "--png", "--x.png", "--fatigue-limit", "", "--sheet",
        "--", "a.dat"},
       [](const SnfitOptions& o) {
         // The argument after an option is its value even when it begins with a dash, is empty, or
         // is "--" itself. Only "a.dat" is left over as a file.
         EXPECT_EQ(o.psnCoefficientText, "-1.5");
         EXPECT_EQ(o.jsonPath, "-");
         EXPECT_EQ(o.pngPath, "--x.png");
         EXPECT_EQ(o.fatigueLimitText, "");
         EXPECT_EQ(o.importer.sheet, "--");
         EXPECT_EQ(o.files, Files{"a.dat"});
       }},
      // "--option=value" is the same as "--option value".
      {{"--axis=double", "--json=-", "--scale=1e4,1e8,,", "--psn-coef=-2", "a.dat"},
       [](const SnfitOptions& o) {
         EXPECT_EQ(o.axis, AxisType::DoubleLogarithmic);
         EXPECT_EQ(o.jsonPath, "-");
         // The --scale value splits on commas into exactly four texts. Empty fields stay empty
         // strings, so "1e4,1e8,," gives two blanks at the end.
         EXPECT_EQ(o.scaleTexts, (std::array<std::string, 4>{"1e4", "1e8", "", ""}));
         EXPECT_EQ(o.psnCoefficientText, "-2");
       }},
      // The last of a repeated option wins; --at-life and --bounds add up.
      {{"--axis",    "semi",       "--axis",    "double",    "--psn",    "2",
        "--psn",     "none",       "--json",    "a.json",    "--json",   "b.json",
        "--at-life", "1e6",        "--at-life", "3e6",       "--bounds", "tolerance",
        "--bounds",  "confidence", "--bounds",  "tolerance", "a.dat"},
       [](const SnfitOptions& o) {
         // The repeats resolve as: axis double, psn none (read as -1), json b.json. --at-life
         // keeps every value in order. --bounds given as tolerance, confidence, tolerance keeps
         // each kind once, in the order first seen.
         EXPECT_EQ(o.axis, AxisType::DoubleLogarithmic);
         EXPECT_EQ(o.psnOption, -1);
         EXPECT_EQ(o.jsonPath, "b.json");
         EXPECT_EQ(o.statistics.request.lives, (std::vector<double>{1e6, 3e6}));
         EXPECT_EQ(o.statistics.request.bounds,
                   (std::vector<stats::BoundKind>{stats::BoundKind::Tolerance,
                                                  stats::BoundKind::Confidence}));
       }},
      // Every flag.
      {{"--ignore-range", "--ignore-count", "--import", "--range", "--decimal-comma",
        "--skip-bad-rows", "--compare", "--ml", "--overlay", "a.dat"},
       [](const SnfitOptions& o) {
         // Each flag sets its own boolean, whether on the options, the importer or the statistics
         // request, and --help stays false when it is not given.
         EXPECT_TRUE(o.ignoreStressRange && o.ignoreDataCount);
         EXPECT_TRUE(o.importer.enabled && o.importer.stressRange && o.importer.decimalComma &&
                     o.importer.skipBadRows);
         EXPECT_TRUE(o.statistics.request.compare && o.statistics.request.ml &&
                     o.statistics.overlay);
         EXPECT_FALSE(o.help);
       }},
      // Every other option with a value.
      {{"--psn",
        "4",
        "--psn-prob",
        "99.9",
        "--life-display",
        "integer",
        "--scale",
        "1e4,10^8,,500",
        "--frame",
        "FT2",
        "--marker",
        "4",
        "--line-width",
        "3.5",
        "--background",
        "000000",
        "--marker-fill",
        "FFFFFF",
        "--marker-border",
        "00ff00",
        "--line-colour",
        "0000FF",
        "--answer",
        "ok",
        "--bmp",
        "d.bmp",
        "--results",
        "d.dat",
        "--emf",
        "d.emf",
        "--svg",
        "d.svg",
        "--pdf",
        "d.pdf",
        "--dpi",
        "1200",
        "--curves-csv",
        "c.csv",
        "--report",
        "r.pdf",
        "--stress-col",
        "Load (MPa)",
        "--cycles-col",
        "3",
        "--runout-col",
        "none",
        "--runout-marks",
        "DNF, x",
        "--runout-at-cycles",
        "1e7",
        "--unit",
        "ksi",
        "--delimiter",
        "tab",
        "--confidence",
        "90",
        "--reliability",
        "99",
        "a.dat"},
       [](const SnfitOptions& o) {
         EXPECT_EQ(o.psnOption, 4);
         EXPECT_EQ(o.psnProbabilityText, "99.9");
         // "--life-display integer" clears exponentLifeDisplay rather than setting a separate
         // field.
         EXPECT_FALSE(o.exponentLifeDisplay);
         EXPECT_EQ(o.scaleTexts, (std::array<std::string, 4>{"1e4", "10^8", "", "500"}));
         EXPECT_EQ(o.frameType, FrameType::FT2);
         EXPECT_EQ(o.markerShape, 4);
         EXPECT_EQ(o.lineWidth, 3.5);
         // The colour texts turn into the record order. "000000" gives 0. "FFFFFF" and "00ff00"
         // keep their value, since the byte reversal leaves white and pure green unchanged.
         // "0000FF" becomes 0xFF0000.
         EXPECT_EQ(o.backgroundColour, Colour{0});
         EXPECT_EQ(o.markerFillColour, Colour{0xFFFFFF});
         EXPECT_EQ(o.markerBorderColour, Colour{0x00FF00});
         EXPECT_EQ(o.lineColour, Colour{0xFF0000});
         EXPECT_EQ(o.answer, MessageAnswer::Ok);
         // Joining the five output paths checks all of them in one comparison.
         EXPECT_EQ(o.bmpPath + o.resultsPath + o.emfPath + o.svgPath + o.pdfPath,
                   "d.bmpd.datd.emfd.svgd.pdf");
         EXPECT_EQ(o.dpi, 1200);
         EXPECT_EQ(o.curvesCsvPath, "c.csv");
         EXPECT_EQ(o.reportPath, "r.pdf");
         EXPECT_EQ(o.importer.stressColumn, "Load (MPa)");
         EXPECT_EQ(o.importer.cyclesColumn, "3");
         EXPECT_EQ(o.importer.runOutColumn, "none");
         // "DNF, x" splits on the comma, and the blank before "x" is dropped.
         EXPECT_EQ(o.importer.runOutWords, (std::vector<std::string>{"DNF", "x"}));
         EXPECT_EQ(o.importer.runOutCycles, 1e7);
         EXPECT_EQ(o.importer.unit, StressUnit::Ksi);
         EXPECT_EQ(o.importer.delimiter, Delimiter::Tab);
         EXPECT_EQ(o.statistics.request.levels.levelPercent, 90.0);
         EXPECT_EQ(o.statistics.request.levels.reliabilityPercent, 99.0);
       }},
      // The fatigue strength: methods add up once each, --strength-prob replaces the default set.
      {{"--fatigue-strength", "ml", "--fatigue-strength", "probit", "--fatigue-strength", "ml",
        "--strength-prob", "5", "--strength-prob", "0.5", "--limit-cycles", "2e6",
        "--strength-scale", "lognormal", "--fatigue-limit-from", "dixon-mood", "a.dat"},
       [](const SnfitOptions& o) {
         // The methods ml, probit, ml keep ml only once, in first-seen order. The two
         // --strength-prob values replace the default set rather than adding to it.
         const stats::StrengthSettings& s = o.statistics.strength;
         EXPECT_EQ(s.methods,
                   (std::vector<stats::StrengthMethod>{stats::StrengthMethod::MaximumLikelihood,
                                                       stats::StrengthMethod::Probit}));
         EXPECT_EQ(s.probabilities, (std::vector<double>{5, 0.5}));
         EXPECT_EQ(s.limitCycles, 2e6);
         EXPECT_EQ(s.scale, stats::StrengthScale::LogNormal);
         EXPECT_EQ(o.statistics.fatigueLimitFrom, stats::StrengthMethod::DixonMood);
       }},
      {{"a.dat"},
       [](const SnfitOptions& o) {
         // With only a file given, no strength method is set, the probabilities default to 10, 50
         // and 90, and fatigueLimitFrom holds nothing.
         EXPECT_TRUE(o.statistics.strength.methods.empty());
         EXPECT_EQ(o.statistics.strength.probabilities, (std::vector<double>{10, 50, 90}));
         EXPECT_FALSE(o.statistics.fatigueLimitFrom);
       }},
      // --help needs no file.
      {{"--help"}, [](const SnfitOptions& o) { EXPECT_TRUE(o.help); }},
  };
  // Each case parses into fresh options. The ASSERT returns from the whole test, so once a line is
  // refused the cases after it are not run.
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    SnfitOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    c.check(options);
  }
}

// One refused command line and the exact error text the parser must give for it.
struct UsageErrorCase {
  std::vector<std::string> args;
  std::string reason;  // the one-line reason
};

// Malformed command lines are usage errors whose one-line reason names the option and the value.
TEST(ConsoleOptions, UsageErrors) {
  // Values are case-sensitive and checked as they are read. So "Semi" is refused even though a
  // valid --axis follows, and a bad --marker is refused even beside --help.
  const std::vector<UsageErrorCase> cases = {
      {{}, "no test-result file given"},
      {{"--model", "linear"}, "no test-result file given"},
      {{"--colour", "FF0000", "a.dat"}, "unknown option --colour"},
      {{"a.dat", "--json"}, "--json needs a value"},
      {{"a.dat", "--colour=FF0000"}, "unknown option --colour"},
      // A name that begins with a dash is a file only after "--".
      {{"-x.dat"}, "unknown option -x"},
      {{"--import=yes", "a.dat"}, "Unexpected value after '--import'."},
      {{"--axis=log", "a.dat"}, "bad value for --axis: log"},
      {{"--axis", "log", "a.dat"}, "bad value for --axis: log"},
      {{"--axis", "Semi", "--axis", "semi", "a.dat"}, "bad value for --axis: Semi"},
      {{"--model", "parabola", "a.dat"}, "bad value for --model: parabola"},
      {{"--psn", "6", "a.dat"}, "bad value for --psn: 6"},
      {{"--psn", "0", "a.dat"}, "bad value for --psn: 0"},
      {{"--life-display", "fixed", "a.dat"}, "bad value for --life-display: fixed"},
      {{"--scale", "1e4,1e8,100", "a.dat"}, "bad value for --scale: 1e4,1e8,100"},
      {{"--scale", "1,2,3,4,5", "a.dat"}, "bad value for --scale: 1,2,3,4,5"},
      {{"--frame", "FT3", "a.dat"}, "bad value for --frame: FT3"},
      {{"--marker", "5", "a.dat"}, "bad value for --marker: 5"},
      {{"--marker", "12", "a.dat"}, "bad value for --marker: 12"},
      {{"--line-width", "4.5", "a.dat"}, "bad value for --line-width: 4.5"},
      {{"--line-width", "1.25", "a.dat"}, "bad value for --line-width: 1.25"},
      {{"--line-width", "2x", "a.dat"}, "bad value for --line-width: 2x"},
      {{"--background", "red", "a.dat"}, "bad value for --background: red"},
      {{"--marker-fill", "12345", "a.dat"}, "bad value for --marker-fill: 12345"},
      {{"--marker-border", "GG0000", "a.dat"}, "bad value for --marker-border: GG0000"},
      {{"--line-colour", "#FF8000", "a.dat"}, "bad value for --line-colour: #FF8000"},
      {{"--answer", "yes", "a.dat"}, "bad value for --answer: yes"},
      {{"--dpi", "23", "a.dat"}, "bad value for --dpi: 23"},
      {{"--dpi", "1201", "a.dat"}, "bad value for --dpi: 1201"},
      {{"--dpi", "300x", "a.dat"}, "bad value for --dpi: 300x"},
      {{"--stress-col", " ", "a.dat"}, "bad value for --stress-col:  "},
      {{"--cycles-col", "", "a.dat"}, "bad value for --cycles-col: "},
      {{"--runout-col", " ", "a.dat"}, "bad value for --runout-col:  "},
      {{"--runout-marks", " , ", "a.dat"}, "bad value for --runout-marks:  , "},
      {{"--runout-at-cycles", "0", "a.dat"}, "bad value for --runout-at-cycles: 0"},
      {{"--runout-at-cycles", "1e7x", "a.dat"}, "bad value for --runout-at-cycles: 1e7x"},
      {{"--unit", "psi", "a.dat"}, "bad value for --unit: psi"},
      {{"--delimiter", "pipe", "a.dat"}, "bad value for --delimiter: pipe"},
      {{"--at-life", "0", "a.dat"}, "bad value for --at-life: 0"},
      {{"--at-life", "1e6", "--at-life", "x", "a.dat"}, "bad value for --at-life: x"},
      {{"--bounds", "widest", "a.dat"}, "bad value for --bounds: widest"},
      {{"--confidence", "abc", "a.dat"}, "bad value for --confidence: abc"},
      {{"--reliability", "9x", "a.dat"}, "bad value for --reliability: 9x"},
      {{"--fatigue-strength", "staircase", "a.dat"}, "bad value for --fatigue-strength: staircase"},
      {{"--limit-cycles", "0", "a.dat"}, "bad value for --limit-cycles: 0"},
      {{"--limit-cycles", "inf", "a.dat"}, "bad value for --limit-cycles: inf"},
      {{"--strength-scale", "weibull", "a.dat"}, "bad value for --strength-scale: weibull"},
      {{"--strength-prob", "10%", "a.dat"}, "bad value for --strength-prob: 10%"},
      {{"--fatigue-limit-from", "mean", "a.dat"}, "bad value for --fatigue-limit-from: mean"},
      // A bad value is an error also beside --help.
      {{"--help", "--marker", "9"}, "bad value for --marker: 9"},
  };
  // The parse must fail, and the error must match the reason character for character.
  for (const UsageErrorCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    SnfitOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error));
    EXPECT_EQ(error, c.reason);
  }
}

// The options set the records as the settings window's controls would.
TEST(ConsoleOptions, OptionsSetTheRecords) {
  // Parses a full command line, then applies it to a Session to see the settings and drawing
  // records it produces.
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
                     "--psn-labels",
                     "a.dat",
                     "b.dat"},
                    options, error))
      << error;
  // The two trailing files are kept in the order given.
  EXPECT_EQ(options.files, (std::vector<std::string>{"a.dat", "b.dat"}));
  Session s;
  // ApplySnfitOptions joins the axis and model words into the model name. Here double plus
  // hyperbola gives "Double logarithmic hyperbola model". It also reads the text "250." as a known
  // fatigue limit of 250.
  ApplySnfitOptions(options, s);
  EXPECT_EQ(s.settings.modelName, "Double logarithmic hyperbola model");
  EXPECT_EQ(s.settings.fatigueLimit, 250.0);
  EXPECT_TRUE(s.settings.fatigueLimitKnown);
  EXPECT_FALSE(s.settings.ignoreStressRange);
  EXPECT_TRUE(s.settings.ignoreDataCount);
  EXPECT_TRUE(s.settings.psnEnabled);
  EXPECT_EQ(s.settings.psnSet, 5);
  // --psn-coef -1.5 is stored as 1.5.
  EXPECT_EQ(s.settings.psnCoefficient, 1.5);  // the box keeps the magnitude
  EXPECT_TRUE(s.drawing.psnLabels);
  EXPECT_FALSE(s.drawing.exponentLifeDisplay);
  // Giving --scale turns manual scaling on. Each of its four fields goes to its own text, and the
  // empty third field leaves the lower stress text empty.
  EXPECT_TRUE(s.drawing.manualScale);
  EXPECT_EQ(s.drawing.lifeUpperText, "10^8");
  EXPECT_EQ(s.drawing.stressLowerText, "");
  EXPECT_EQ(s.drawing.stressUpperText, "500");
  EXPECT_EQ(s.drawing.frameType, FrameType::FT2);
  EXPECT_EQ(s.drawing.markerShape, 3);
  EXPECT_EQ(s.drawing.lineWidth, 2.5);
  // --line-colour FF0000 (red) reaches the drawing as 0x0000FF. The background was not given and
  // stays kWhite.
  EXPECT_EQ(s.drawing.lineColour, 0x0000FFu);
  EXPECT_EQ(s.drawing.backgroundColour, kWhite);

  // A model word without an axis type leaves the model name empty; --psn none is off.
  SnfitOptions partial;
  // This line names a model but no axis, and --psn none is given together with a probability.
  ASSERT_TRUE(
      Parse({"--model", "linear", "--psn", "none", "--psn-prob", "99.9", "a.dat"}, partial, error));
  Session t;
  ApplySnfitOptions(partial, t);
  // The model word is still recorded, but no full model name is built without an axis type. The
  // probability is applied even though P-S-N is off.
  EXPECT_EQ(t.settings.modelWord, "linear model");
  EXPECT_EQ(t.settings.modelName, "");
  EXPECT_FALSE(t.settings.psnEnabled);
  EXPECT_EQ(t.settings.psnProbability, 99.9);
}

// The README's sections: the text from the heading to the next heading of the same level.
std::string ReadmeSection(const std::string& heading) {
  // Reads README.md two directories above the test data directory, in binary so its bytes are
  // compared as stored. If the file cannot be read, the text is empty, no heading is found and an
  // empty section comes back.
  std::ifstream in(std::string(SN_TEST_DATA_DIR) + "/../../README.md", std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The search includes the newline before "## ", so only a level-two heading at the start of a
  // line matches. A heading that merely begins with the given text would match too.
  const std::size_t start = readme.find("\n## " + heading);
  if (start == std::string::npos) return {};
  // If no later "\n## " exists, find returns npos, and substr clamps the length so the section
  // runs to the end of the file.
  return readme.substr(start, readme.find("\n## ", start + 1) - start);
}

// The code spans of a text ("`--axis semi\|double`" gives "--axis semi|double").
std::vector<std::string> CodeSpans(const std::string& text) {
  std::vector<std::string> spans;
  // Pairs backticks in turn, from left to right. A final backtick with no partner ends the scan,
  // and the text after it is dropped.
  for (std::size_t open = text.find('`'); open != std::string::npos;) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    std::string span = text.substr(open + 1, close - open - 1);
    // Markdown tables escape a literal bar as "\|", so the backslash is removed to compare the
    // span with the option's real form.
    for (std::size_t bar = span.find("\\|"); bar != std::string::npos; bar = span.find("\\|"))
      span.erase(bar, 1);
    spans.push_back(span);
    open = text.find('`', close + 1);
  }
  return spans;
}

// The README's option table lists every option of the standard's run with the value the usage
// names, and nothing else; the statistics options are named in their own section; the usage text
// names each option with its value.
TEST(ConsoleOptions, ReadmeAndUsageFollowTheOptionTable) {
  // The ASSERT stops the test here if the README or its section cannot be found, so a missing file
  // does not pass as an empty table.
  const std::string batch = ReadmeSection("Batch command line");
  ASSERT_FALSE(batch.empty());
  std::vector<std::string> documented;
  std::istringstream lines(batch);
  for (std::string line; std::getline(lines, line);) {
    // Only table rows whose first cell starts with a code span of an option are read. The " | "
    // search starts at 2 so the row's leading "| " is not taken as the cell's end.
    if (line.rfind("| `--", 0) != 0) continue;
    const std::string firstCell = line.substr(0, line.find(" | ", 2));
    for (const std::string& span : CodeSpans(firstCell)) documented.push_back(span);
  }
  std::vector<std::string> expected;
  // Each option is written as "--name" plus " placeholder" when it has one, and the usage text
  // must contain that form after two spaces. Only options not marked as statistics belong in the
  // README table.
  for (const SnfitOption& o : SnfitOptionTable()) {
    const std::string form = "--" + std::string(o.name) +
                             (o.placeholder.empty() ? "" : " " + std::string(o.placeholder));
    EXPECT_NE(SnfitUsage().find("  " + form), std::string::npos) << form;
    if (!o.statistics) expected.push_back(form);
  }
  // Sorting both lists before comparing them catches an option the table lacks as well as an extra
  // one, whatever order the rows are in.
  std::sort(documented.begin(), documented.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(documented, expected);

  // Statistics options are checked only for being present. A span may be the bare name or the name
  // followed by a space and a value, so "--ml" does not match "--mlx".
  const std::vector<std::string> statistics =
      CodeSpans(ReadmeSection("Statistics beyond the standard"));
  for (const SnfitOption& o : SnfitOptionTable()) {
    if (!o.statistics) continue;
    const std::string name = "--" + std::string(o.name);
    EXPECT_TRUE(std::any_of(statistics.begin(), statistics.end(), [&](const std::string& span) {
      return span == name || span.rfind(name + " ", 0) == 0;
    })) << name;
  }
}

// Each message box is one line; questions get the chosen answer, plain boxes OK.
TEST(ConsoleInterface, MessagesAreOneLineEach) {
  // "\n\r", "\r\n" and a lone "\n" each count as one break and become " / ", so "a\r\nb\nc" gives
  // "a / b / c".
  EXPECT_EQ(OneLine("a\n\rb\n\rc"), "a / b / c");
  EXPECT_EQ(OneLine("a\r\nb\nc"), "a / b / c");
  std::ostringstream err;
  // ui answers every question with Ok. refusing answers an OK/Cancel box with Cancel, but a box
  // that only has OK still returns Ok.
  ConsoleInterface ui(err, MessageAnswer::Ok);
  EXPECT_EQ(ui.ShowMessage("q\n\rr", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Ok);
  ConsoleInterface refusing(err, MessageAnswer::Cancel);
  EXPECT_EQ(refusing.ShowMessage("q", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Cancel);
  EXPECT_EQ(refusing.ShowMessage("note", MessageIcon::None, MessageButtons::Ok), MessageAnswer::Ok);
  // Every box writes its text as one line on the error stream, in call order, from both
  // interfaces.
  EXPECT_EQ(err.str(), "q / r\nq\nnote\n");
  // Messages() belongs to each interface and keeps the original text with its line breaks. ui
  // showed only one box, so it holds one entry.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "q\n\rr");
}

// The JSON text is one line of valid UTF-8 that reads back to the same texts and to the same
// doubles bit for bit; non-finite numbers are null, and bytes that are not UTF-8 (a file name
// from a foreign system) become U+FFFD instead of making the whole summary unreadable.
TEST(ConsoleSummary, JsonTextReadsBackExactly) {
  // The values include ones that have no short decimal form, both signed zeros, the smallest
  // subnormal, the largest finite double, and the double just above 1, so each digit of the text
  // matters.
  const std::vector<double> numbers = {0.1,
                                       1.0 / 3.0,
                                       -1.28155079437419,
                                       1e-300,
                                       6.02e23,
                                       0.0,
                                       -0.0,
                                       5e-324,
                                       1e16,
                                       2199.4264062919583,
                                       1.0e7,
                                       std::numeric_limits<double>::max(),
                                       std::nextafter(1.0, 2.0)};
  // The text mixes quotes, a backslash, line breaks, a tab, control bytes and a non-ASCII letter,
  // all of which must be escaped or passed through and still read back.
  Json value = {{"text", "σ = \"a\\b\"\n\r\t\x01\x7f"}, {"numbers", numbers}};
  const std::string text = JsonText(value);
  // The only newline may be the final one, so every line break inside the values must have been
  // escaped.
  ASSERT_EQ(text.find('\n'), text.size() - 1) << text;
  const Json back = Json::parse(text);
  EXPECT_EQ(back["text"], value["text"]);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const double read = back["numbers"][i].get<double>();
    // memcmp compares the bits, so -0.0 written as 0 would fail here, whereas == would pass.
    EXPECT_EQ(std::memcmp(&read, &numbers[i], sizeof read), 0) << text;
  }
  // Twenty thousand doubles of every magnitude, from a fixed seed.
  std::mt19937_64 bits(20240611);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t pattern = bits();
    double d = 0;
    std::memcpy(&d, &pattern, sizeof d);
    if (!std::isfinite(d)) continue;
    const double read = Json::parse(JsonText(d)).get<double>();
    ASSERT_EQ(std::memcmp(&read, &d, sizeof d), 0) << JsonText(d);
  }
  EXPECT_EQ(JsonText(Json::array({std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()})),
            "[null,null,null]\n");
  // Each byte that is not valid UTF-8 becomes one U+FFFD (EF BF BD), so the two bytes in each name
  // give two replacements, and the ASCII around them is kept.
  EXPECT_EQ(
      JsonText({{"file", "a\xff\xfe.dat"}, {"title", "\x82\xa0"}}),
      "{\"file\":\"a\xef\xbf\xbd\xef\xbf\xbd.dat\",\"title\":\"\xef\xbf\xbd\xef\xbf\xbd\"}\n");
}

}  // namespace
}  // namespace sn::test
