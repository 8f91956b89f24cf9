// The statistics options of snfit, their JSON fields, the comparison table, the fatigue
// strength taken over as the known fatigue limit and the whole S-N curve with its knee.
#include "cli/Statistics.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ostream>

#include "cli/ConsoleInterface.h"
#include "cli/Summary.h"

namespace sn::cli {
namespace {

// Maps an empty optional to JSON null, so every key is written even when its value is missing.
template <typename T>
Json Optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Writes each comparison row with a fixed set of keys. nb and p are written as plain values; the
// other optional figures become null when missing.
Json RowJson(const stats::ComparisonRow& r) {
  return {{"modelName", r.modelName},
          {"rangeOk", r.rangeOk},
          {"countOk", r.countOk},
          {"message", r.message},
          {"coefB", Optional(r.coefB)},
          {"coefA", Optional(r.coefA)},
          {"levelE", Optional(r.levelE)},
          {"offsetD", Optional(r.offsetD)},
          {"shapeC", Optional(r.shapeC)},
          {"res", Optional(r.res)},
          {"fitCount", Optional(r.fitCount)},
          {"standardDeviation", Optional(r.standardDeviation)},
          {"kneeLife", Optional(r.kneeLife)},
          {"nb", r.nb},
          {"sse", Optional(r.sse)},
          {"rmse", Optional(r.rmse)},
          {"p", r.p},
          {"aic", Optional(r.aic)},
          {"aicc", Optional(r.aicc)},
          {"deltaAicc", Optional(r.deltaAicc)},
          {"weight", Optional(r.weight)},
          {"rank", Optional(r.rank)}};
}

// Null when the censored ML fit failed. Each curve's v.stress is read at the same index as
// report.lives, so every curve must hold at least lives.size() values.
Json MlJson(const StatisticsReport& report) {
  const stats::CensoredFit& f = report.ml;
  if (!f.ok) return nullptr;
  Json curves = Json::array();
  for (const MlCurveValues& v : report.mlCurves) {
    Json values = Json::array();
    for (std::size_t i = 0; i < report.lives.size(); ++i) {
      values.push_back({{"life", report.lives[i]}, {"stress", v.stress[i]}});
    }
    curves.push_back({{"probability", v.curve.probability}, {"strengthAtLives", values}});
  }
  return {{"a", f.a},
          {"b", f.b},
          {"sigma", f.sigma},
          {"seA", f.seA},
          {"seB", f.seB},
          {"seSigma", f.seSigma},
          {"logLikelihood", f.logLikelihood},
          {"iterations", f.iterations},
          {"broken", f.broken},
          {"runOuts", f.runOuts},
          {"curves", curves}};
}

// One member per bound table, keyed by the kind's name, and a failed table is written as null.
// reliability is filled only for tolerance bounds. Two tables of the same kind would share one
// key, and the later one would win.
Json BoundsJson(const StatisticsReport& report) {
  Json kinds = Json::object();
  for (const stats::BoundTable& t : report.bounds) {
    Json body = nullptr;
    if (t.ok) {
      Json values = Json::array();
      for (const stats::BoundValue& v : t.values) {
        values.push_back({{"life", v.life}, {"lower", v.lower}, {"upper", v.upper}});
      }
      body = {
          {"level", t.levels.levelPercent},
          {"reliability", t.kind == stats::BoundKind::Tolerance ? Json(t.levels.reliabilityPercent)
                                                                : Json(nullptr)},
          {"valuesAtLives", values}};
    }
    kinds[std::string(stats::BoundKindName(t.kind))] = body;
  }
  return kinds;
}

Json AtProbabilitiesJson(const std::vector<stats::StressAtProbability>& values) {
  Json list = Json::array();
  for (const stats::StressAtProbability& v : values) {
    list.push_back({{"probability", v.probability}, {"stress", v.stress}});
  }
  return list;
}

// limitCycles of zero or less is written as null. Each method block is added only when that method
// is present and ok, so a failed or unrequested method leaves no key at all.
Json FatigueStrengthJson(const stats::FatigueStrength& s) {
  Json levels = Json::array();
  for (const stats::StrengthLevel& l : s.levels) {
    levels.push_back({{"stress", l.stress}, {"broken", l.broken}, {"runOuts", l.runOuts}});
  }
  Json body = {{"scale", stats::StrengthScaleName(s.scale)},
               {"limitCycles", s.limitCycles > 0 ? Json(s.limitCycles) : Json(nullptr)},
               {"runOutsBelowLimit", s.runOutsBelowLimit},
               {"specimens", s.specimens},
               {"levels", levels}};
  if (s.dixonMood && s.dixonMood->ok) {
    const stats::DixonMoodStrength& d = *s.dixonMood;
    body["dixonMood"] = {{"event", d.eventBroken ? "broken" : "runOut"},
                         {"step", d.step},
                         {"lowestLevel", d.lowestLevel},
                         {"a", d.a},
                         {"b", d.b},
                         {"c", d.c},
                         {"d", d.d},
                         {"mean", d.mean},
                         {"sd", d.sd},
                         {"valid", d.valid},
                         {"medianStress", d.medianStress},
                         {"atProbabilities", AtProbabilitiesJson(d.atProbabilities)}};
  }
  if (s.ml && s.ml->ok) {
    const stats::MlStrength& m = *s.ml;
    body["ml"] = {{"mean", m.mean},
                  {"sd", m.sd},
                  {"seMean", m.seMean},
                  {"seSd", m.seSd},
                  {"logLikelihood", m.logLikelihood},
                  {"confidence", m.confidence},
                  {"meanLower", Optional(m.meanLower)},
                  {"meanUpper", Optional(m.meanUpper)},
                  {"medianStress", m.medianStress},
                  {"atProbabilities", AtProbabilitiesJson(m.atProbabilities)}};
  }
  if (s.probit && s.probit->ok) {
    const stats::ProbitStrength& p = *s.probit;
    Json used = Json::array();
    for (const stats::ProbitLevel& l : p.levelsUsed) {
      used.push_back({{"stress", l.stress},
                      {"n", l.n},
                      {"r", l.r},
                      {"probability", l.probability},
                      {"probit", l.probit}});
    }
    body["probit"] = {{"levelsUsed", used},
                      {"mean", p.mean},
                      {"sd", p.sd},
                      {"ts", Optional(p.ts)},
                      {"medianStress", p.medianStress},
                      {"atProbabilities", AtProbabilitiesJson(p.atProbabilities)}};
  }
  return body;
}

// Null when the knee ML is absent or failed. StatisticsJson writes this key only when c.ml exists,
// so a failed fit shows as null while an unrequested one is absent.
Json KneeMlJson(const stats::KneeCurve& c) {
  if (!c.ml || !c.ml->ok) return nullptr;
  const stats::KneeMl& m = *c.ml;
  return {{"limitCycles", c.limitCycles > 0 ? Json(c.limitCycles) : Json(nullptr)},
          {"finiteSpecimens", c.finiteSpecimens},
          {"infiniteSpecimens", c.infiniteSpecimens},
          {"fixed", m.fixed},
          {"tsSource", stats::TsSourceName(m.tsSource)},
          {"k", m.k},
          {"nd", m.nd},
          {"sd", m.sd},
          {"tn", m.tn},
          {"ts", m.ts},
          {"logLikelihood", m.logLikelihood},
          {"iterations", m.iterations}};
}

// Same pattern as KneeMlJson: null when the pearl chain is absent or failed.
Json PearlChainJson(const stats::KneeCurve& c) {
  if (!c.pearlChain || !c.pearlChain->ok) return nullptr;
  const stats::PearlChain& p = *c.pearlChain;
  return {{"limitCycles", c.limitCycles > 0 ? Json(c.limitCycles) : Json(nullptr)},
          {"specimens", p.specimens},
          {"levels", p.levels},
          {"k", p.k},
          {"meanStress", p.meanStress},
          {"tn", p.tn},
          {"ts", p.ts},
          {"n50AtMeanStress", p.n50AtMeanStress}};
}

// The method's name in the messages.
std::string MethodWord(stats::StrengthMethod method) {
  // Probit breaks out of the switch to the return below, so any value other than the first two
  // yields the probit word.
  switch (method) {
    case stats::StrengthMethod::DixonMood:
      return "Dixon–Mood法";
    case stats::StrengthMethod::MaximumLikelihood:
      return "最尤法";
    case stats::StrengthMethod::Probit:
      break;
  }
  return "プロビット法";
}

}  // namespace

// Works on a copy of the strength settings. When a method's median is taken over, it writes
// session.settings.fatigueLimit and fatigueLimitKnown, so anything that later uses this session
// sees a known fatigue limit.
SnfitStrength TakeSnfitStrength(const SnfitStatisticsOptions& options, Session& session) {
  SnfitStrength out;
  stats::StrengthSettings settings = options.strength;
  auto& methods = settings.methods;
  const auto from = options.fatigueLimitFrom;
  // Makes sure the --fatigue-limit-from method is evaluated. Example: methods {DixonMood} with
  // from Probit become {DixonMood, Probit}; with from DixonMood they stay unchanged and no
  // duplicate is added.
  if (from && std::find(methods.begin(), methods.end(), *from) == methods.end()) {
    methods.push_back(*from);
  }
  out.asked = !methods.empty();
  if (!out.asked) return out;
  // The confidence always comes from the statistics level, replacing whatever the strength
  // settings held.
  settings.confidencePercent = options.request.levels.levelPercent;
  out.specimens = SpecimensInLoadOrder(session.data);
  out.result = stats::EvaluateFatigueStrength(out.specimens, settings);
  // The plotted method is the fatigue-limit method if given, else the first requested one. methods
  // is non-empty here because of the early return.
  out.plotted = from.value_or(methods.front());
  out.ok = !out.result.Refused();
  if (from) {
    // Only a median from the chosen method becomes the fatigue limit. Without one, a message is
    // added and ok is cleared, while the other methods' results are kept.
    if (const std::optional<double> median = out.result.MedianStress(*from)) {
      session.settings.fatigueLimit = *median;
      session.settings.fatigueLimitKnown = true;
    } else {
      out.result.messages.push_back("疲労限度: " + MethodWord(*from) +
                                    "の結果がないため、疲労限として使えません。");
      out.ok = false;
    }
  }
  for (const std::string& message : out.result.messages) {
    StandardError() << "snfit: " << message << '\n';
  }
  return out;
}

// The knee curve is evaluated only when ML or the pearl chain is requested. It uses the strength
// options' limitCycles, so both analyses share one limit.
SnfitKnee TakeSnfitKnee(const SnfitStatisticsOptions& options, const Session& session) {
  SnfitKnee out;
  stats::KneeSettings settings = options.knee;
  out.asked = settings.ml || settings.pearlChain;
  if (!out.asked) return out;
  settings.limitCycles = options.strength.limitCycles;
  out.result = stats::EvaluateKneeCurve(stats::StrengthSpecimens(session.data), settings);
  out.ok = !out.result.Refused();
  for (const std::string& message : out.result.messages) {
    std::cerr << "snfit: " << message << '\n';
  }
  return out;
}

// A null strength or knee pointer means that part was not asked for. Messages are merged in order:
// report, then strength, then knee. statisticsMessages is always written, even when empty.
Json StatisticsJson(const StatisticsRequest& request,
                    const StatisticsReport& report,
                    const stats::FatigueStrength* strength,
                    const stats::KneeCurve* knee) {
  Json members = Json::object();
  if (request.compare) {
    Json rows = Json::array();
    for (const auto& row : report.comparison) rows.push_back(RowJson(row));
    members["comparison"] = std::move(rows);
  }
  if (request.ml) members["ml"] = MlJson(report);
  if (!request.bounds.empty()) members["bounds"] = BoundsJson(report);
  std::vector<std::string> messages = report.messages;
  if (strength != nullptr) {
    members["fatigueStrength"] = FatigueStrengthJson(*strength);
    messages.insert(messages.end(), strength->messages.begin(), strength->messages.end());
  }
  if (knee != nullptr) {
    if (knee->ml) members["kneeMl"] = KneeMlJson(*knee);
    if (knee->pearlChain) members["pearlChain"] = PearlChainJson(*knee);
    messages.insert(messages.end(), knee->messages.begin(), knee->messages.end());
  }
  members["statisticsMessages"] = messages;
  return members;
}

// Runs when any statistic or the overlay was requested. report is a reference into out.report,
// which is filled before it is read.
SnfitStatistics RunSnfitStatistics(const SnfitStatisticsOptions& options,
                                   const Session& session,
                                   ScreenCanvas& canvas,
                                   bool jsonToStandardOutput,
                                   UserInterface& ui) {
  SnfitStatistics out;
  out.asked = options.request.Any() || options.overlay;
  if (!out.asked) return out;
  out.report = RunStatistics(session, options.request);
  const StatisticsReport& report = out.report;
  if (options.request.compare) {
    std::string table;
    for (const std::string& line : ComparisonTableLines(report.comparison)) table += line + '\n';
    // When JSON occupies standard output, the table goes to standard error. Otherwise it goes to
    // standard output, and whether that write succeeded is stored in written.
    if (jsonToStandardOutput) {
      StandardError() << table;
    } else {
      out.written = WriteToStandardOutput(table, ui);
    }
  }
  for (const std::string& message : report.messages)
    StandardError() << "snfit: " << message << '\n';
  const DrawingSettings& drawing = session.drawing;
  // The overlay is computed and drawn only for a positive life-axis range. An empty or inverted
  // range leaves overlays empty and the canvas untouched.
  if (options.overlay && drawing.lifeAxisUpper > drawing.lifeAxisLower) {
    out.overlays = StatisticsOverlayCurves(session, options.request, report, true, true);
    DrawStatisticsOverlay(
        canvas, drawing, out.overlays,
        DiagramContentOf(session.data, session.settings, drawing, session.result));
  }
  // ok reflects only the report's messages; a failed table write shows in written instead.
  out.ok = report.messages.empty();
  return out;
}

}  // namespace sn::cli
