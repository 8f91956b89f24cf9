// The three-point search over one nonlinear parameter, and its convergence report.
#include "regression/ThreePointSearch.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "core/WorkSharing.h"

namespace sn {

namespace {

// The step below which the search has located its parameter closely enough.
constexpr double kStepLimit = 1e-8;

}  // namespace

ThreePointOutcome ThreePointSearch(Engine& eng,
                                   double& t,
                                   const ThreePointSettings& settings,
                                   const SearchEvaluation& evaluate) {
  ThreePointOutcome out;
  double h = settings.h0;
  std::int32_t counter = 0;

  // The three points of the previous iteration, by the parameter value asked for. After a
  // halving the centre is the same, after a move the new centre (and often one neighbour) was
  // evaluated already: an evaluation is a pure function of t, so its result is taken again
  // instead of refitting every specimen, which saves a third to a half of the work.
  std::array<double, 3> askedBefore{};
  std::array<SearchPoint, 3> pointsBefore{};
  bool haveBefore = false;
  const auto before = [&](double asked) -> const SearchPoint* {
    if (haveBefore) {
      for (std::size_t k = 0; k < askedBefore.size(); ++k) {
        if (askedBefore[k] == asked) return &pointsBefore[k];
      }
    }
    return nullptr;
  };
  const auto obtain = [&](double asked) {
    if (const SearchPoint* known = before(asked)) return *known;
    SearchPoint point{asked};
    evaluate(point);
    ++out.evaluations;
    return point;
  };
  // t + h here and t - h on a second thread; a fault of t + h ends the search before t - h's
  // results are looked at, as on one thread, where t - h would not have been evaluated. Without
  // a second thread to be had, t - h follows t + h on this one.
  const auto obtainBoth = [&](double tPlus, double tMinus) {
    const auto oneAfterTheOther = [&] {
      out.plus = obtain(tPlus);
      out.minus = obtain(tMinus);
    };
    if (!settings.independent || before(tPlus) != nullptr || before(tMinus) != nullptr) {
      oneAfterTheOther();
      return;
    }
    SearchPoint minus{tMinus};
    std::string minusFailure;
    WithSecondThread(
        [&] { out.plus = obtain(tPlus); },
        [&settings, &minus, &minusFailure] { minusFailure = settings.independent(minus); });
    ++out.evaluations;
    if (!minusFailure.empty()) eng.calcMessage = std::move(minusFailure);
    out.minus = minus;
  };

  for (;;) {
    StopIfCancelled(eng);
    ++counter;
    ++out.iterations;
    if (settings.resOut != nullptr) *settings.resOut = 0;

    const double tPlus = Checked(t + h, "three-point search");
    double tMinus = Checked(t - h, "three-point search");
    if (settings.clipLower && tMinus < 0) tMinus = Checked(t * 0.5, "three-point search");
    const double tCentre = t;

    obtainBoth(tPlus, tMinus);
    StopIfCancelled(eng);
    // The centre is evaluated on the caller's own parameter: a failing curve evaluation zeroes
    // its exponent, and that zero is the caller's result.
    out.centre = obtain(tCentre);
    t = out.centre.t;
    if (settings.resOut != nullptr) *settings.resOut = out.centre.res;
    askedBefore = {tPlus, tMinus, tCentre};
    pointsBefore = {out.plus, out.minus, out.centre};
    haveBefore = true;

    const double r0 = out.centre.res;
    const double rMinus = out.minus.res;
    const double rPlus = out.plus.res;
    if (r0 > rMinus) {
      if (r0 < rPlus) {
        t = tMinus;
      } else {
        out.end = r0 > rPlus ? SearchEnd::CentreWorst : SearchEnd::EqualRes;
        break;
      }
    } else if (r0 == rMinus || r0 == rPlus) {
      out.end = SearchEnd::EqualRes;
      break;
    } else if (r0 < rPlus) {
      h = h * 0.5;
    } else {
      t = tPlus;
    }

    if (settings.iterationLimit > 0 && counter > settings.iterationLimit) {
      eng.calcMessage = kMsgIterationLimit;
      out.end = SearchEnd::IterationLimit;
      break;
    }
    if (h < kStepLimit) {
      out.end = SearchEnd::Converged;
      break;
    }
  }
  out.h = h;
  return out;
}

void ReportSearchConvergence(Engine& eng, double r0, double rPlus, double rMinus) {
  // An exact fit has no residual left to measure convergence against; the fit stands.
  if (r0 == 0) {
    eng.calcMessage.clear();
    return;
  }
  // A failed centre is the fit's failure: its message is what the user must read.
  if (r0 == kNoResult) return;
  if (rPlus != rMinus) {
    eng.state.convergenceDigits = static_cast<std::int16_t>(
        FloorLog10(r0) - FloorLog10(Checked(std::fabs(rPlus - rMinus), "convergence digits")));
  } else {
    eng.state.convergenceDigits = FloorLog10(r0);
  }
  ReportConvergence(eng);
}

}  // namespace sn
