// The all-model comparison: each of the eight fits as the analysis run makes it, then common
// least-squares figures in MPa over the broken specimens.
#include "statistics/ModelComparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/ModelName.h"
#include "core/WorkSharing.h"
#include "regression/Engine.h"
#include "regression/FitRules.h"
#include "statistics/SilentInterface.h"

namespace sn::stats {
namespace {

struct ModelEntry {
  std::string_view name;
  ModelKind kind;
  bool doubleLog;
  std::int32_t p;  // coefficients the engine fits, plus one for the scatter
};

// Each model's fixed row data is built at compile time; p counts the fitted coefficients plus one
// for the scatter, so a model whose engine fits two coefficients gets p = 3 in the AIC penalty.
constexpr ModelEntry Entry(const NamedModel& named) {
  const ModelKind kind = named.model.kind;
  return {named.name, kind, named.model.DoubleLog(), FittedCoefficientCount(kind) + 1};
}

// The doubleLog flag alone chooses the axis type that FitLeftFailed and FittedCurveValue are
// given.
ModelIdentity Identity(const ModelEntry& m) {
  return {m.doubleLog ? AxisType::DoubleLogarithmic : AxisType::SemiLogarithmic, m.kind};
}

// The eight models in the standard's order.
constexpr std::array<ModelEntry, kNamedModels.size()> kModels = [] {
  std::array<ModelEntry, kNamedModels.size()> entries{};
  for (std::size_t i = 0; i < kNamedModels.size(); ++i) entries[i] = Entry(kNamedModels[i]);
  return entries;
}();

// Fits one model as the analysis run would, with both overrides on. Returns the message the
// standard shows for a stop, or an empty text when the fit stands.
std::string FitLikeTheRun(const ModelEntry& m,
                          const TestDataSet& data,
                          const AnalysisSettings& settings,
                          std::int32_t twoThreadSpecimens,
                          FitResult& result) {
  // A model that needs a fatigue limit the settings lack is refused before any engine is built,
  // and result stays untouched.
  if (LacksFatigueLimit(m.name, settings.fatigueLimit)) return std::string(kMsgNoFatigueLimit);
  // Each fit works on its own copy with its model name, because the caller's settings are read by
  // both threads at once.
  AnalysisSettings own = settings;
  own.modelName = std::string(m.name);
  SilentInterface ui;
  Engine engine(ui, result.remark, twoThreadSpecimens);
  FitStatus status = FitStatus::ArithmeticFault;
  try {
    status = FitModel(engine, data, own, result);
  } catch (const ArithmeticFault&) {
    status = FitStatus::ArithmeticFault;
  } catch (const LogDomainError&) {
    // A log-domain error ends the fit with its own message and skips the judgement of what the fit
    // left.
    return kLogDomainMessage;
  }
  if (status == FitStatus::Fitted) return {};
  // An interrupted fit may still have left usable coefficients; only when FitLeftFailed accepts
  // them does the row stand, and a hyperbola's knee is then recomputed from them when finite.
  if (status == FitStatus::ArithmeticFault) {
    // Judged as the run judges what an interrupted fit left.
    if (!FitLeftFailed(Identity(m), result, engine.calcMessage)) {
      if (m.kind == ModelKind::Hyperbola) {
        const double knee = HyperbolaKnee(result);
        if (std::isfinite(knee)) result.kneeLogCycles = knee;
      }
      return {};
    }
  }
  // Every other status, and a leftover judged failed, takes the engine's calculation message.
  return FitFailureMessage(engine.calcMessage);
}

// Only the coefficients the model kind has are set, so a row's empty fields show which figures the
// model lacks.
void FillStandardFigures(const ModelEntry& m, const FitResult& r, ComparisonRow& row) {
  row.coefB = r.coefB;
  row.coefA = r.coefA;
  if (m.kind == ModelKind::Bilinear || m.kind == ModelKind::Hyperbola) row.levelE = r.levelE;
  if (m.kind == ModelKind::Curve) row.offsetD = r.offsetD;
  if (m.kind == ModelKind::Hyperbola) row.shapeC = r.shapeC;
  row.res = r.res;
  row.fitCount = r.fitCount;
  double deviation = 0;
  FitStandardDeviation(r, m.name, deviation);
  row.standardDeviation = deviation;
  // kneeLogCycles holds log10 cycles and 0 means no knee; for example 6.3 gives about 2.0e6
  // cycles.
  if ((m.kind == ModelKind::Bilinear || m.kind == ModelKind::Hyperbola) && r.kneeLogCycles != 0) {
    const double knee = std::pow(10.0, r.kneeLogCycles);
    if (std::isfinite(knee)) row.kneeLife = knee;
  }
}

// Residuals are taken in MPa for every model: a double-log curve yields log10 stress, which is
// raised to a power of ten first; the broken-specimen sequences are read from index 1.
void FillCommonFigures(const ModelEntry& m,
                       const FitResult& r,
                       const TestDataSet& data,
                       ComparisonRow& row) {
  double sse = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    const double y = FittedCurveValue(Identity(m), r, data.brokenCyclesLog[i]);
    const double predicted = m.doubleLog ? std::pow(10.0, y) : y;
    const double e = data.brokenStress[i] - predicted;
    sse += e * e;
  }
  // A sum that is not finite or is exactly zero leaves every common figure empty, so the row gets
  // no AICc, weight or rank.
  if (!std::isfinite(sse) || sse <= 0) return;
  const double nb = data.brokenCount;
  row.sse = sse;
  row.rmse = std::sqrt(sse / nb);
  // Example: nb = 10, SSE = 40, p = 3 give AIC = 10 ln 4 + 6 = 19.86, and since nb - p - 1 = 6 the
  // AICc adds 2*3*4/6 = 4 to reach 23.86.
  row.aic = nb * std::log(sse / nb) + 2.0 * row.p;
  if (nb - row.p - 1 > 0) row.aicc = *row.aic + 2.0 * row.p * (row.p + 1) / (nb - row.p - 1);
}

}  // namespace

std::vector<ComparisonRow> CompareModels(const TestDataSet& data,
                                         const AnalysisSettings& settings,
                                         std::int32_t twoThreadSpecimens) {
  std::vector<ComparisonRow> rows;
  // With no broken specimen there is nothing to fit, so no row is made at all.
  if (data.brokenCount <= 0) return rows;
  // The eight fits share nothing but the read-only data, so two threads take them in turn.
  rows.resize(kModels.size());
  // Each call writes only its own row, which is why the rows need no locking.
  ShareOutPieces(static_cast<std::int32_t>(kModels.size()), [&](std::int32_t k) {
    const ModelEntry& m = kModels[static_cast<std::size_t>(k)];
    ComparisonRow& row = rows[static_cast<std::size_t>(k)];
    row.modelName = std::string(m.name);
    row.rangeOk = StressRangeSuffices(data);
    row.countOk = data.brokenCount >= RequiredBrokenCount(m.name);
    row.nb = data.brokenCount;
    row.p = m.p;
    FitResult result;
    row.message = FitLikeTheRun(m, data, settings, twoThreadSpecimens, result);
    if (row.message.empty()) {
      FillStandardFigures(m, result, row);
      FillCommonFigures(m, result, data, row);
    }
  });

  double smallest = std::numeric_limits<double>::infinity();
  for (const ComparisonRow& row : rows) {
    if (row.aicc) smallest = std::min(smallest, *row.aicc);
  }
  double total = 0;
  for (ComparisonRow& row : rows) {
    if (!row.aicc) continue;
    row.deltaAicc = *row.aicc - smallest;
    // The row with the smallest AICc adds exp(0) = 1, so total is at least 1; deltas 0 and 2 give
    // weights 1/1.368 = 0.731 and 0.368/1.368 = 0.269.
    total += std::exp(-*row.deltaAicc / 2);
  }
  for (ComparisonRow& row : rows) {
    if (row.deltaAicc) row.weight = std::exp(-*row.deltaAicc / 2) / total;
  }
  // A stable sort keeps the models' own order for equal AICc and puts the rows without an AICc
  // last in that order.
  std::stable_sort(rows.begin(), rows.end(), [](const ComparisonRow& l, const ComparisonRow& r) {
    if (l.aicc && r.aicc) return *l.aicc < *r.aicc;
    return l.aicc.has_value() && !r.aicc.has_value();
  });
  std::int32_t rank = 0;
  for (ComparisonRow& row : rows) {
    if (row.aicc) row.rank = ++rank;
  }
  // The front row has rank 1 only if some row has an AICc; otherwise no row is marked best.
  if (!rows.empty() && rows.front().rank == 1) rows.front().best = true;
  return rows;
}

}  // namespace sn::stats
