// The statistics beyond the standard, computed together for one request.
#include "analysis/StatisticsRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/CurveSampling.h"

namespace sn {
namespace {

inline constexpr std::string_view kMsgNoData = "統計計算の対象となる破断データがありません。";

// Colours of the overlays, 0x00BBGGRR.
constexpr Colour kMlMedianColour = 0x0000C0;                        // red
constexpr Colour kMlCurveColour = 0x4080FF;                         // orange
constexpr Colour kBrokenOnlyColour = 0x808080;                      // grey
constexpr Colour kBoundColours[] = {0xC06000, 0x008000, 0xA000A0};  // blue, green, purple

std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g%%", value);
  return text;
}

}  // namespace

StatisticsReport RunStatistics(const Session& session, const StatisticsRequest& request) {
  StatisticsReport report;
  report.lives = request.lives.empty() ? stats::kDefaultLives : request.lives;
  const TestDataSet& data = session.data;
  const AnalysisSettings& settings = session.settings;
  if (data.brokenCount <= 0) {
    if (request.Any()) report.messages.emplace_back(kMsgNoData);
    report.mlAsked = request.ml;
    return report;
  }
  if (request.compare) report.comparison = stats::CompareModels(data, settings);
  if (request.ml) {
    report.mlAsked = true;
    report.ml = stats::FitCensoredLife(data, IsDoubleLog(settings.axisName));
    if (report.ml.ok) {
      for (const auto& curve : stats::ProbabilityCurves(settings, report.messages)) {
        MlCurveValues values{curve, {}};
        for (const double life : report.lives) {
          values.stress.push_back(stats::StressAtLife(report.ml, curve, life));
        }
        report.mlCurves.push_back(std::move(values));
      }
    } else {
      report.messages.push_back(report.ml.message);
    }
  }
  if (!request.bounds.empty()) {
    report.basis = stats::LinearBoundsBasis(data, settings);
    for (const stats::BoundKind kind : request.bounds) {
      report.bounds.push_back(
          stats::BoundsAtLives(report.basis, kind, request.levels, report.lives));
      const std::string& message = report.bounds.back().message;
      if (!report.bounds.back().ok && std::find(report.messages.begin(), report.messages.end(),
                                                message) == report.messages.end()) {
        report.messages.push_back(message);
      }
    }
  }
  return report;
}

std::vector<OverlayCurve> StatisticsOverlayCurves(const Session& session,
                                                  const StatisticsRequest& request,
                                                  const StatisticsReport& report,
                                                  bool mlCurves,
                                                  bool boundCurves) {
  std::vector<OverlayCurve> curves;
  const DrawingSettings& drawing = session.drawing;
  const double lower = std::min(drawing.lifeAxisLower, drawing.lifeAxisUpper);
  const double upper = std::max(drawing.lifeAxisLower, drawing.lifeAxisUpper);
  constexpr int kSamples = 60;
  const auto sampleLives = [&] {
    std::vector<double> lives;
    for (int i = 0; i <= kSamples; ++i) lives.push_back(lower + (upper - lower) * i / kSamples);
    return lives;
  };

  if (mlCurves && report.ml.ok) {
    // The tested range of the ML fit: every specimen, broken or run-out.
    const TestDataSet& d = session.data;
    const double tested[2] = {std::log10(d.minCycles), std::log10(d.maxCycles)};
    const auto line = [&](const std::string& label, Colour colour, double a, double b,
                          double offset) {
      OverlayCurve c{label, colour, sampleLives(), {}, tested[0], tested[1], true};
      // log10 N = a + b x + offset, so x = (log10 N - a - offset) / b: straight in diagram
      // coordinates on either axis type.
      for (const double life : c.life) c.stress.push_back((life - a - offset) / b);
      curves.push_back(std::move(c));
    };
    for (const MlCurveValues& v : report.mlCurves) {
      const bool median = v.curve.probability == 50;
      line("ML " + Percent(v.curve.probability), median ? kMlMedianColour : kMlCurveColour,
           report.ml.a, report.ml.b, v.curve.z * report.ml.sigma);
    }
    const stats::LifeLine& alone = report.ml.brokenOnly;
    line("LSQ N|S broken", kBrokenOnlyColour, alone.a, alone.b, 0);
  }

  if (boundCurves) {
    for (std::size_t k = 0; k < report.bounds.size(); ++k) {
      const stats::BoundTable& table = report.bounds[k];
      if (!table.ok) continue;
      const stats::LinearBasis& basis = report.basis;
      std::string label = Percent(request.levels.levelPercent) + " ";
      if (table.kind == stats::BoundKind::Tolerance) {
        label = "R" + Percent(request.levels.reliabilityPercent) + "/C" + label + "tol.";
      } else {
        label += table.kind == stats::BoundKind::Confidence ? "conf." : "pred.";
      }
      const Colour colour = kBoundColours[static_cast<int>(table.kind) % 3];
      OverlayCurve low{label, colour, sampleLives(), {}, basis.minLife, basis.maxLife, true};
      OverlayCurve high{label, colour, low.life, {}, basis.minLife, basis.maxLife, false};
      for (const double life : low.life) {
        const auto bound = stats::BoundAt(basis, table.kind, request.levels, life);
        const double w = bound ? bound->halfWidth : std::nan("");
        const double y = bound ? bound->yhat : std::nan("");
        low.stress.push_back(y - w);
        high.stress.push_back(y + w);
      }
      curves.push_back(std::move(low));
      curves.push_back(std::move(high));
    }
  }
  return curves;
}

}  // namespace sn
