// The statistics options of snfit, their JSON fields and the comparison table.
#include "cli/Statistics.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ostream>

#include "cli/ConsoleInterface.h"
#include "cli/Summary.h"

namespace sn::cli {
namespace {

template <typename T>
Json Optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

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

}  // namespace

Json StatisticsJson(const StatisticsRequest& request, const StatisticsReport& report) {
  Json members = Json::object();
  if (request.compare) {
    Json rows = Json::array();
    for (const auto& row : report.comparison) rows.push_back(RowJson(row));
    members["comparison"] = std::move(rows);
  }
  if (request.ml) members["ml"] = MlJson(report);
  if (!request.bounds.empty()) members["bounds"] = BoundsJson(report);
  members["statisticsMessages"] = report.messages;
  return members;
}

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
    if (jsonToStandardOutput) {
      std::cerr << table;
    } else {
      out.written = WriteToStandardOutput(table, ui);
    }
  }
  for (const std::string& message : report.messages) std::cerr << "snfit: " << message << '\n';
  const DrawingSettings& drawing = session.drawing;
  if (options.overlay && drawing.lifeAxisUpper > drawing.lifeAxisLower) {
    out.overlays = StatisticsOverlayCurves(session, options.request, report, true, true);
    DrawStatisticsOverlay(canvas, drawing, out.overlays);
  }
  out.ok = report.messages.empty();
  return out;
}

}  // namespace sn::cli
