// The statistics options of snfit, their JSON fields and the comparison table.
#include "app/ConsoleStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "app/ConsoleSummary.h"

namespace sn {
namespace {

// strtod stops at the first character it cannot read, so *end being the terminator means the whole
// text was read. The empty check is needed because strtod of "" also ends on the terminator.
// isfinite refuses "inf", "nan" and texts such as "1e400" that strtod turns into infinity.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

// An absent value becomes JSON null. A present value of any numeric type goes through JsonNumber
// as a double, so a rank of 3 is written as "3".
template <typename T>
std::string Optional(const std::optional<T>& value) {
  if (!value) return "null";
  return JsonNumber(static_cast<double>(*value));
}

std::string Member(std::string_view name, const std::string& json) {
  return JsonString(name) + ": " + json;
}

// Joins texts that are already JSON, with ", " between them, inside the given brackets; an empty
// list gives "[]" or "{}".
std::string Join(const std::vector<std::string>& parts, char open, char close) {
  std::string out(1, open);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ", ";
    out += parts[i];
  }
  return out + close;
}

// The optional fields print null when absent, while nb and p are always written as numbers.
std::string RowJson(const stats::ComparisonRow& r) {
  return Join({Member("modelName", JsonString(r.modelName)),
               Member("rangeOk", r.rangeOk ? "true" : "false"),
               Member("countOk", r.countOk ? "true" : "false"),
               Member("message", JsonString(r.message)),
               Member("coefB", Optional(r.coefB)),
               Member("coefA", Optional(r.coefA)),
               Member("levelE", Optional(r.levelE)),
               Member("offsetD", Optional(r.offsetD)),
               Member("shapeC", Optional(r.shapeC)),
               Member("res", Optional(r.res)),
               Member("fitCount", Optional(r.fitCount)),
               Member("standardDeviation", Optional(r.standardDeviation)),
               Member("kneeLife", Optional(r.kneeLife)),
               Member("nb", JsonNumber(r.nb)),
               Member("sse", Optional(r.sse)),
               Member("rmse", Optional(r.rmse)),
               Member("p", JsonNumber(r.p)),
               Member("aic", Optional(r.aic)),
               Member("aicc", Optional(r.aicc)),
               Member("deltaAicc", Optional(r.deltaAicc)),
               Member("weight", Optional(r.weight)),
               Member("rank", Optional(r.rank))},
              '{', '}');
}

// Gives null when the fit failed. Otherwise each ML curve lists its stress at every life in
// report.lives, pairing lives[i] with stress[i], so each curve's stress vector must be at least as
// long as lives.
std::string MlJson(const StatisticsReport& report) {
  const stats::CensoredFit& f = report.ml;
  if (!f.ok) return "null";
  std::vector<std::string> curves;
  for (const MlCurveValues& v : report.mlCurves) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < report.lives.size(); ++i) {
      values.push_back(Join(
          {Member("life", JsonNumber(report.lives[i])), Member("stress", JsonNumber(v.stress[i]))},
          '{', '}'));
    }
    curves.push_back(Join({Member("probability", JsonNumber(v.curve.probability)),
                           Member("strengthAtLives", Join(values, '[', ']'))},
                          '{', '}'));
  }
  return Join(
      {Member("a", JsonNumber(f.a)), Member("b", JsonNumber(f.b)),
       Member("sigma", JsonNumber(f.sigma)), Member("seA", JsonNumber(f.seA)),
       Member("seB", JsonNumber(f.seB)), Member("seSigma", JsonNumber(f.seSigma)),
       Member("logLikelihood", JsonNumber(f.logLikelihood)),
       Member("iterations", JsonNumber(f.iterations)), Member("broken", JsonNumber(f.broken)),
       Member("runOuts", JsonNumber(f.runOuts)), Member("curves", Join(curves, '[', ']'))},
      '{', '}');
}

std::string BoundsJson(const StatisticsReport& report) {
  std::vector<std::string> kinds;
  // Writes one member per table in report.bounds, keyed by BoundKindName. A table without ok
  // becomes null, and only a tolerance table carries a reliability value.
  for (const stats::BoundTable& t : report.bounds) {
    std::string body = "null";
    if (t.ok) {
      std::vector<std::string> values;
      for (const stats::BoundValue& v : t.values) {
        values.push_back(
            Join({Member("life", JsonNumber(v.life)), Member("lower", JsonNumber(v.lower)),
                  Member("upper", JsonNumber(v.upper))},
                 '{', '}'));
      }
      body = Join({Member("level", JsonNumber(t.levels.levelPercent)),
                   Member("reliability", t.kind == stats::BoundKind::Tolerance
                                             ? JsonNumber(t.levels.reliabilityPercent)
                                             : "null"),
                   Member("valuesAtLives", Join(values, '[', ']'))},
                  '{', '}');
    }
    kinds.push_back(Member(stats::BoundKindName(t.kind), body));
  }
  return Join(kinds, '{', '}');
}

// Formats one table cell with a printf format, and an absent value shows "-". The 40-byte buffer
// bounds the text, and snprintf cuts anything longer.
std::string Cell(const std::optional<double>& value, const char* format) {
  if (!value) return "-";
  char text[40];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

}  // namespace

// Returns false for any other argument, so the caller can go on to try its own flags.
bool ParseStatisticsFlag(std::string_view arg, SnfitStatisticsOptions& options) {
  if (arg == "--compare") {
    options.request.compare = true;
  } else if (arg == "--ml") {
    options.request.ml = true;
  } else if (arg == "--overlay") {
    options.overlay = true;
  } else {
    return false;
  }
  return true;
}

OptionMatch ParseStatisticsOption(std::string_view arg,
                                  const std::string& value,
                                  SnfitStatisticsOptions& options,
                                  std::string& error) {
  // Each refusal below sets the same one-line error, naming the option and the value it was given.
  const auto bad = [&] {
    error = "bad value for " + std::string(arg) + ": " + value;
    return OptionMatch::Bad;
  };
  double number = 0;
  if (arg == "--at-life") {
    // A life must be finite and above 0: "2e6" is kept, while "0" and "-5" are Bad. Repeated
    // --at-life options append in the order given.
    if (!ParseNumber(value, number) || !(number > 0)) return bad();
    options.request.lives.push_back(number);
  } else if (arg == "--bounds") {
    stats::BoundKind kind{};
    if (value == "confidence") {
      kind = stats::BoundKind::Confidence;
    } else if (value == "prediction") {
      kind = stats::BoundKind::Prediction;
    } else if (value == "tolerance") {
      kind = stats::BoundKind::Tolerance;
    } else {
      return bad();
    }
    auto& kinds = options.request.bounds;
    // A kind named twice is kept once, at the place where it was first given.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  } else if (arg == "--confidence" || arg == "--reliability") {
    // Out-of-range levels are refused by the statistics with their message, not here.
    if (!ParseNumber(value, number)) return bad();
    (arg == "--confidence" ? options.request.levels.levelPercent
                           : options.request.levels.reliabilityPercent) = number;
  } else {
    // NotMine leaves error untouched, so the caller can match the argument elsewhere.
    return OptionMatch::NotMine;
  }
  return OptionMatch::Taken;
}

const char* StatisticsUsage() {
  return "Statistics beyond the standard (run after the analysis, added to the JSON summary):\n"
         "  --compare                     all eight models ranked by AICc (table on stdout)\n"
         "  --ml                          censored maximum-likelihood fit of log N on stress\n"
         "  --at-life N                   life in cycles for curves and bounds (repeatable;\n"
         "                                default 2e6 and 1e7)\n"
         "  --bounds confidence|prediction|tolerance   bounds of the linear models (repeatable)\n"
         "  --confidence PERCENT          level C of the bounds (default 95)\n"
         "  --reliability PERCENT         survival probability R of the tolerance bound (90)\n"
         "  --overlay                     draw the ML curves and bounds on --png and --bmp\n";
}

std::string StatisticsJsonMembers(const StatisticsRequest& request,
                                  const StatisticsReport& report) {
  std::string out;
  // Each piece starts with ", ", so the result can follow the last member of an existing object.
  // statisticsMessages is always written, as [] when there are none.
  if (request.compare) {
    std::vector<std::string> rows;
    for (const auto& row : report.comparison) rows.push_back(RowJson(row));
    out += ", " + Member("comparison", Join(rows, '[', ']'));
  }
  if (request.ml) out += ", " + Member("ml", MlJson(report));
  if (!request.bounds.empty()) out += ", " + Member("bounds", BoundsJson(report));
  std::vector<std::string> messages;
  for (const std::string& m : report.messages) messages.push_back(JsonString(m));
  out += ", " + Member("statisticsMessages", Join(messages, '[', ']'));
  return out;
}

void AppendJsonMembers(std::string& objectText, const std::string& members) {
  // The members go before the last '}', so a newline after the object stays at the end. A text
  // with no '}' is left unchanged.
  const std::size_t close = objectText.rfind('}');
  if (close == std::string::npos) return;
  objectText.insert(close, members);
}

SnfitStatistics RunSnfitStatistics(const SnfitStatisticsOptions& options,
                                   const Session& session,
                                   ScreenCanvas& canvas,
                                   bool jsonToStandardOutput) {
  SnfitStatistics out;
  // With no statistics option and no overlay, RunStatistics is not called, ok stays true and there
  // are no JSON members.
  out.asked = options.request.Any() || options.overlay;
  if (!out.asked) return out;
  const StatisticsReport report = RunStatistics(session, options.request);
  if (options.request.compare) {
    PrintComparisonTable(jsonToStandardOutput ? std::cerr : std::cout, report.comparison);
  }
  for (const std::string& message : report.messages) std::cerr << "snfit: " << message << '\n';
  const DrawingSettings& drawing = session.drawing;
  // A life axis whose upper bound does not exceed its lower bound counts as no frame drawn, and
  // the overlay is skipped.
  if (options.overlay && drawing.lifeAxisUpper > drawing.lifeAxisLower) {
    DrawStatisticsOverlay(canvas, drawing,
                          StatisticsOverlayCurves(session, options.request, report, true, true));
  }
  // Any statistics message makes ok false, while the JSON members are still built from the report.
  out.ok = report.messages.empty();
  out.jsonMembers = StatisticsJsonMembers(options.request, report);
  return out;
}

// The header and row formats use the same column widths, so values line up under their titles
// within the 512-byte line.
void PrintComparisonTable(std::ostream& out, const std::vector<stats::ComparisonRow>& rows) {
  char line[512];
  std::snprintf(line, sizeof line, "%-4s %-36s %5s %5s %3s %12s %10s %10s %9s %7s  %s\n", "rank",
                "model", "range", "count", "p", "SSE(MPa^2)", "RMSE(MPa)", "AICc", "dAICc",
                "weight", "message");
  out << line;
  for (const stats::ComparisonRow& r : rows) {
    std::snprintf(line, sizeof line, "%-4s %-36s %5s %5s %3d %12s %10s %10s %9s %7s  %s\n",
                  r.rank ? (std::to_string(*r.rank) + (r.best ? "*" : "")).c_str() : "-",
                  r.modelName.c_str(), r.rangeOk ? "ok" : "no", r.countOk ? "ok" : "no", r.p,
                  Cell(r.sse, "%.5g").c_str(), Cell(r.rmse, "%.5g").c_str(),
                  Cell(r.aicc, "%.4f").c_str(), Cell(r.deltaAicc, "%.4f").c_str(),
                  Cell(r.weight, "%.4f").c_str(), r.message.c_str());
    out << line;
  }
}

}  // namespace sn
