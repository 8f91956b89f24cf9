// The regression engine: closed-form least squares, the three-point search, damped Gauss-Newton
// fits with restarts and fallbacks, scatter statistics and the standard-normal functions.
// This code has no dependencies beyond the C++ standard library and core/.
//
// Conventions: sequences are 1-based (entry 0 unused) and only entries 1..n are read. Every fit
// returns nothing and reports through its by-reference results and the engine working values in
// Engine. A fit that cannot go on sets CalcMessage, zeroes its two primary coefficients
// (AbortFit) and returns. A floating-point overflow, division by zero or invalid operation throws
// ArithmeticFault where it happens (core/Arithmetic.h), leaving the by-reference results as far
// as they were written; a logarithm of a value below 1e-255 throws LogDomainError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Arithmetic.h"
#include "core/Records.h"
#include "core/UserInterface.h"
#include "regression/FitRules.h"

namespace sn {

// A failed point of a search carries this RES, so that it looks extremely bad.
inline constexpr double kNoResult = 1e255;

// Messages of the engine.
inline constexpr std::string_view kMsgDenominatorZero = "線形回帰で分母がゼロになりました｡";
inline constexpr std::string_view kMsgInverseError = "逆行列算出中にエラーが発生しました｡";
inline constexpr std::string_view kMsgStepZero = "dx = 0 となり割ることができません｡";
inline constexpr std::string_view kMsgIterationLimit = "計算回数が1000回を越えました。";
inline constexpr std::string_view kMsgAlphaNegative = "α<0で解析不能";
inline constexpr std::string_view kMsgGPlusDStart = "(g + D) ≦ 0 になりました｡";
inline constexpr std::string_view kMsgGPlusDIteration = "(g + D) < 0 になりました｡";
inline constexpr std::string_view kMsgDampingLimit = "DampingCoe < DampingCoeLimit になりました｡";
inline constexpr std::string_view kMsgSquareRoot = "平方根の中がゼロ以下になり計算できません。";
inline constexpr std::string_view kMsgReviewModel = "データか回帰モデルを見直してください。";
inline constexpr std::string_view kMsgCurveDZero =
    "Being to be D=0, it becomes double logarithm rectilinear model.";
inline constexpr std::string_view kRemarkCurveDZero =
    "The analytical result becomes D=0, is analyzed as double logarithm rectilinear model.";
inline constexpr std::string_view kMsgHyperbolaCZero =
    "Being to be C=0, it becomes the bi-linear model.";
inline constexpr std::string_view kRemarkHyperbolaCZero =
    "The analytical result becomes C=0, is analyzed as the bi-linear model.";
inline constexpr std::string_view kMsgLivesEqual = "最小破断寿命が破断最大寿命に一致しています．";
// The convergence warning of a fit whose last change of RES lay fewer than 5 digits below RES:
// this text, the number of digits n and "です。".
inline constexpr std::string_view kMsgConvergenceLead = "残差2乗和の変化幅ΔRES=10^-nの指数がn=";

// The engine working values, and where the engine's own message boxes go.
struct Engine {
  Engine(UserInterface& userInterface, std::string& fitRemark)
      : ui(userInterface), remark(fitRemark) {}
  UserInterface& ui;        // shows the D=0 / C=0 fallback messages and the convergence warning
  std::string& remark;      // FitResult::remark, which the D=0 and C=0 fallbacks extend
  std::string CalcMessage;  // the engine's message; empty when there is none
  std::int16_t FallbackState{0};      // 0, 1 or 2: restart-and-fallback state of the GN fits
  std::int16_t ConvergenceDigits{0};  // digits by which the final change of RES lies below RES
  std::int32_t IterationCount{0};     // iterations of the current hyperbola fit
  double ResTolerance{0};             // 1e-8 times the RES of the current fit's start values
};

// The augmented m x 2m matrix of the Gauss-Newton fits (m = 2 or 3), indexed from 1.
struct AugmentedMatrix {
  std::array<std::array<double, 7>, 4> a{};  // a[row][col], rows 1..m, columns 1..2m
  double& operator()(int row, int col) { return a[row][col]; }
  double operator()(int row, int col) const { return a[row][col]; }
};

// Sets both primary coefficients to 0: the engine's failure mark.
void AbortFit(double& first, double& second);

// Least-squares line y = A - B*x over entries 1..n; adds its squared residuals to res.
void LinearRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double& B, double& A, double& res);

// Least-squares line through the knee (xk, yw) fitted to the points with x <= xk; res becomes
// kNoResult on failure and is not touched otherwise.
void KneeLineRegression(Engine& eng,
                        const Seq& x,
                        const Seq& y,
                        std::int32_t n,
                        double& B,
                        double& A,
                        double yw,
                        double xk,
                        double& res);

// Right half of M becomes the inverse of its left half (scaled Gauss-Jordan); sets CalcMessage
// to kMsgInverseError on failure.
void InvertMatrix(Engine& eng, AugmentedMatrix& M, std::int16_t m);

// Decrements ConvergenceDigits and warns when fewer than 5 remain; always empties CalcMessage.
void ReportConvergence(Engine& eng);

// Int(SafeLog10(x)): the floor of the decimal logarithm, as the convergence counts take it.
std::int16_t FloorLog10(double x);

// The bilinear model: inclined line meeting the level E at the knee xk (in: start, out: knee).
void BilinearRegression(Engine& eng,
                        const Seq& x,
                        const Seq& y,
                        std::int32_t n,
                        double& B,
                        double& A,
                        double E,
                        double& xk,
                        double& res);

// Curve model sigma = 10^q * N^-p + D for a fixed exponent p, closed form in q and D.
void CurveFixedExponent(Engine& eng,
                        const Seq& N,
                        const Seq& sigma,
                        std::int32_t n,
                        double& p,
                        double& q,
                        double& D,
                        double& res);

// Curve model on semi-logarithmic axes: p by the three-point search, q and D in closed form.
void CurveRegressionSemiLog(Engine& eng,
                            const Seq& N,
                            const Seq& sigma,
                            const Seq& logN,
                            const Seq& logSigma,
                            std::int32_t n,
                            double& p,
                            double& q,
                            double& D,
                            double& res);

// Curve model on double-logarithmic axes: p, q, D by damped Gauss-Newton from their start values.
void CurveRegressionDoubleLog(Engine& eng,
                              const Seq& N,
                              const Seq& logSigma,
                              std::int32_t n,
                              double& p,
                              double& q,
                              double& D,
                              double Smax,
                              double Smin,
                              double& res,
                              double& previousRes);

// Curve model with D = 0 (a straight line on double-logarithmic axes) by damped Gauss-Newton.
void CurveRegressionNoOffset(Engine& eng,
                             const Seq& N,
                             const Seq& logSigma,
                             std::int32_t n,
                             double& p,
                             double& q,
                             double& res,
                             double& previousRes);

// Hyperbola model (y - E)(y - A + B x) = C by damped Gauss-Newton from the start values.
void HyperbolaRegression(Engine& eng,
                         const Seq& x,
                         const Seq& y,
                         std::int32_t n,
                         double& B,
                         double& A,
                         double& C,
                         double E,
                         double& res,
                         double& previousRes);

// Hyperbola model with C = 0 (the bilinear shape) by damped Gauss-Newton.
void HyperbolaRegressionNoC(Engine& eng,
                            const Seq& x,
                            const Seq& y,
                            std::int32_t n,
                            double& B,
                            double& A,
                            double E,
                            double& res,
                            double& previousRes);

// Standard normal distribution function (Abramowitz and Stegun 26.2.17).
double NormalCdf(double x);

// Standard normal quantile for a probability in percent, by a bracketed march of 1000 steps.
double NormalQuantile(double percent);

// Broken specimens the data-count precondition requires: k + 2 for the eight models, else 0.
std::int32_t RequiredBrokenCount(std::string_view modelName);

// The coefficients z of the P-S-N curves of the chosen option, in drawing order: options 1 to 3
// (0 = none chosen: as option 1) give the pairs +1.28.., -1.28.., +2.32.., -2.32.., ...; option 4
// the standard-normal quantile of psnProbability; option 5 +psnCoefficient, -psnCoefficient.
// The analysis run and the metafile draw exactly these. ArithmeticFault from the quantile
// propagates.
std::vector<double> PsnCoefficients(const AnalysisSettings& settings);

// How FitModel ended.
enum class FitStatus {
  Fitted,           // a result stands in FitResult
  Failed,           // the engine's failure: coefB = coefA = 0 (or the double-log hyperbola's
                    // message); CalcMessage holds the text for the failure report
  ArithmeticFault,  // an arithmetic fault ended the fit; FitResult holds what was written
  UnknownModel      // modelName is none of the eight
};

// Starting values and engine call of one analysis for modelName: writes levelE, fitCount,
// coefB, coefA, offsetD, shapeC, kneeLogCycles, res as the model requires. Expects
// settings.fatigueLimit > 0 for the bilinear and hyperbola models and data loaded. The hyperbola
// knee (A - E) / B is set here for a successful fit. LogDomainError propagates to the caller.
FitStatus FitModel(Engine& eng,
                   const TestDataSet& data,
                   const AnalysisSettings& settings,
                   FitResult& result);

}  // namespace sn
