// The damped Gauss-Newton least-squares scheme shared by the curve and hyperbola fits.
// This code has no dependencies beyond the C++ standard library and core/.
//
// The scheme fits m = 2 or 3 parameters P(1..m) of a model value f(x; P) to y by repeated
// Gauss-Newton steps on the normal equations (J^T J) d = J^T r, taking half a step at most and
// less when a full step would carry a parameter below zero. It is the engine's own classic form,
// not a trust-region method: the step is never rejected, the damping factor only limits it, and
// a damping factor that collapses below 1e-4 is taken as the sign that the model does not suit
// the data (a vanishing offset D of the curve, a vanishing shape C of the hyperbola). What each
// fit does then, at an unchanged RES and at its iteration limit, it decides in its own hooks.
//
// A model type supplies:
//   static constexpr int kParams;              m
//   static constexpr bool kEqualResExit;       takes part in the equal-RES restart exit
//   std::array<double*, kParams + 1> P;        P[1..m]: the fit's by-reference parameters; P[1]
//                                              and P[2] are its two primary coefficients
//   const Seq& y; std::int32_t n;              the data compared with f, entries 1..n
//   void BeginPass();                          before each sweep over the points
//   std::string_view Start(std::int32_t i, double& f);        start pass: f, or a failure text
//   std::string_view Point(std::int32_t i, double& f, Jacobian& J);  iteration: f and J(1..m)
//   void BeginIteration(bool first);           counts iterations where the fit counts them
//   void LimitStep(const GaussNewtonStep<m>& d, double& lambda);  a further damping limit
//   ExitAction OnDamping();                    the damping exit, lambda < 1e-4
//   ExitAction OnEqualRes();                   RES unchanged (kEqualResExit models only); the
//                                              hook decides whether that counts
//   bool OverIterationLimit() const;           the fit's iteration limit
//   bool Repeats(std::int32_t i) const;        optional: specimen i has the inputs of i - 1, so
//                                              Start and Point would give what they gave there
// The exit hooks of the curve and hyperbola fits come from RestartAndFallback and
// NoFurtherFallback below.
//
// Start and Point are nearly all the cost of a fit on a large data set (a power and a logarithm
// per specimen and pass for the curve). From Engine::twoThreadSpecimens specimens on, each pass
// computes them on two threads and then forms RES, the gradient and the normal matrix on this
// thread in index order, replaying a failure or an arithmetic fault of a point only where the
// sums reach it (EvaluateInOrder): the result is the same to the bit as on one thread. Start and
// Point are therefore called concurrently for distinct specimens within a pass and must write
// nothing but their outputs and per-specimen state; BeginPass runs before the pass, alone.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/WorkSharing.h"
#include "regression/Engine.h"

namespace sn {

// The damping factor below which a fit leaves the scheme through its damping exit.
inline constexpr double kDampingLimit = 0.0001;

// Iterations a fit may take before it is given up with kMsgIterationLimit.
inline constexpr std::int32_t kFitIterationLimit = 1000;

// RES is compared with this fraction of the start values' RES to decide convergence.
inline constexpr double kResToleranceFactor = 1e-8;

// ln 10, the factor between the natural and the decimal logarithm in the derivatives.
inline const double kLn10 = std::log(10.0);

// What a fit's exit hook decided.
enum class ExitAction {
  CheckOn,  // go on with the remaining exit checks of this iteration
  Finish,   // leave the iterations and go to the fit's final step
  Fail      // the fit has failed (coefficients zeroed, calcMessage set): return at once
};

// How one run of the scheme ended.
enum class GaussNewtonEnd {
  Converged,  // |previous RES - RES| < resTolerance
  Finished,   // an exit hook sent the fit to its final step
  Failed      // a failed point, a zero step at a negative parameter, the iteration limit, or a
              // failed restart or fallback inside an exit hook
};

template <int M>
using Jacobian = std::array<double, M + 1>;  // J(1..m) at one point; entry 0 unused
template <int M>
using GaussNewtonStep = std::array<double, M + 1>;  // d(1..m); entry 0 unused

// The model value and its derivatives at one specimen, as an iteration's pass computes them.
template <int M>
struct PointValues {
  double f;
  Jacobian<M> J;
};

// Sets the failure text and zeroes the fit's two primary coefficients.
template <class Model>
GaussNewtonEnd FailGaussNewton(Engine& eng, Model& model, std::string_view message) {
  eng.calcMessage = message;
  AbortFit(*model.P[1], *model.P[2]);
  return GaussNewtonEnd::Failed;
}

// Runs the scheme from the start values held in model.P. res and previousRes are the fit's
// by-reference RES and previous RES: a restart started from an exit hook shares them, and the
// fit that started it goes on with what the restart left.
template <class Model>
GaussNewtonEnd RunGaussNewton(Engine& eng, Model& model, double& res, double& previousRes) {
  constexpr int m = Model::kParams;
  const std::int32_t n = model.n;
  const Seq& y = model.y;

  const std::int32_t threshold = eng.twoThreadSpecimens;
  const auto repeats = [&model](std::int32_t i) {
    if constexpr (requires { model.Repeats(i); }) {
      return model.Repeats(i);
    } else {
      return NoRepeats(i);
    }
  };
  // The running sums of a pass, on cache lines of their own: they change at every specimen,
  // while a second thread reads the parameters (which lie next to the fit's RES in its result
  // record) and the model. RES goes to res when the pass ends, however it ends, so that a fault
  // leaves it summed as far as the pass came.
  struct alignas(64) Sums {
    double res;
    GaussNewtonStep<m> grad;
    AugmentedMatrix normal;
  } sums{};
  const auto pass = [&res, &sums](const auto& run) -> std::string_view {
    try {
      const std::string_view failure = run();
      res = sums.res;
      return failure;
    } catch (...) {
      res = sums.res;
      throw;
    }
  };

  // Start pass: RES of the start values sets the tolerance of this call.
  StopIfCancelled(eng);
  res = 0;
  model.BeginPass();
  std::vector<double> startValues;
  const std::string_view startFailure = pass([&] {
    return EvaluateInOrder(
        n, threshold, startValues,
        [&model](std::int32_t i, double& f) { return model.Start(i, f); }, repeats,
        [&](std::int32_t i, double f) {
          const double r = Checked(f - y[i], "Gauss-Newton start");
          sums.res = Checked(sums.res + r * r, "Gauss-Newton start");
        });
  });
  if (!startFailure.empty()) return FailGaussNewton(eng, model, startFailure);
  startValues = {};
  eng.state.resTolerance = Checked(res * kResToleranceFactor, "Gauss-Newton start");
  res = 0;

  std::vector<PointValues<m>> points;
  GaussNewtonStep<m>& grad = sums.grad;
  AugmentedMatrix& normal = sums.normal;
  GaussNewtonStep<m> d{};
  for (bool first = true;; first = false) {
    StopIfCancelled(eng);
    model.BeginIteration(first);
    previousRes = res;
    res = 0;
    sums.res = 0;
    double lambda = 0.5;
    grad.fill(0);
    d.fill(0);
    normal = AugmentedMatrix{};
    for (int k = 1; k <= m; ++k) normal(k, m + k) = 1.0;

    model.BeginPass();
    const std::string_view failure = pass([&] {
      return EvaluateInOrder(
          n, threshold, points,
          [&model](std::int32_t i, PointValues<m>& v) { return model.Point(i, v.f, v.J); }, repeats,
          [&](std::int32_t i, const PointValues<m>& v) {
            const double r = Checked(v.f - y[i], "Gauss-Newton residual");
            sums.res = Checked(sums.res + r * r, "Gauss-Newton residual");
            // J^T J is symmetric: each entry below the diagonal would repeat, product for
            // product, the sums of the one above it, which is checked first; it is copied
            // afterwards.
            for (int k = 1; k <= m; ++k) {
              sums.grad[k] = Checked(sums.grad[k] - v.J[k] * r, "Gauss-Newton gradient");
              for (int l = k; l <= m; ++l) {
                sums.normal(k, l) =
                    Checked(sums.normal(k, l) + v.J[k] * v.J[l], "Gauss-Newton normal matrix");
              }
            }
          });
    });
    if (!failure.empty()) return FailGaussNewton(eng, model, failure);
    for (int k = 2; k <= m; ++k) {
      for (int l = 1; l < k; ++l) normal(k, l) = normal(l, k);
    }

    // A singular matrix leaves its message in calcMessage and the step is taken all the same.
    InvertMatrix(eng, normal, static_cast<std::int16_t>(m));
    for (int k = 1; k <= m; ++k) {
      for (int l = 1; l <= m; ++l) {
        d[k] = Checked(d[k] + normal(k, m + l) * grad[l], "Gauss-Newton step");
      }
    }

    // A full step that would carry a parameter below zero is cut to half the way to zero.
    for (int k = 1; k <= m; ++k) {
      const double p = *model.P[k];
      if (-d[k] > p) {
        if (d[k] == 0) return FailGaussNewton(eng, model, kMsgStepZero);
        const double t = Checked(std::fabs(Checked(p / d[k], "Gauss-Newton damping")) * 0.5,
                                 "Gauss-Newton damping");
        if (t < lambda) lambda = t;
      }
    }
    model.LimitStep(d, lambda);

    for (int k = 1; k <= m; ++k) {
      *model.P[k] = Checked(*model.P[k] + lambda * d[k], "Gauss-Newton update");
    }

    // RES and previous RES belong to the parameters before this update.
    if (lambda < kDampingLimit) {
      const ExitAction action = model.OnDamping();
      if (action == ExitAction::Fail) return GaussNewtonEnd::Failed;
      if (action == ExitAction::Finish) return GaussNewtonEnd::Finished;
    }
    if constexpr (Model::kEqualResExit) {
      if (res == previousRes) {
        const ExitAction action = model.OnEqualRes();
        if (action == ExitAction::Fail) return GaussNewtonEnd::Failed;
        if (action == ExitAction::Finish) return GaussNewtonEnd::Finished;
      }
    }
    if (model.OverIterationLimit()) return FailGaussNewton(eng, model, kMsgIterationLimit);
    // A RES that stays exactly 0 is an exact fit: it has converged even when the start values
    // were already exact and left a tolerance of 0.
    if (std::fabs(previousRes - res) < eng.state.resTolerance || (res == 0 && previousRes == 0)) {
      return GaussNewtonEnd::Converged;
    }
  }
}

// The exit hooks of a three-parameter fit whose third parameter (the curve's offset D, the
// hyperbola's shape C) may vanish for the data. Both exits put the start values back with the
// third parameter at 0 and run the whole fit once more from there, as a restart; a damping exit
// after a restart gives the third parameter up and settles for the two-parameter fit, as the
// fallback. The fit's state (an enum of its own, None before any restart) becomes
// kEqualResRestart at an unchanged RES and kDampingRestart at the damping exit: the fit's final
// step reads it to tell whose report it is. Model derives from
// RestartAndFallback<Model, Fallback, ...> and supplies
//   Engine& eng;
//   Fallback& fallback;   the fit's state in the engine's FitState
//   void BackToStart();   the start values again, the third parameter 0
//   bool Restart();       the three-parameter fit from there; false when it failed
//   bool FallBack();      the two-parameter fit from there; false when it failed
template <class Model, class Fallback, Fallback kEqualResRestart, Fallback kDampingRestart>
class RestartAndFallback {
 public:
  ExitAction OnDamping() {
    Model& model = static_cast<Model&>(*this);
    model.BackToStart();
    if (model.fallback == Fallback::None) {
      model.fallback = kDampingRestart;
      return model.Restart() ? ExitAction::CheckOn : ExitAction::Fail;
    }
    return model.FallBack() ? ExitAction::Finish : ExitAction::Fail;
  }

  // Only the fit before any restart restarts at an unchanged RES.
  ExitAction OnEqualRes() {
    Model& model = static_cast<Model&>(*this);
    if (model.fallback != Fallback::None) return ExitAction::CheckOn;
    model.BackToStart();
    model.fallback = kEqualResRestart;
    return model.Restart() ? ExitAction::CheckOn : ExitAction::Fail;
  }
};

// The exit hooks of a two-parameter fallback fit, which has nothing left to fall back to: the
// damping exit fails the fit, and an unchanged RES is no exit of its own. Model derives from
// NoFurtherFallback<Model> and supplies Engine& eng.
template <class Model>
class NoFurtherFallback {
 public:
  ExitAction OnDamping() {
    Model& model = static_cast<Model&>(*this);
    FailGaussNewton(model.eng, model, kMsgDampingLimit);
    return ExitAction::Fail;
  }
  ExitAction OnEqualRes() { return ExitAction::CheckOn; }
};

// Tells that the third parameter vanished and the simpler model describes the data: message in
// calcMessage and in a message box, sentence appended to the analysis remark.
void ReportSimplerModel(Engine& eng, std::string_view message, std::string_view sentence);

// The convergence report of a Gauss-Newton fit: convergenceDigits := Int(log RES) -
// Int(log resTolerance), then ReportConvergence. A RES of exactly 0 is an exact fit: there is no
// change of RES to measure, so the result stands without a report and calcMessage is left empty
// as a report would leave it.
void ReportFitConvergence(Engine& eng, double res);

// Appends a fallback sentence to the analysis remark, two tabs apart from what it already holds.
void AppendRemark(Engine& eng, std::string_view sentence);

}  // namespace sn
