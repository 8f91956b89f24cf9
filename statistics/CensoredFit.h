// The censored maximum-likelihood fit of the S-N data with the life as the dependent variable:
// log10 N = a + b x + sigma e, e standard normal, x the stress (semi-logarithmic axes) or its
// log10 (double-logarithmic axes); run-outs are right-censored at their cycles.
// Depends on core only in this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"

namespace sn::stats {

// Messages of the fit.
inline constexpr std::string_view kMsgMlNeedsData =
    "最尤推定には2水準以上の応力で3個以上の破断データが必要です。";
inline constexpr std::string_view kMsgMlNotConverged =
    "最尤推定が収束しませんでした。データを見直してください。";
// Of a curve or bound whose stress at a life comes to 0 MPa or below, where no stress is defined.
inline constexpr std::string_view kMsgStressNotPositive =
    "応力が0 MPa以下となる曲線・限界の値は定義されないため、値なしとしました。";

// A stress in MPa as reported: the value when above 0 MPa, else not a number (no value).
double DefinedStress(double mpa);

// Least squares of y = log10 N on x over the broken specimens alone: the ML fit without the
// run-outs, for showing apart the effect of the run-outs from the change of orientation.
struct LifeLine {
  double a{0};      // intercept, log10 cycles
  double b{0};      // slope, log10 cycles per unit of x
  double sigma{0};  // sqrt(SSE / n), the ML scatter of an uncensored fit, log10 cycles
};

struct CensoredFit {
  bool ok{false};         // a result stands; otherwise message says why
  std::string message;    // empty when ok
  bool doubleLog{false};  // x is log10 MPa (true) or MPa (false)
  double a{0};            // intercept of log10 N, log10 cycles
  double b{0};            // slope of log10 N per unit of x
  double sigma{0};        // scatter of log10 N, log10 cycles
  double seA{0};          // standard errors from the inverse observed information
  double seB{0};
  double seSigma{0};           // sigma times the standard error of ln sigma (delta method)
  double logLikelihood{0};     // natural-log likelihood at the optimum
  std::int32_t iterations{0};  // Newton iterations done
  std::int32_t broken{0};      // failures used
  std::int32_t runOuts{0};     // censored specimens used
  LifeLine brokenOnly;         // least squares over the broken specimens (the start)
};

// Fits every loaded specimen: broken ones as failures, every run-out as censored at its cycles.
// Needs at least 3 broken specimens on at least 2 stresses. Newton's method on (a, b, ln sigma)
// with analytic derivatives, a Levenberg shift where the Hessian is not negative definite and a
// backtracking line search, until the gradient is below 1e-9 and the relative change of the
// log-likelihood below 1e-13.
CensoredFit FitCensoredLife(const TestDataSet& data, bool doubleLog);

// The log-likelihood of (a, b, sigma) on the same data, for checks and comparisons.
double CensoredLogLikelihood(
    const TestDataSet& data, bool doubleLog, double a, double b, double sigma);

// A curve of equal failure probability: log10 N_P = a + b x + z sigma.
struct ProbabilityCurve {
  double probability{0};  // failure probability P, percent
  double z{0};            // exact standard normal quantile of P / 100
};

// The curves asked for by the P-S-N settings: the median first, then the option's
// probabilities ascending without repeats (P-S-N off: 10, 90; option 1 or none chosen: 1, 10, 90,
// 99; 2 adds 0.1, 99.9; 3 adds 0.01, 99.99; 4: the typed probability; 5: 100 Phi(-K) and
// 100 Phi(K) with z = -K, +K). A probability outside 0 < P < 100 gives no curve and a message.
std::vector<ProbabilityCurve> ProbabilityCurves(const AnalysisSettings& settings,
                                                std::vector<std::string>& messages);

// The stress in MPa at which the curve reaches life cycles; not a number when it would be 0 MPa
// or below (DefinedStress), not finite when b = 0.
double StressAtLife(const CensoredFit& fit, const ProbabilityCurve& curve, double life);

// Lives at which the curves are reported unless others are given.
inline const std::vector<double> kDefaultLives{2e6, 1e7};

}  // namespace sn::stats
