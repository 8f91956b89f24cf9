// Confidence, prediction and tolerance bounds about the standard's least-squares line.
#include "statistics/Bounds.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/ModelName.h"
#include "regression/Engine.h"
#include "statistics/CensoredFit.h"
#include "statistics/Distributions.h"
#include "statistics/SilentInterface.h"

namespace sn::stats {

namespace {

constexpr std::pair<BoundKind, std::string_view> kBoundKindNames[] = {
    {BoundKind::Confidence, "confidence"},
    {BoundKind::Prediction, "prediction"},
    {BoundKind::Tolerance, "tolerance"},
};

}  // namespace

std::string_view BoundKindName(BoundKind kind) {
  for (const auto& [named, name] : kBoundKindNames) {
    if (named == kind) return name;
  }
  // A kind missing from the table falls back to the third entry's name.
  return kBoundKindNames[2].second;
}

std::optional<BoundKind> ParseBoundKind(std::string_view name) {
  for (const auto& [kind, named] : kBoundKindNames) {
    // The match is exact, so "Confidence" or " tolerance" gives nothing.
    if (named == name) return kind;
  }
  return std::nullopt;
}

LinearBasis LinearBoundsBasis(const TestDataSet& data, const AnalysisSettings& settings) {
  LinearBasis basis;
  const std::optional<ModelIdentity> model = ParseModelName(settings.modelName);
  // An unknown model name and any non-linear kind both end here with ok false.
  if (!model || model->kind != ModelKind::Linear) {
    basis.message = kMsgBoundsLinearOnly;
    return basis;
  }
  basis.doubleLog = model->DoubleLog();
  basis.n = data.analysisCount;
  // The data are 1-based: x[1] to x[n] are the log10 cycles of the broken specimens, and y follows
  // the axis type.
  const Seq& x = data.brokenCyclesLog;
  const Seq& y = basis.doubleLog ? data.brokenStressLog : data.brokenStress;
  double sum = 0;
  for (std::int32_t i = 1; i <= basis.n; ++i) sum += x[i];
  basis.meanX = basis.n > 0 ? sum / basis.n : 0;
  for (std::int32_t i = 1; i <= basis.n; ++i) {
    basis.sxx += (x[i] - basis.meanX) * (x[i] - basis.meanX);
    // The life range starts from the first value, not from the basis's 0.
    basis.minLife = i == 1 ? x[i] : std::min(basis.minLife, x[i]);
    basis.maxLife = i == 1 ? x[i] : std::max(basis.maxLife, x[i]);
  }
  // With fewer than 3 points there is no residual degree of freedom left, and Sxx 0 (all at one
  // life) leaves no slope; !(> 0) also rejects NaN.
  if (basis.n < 3 || !(basis.sxx > 0)) {
    basis.message = kMsgBoundsFewData;
    return basis;
  }
  SilentInterface ui;
  std::string remark;
  Engine engine(ui, remark);
  LineCoefficients line{basis.B, basis.A, 0};
  try {
    // A fault and an all-zero line both count as failure below.
    LinearRegression(engine, x, y, basis.n, line);
    basis.B = line.B;
    basis.A = line.A;
  } catch (const ArithmeticFault&) {
    basis.B = basis.A = 0;
  }
  if (basis.B == 0 && basis.A == 0) {
    basis.message =
        engine.calcMessage.empty() ? std::string(kMsgBoundsFewData) : engine.calcMessage;
    return basis;
  }
  // n >= 3 keeps the divisor at 1 or more: n = 5, res = 0.12 gives s = sqrt(0.04) = 0.2.
  basis.s = std::sqrt(line.res / (basis.n - 2));
  basis.ok = true;
  return basis;
}

bool CheckLevels(const BoundLevels& levels, BoundKind kind, std::string& message) {
  // Both ends are excluded: 95 passes, 50 and 100 fail.
  const auto inside = [](double p) { return p > 50 && p < 100; };
  if (!inside(levels.levelPercent)) {
    message = kMsgLevelRange;
    return false;
  }
  if (kind == BoundKind::Tolerance && !inside(levels.reliabilityPercent)) {
    message = kMsgReliabilityRange;
    return false;
  }
  return true;
}

std::optional<BoundOffsets> BoundAt(const LinearBasis& basis,
                                    BoundKind kind,
                                    const BoundLevels& levels,
                                    double logLife) {
  const double C = levels.levelPercent / 100;
  const double nu = basis.n - 2;
  const double dx = logLife - basis.meanX;
  // The leverage grows away from the mean life: n = 10, dx = 0.5, Sxx = 2.5 give h = 0.1 + 0.1 =
  // 0.2.
  const double h = 1.0 / basis.n + dx * dx / basis.sxx;
  BoundOffsets out;
  out.yhat = basis.A - basis.B * logLife;
  if (kind == BoundKind::Tolerance) {
    const auto zR = NormalQuantileExact(levels.reliabilityPercent / 100);
    if (!zR) return std::nullopt;
    // With h = 0.2 the effective sample size is 5.
    const double ne = 1 / h;
    const auto t = NoncentralTQuantile(C, nu, *zR * std::sqrt(ne));
    if (!t) return std::nullopt;
    out.halfWidth = *t / std::sqrt(ne) * basis.s;
    return out;
  }
  // The two-sided quantile: C = 0.95 asks for t at 0.975.
  const auto t = StudentQuantile((1 + C) / 2, nu);
  if (!t) return std::nullopt;
  // The prediction band adds 1 to h for the scatter of the one further specimen.
  out.halfWidth = *t * basis.s * std::sqrt(kind == BoundKind::Confidence ? h : 1 + h);
  return out;
}

BoundTable BoundsAtLives(const LinearBasis& basis,
                         BoundKind kind,
                         const BoundLevels& levels,
                         const std::vector<double>& lives) {
  BoundTable table;
  table.kind = kind;
  table.levels = levels;
  if (!basis.ok) {
    table.message = basis.message;
    return table;
  }
  if (!CheckLevels(levels, kind, table.message)) return table;
  for (const double life : lives) {
    const auto bound = BoundAt(basis, kind, levels, std::log10(life));
    if (!bound) {
      // The first life whose quantile fails ends the table with ok false, keeping the values
      // already added.
      table.message = "限界の分位点を計算できませんでした。";
      return table;
    }
    const double lower = bound->yhat - bound->halfWidth;
    const double upper = bound->yhat + bound->halfWidth;
    // On double-logarithmic axes the bounds return to MPa by 10^y; on semi-logarithmic axes a
    // lower bound at or below 0 becomes not a number.
    table.values.push_back({life, DefinedStress(basis.doubleLog ? std::pow(10.0, lower) : lower),
                            DefinedStress(basis.doubleLog ? std::pow(10.0, upper) : upper)});
  }
  table.ok = true;
  return table;
}

}  // namespace sn::stats
