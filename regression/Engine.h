// The regression engine: closed-form least squares, the three-point search, damped Gauss-Newton
// fits with restarts and fallbacks, scatter statistics and the standard-normal functions.
// This code has no dependencies beyond the C++ standard library and core/.
//
// Conventions: sequences are 1-based (entry 0 unused) and only entries 1..n are read. Every fit
// works in place on a record of its coefficients, from their start values to its result, and
// reports through the engine's message and working state in Engine. A fit that cannot go on sets
// calcMessage, zeroes its two primary coefficients (AbortFit) and returns. A floating-point
// overflow, division by zero or invalid operation throws ArithmeticFault where it happens
// (core/Arithmetic.h), leaving the coefficients as far as they were written (the analysis run
// judges what such a fit left); a logarithm of a value below 1e-255 throws LogDomainError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Arithmetic.h"
#include "core/Records.h"
#include "core/UserInterface.h"
#include "core/WorkSharing.h"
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

// Where the double-logarithmic curve fit stands in its restart from D = 0 and its fallback to
// the straight line; the restart and the fallback run inside the fit and share it.
enum class CurveFallback {
  None,         // no restart yet: an unchanged RES or the damping exit restarts from D = 0
  Restart,      // a restart from D = 0 runs: a further damping exit falls back to the straight
                // line, and the restart leaves the report to the fit that started it
  ReportAtEnd,  // the restart has ended, or the straight line was fitted: the fit that ends
                // next makes the report
};

// Where the hyperbola fit stands in its restart from C = 0 and its fallback to the bilinear
// shape. Unlike the curve's, a restart after an unchanged RES reports itself, and a fallback
// leaves the report to the fit that started the restart.
enum class HyperbolaFallback {
  None,            // no restart yet: an unchanged RES or the damping exit restarts from C = 0
  ReportAtEnd,     // a restart after an unchanged RES runs, or a restart after the damping exit
                   // has ended: a further damping exit falls back to the bilinear shape, and
                   // the fit that ends next makes the report
  DampingRestart,  // a restart after the damping exit runs, or the bilinear shape was fitted:
                   // the fit that ends leaves the report to the one that started it
};

// The working state of one fit, which its restarts and fallbacks share.
struct FitState {
  CurveFallback curve{CurveFallback::None};
  HyperbolaFallback hyperbola{HyperbolaFallback::None};
  std::int16_t convergenceDigits{0};    // digits by which the final change of RES lies below RES
  std::int32_t hyperbolaIterations{0};  // iterations of the current hyperbola fit, from 1
  double resTolerance{0};               // 1e-8 times the RES of the current fit's start values
  double previousRes{0};  // RES of the Gauss-Newton iteration before the last; restarts share it
};

// The engine's working state, and where the engine's own message boxes go.
struct Engine {
  Engine(UserInterface& userInterface,
         std::string& fitRemark,
         std::int32_t twoThreadsFrom = kTwoThreadSpecimens)
      : ui(userInterface), remark(fitRemark), twoThreadSpecimens(twoThreadsFrom) {}
  UserInterface& ui;    // shows the D=0 / C=0 fallback messages and the convergence warning, and
                        // tells whether the user cancelled the run
  std::string& remark;  // FitResult::remark, which the D=0 and C=0 fallbacks extend
  // From this many specimens on, the fit shares its per-specimen work with a second thread
  // (core/WorkSharing.h); the result is the same to the bit either way.
  const std::int32_t twoThreadSpecimens;
  std::string calcMessage;  // the engine's message; empty when there is none
  FitState state;           // the working state of the fit in progress
};

// Ends the fit by RunCancelled when the user has cancelled the run. The iterative fits call it
// before each pass over the specimens (once a Gauss-Newton iteration, twice a three-point step):
// a cancelled fit stops within one pass, and one that is not cancelled is not changed by it.
inline void StopIfCancelled(const Engine& eng) {
  if (eng.ui.CancelRequested()) throw RunCancelled{};
}

// The augmented m x 2m matrix of the Gauss-Newton fits (m = 2 or 3), indexed from 1.
struct AugmentedMatrix {
  std::array<std::array<double, 7>, 4> a{};  // a[row][col], rows 1..m, columns 1..2m
  double& operator()(int row, int col) { return a[row][col]; }
  double operator()(int row, int col) const { return a[row][col]; }
};

// The records of coefficients the fits work on, each with its RES in the fit's y unit squared.

// The straight line y = A - B x.
struct LineCoefficients {
  double B{0};  // slope, negated: a falling S-N line has B > 0
  double A{0};  // the line's value at x = 0
  double res{0};
};

// The bilinear model: the inclined line A - B x meeting the level E at the knee.
struct BilinearCoefficients {
  double B{0};   // slope of the inclined line, negated
  double A{0};   // the inclined line's value at x = 0
  double xk{0};  // knee abscissa, log10 of the knee life: the search's start, then its result
  double res{0};
};

// The curve model sigma = 10^q * N^-p + D.
struct CurveCoefficients {
  double p{0};  // exponent
  double q{0};  // log10 of the coefficient alpha
  double D{0};  // offset in MPa; 0 for the straight line on double-logarithmic axes
  double res{0};
};

// The hyperbola model (y - E)(y - A + B x) = C.
struct HyperbolaCoefficients {
  double B{0};  // slope of the inclined asymptote, negated
  double A{0};  // the inclined asymptote's value at x = 0
  double C{0};  // shape; 0 is the bilinear corner
  double res{0};
};

// Calls write when it goes out of scope, however the scope is left: coefficients worked on in a
// record of their own go back where they came from also when a fault ends the fit.
template <class Write>
class WriteBack {
 public:
  explicit WriteBack(Write write) : write_(std::move(write)) {}
  ~WriteBack() { write_(); }
  WriteBack(const WriteBack&) = delete;
  WriteBack& operator=(const WriteBack&) = delete;

 private:
  Write write_;
};

// Sets both primary coefficients to 0: the engine's failure mark.
void AbortFit(double& first, double& second);

// Least-squares line y = A - B*x over entries 1..n; adds its squared residuals to line.res.
void LinearRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, LineCoefficients& line);

// Least-squares line through the knee (xk, yw) fitted to the points with x <= xk; its res is
// kNoResult on failure (B = A = 0) and 0 otherwise: the caller adds the rest.
LineCoefficients KneeLineRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double yw, double xk);

// Right half of M becomes the inverse of its left half (scaled Gauss-Jordan); sets calcMessage
// to kMsgInverseError on failure.
void InvertMatrix(Engine& eng, AugmentedMatrix& M, std::int16_t m);

// Decrements convergenceDigits and warns when fewer than 5 remain; always empties calcMessage.
void ReportConvergence(Engine& eng);

// Int(SafeLog10(x)): the floor of the decimal logarithm, as the convergence counts take it.
std::int16_t FloorLog10(double x);

// The bilinear model at the level E: the knee searched from fit.xk, the inclined line through it.
void BilinearRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, BilinearCoefficients& fit);

// Curve model for the fixed exponent fit.p, closed form in q and D.
void CurveFixedExponent(
    Engine& eng, const Seq& N, const Seq& sigma, std::int32_t n, CurveCoefficients& fit);

// Curve model on semi-logarithmic axes: p by the three-point search, q and D in closed form.
void CurveRegressionSemiLog(Engine& eng,
                            const Seq& N,
                            const Seq& sigma,
                            const Seq& logN,
                            const Seq& logSigma,
                            std::int32_t n,
                            CurveCoefficients& fit);

// Curve model on double-logarithmic axes: p, q, D by damped Gauss-Newton from their start values
// in fit; Smax and Smin are the highest and lowest tested stresses.
void CurveRegressionDoubleLog(Engine& eng,
                              const Seq& N,
                              const Seq& logSigma,
                              std::int32_t n,
                              double Smax,
                              double Smin,
                              CurveCoefficients& fit);

// Curve model with D = 0 (a straight line on double-logarithmic axes) by damped Gauss-Newton:
// p and q from their start values in fit; D is not read or written.
void CurveRegressionNoOffset(
    Engine& eng, const Seq& N, const Seq& logSigma, std::int32_t n, CurveCoefficients& fit);

// Hyperbola model (y - E)(y - A + B x) = C by damped Gauss-Newton from the start values in fit.
void HyperbolaRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, HyperbolaCoefficients& fit);

// Hyperbola model with C = 0 (the bilinear shape) by damped Gauss-Newton: B and A from their
// start values in fit; C is not read or written.
void HyperbolaRegressionNoC(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, HyperbolaCoefficients& fit);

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
                    // message); calcMessage holds the text for the failure report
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
