// The rules of a fit that the run, the comparison, the exports and the drawings all read.
// Header only; the standard library and core only, so that render/ and output/ use it too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "core/Records.h"

namespace sn {

// The broken specimens span enough of the S-N curve to fit its slope only when the highest
// stress reaches this many times the lowest broken stress.
inline constexpr double kStressRangeFactor = 1.2;

inline bool StressRangeSuffices(const TestDataSet& data) {
  return kStressRangeFactor * data.minBrokenStress <= data.maxStress;
}

// The bilinear and hyperbola models need a fatigue limit: with none (0) they are not fitted.
inline bool LacksFatigueLimit(std::string_view modelName, double fatigueLimit) {
  return MatchModelName(modelName).fatigueLimitModel && fatigueLimit == 0.0;
}

inline constexpr std::string_view kMsgNoFatigueLimit =
    "疲労限度の自動判別はできませんでした。値を入力してください。";

// A fit that stopped without a message of the engine: an overflow, a division by zero or an
// invalid operation ended it, or it left the failure mark.
inline constexpr std::string_view kMsgFitInterrupted =
    "演算エラー（桁あふれ・ゼロ除算など）で回帰計算が中断しました。";

// What a failed fit says: the engine's message, or kMsgFitInterrupted where it left none, so
// that every stop says why.
inline std::string FitFailureMessage(const std::string& calcMessage) {
  return calcMessage.empty() ? std::string(kMsgFitInterrupted) : calcMessage;
}

// A fit stands unless its two primary coefficients are both 0: the engine's failure mark
// (AbortFit), and what the result holds before any fit.
inline bool HasFit(const FitResult& result) { return !(result.coefB == 0 && result.coefA == 0); }

// The results file asks more: a fit whose slope B is 0 (which may stand, with no knee) writes
// no regression curve.
inline bool HasFitSlope(const FitResult& result) { return result.coefB != 0; }

// Whether what a fit left stands as a failure: the failure mark, or a message left by a
// double-logarithmic hyperbola fit (whose fallbacks leave the coefficients set). The same
// judgement serves a fit that finished and one that an arithmetic fault interrupted.
inline bool FitLeftFailed(const std::optional<ModelIdentity>& model,
                          const FitResult& result,
                          std::string_view calcMessage) {
  const bool doubleLogHyperbola =
      model == ModelIdentity{AxisType::DoubleLogarithmic, ModelKind::Hyperbola};
  return !HasFit(result) || (doubleLogHyperbola && !calcMessage.empty());
}

// The hyperbola's knee: log10 of the life at which its inclined asymptote A - B x reaches the
// fatigue limit E. Not finite when B = 0 (the asymptote never reaches E).
inline double HyperbolaKnee(const FitResult& result) {
  return (result.coefA - result.levelE) / result.coefB;
}

// The unbiased scatter of the residuals about the fitted curve, in the fit's y unit; the divisor
// n - k - 1 leaves one degree of freedom more than the k parameters for the variance. False, with
// deviation 0, when no degree of freedom is left.
inline bool StandardDeviation(double res, std::int32_t n, std::int32_t k, double& deviation) {
  const std::int32_t divisor = n - k - 1;
  if (divisor > 0) {
    deviation = Checked(std::sqrt(res / divisor), "StandardDeviation");
    return true;
  }
  deviation = 0;
  return false;
}

// The same for a fit of the model modelName names, k counted by the name's pattern.
inline bool FitStandardDeviation(const FitResult& result,
                                 std::string_view modelName,
                                 double& deviation) {
  return StandardDeviation(result.res, result.fitCount, MatchModelName(modelName).parameterCount,
                           deviation);
}

// The model curves f at x = log10 N, unguarded: a caller that must stop at an overflow checks
// the value (Checked), which is not finite whenever a step of the formula was not.
// The line A - B x, in the stress coordinate of the axes.
inline double LineValue(double A, double B, double x) { return A - B * x; }

// The bilinear curve: the larger of the level E and the inclined line's value.
inline double BilinearValue(double lineValue, double E) { return std::max(E, lineValue); }

// The curve model 10^A * 10^(-B x) + D in MPa, on either axes; double-logarithmic axes take its
// logarithm.
inline double CurveMegapascal(double A, double B, double D, double x) {
  return std::pow(10.0, A) * std::pow(10.0, -B * x) + D;
}

// The hyperbola (y - E)(y - (A - B x)) = C, its upper branch, in the stress coordinate of the
// axes: asymptotic to the level E and to the inclined line A - B x.
inline double HyperbolaValue(double A, double B, double C, double E, double x) {
  const double u = B * x - A + E;
  return (std::sqrt(u * u + 4 * C) - (B * x - A - E)) / 2;
}

// The fitted curve of model in its stress coordinate at x = log10 N, as the curve drawers trace
// it; the bilinear curve is the larger of the level E and the inclined line.
inline double FittedCurveValue(const ModelIdentity& model, const FitResult& r, double x) {
  const double A = r.coefA, B = r.coefB, E = r.levelE;
  switch (model.kind) {
    case ModelKind::Linear:
      return LineValue(A, B, x);
    case ModelKind::Bilinear:
      return BilinearValue(LineValue(A, B, x), E);
    case ModelKind::Curve: {
      const double stress = CurveMegapascal(A, B, r.offsetD, x);
      return model.DoubleLog() ? std::log10(stress) : stress;
    }
    case ModelKind::Hyperbola:
      return HyperbolaValue(A, B, r.shapeC, E, x);
  }
  return std::nan("");
}

// The coefficients the engine fits for a model: A and B of the lines (the bilinear model's level
// E is given), and a third (D of the curve model, C of the hyperbola) for the curved models.
constexpr std::int32_t FittedCoefficientCount(ModelKind kind) {
  return kind == ModelKind::Curve || kind == ModelKind::Hyperbola ? 3 : 2;
}

}  // namespace sn
