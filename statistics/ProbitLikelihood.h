// The probit likelihood of failures and survivals on stress levels, P(failure at x) = Phi(a + b x):
// its terms without cancellation in either tail, its maximum by Newton's method and its profile
// over the slope. Shared by the fatigue strength and the whole S-N curve. Standard library only.
#pragma once

#include <array>
#include <vector>

namespace sn::stats {

// A level's outcomes at one coordinate (a stress, its log10, or either scaled).
struct OutcomeLevel {
  double v;         // the level's coordinate
  double failures;  // counts as doubles, for the sums of the likelihood
  double survivals;
};

// r ln Phi(eta) + s ln Phi(-eta) of a level and its first two derivatives in eta, from the normal
// upper tail so that neither tail cancels.
struct OutcomeTerms {
  double log;
  double d1;
  double d2;
};
OutcomeTerms LevelTerms(const OutcomeLevel& l, double eta);

// The probit log-likelihood l(a, b) = sum r ln Phi(a + b x) + s ln Phi(-a - b x), its gradient and
// Hessian. It is concave in (a, b), so Newton's method with step halving finds its maximum
// whenever one exists.
struct ProbitFit {
  double l{0};
  std::array<double, 2> g{0, 0};
  std::array<double, 3> h{0, 0, 0};  // h00, h01, h11
};
ProbitFit EvaluateProbitLikelihood(const std::vector<OutcomeLevel>& levels, double a, double b);

// The unconstrained maximum of the probit likelihood on levels whose coordinates are scaled to
// about [-1, 1], from (start, 0); false if Newton's method does not settle. iterations, when
// given, receives the Newton steps taken.
bool MaximiseProbit(const std::vector<OutcomeLevel>& levels,
                    double start,
                    double& a,
                    double& b,
                    ProbitFit& at,
                    int* iterations = nullptr);

// One step of Newton's method towards the maximum of a concave function of x, kept inside the
// bracket [lo, hi] of that maximum: d1 and d2 are its first two derivatives at x, which moves the
// bracket's end on its side; the step is the bracket's midpoint where Newton's would leave it.
double NewtonStepInBracket(double x, double d1, double d2, double& lo, double& hi);

// The profile log-likelihood at m (the mean on the levels' axis): the maximum over beta = 1 / sigma
// > 0 of sum r ln Phi(beta (x - m)) + s ln Phi(-beta (x - m)), concave in beta; beta is warm-
// started from the previous call. slope is d l_p / d m (the envelope: the partial derivative at
// the optimal beta). Where the likelihood falls from beta = 0 on, the supremum is the limit
// sigma -> infinity, every outcome at probability one half, and beta is returned as 0. The levels
// must not be separated at m (failures only above it, survivals only below), where beta would
// grow without bound.
struct ProbitProfile {
  double l{0};
  double slope{0};
};
ProbitProfile ProbitProfileAt(const std::vector<OutcomeLevel>& levels,
                              double failures,
                              double survivals,
                              double m,
                              double& beta);

}  // namespace sn::stats
