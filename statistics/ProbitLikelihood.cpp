// The probit likelihood of failures and survivals on stress levels.
#include "statistics/ProbitLikelihood.h"

#include <cmath>

#include "statistics/Distributions.h"

namespace sn::stats {

// Counts multiply the tail terms, and a zero count skips its tail; failures take the upper tail at
// -eta, which equals Phi(eta), so the small probabilities of both tails keep their precision.
OutcomeTerms LevelTerms(const OutcomeLevel& l, double eta) {
  OutcomeTerms t{0, 0, 0};
  if (l.failures > 0) {
    const NormalTail f = NormalUpperTail(-eta);  // ln Phi(eta), phi(eta) / Phi(eta)
    t.log += l.failures * f.logSurvival;
    t.d1 += l.failures * f.hazard;
    // With hazard lambda = phi(eta)/Phi(eta), the second derivative of ln Phi(eta) is
    // -lambda(lambda + eta), which is always negative.
    t.d2 -= l.failures * f.hazard * (f.hazard + eta);
  }
  if (l.survivals > 0) {
    const NormalTail u = NormalUpperTail(eta);  // ln Phi(-eta), phi(eta) / Phi(-eta)
    t.log += l.survivals * u.logSurvival;
    t.d1 -= l.survivals * u.hazard;
    t.d2 -= l.survivals * u.hazard * (u.hazard - eta);
  }
  return t;
}

// By the chain rule through eta = a + b v, each level's d1 and d2 are weighted by 1, v and v
// squared.
ProbitFit EvaluateProbitLikelihood(const std::vector<OutcomeLevel>& levels, double a, double b) {
  ProbitFit f;
  for (const OutcomeLevel& l : levels) {
    const OutcomeTerms t = LevelTerms(l, a + b * l.v);
    f.l += t.log;
    f.g[0] += t.d1;
    f.g[1] += t.d1 * l.v;
    f.h[0] += t.d2;
    f.h[1] += t.d2 * l.v;
    f.h[2] += t.d2 * l.v * l.v;
  }
  return f;
}

bool MaximiseProbit(const std::vector<OutcomeLevel>& levels,
                    double start,
                    double& a,
                    double& b,
                    ProbitFit& at,
                    int* iterations) {
  a = start;
  b = 0;
  at = EvaluateProbitLikelihood(levels, a, b);
  for (int iteration = 0; iteration < 200; ++iteration) {
    if (iterations != nullptr) *iterations = iteration + 1;
    const double det = at.h[0] * at.h[2] - at.h[1] * at.h[1];
    // The Hessian must be negative definite; if every level shares one coordinate v, then h01 =
    // h00 v and h11 = h00 v squared, det is 0 and the fit is refused.
    if (!(at.h[0] < 0 && det > 0)) return false;
    const double da = -(at.h[2] * at.g[0] - at.h[1] * at.g[1]) / det;
    const double db = -(at.h[0] * at.g[1] - at.h[1] * at.g[0]) / det;
    double t = 1;
    ProbitFit next = EvaluateProbitLikelihood(levels, a + da, b + db);
    // Steps are halved until the likelihood does not fall; the negation also rejects a NaN value.
    while (!(next.l >= at.l) && t > 1e-10) {
      t /= 2;
      next = EvaluateProbitLikelihood(levels, a + t * da, b + t * db);
    }
    const bool settled = std::abs(t * da) <= 1e-14 * (1 + std::abs(a)) &&
                         std::abs(t * db) <= 1e-14 * (1 + std::abs(b));
    // A step is kept only if it is no worse, so after 1e-10 of halving without gain the point
    // stays where it was.
    if (next.l >= at.l) {
      a += t * da;
      b += t * db;
      at = next;
    }
    if (settled || t <= 1e-10) {
      at = EvaluateProbitLikelihood(levels, a, b);
      return std::isfinite(a) && std::isfinite(b);
    }
  }
  return false;
}

// A positive d1 puts the maximum to the right, so lo moves to x. For example, lo = 0, hi = 4, x =
// 1, d1 = 2, d2 = -1 gives lo = 1 and a step to 3, which lies inside; a d2 that is not negative
// falls back to the midpoint.
double NewtonStepInBracket(double x, double d1, double d2, double& lo, double& hi) {
  if (d1 > 0) {
    lo = x;
  } else {
    hi = x;
  }
  const double next = d2 < 0 ? x - d1 / d2 : 0.5 * (lo + hi);
  return next > lo && next < hi ? next : 0.5 * (lo + hi);
}

ProbitProfile ProbitProfileAt(const std::vector<OutcomeLevel>& levels,
                              double failures,
                              double survivals,
                              double m,
                              double& beta) {
  // Since eta = b (v - m), each derivative in beta carries the factor d = v - m once for d1 and
  // twice for d2.
  const auto derivatives = [&](double b, double& d1, double& d2, double& l) {
    d1 = d2 = l = 0;
    for (const OutcomeLevel& lv : levels) {
      const double d = lv.v - m;
      const OutcomeTerms t = LevelTerms(lv, b * d);
      l += t.log;
      d1 += t.d1 * d;
      d2 += t.d2 * d * d;
    }
  };
  double atZero = 0;
  // At beta = 0 every level has hazard phi(0)/Phi(0), so dl/dbeta has the sign of this sum; when
  // it is not positive the concave profile peaks at beta = 0, where each outcome has probability
  // one half.
  for (const OutcomeLevel& lv : levels) atZero += (lv.failures - lv.survivals) * (lv.v - m);
  if (!(atZero > 0)) {
    beta = 0;
    return {(failures + survivals) * std::log(0.5), 0};
  }
  // Bracket the root of dl/dbeta, then Newton's method kept inside the bracket.
  double lo = 0, hi = beta > 0 ? beta : 1;
  double d1 = 0, d2 = 0, l = 0;
  // hi is doubled until the derivative is no longer positive; on separated levels this stops only
  // once hi is no longer finite.
  for (derivatives(hi, d1, d2, l); d1 > 0 && std::isfinite(hi); derivatives(hi, d1, d2, l)) {
    lo = hi;
    hi *= 2;
  }
  double b = beta > lo && beta < hi ? beta : 0.5 * (lo + hi);
  for (int iteration = 0; iteration < 200; ++iteration) {
    derivatives(b, d1, d2, l);
    const double next = NewtonStepInBracket(b, d1, d2, lo, hi);
    const bool settled = std::abs(next - b) <= 1e-15 * b || hi - lo <= 1e-15 * hi;
    b = next;
    if (settled) break;
  }
  beta = b;
  derivatives(b, d1, d2, l);
  double slope = 0;
  // Since d eta/d m = -b, the envelope slope is minus b times the sum of the first derivatives at
  // the optimal beta.
  for (const OutcomeLevel& lv : levels) slope -= b * LevelTerms(lv, b * (lv.v - m)).d1;
  return {l, slope};
}

}  // namespace sn::stats
