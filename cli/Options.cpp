// The command line of the batch command snfit.
#include "cli/Options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "analysis/SettingsChoices.h"
#include "core/ModelName.h"
#include "core/TestFile.h"
#include "output/DiagramExport_qt.h"

namespace sn {
namespace {

bool SplitScale(const std::string& text, std::array<std::string, 4>& parts) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    if (i < 3) {
      if (comma == std::string::npos) return false;
      parts[i] = text.substr(start, comma - start);
      start = comma + 1;
    } else {
      if (comma != std::string::npos) return false;
      parts[i] = text.substr(start);
    }
  }
  return true;
}

// The items of the line-width list: 1.0 to 4.0 in steps of 0.5.
bool ParseLineWidth(const std::string& text, double& width) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return false;
  const double steps = (value - 1.0) / 0.5;
  if (!(value >= 1.0 && value <= 4.0) || steps != std::floor(steps)) return false;
  width = value;
  return true;
}

// A whole number of dots per inch within the range a PNG export accepts.
bool ParseDpi(const std::string& text, int& dpi) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < kMinPngDpi || value > kMaxPngDpi) {
    return false;
  }
  dpi = static_cast<int>(value);
  return true;
}

// The options without a value, and those with one, by their long names.
constexpr std::array kFlags = {"help",  "ignore-range",  "ignore-count",  "import",
                               "range", "decimal-comma", "skip-bad-rows", "compare",
                               "ml",    "overlay"};
constexpr std::array kValueOptions = {"axis",
                                      "model",
                                      "fatigue-limit",
                                      "psn",
                                      "psn-prob",
                                      "psn-coef",
                                      "life-display",
                                      "scale",
                                      "frame",
                                      "marker",
                                      "line-width",
                                      "background",
                                      "marker-fill",
                                      "marker-border",
                                      "line-colour",
                                      "answer",
                                      "json",
                                      "png",
                                      "bmp",
                                      "results",
                                      "emf",
                                      "svg",
                                      "pdf",
                                      "dpi",
                                      "curves-csv",
                                      "report",
                                      "stress-col",
                                      "cycles-col",
                                      "runout-col",
                                      "runout-marks",
                                      "runout-at-cycles",
                                      "unit",
                                      "delimiter",
                                      "sheet",
                                      "at-life",
                                      "bounds",
                                      "confidence",
                                      "reliability"};

bool IsValueOption(std::string_view name) {
  return std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
}

// The command line is taken as Latin-1, which maps every byte to one character and back, so that
// file names and values pass through byte for byte whatever their encoding.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

void ApplyFlag(std::string_view arg, SnfitOptions& options) {
  if (arg == "--help") {
    options.help = true;
  } else if (arg == "--ignore-range") {
    options.ignoreStressRange = true;
  } else if (arg == "--ignore-count") {
    options.ignoreDataCount = true;
  } else if (!ParseImportFlag(arg, options.importer)) {
    ParseStatisticsFlag(arg, options.statistics);
  }
}

// Sets the option arg from its value; false with a one-line reason on a bad value.
bool ApplyValue(std::string_view arg,
                const std::string& value,
                SnfitOptions& options,
                std::string& error) {
  const auto bad = [&] {
    error = "bad value for " + std::string(arg) + ": " + value;
    return false;
  };
  if (arg == "--axis") {
    if (value == "semi") {
      options.axisName = kSemiLogarithmic;
    } else if (value == "double") {
      options.axisName = kDoubleLogarithmic;
    } else {
      return bad();
    }
  } else if (arg == "--model") {
    if (value != "linear" && value != "curve" && value != "bilinear" && value != "hyperbola") {
      return bad();
    }
    options.modelWord = value + " model";
  } else if (arg == "--fatigue-limit") {
    options.fatigueLimitText = value;
  } else if (arg == "--psn") {
    if (value == "none") {
      options.psnOption = -1;
    } else if (value.size() == 1 && value[0] >= '1' && value[0] <= '5') {
      options.psnOption = value[0] - '0';
    } else {
      return bad();
    }
  } else if (arg == "--psn-prob") {
    options.psnProbabilityText = value;
  } else if (arg == "--psn-coef") {
    options.psnCoefficientText = value;
  } else if (arg == "--life-display") {
    if (value == "exponent") {
      options.exponentLifeDisplay = true;
    } else if (value == "integer") {
      options.exponentLifeDisplay = false;
    } else {
      return bad();
    }
  } else if (arg == "--scale") {
    std::array<std::string, 4> parts;
    if (!SplitScale(value, parts)) return bad();
    options.scaleTexts = parts;
  } else if (arg == "--frame") {
    if (value == "FT1") {
      options.frameType = FrameType::FT1;
    } else if (value == "FT2") {
      options.frameType = FrameType::FT2;
    } else {
      return bad();
    }
  } else if (arg == "--marker") {
    if (value.size() != 1 || value[0] < '0' || value[0] > '4') return bad();
    options.markerShape = value[0] - '0';
  } else if (arg == "--line-width") {
    if (!ParseLineWidth(value, options.lineWidth)) return bad();
  } else if (arg == "--background" || arg == "--marker-fill" || arg == "--marker-border" ||
             arg == "--line-colour") {
    Colour colour = 0;
    if (!ParseRgbColour(value, colour)) return bad();
    if (arg == "--background") options.backgroundColour = colour;
    if (arg == "--marker-fill") options.markerFillColour = colour;
    if (arg == "--marker-border") options.markerBorderColour = colour;
    if (arg == "--line-colour") options.lineColour = colour;
  } else if (arg == "--answer") {
    if (value == "ok") {
      options.answer = MessageAnswer::Ok;
    } else if (value == "cancel") {
      options.answer = MessageAnswer::Cancel;
    } else {
      return bad();
    }
  } else if (arg == "--json") {
    options.jsonPath = value;
  } else if (arg == "--png") {
    options.pngPath = value;
  } else if (arg == "--bmp") {
    options.bmpPath = value;
  } else if (arg == "--results") {
    options.resultsPath = value;
  } else if (arg == "--emf") {
    options.emfPath = value;
  } else if (const int taken = ParseImportOption(arg, value, options.importer); taken != 0) {
    if (taken < 0) return bad();
  } else if (const OptionMatch match = ParseStatisticsOption(arg, value, options.statistics, error);
             match != OptionMatch::NotMine) {
    if (match == OptionMatch::Bad) return false;
  } else if (arg == "--svg") {
    options.svgPath = value;
  } else if (arg == "--pdf") {
    options.pdfPath = value;
  } else if (arg == "--dpi") {
    if (!ParseDpi(value, options.dpi)) return bad();
  } else if (arg == "--curves-csv") {
    options.curvesCsvPath = value;
  } else if (arg == "--report") {
    options.reportPath = value;
  } else {
    error = "unknown option " + std::string(arg);
    return false;
  }
  return true;
}

}  // namespace

const char* SnfitUsage() {
  return "usage: snfit [options] FILE...\n"
         "  Loads the test-result files in order, runs the S-N analysis and writes the outputs.\n"
         "  --axis semi|double            axis type\n"
         "  --model linear|curve|bilinear|hyperbola\n"
         "  --fatigue-limit TEXT          known fatigue limit in MPa (as typed in the box)\n"
         "  --ignore-range                run despite a narrow stress range\n"
         "  --ignore-count                run despite too few broken specimens\n"
         "  --psn none|1|2|3|4|5          P-S-N curves (none: off; 1..5: that option)\n"
         "  --psn-prob TEXT               failure probability in percent (option 4)\n"
         "  --psn-coef TEXT               multiple of the standard deviation (option 5)\n"
         "  --life-display exponent|integer\n"
         "  --scale LIFE_LO,LIFE_UP,STRESS_LO,STRESS_UP   manual axis limits\n"
         "  --frame FT1|FT2  --marker 0..4  --line-width 1.0..4.0\n"
         "  --background RRGGBB  --marker-fill RRGGBB  --marker-border RRGGBB\n"
         "  --line-colour RRGGBB\n"
         "  --answer ok|cancel            answer to the questions of the run (default cancel)\n"
         "  --json OUT.json               summary as JSON (\"-\": standard output)\n"
         "  --png OUT.png  --bmp OUT.bmp  the diagram as drawn\n"
         "  --results OUT.dat             the results file\n"
         "  --emf OUT.emf                 the diagram as an enhanced metafile\n"
         "  --import                      read every FILE through the importer (CSV, TSV, .xlsx)\n"
         "  --stress-col C  --cycles-col C  --runout-col C|none   header name or 1-based number\n"
         "  --runout-marks W1,W2,...      words that mean run-out\n"
         "  --runout-at-cycles N          run-out when cycles >= N\n"
         "  --unit MPa|ksi|N/mm2  --range (stress range: amplitude = range / 2)\n"
         "  --delimiter comma|semicolon|tab|blank  --decimal-comma  --sheet NAME\n"
         "  --skip-bad-rows               leave out rows in error (else they fail the load)\n"
         "  --svg OUT.svg  --pdf OUT.pdf  the diagram as vector graphics, 138 mm x 100 mm\n"
         "  --dpi N                       --png at N dots per inch over 138 mm x 100 mm\n"
         "                                (24..1200; without it the canvas as drawn)\n"
         "  --curves-csv OUT.csv          the fitted and P-S-N curves as points\n"
         "  --report OUT.pdf              the analysis report (A4)\n"
         "  --help                        this text\n"
         "Exit status: 0 run completed, 1 run stopped with a message or an output failed,\n"
         "2 usage error or failed load.\n";
}

bool ParseRgbColour(const std::string& text, Colour& colour) {
  if (text.size() != 6) return false;
  Colour rgb = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    rgb = rgb * 16 + static_cast<Colour>(digit);
  }
  const Colour red = (rgb >> 16) & 0xFF;
  const Colour green = (rgb >> 8) & 0xFF;
  const Colour blue = rgb & 0xFF;
  colour = (blue << 16) | (green << 8) | red;
  return true;
}

bool ParseSnfitArguments(int argc,
                         const char* const argv[],
                         SnfitOptions& options,
                         std::string& error) {
  QCommandLineParser parser;
  for (const char* name : kFlags) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
  for (const char* name : kValueOptions) {
    parser.addOption(
        QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
  }
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLatin1(argv[i]));
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    const std::string_view last = argc > 1 ? argv[argc - 1] : "";
    if (!unknown.isEmpty()) {
      // A one-letter name comes from a single-dash argument ("-x.dat" gives x, ., d, a, t).
      error = "unknown option " + std::string(unknown.first().size() == 1 ? "-" : "--") +
              Bytes(unknown.first());
    } else if (last.substr(0, 2) == "--" && IsValueOption(last.substr(2))) {
      // The parser's other fault, a value after a flag, names the flag in its own words.
      error = std::string(last) + " needs a value";
    } else {
      error = Bytes(parser.errorText());
    }
    return false;
  }
  // The options in command-line order, so that the first bad value is the one reported and the
  // last of a repeated option wins (--at-life and --bounds add up).
  std::map<QString, qsizetype> used;
  for (const QString& name : parser.optionNames()) {
    const std::string arg = "--" + Bytes(name);
    if (!IsValueOption(std::string_view(arg).substr(2))) {
      ApplyFlag(arg, options);
    } else if (!ApplyValue(arg, Bytes(parser.values(name).at(used[name]++)), options, error)) {
      return false;
    }
  }
  for (const QString& file : parser.positionalArguments()) options.files.push_back(Bytes(file));
  if (!options.help && options.files.empty()) {
    error = "no test-result file given";
    return false;
  }
  return true;
}

void ApplySnfitOptions(const SnfitOptions& options, Session& session) {
  SettingsChoices choices;
  choices.axisName = options.axisName;
  choices.modelWord = options.modelWord;
  choices.fatigueLimitKnown = options.fatigueLimitText.has_value();
  choices.fatigueLimitText = options.fatigueLimitText;
  choices.ignoreStressRange = options.ignoreStressRange;
  choices.ignoreDataCount = options.ignoreDataCount;
  choices.psnEnabled = options.psnOption >= 0;
  choices.psnSet = options.psnOption > 0 ? options.psnOption : 0;
  choices.psnProbabilityText = options.psnProbabilityText;
  choices.psnCoefficientText = options.psnCoefficientText;
  choices.exponentLifeDisplay = options.exponentLifeDisplay;
  choices.manualScale = options.scaleTexts.has_value();
  if (options.scaleTexts) {
    choices.lifeLowerText = (*options.scaleTexts)[0];
    choices.lifeUpperText = (*options.scaleTexts)[1];
    choices.stressLowerText = (*options.scaleTexts)[2];
    choices.stressUpperText = (*options.scaleTexts)[3];
  }
  choices.frameType = options.frameType;
  choices.markerShape = options.markerShape;
  choices.lineWidth = options.lineWidth;
  choices.backgroundColour = options.backgroundColour;
  choices.markerFillColour = options.markerFillColour;
  choices.markerBorderColour = options.markerBorderColour;
  choices.lineColour = options.lineColour;
  ApplySettingsChoices(choices, session.settings, session.drawing);
}

}  // namespace sn
