// The command line of the batch command snfit.
#include "cli/Options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "analysis/SettingsChoices.h"
#include "analysis/TypedValues.h"
#include "core/ModelName.h"
#include "core/TestFile.h"
#include "importer/ImportTable.h"
#include "output/DiagramExport_qt.h"

namespace sn::cli {
namespace {

// The text must hold exactly three commas. A missing comma fails at the first three parts, an
// extra one at the fourth. Parts may be empty: "1e3,,100,500" gives an empty second part, which is
// left to the later check of the typed texts.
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
  // strtod skips leading blanks but must consume the rest of the text, so "2mm" is refused. The
  // empty check refuses "" outright instead of reading it as zero.
  if (text.empty() || *end != '\0') return false;
  // The width must lie on a 0.5 grid from 1.0. For example, 2.5 gives steps 3.0 and is taken,
  // while 2.3 gives 2.6 and is refused. The negated range test also refuses NaN.
  const double steps = (value - 1.0) / 0.5;
  if (!(value >= 1.0 && value <= 4.0) || steps != std::floor(steps)) return false;
  width = value;
  return true;
}

// A whole number of dots per inch within the range a PNG export accepts.
bool ParseDpi(const std::string& text, int& dpi) {
  char* end = nullptr;
  // Only a base-10 whole number that fills the text is accepted, between kMinPngDpi and kMaxPngDpi
  // inclusive. "300dpi" and "72.5" are refused.
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < kMinPngDpi || value > kMaxPngDpi) {
    return false;
  }
  dpi = static_cast<int>(value);
  return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
  // The text is split at commas, each word is trimmed with TrimBlanks, and empty words are
  // dropped. For example, " yes , ,RO" gives {"yes", "RO"}, and "," gives no words at all.
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = TrimBlanks(std::string_view(text).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!word.empty()) words.emplace_back(word);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

// A finite decimal number and nothing else.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  // value is written even when the text is refused. The isfinite test refuses "inf", "nan" and
  // numbers too large for a double, all of which strtod would otherwise accept.
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

// Sets target to the value of the word in value; false for any other word.
template <typename T, std::size_t N, typename Target>
bool OneOf(const std::string& value,
           const std::array<std::pair<std::string_view, T>, N>& words,
           Target& target) {
  // The match is exact and case-sensitive, and the first entry that matches sets the target. With
  // no match the target is left untouched. Target is a separate type so that a word's meaning can
  // be assigned to a std::optional field.
  for (const auto& [word, meaning] : words) {
    if (value == word) {
      target = meaning;
      return true;
    }
  }
  return false;
}

bool SetColumn(const std::string& value, std::optional<std::string>& column) {
  // A value made only of blanks is refused. Any other value is kept untrimmed as a header name or
  // number, to be resolved against the file's header when it is read.
  if (TrimBlanks(value).empty()) return false;
  column = value;
  return true;
}

bool SetColour(const std::string& value, std::optional<Colour>& target) {
  // The target changes only when the text is a valid colour. A bad value leaves an earlier setting
  // in place.
  Colour colour = 0;
  if (!ParseRgbColour(value, colour)) return false;
  target = colour;
  return true;
}

// A figure held fixed: a finite number above bound.
bool SetFixed(const std::string& value, double bound, std::optional<double>& target) {
  // The bound is exclusive. With bound 1, as for --fix-tn, the value "1" is refused and "1.01" is
  // taken.
  double number = 0;
  if (!ParseNumber(value, number) || !(number > bound)) return false;
  target = number;
  return true;
}

using O = SnfitOptions;
using V = const std::string&;

// Every option of snfit, in the order of the usage text. Each entry's usage is the lines it
// starts; an option that shares a line with the one before has none.
const std::array kOptions = std::to_array<SnfitOption>({
    {"each", "", [](V, O& o) { return o.each = true; },
     "  --each                        analyse every FILE on its own; each output is a pattern\n"
     "                                with {name} (file name without folder and extension)\n"
     "                                and {dir} (its folder)\n"},
    {"table", "FILE.csv|-|FILE.jsonl", [](V v, O& o) { return (o.tablePath = v, true); },
     "  --table FILE.csv|-|FILE.jsonl  with --each: one row per FILE, as CSV or JSON lines\n"},
    {"axis", "semi|double",
     [](V v, O& o) {
       // A word outside the list makes the lambda false, which the parser reports as a bad value
       // for that option.
       return OneOf(v,
                    std::to_array<std::pair<std::string_view, AxisType>>(
                        {{"semi", AxisType::SemiLogarithmic},
                         {"double", AxisType::DoubleLogarithmic}}),
                    o.axis);
     },
     "  --axis semi|double            axis type\n"},
    {"model", "linear|curve|bilinear|hyperbola",
     [](V v, O& o) {
       return OneOf(v,
                    std::to_array<std::pair<std::string_view, ModelKind>>(
                        {{"linear", ModelKind::Linear},
                         {"curve", ModelKind::Curve},
                         {"bilinear", ModelKind::Bilinear},
                         {"hyperbola", ModelKind::Hyperbola}}),
                    o.model);
     },
     "  --model linear|curve|bilinear|hyperbola\n"},
    {"fatigue-limit", "TEXT", [](V v, O& o) { return (o.fatigueLimitText = v, true); },
     "  --fatigue-limit TEXT          known fatigue limit in MPa (as typed in the box)\n"},
    {"ignore-range", "", [](V, O& o) { return o.ignoreStressRange = true; },
     "  --ignore-range                run despite a narrow stress range\n"},
    {"ignore-count", "", [](V, O& o) { return o.ignoreDataCount = true; },
     "  --ignore-count                run despite too few broken specimens\n"},
    {"psn", "none|1|2|3|4|5",
     [](V v, O& o) {
       if (v == "none") {
         // "none" is stored as -1, which SnfitChoices turns into P-S-N curves off. A single digit
         // 1 to 5 selects that option, while "0" or "10" is refused.
         o.psnOption = -1;
       } else if (v.size() == 1 && v[0] >= '1' && v[0] <= '5') {
         o.psnOption = v[0] - '0';
       } else {
         return false;
       }
       return true;
     },
     "  --psn none|1|2|3|4|5          P-S-N curves (none: off; 1..5: that option)\n"},
    {"psn-prob", "TEXT", [](V v, O& o) { return (o.psnProbabilityText = v, true); },
     "  --psn-prob TEXT               failure probability in percent (option 4)\n"},
    {"psn-coef", "TEXT", [](V v, O& o) { return (o.psnCoefficientText = v, true); },
     "  --psn-coef TEXT               multiple of the standard deviation (option 5)\n"},
    {"life-display", "exponent|integer",
     [](V v, O& o) {
       // "exponent" maps to true and "integer" to false.
       return OneOf(v, std::to_array<std::pair<std::string_view, bool>>(
                           {{"exponent", true}, {"integer", false}}),
                    o.exponentLifeDisplay);
     },
     "  --life-display exponent|integer\n"},
    {"scale", "LIFE_LO,LIFE_UP,STRESS_LO,STRESS_UP",
     [](V v, O& o) {
       // The four texts are stored as typed, without reading their numbers. Their values are
       // checked later, through RefuseTypedOptions.
       std::array<std::string, 4> parts;
       if (!SplitScale(v, parts)) return false;
       o.scaleTexts = parts;
       return true;
     },
     "  --scale LIFE_LO,LIFE_UP,STRESS_LO,STRESS_UP   manual axis limits\n"},
    {"frame", "FT1|FT2",
     [](V v, O& o) {
       return OneOf(v, std::to_array<std::pair<std::string_view, FrameType>>(
                           {{"FT1", FrameType::FT1}, {"FT2", FrameType::FT2}}),
                    o.frameType);
     },
     "  --frame FT1|FT2  --marker 0..4  --line-width 1.0..4.0\n"},
    {"marker", "0..4",
     [](V v, O& o) {
       // Only a single digit from 0 to 4 is taken.
       if (v.size() != 1 || v[0] < '0' || v[0] > '4') return false;
       o.markerShape = v[0] - '0';
       return true;
     },
     ""},
    {"line-width", "1.0..4.0", [](V v, O& o) { return ParseLineWidth(v, o.lineWidth); }, ""},
    {"psn-labels", "", [](V, O& o) { return o.psnLabels = true; },
     "  --psn-labels                  each P-S-N curve's probability at its right end\n"},
    {"background", "RRGGBB", [](V v, O& o) { return SetColour(v, o.backgroundColour); },
     "  --background RRGGBB  --marker-fill RRGGBB  --marker-border RRGGBB\n"},
    {"marker-fill", "RRGGBB", [](V v, O& o) { return SetColour(v, o.markerFillColour); }, ""},
    {"marker-border", "RRGGBB", [](V v, O& o) { return SetColour(v, o.markerBorderColour); }, ""},
    {"line-colour", "RRGGBB", [](V v, O& o) { return SetColour(v, o.lineColour); },
     "  --line-colour RRGGBB\n"},
    {"answer", "ok|cancel",
     [](V v, O& o) {
       // Only the exact words "ok" and "cancel" are accepted.
       return OneOf(v, std::to_array<std::pair<std::string_view, MessageAnswer>>(
                           {{"ok", MessageAnswer::Ok}, {"cancel", MessageAnswer::Cancel}}),
                    o.answer);
     },
     "  --answer ok|cancel            answer to the questions of the run (default cancel)\n"},
    {"json", "OUT.json", [](V v, O& o) { return (o.jsonPath = v, true); },
     "  --json OUT.json               summary as JSON (\"-\": standard output)\n"},
    {"png", "OUT.png", [](V v, O& o) { return (o.pngPath = v, true); },
     "  --png OUT.png  --bmp OUT.bmp  the diagram as drawn\n"},
    {"bmp", "OUT.bmp", [](V v, O& o) { return (o.bmpPath = v, true); }, ""},
    {"results", "OUT.dat", [](V v, O& o) { return (o.resultsPath = v, true); },
     "  --results OUT.dat             the results file\n"},
    {"emf", "OUT.emf", [](V v, O& o) { return (o.emfPath = v, true); },
     "  --emf OUT.emf                 the diagram as an enhanced metafile\n"},
    {"import", "", [](V, O& o) { return o.importer.enabled = true; },
     "  --import                      read every FILE through the importer (CSV, TSV, .xlsx)\n"},
    {"stress-col", "C", [](V v, O& o) { return SetColumn(v, o.importer.stressColumn); },
     "  --stress-col C  --cycles-col C  --runout-col C|none   header name or 1-based number\n"},
    {"cycles-col", "C", [](V v, O& o) { return SetColumn(v, o.importer.cyclesColumn); }, ""},
    {"runout-col", "C|none", [](V v, O& o) { return SetColumn(v, o.importer.runOutColumn); }, ""},
    {"runout-marks", "W1,W2,...",
     [](V v, O& o) {
       // A list that leaves no word after trimming, such as "," or " ", is refused rather than
       // clearing the run-out marks.
       std::vector<std::string> words = SplitWords(v);
       if (words.empty()) return false;
       o.importer.runOutWords = std::move(words);
       return true;
     },
     "  --runout-marks W1,W2,...      words that mean run-out\n"},
    {"runout-at-cycles", "N",
     [](V v, O& o) {
       double cycles = 0;
       // from_chars is stricter than strtod: it allows no leading blanks and no '+', and it must
       // consume the whole value. The negated "> 0" test also refuses NaN.
       const char* end = v.data() + v.size();
       const auto [ptr, ec] = std::from_chars(v.data(), end, cycles);
       if (ec != std::errc() || ptr != end || !(cycles > 0) || !std::isfinite(cycles)) {
         return false;
       }
       o.importer.runOutCycles = cycles;
       return true;
     },
     "  --runout-at-cycles N          run-out when cycles >= N\n"},
    {"unit", "MPa|ksi|N/mm2",
     [](V v, O& o) {
       // The unit is stored only after a word matched, so a bad value leaves an earlier --unit in
       // place.
       StressUnit unit{};
       if (!OneOf(v,
                  std::to_array<std::pair<std::string_view, StressUnit>>(
                      {{"MPa", StressUnit::MPa}, {"ksi", StressUnit::Ksi}, {"N/mm2", StressUnit::NPerMm2}}),
                  unit)) {
         return false;
       }
       o.importer.unit = unit;
       return true;
     },
     "  --unit MPa|ksi|N/mm2  --range (stress range: amplitude = range / 2)\n"},
    {"range", "", [](V, O& o) { return o.importer.stressRange = true; }, ""},
    {"delimiter", "comma|semicolon|tab|blank",
     [](V v, O& o) {
       // Both the symbols "," and ";" and the words DelimiterName gives for the four delimiters
       // are accepted. The loop compares every name, and a match from either source makes the
       // value known.
       Delimiter delimiter{};
       bool known = OneOf(v,
                          std::to_array<std::pair<std::string_view, Delimiter>>(
                              {{",", Delimiter::Comma}, {";", Delimiter::Semicolon}}),
                          delimiter);
       for (const Delimiter d :
            {Delimiter::Comma, Delimiter::Semicolon, Delimiter::Tab, Delimiter::Blanks}) {
         if (v == DelimiterName(d)) {
           delimiter = d;
           known = true;
         }
       }
       // The delimiter override is set only for a recognised value.
       if (known) o.importer.delimiter = delimiter;
       return known;
     },
     "  --delimiter comma|semicolon|tab|blank  --decimal-comma  --sheet NAME\n"},
    {"decimal-comma", "", [](V, O& o) { return o.importer.decimalComma = true; }, ""},
    {"sheet", "NAME", [](V v, O& o) { return (o.importer.sheet = v, true); }, ""},
    {"skip-bad-rows", "", [](V, O& o) { return o.importer.skipBadRows = true; },
     "  --skip-bad-rows               leave out rows in error (else they fail the load)\n"},
    {"svg", "OUT.svg", [](V v, O& o) { return (o.svgPath = v, true); },
     "  --svg OUT.svg  --pdf OUT.pdf  the diagram as vector graphics, 138 mm x 100 mm\n"},
    {"pdf", "OUT.pdf", [](V v, O& o) { return (o.pdfPath = v, true); }, ""},
    {"dpi", "N", [](V v, O& o) { return ParseDpi(v, o.dpi); },
     "  --dpi N                       --png at N dots per inch over 138 mm x 100 mm\n"
     "                                (24..1200; without it the canvas as drawn)\n"},
    {"curves-csv", "OUT.csv", [](V v, O& o) { return (o.curvesCsvPath = v, true); },
     "  --curves-csv OUT.csv          the fitted and P-S-N curves as points\n"},
    {"report", "OUT.pdf", [](V v, O& o) { return (o.reportPath = v, true); },
     "  --report OUT.pdf              the analysis report (A4)\n"},
    {"help", "", [](V, O& o) { return o.help = true; },
     "  --help                        this text\n"},
    // The statistics beyond the standard, run after the analysis.
    {"compare", "", [](V, O& o) { return o.statistics.request.compare = true; },
     "  --compare                     all eight models ranked by AICc (table on stdout)\n", true},
    {"ml", "", [](V, O& o) { return o.statistics.request.ml = true; },
     "  --ml                          censored maximum-likelihood fit of log N on stress\n", true},
    {"at-life", "N",
     [](V v, O& o) {
       // Each --at-life adds one life, which must be above zero. Repeats are kept, in command-line
       // order.
       double life = 0;
       if (!ParseNumber(v, life) || !(life > 0)) return false;
       o.statistics.request.lives.push_back(life);
       return true;
     },
     "  --at-life N                   life in cycles for curves and bounds (repeatable;\n"
     "                                default 2e6 and 1e7)\n",
     true},
    {"bounds", "confidence|prediction|tolerance",
     [](V v, O& o) {
       // Kinds are kept in first-given order without duplicates. For example, "--bounds prediction
       // --bounds confidence --bounds prediction" gives {prediction, confidence}.
       const std::optional<stats::BoundKind> named = stats::ParseBoundKind(v);
       if (!named) return false;
       const stats::BoundKind kind = *named;
       auto& kinds = o.statistics.request.bounds;
       if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
       return true;
     },
     "  --bounds confidence|prediction|tolerance   bounds of the linear models (repeatable)\n",
     true},
    // Out-of-range levels are refused by the statistics with their message, not here.
    {"confidence", "PERCENT",
     [](V v, O& o) { return ParseNumber(v, o.statistics.request.levels.levelPercent); },
     "  --confidence PERCENT          level C of the bounds and the ML interval (default 95)\n",
     true},
    {"reliability", "PERCENT",
     [](V v, O& o) { return ParseNumber(v, o.statistics.request.levels.reliabilityPercent); },
     "  --reliability PERCENT         survival probability R of the tolerance bound (90)\n", true},
    {"overlay", "", [](V, O& o) { return o.statistics.overlay = true; },
     "  --overlay                     draw the ML curves and bounds on --png and --bmp\n", true},
    // The fatigue strength at the limit life, evaluated before the analysis.
    {"fatigue-strength", "dixon-mood|ml|probit",
     [](V v, O& o) {
       // The strength methods are collected the same way: first-given order, each method once.
       const std::optional<stats::StrengthMethod> method = stats::ParseStrengthMethod(v);
       if (!method) return false;
       auto& methods = o.statistics.strength.methods;
       if (std::find(methods.begin(), methods.end(), *method) == methods.end()) {
         methods.push_back(*method);
       }
       return true;
     },
     "  --fatigue-strength dixon-mood|ml|probit   fatigue strength at the limit life\n"
     "                                (repeatable)\n",
     true},
    {"limit-cycles", "N",
     [](V v, O& o) {
       // A later --limit-cycles replaces an earlier one.
       double cycles = 0;
       if (!ParseNumber(v, cycles) || !(cycles > 0)) return false;
       o.statistics.strength.limitCycles = cycles;
       return true;
     },
     "  --limit-cycles N              limit life (default: the shortest run-out's cycles)\n", true},
    {"strength-scale", "normal|lognormal",
     [](V v, O& o) {
       const std::optional<stats::StrengthScale> scale = stats::ParseStrengthScale(v);
       if (!scale) return false;
       o.statistics.strength.scale = *scale;
       return true;
     },
     "  --strength-scale normal|lognormal   distribution of the fatigue strength (normal)\n",
     true},
    // Out-of-range probabilities are dropped by the evaluation with its message, not here.
    {"strength-prob", "P",
     [](V v, O& o) {
       // The first --strength-prob clears the list the options start with, and every later one
       // appends. For example, "--strength-prob 5 --strength-prob 95" gives {5, 95}. The flag
       // records that the first value has already been seen.
       double probability = 0;
       if (!ParseNumber(v, probability)) return false;
       SnfitStatisticsOptions& s = o.statistics;
       if (!s.strengthProbabilitiesGiven) s.strength.probabilities.clear();
       s.strengthProbabilitiesGiven = true;
       s.strength.probabilities.push_back(probability);
       return true;
     },
     "  --strength-prob P             failure probability in percent (repeatable;\n"
     "                                default 10, 50 and 90)\n",
     true},
    {"fatigue-limit-from", "dixon-mood|ml|probit",
     [](V v, O& o) {
       // A bad word sets the optional to empty as well as failing, which clears any earlier valid
       // --fatigue-limit-from.
       o.statistics.fatigueLimitFrom = stats::ParseStrengthMethod(v);
       return o.statistics.fatigueLimitFrom.has_value();
     },
     "  --fatigue-limit-from dixon-mood|ml|probit   that method's median stress as the known\n"
     "                                fatigue limit of the analysis\n",
     true},
    // The whole S-N curve with its knee and the pearl chain, evaluated before the analysis.
    {"knee-ml", "", [](V, O& o) { return o.statistics.knee.ml = true; },
     "  --knee-ml                     k, ND, SD, TN and TS by maximum likelihood\n", true},
    {"pearl-chain", "", [](V, O& o) { return o.statistics.knee.pearlChain = true; },
     "  --pearl-chain                 TN and TS of the finite-life zone by the pearl chain\n",
     true},
    {"fix-k", "K", [](V v, O& o) { return SetFixed(v, 0, o.statistics.knee.fixedK); },
     "  --fix-k K  --fix-nd N  --fix-sd S   hold k (> 0), ND, SD (MPa) fixed in --knee-ml\n",
     true},
    {"fix-nd", "N", [](V v, O& o) { return SetFixed(v, 0, o.statistics.knee.fixedNd); }, "", true},
    {"fix-sd", "S", [](V v, O& o) { return SetFixed(v, 0, o.statistics.knee.fixedSd); }, "", true},
    {"fix-tn", "T", [](V v, O& o) { return SetFixed(v, 1, o.statistics.knee.fixedTn); },
     "  --fix-tn T  --fix-ts T        hold TN, TS (> 1) fixed in --knee-ml\n", true},
    {"fix-ts", "T", [](V v, O& o) { return SetFixed(v, 1, o.statistics.knee.fixedTs); }, "", true},
    // Several series compared, the files without --series forming the first.
    {"series", "FILE", [](V v, O& o) { return (o.seriesFiles.push_back(v), true); },
     "  --series FILE                 FILE as a series of its own (repeatable); the series'\n"
     "                                ML lines and their comparison (needs --axis)\n",
     true},
    {"series-name", "NAME", [](V v, O& o) { return (o.seriesNames.push_back(v), true); },
     "  --series-name NAME            the name of the next series, from the first (repeatable)\n",
     true},
});

// This is a linear search of the table by exact name, without the dashes. It gives nullptr for a
// name not in the table.
const SnfitOption* FindOption(std::string_view name) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                  [name](const SnfitOption& o) { return o.name == name; });
  return found == kOptions.end() ? nullptr : &*found;
}

// The command line is taken as Latin-1, which maps every byte to one character and back, so that
// file names and values pass through byte for byte whatever their encoding.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// The options are written in two passes over the table, so a statistics option lands in the
// statistics section wherever it stands in the table. The exit-status text lies between the two
// sections.
std::string MakeUsage() {
  std::string usage =
      "usage: snfit [options] FILE...\n"
      "  Loads the test-result files in order, runs the S-N analysis and writes the outputs.\n";
  for (const SnfitOption& o : kOptions) {
    if (!o.statistics) usage += o.usage;
  }
  usage +=
      "Exit status: 0 run completed, 1 run stopped with a message or an output failed,\n"
      "2 usage error or failed load.\n"
      "Statistics beyond the standard (run after the analysis, added to the JSON summary):\n";
  for (const SnfitOption& o : kOptions) {
    if (o.statistics) usage += o.usage;
  }
  return usage;
}

}  // namespace

std::span<const SnfitOption> SnfitOptionTable() { return kOptions; }

// The usage is built once, on the first call. The function-local static is initialised once even
// with several threads calling.
const std::string& SnfitUsage() {
  static const std::string kUsage = MakeUsage();
  return kUsage;
}

// The text must be exactly six hex digits, in either case. It is read as RRGGBB, and the bytes are
// repacked with red lowest. For example, "FF8000" gives 0x0080FF. On failure colour is left as it
// was.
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
  // Every table entry is registered, and an entry with a placeholder takes a value. The value name
  // given here is not shown to the user, since the usage text comes from the table instead.
  QCommandLineParser parser;
  for (const SnfitOption& o : kOptions) {
    const QString name = QString::fromLatin1(o.name.data(), static_cast<qsizetype>(o.name.size()));
    parser.addOption(o.placeholder.empty()
                         ? QCommandLineOption(name)
                         : QCommandLineOption(name, QString(), QStringLiteral("value")));
  }
  QStringList arguments;
  // argv[0] is passed too, because the parser takes the first argument as the program name. Each
  // argument is converted from Latin-1 so that its bytes come back unchanged through Bytes.
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLatin1(argv[i]));
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    // The last argument is inspected because a value-taking option at the very end is the one case
    // where the parser finds no value. For example, "snfit a.dat --json" gives "--json needs a
    // value".
    const std::string_view last = argc > 1 ? argv[argc - 1] : "";
    const SnfitOption* lastOption =
        last.substr(0, 2) == "--" ? FindOption(last.substr(2)) : nullptr;
    if (!unknown.isEmpty()) {
      // A one-letter name comes from a single-dash argument ("-x.dat" gives x, ., d, a, t).
      error = "unknown option " + std::string(unknown.first().size() == 1 ? "-" : "--") +
              Bytes(unknown.first());
    } else if (lastOption != nullptr && !lastOption->placeholder.empty()) {
      // The parser's other fault, a value after a flag, names the flag in its own words.
      error = std::string(last) + " needs a value";
    } else {
      error = Bytes(parser.errorText());
    }
    return false;
  }
  // The options in command-line order, so that the first bad value is the one reported and the
  // last of a repeated option wins (--at-life, --bounds, --fatigue-strength, --strength-prob,
  // --series and --series-name add up).
  std::map<QString, qsizetype> used;
  for (const QString& name : parser.optionNames()) {
    const std::string arg = Bytes(name);
    // Every name the parser accepted was registered from the table, so the lookup finds it.
    const SnfitOption& option = *FindOption(arg);
    const std::string value =
        option.placeholder.empty() ? std::string() : Bytes(parser.values(name).at(used[name]++));
    // The options are applied in order, and the first one its set function refuses ends the parse,
    // naming the option and the value exactly as given.
    if (!option.set(value, options)) {
      error = "bad value for --";
      error += arg;
      error += ": ";
      error += value;
      return false;
    }
  }
  // Every argument that is not an option becomes an input file, in the order given.
  for (const QString& file : parser.positionalArguments()) options.files.push_back(Bytes(file));
  // --help alone needs no file. Without --help at least one file is required.
  if (!options.help && options.files.empty()) {
    error = "no test-result file given";
    return false;
  }
  // The files given without --series form a series of their own, so there may be one more name
  // than --series files. Two --series options allow up to three names.
  if (options.seriesNames.size() > options.seriesFiles.size() + 1) {
    error = "more --series-name than series";
    return false;
  }
  // --each analyses each file alone, so a comparison of series cannot run with it.
  if (options.each && !options.seriesFiles.empty()) {
    error = "--series cannot be used with --each";
    return false;
  }
  return true;
}

namespace {

// Whether two paths name one file: the same device and inode where both exist, else the same
// path once resolved. Two names of one device (not a regular file) are no conflict.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // The error code is reused by every call below, so each check sees only its own call's error.
  std::error_code error;
  const fs::file_status status = fs::status(a, error);
  // An existing path that is neither a regular file nor a folder, such as a device or a pipe,
  // never conflicts. A path that does not exist goes on to the checks below.
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) return false;
  // equivalent is true only when both paths exist and name one file. When either is missing it
  // sets the error and gives false, which leads to the comparison of resolved paths.
  if (fs::equivalent(a, b, error)) return true;
  const fs::path first = fs::weakly_canonical(a, error);
  // When a path cannot be resolved, only identical texts count as the same file.
  if (error) return a == b;
  const fs::path second = fs::weakly_canonical(b, error);
  if (error) return a == b;
  return first == second;
}

}  // namespace

std::span<const OutputPathOption> OutputPathOptions() {
  // The list is static, so the span returned stays valid for the whole program. This order decides
  // which option is named first in CheckOutputPaths' message for two outputs.
  static constexpr OutputPathOption kOutputs[] = {
      {"--json", &SnfitOptions::jsonPath},    {"--png", &SnfitOptions::pngPath},
      {"--bmp", &SnfitOptions::bmpPath},      {"--results", &SnfitOptions::resultsPath},
      {"--emf", &SnfitOptions::emfPath},      {"--svg", &SnfitOptions::svgPath},
      {"--pdf", &SnfitOptions::pdfPath},      {"--curves-csv", &SnfitOptions::curvesCsvPath},
      {"--report", &SnfitOptions::reportPath}};
  return kOutputs;
}

// Each non-empty output is compared with every input file, including the --series files, and then
// with each output after it in the list, so every pair of outputs is compared once. Only "--json
// -" is skipped as standard output; another option's "-" is compared like any other path.
bool CheckOutputPaths(const SnfitOptions& options, std::string& error) {
  const std::span<const OutputPathOption> outputs = OutputPathOptions();
  for (auto output = outputs.begin(); output != outputs.end(); ++output) {
    const std::string& path = options.*(output->member);
    if (path.empty() || (output->option == "--json" && path == "-")) continue;
    std::vector<std::string> inputs = options.files;
    inputs.insert(inputs.end(), options.seriesFiles.begin(), options.seriesFiles.end());
    for (const std::string& file : inputs) {
      if (SameFile(path, file)) {
        error = output->option;
        error += " の出力先「";
        error += path;
        error += "」は入力ファイル「";
        error += file;
        error += "」と同じファイルです。";
        return false;
      }
    }
    for (auto other = std::next(output); other != outputs.end(); ++other) {
      const std::string& otherPath = options.*(other->member);
      if (!otherPath.empty() && SameFile(path, otherPath)) {
        error = std::string(output->option) + " と " + std::string(other->option) + " の出力先「" +
                path + "」が同じファイルです。";
        return false;
      }
    }
  }
  return true;
}

namespace {

// The settings window's controls as the options set them.
SettingsChoices SnfitChoices(const SnfitOptions& options) {
  // An option that was not given leaves the control at its SettingsChoices default. The fatigue
  // limit counts as known exactly when its text was given.
  SettingsChoices choices;
  if (options.axis) {
    choices.axisName =
        *options.axis == AxisType::DoubleLogarithmic ? kDoubleLogarithmic : kSemiLogarithmic;
  }
  if (options.model) choices.modelWord = ModelWordOf(*options.model);
  choices.fatigueLimitKnown = options.fatigueLimitText.has_value();
  choices.fatigueLimitText = options.fatigueLimitText;
  choices.ignoreStressRange = options.ignoreStressRange;
  choices.ignoreDataCount = options.ignoreDataCount;
  // -1 from "--psn none" turns the curves off. Any value from 0 up turns them on, and a value
  // above 0 also selects that set. For example, "--psn 3" gives enabled with set 3.
  choices.psnEnabled = options.psnOption >= 0;
  choices.psnSet = options.psnOption > 0 ? options.psnOption : 0;
  choices.psnProbabilityText = options.psnProbabilityText;
  choices.psnCoefficientText = options.psnCoefficientText;
  choices.exponentLifeDisplay = options.exponentLifeDisplay;
  // The manual scale is on exactly when --scale was given, and its four texts fill the four limit
  // boxes in the order life lower, life upper, stress lower, stress upper.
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
  choices.psnLabels = options.psnLabels;
  choices.backgroundColour = options.backgroundColour;
  choices.markerFillColour = options.markerFillColour;
  choices.markerBorderColour = options.markerBorderColour;
  choices.lineColour = options.lineColour;
  return choices;
}

}  // namespace

// The options reach the session as the settings window's controls would, through the same
// ApplySettingsChoices, which updates both the settings and the drawing.
void ApplySnfitOptions(const SnfitOptions& options, Session& session) {
  ApplySettingsChoices(SnfitChoices(options), session.settings, session.drawing);
}

// The typed texts are checked against the model name the session holds at the time of the call, so
// the result follows the session's settings. nullopt means every text was accepted; otherwise the
// refusal's message is returned.
std::optional<std::string> RefuseTypedOptions(const SnfitOptions& options, const Session& session) {
  const std::optional<TypedValueRefusal> refusal =
      CheckTypedValues(TypedValuesOf(SnfitChoices(options), session.settings.modelName));
  if (!refusal) return std::nullopt;
  return refusal->message;
}

}  // namespace sn::cli
