// The bilinear S-N model: an inclined line that meets the fatigue-limit level E at a knee.
#include <string>
#include <utility>

#include "regression/Engine.h"
#include "regression/ThreePointSearch.h"

namespace sn {

// The fatigue limit E is given, not fitted; what is searched is the knee abscissa xk (log10 of
// the knee life). For each candidate knee the inclined line through (xk, E) is the closed-form
// least-squares line over the specimens left of it, and every specimen right of it is measured
// against the horizontal level E. The three-point search moves xk towards the smallest RES.
// Only entries 1..n are read: the caller passes the broken specimens alone, since a run-out says
// nothing about where the curve lies except that it lies below.
void BilinearRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, BilinearCoefficients& fit) {
  double& xk = fit.xk;
  ThreePointSettings settings;
  settings.h0 = 0.1 * xk;
  settings.clipLower = false;
  settings.iterationLimit = 1000;
  settings.resOut = &fit.res;

  // RES at a knee and the line through it; writes nothing but the point, so that two knees can
  // be measured side by side.
  const auto measure = [&x, &y, n, E, &eng](SearchPoint& point) -> std::string {
    const double knee = point.t;
    // The knee line reports its failure in an engine of this evaluation's own.
    std::string unusedRemark;
    Engine own(eng.ui, unusedRemark);
    const LineCoefficients line = KneeLineRegression(own, x, y, n, E, knee);
    double sum = line.res;
    if (sum != kNoResult) {
      for (std::int32_t i = 1; i <= n; ++i) {
        // A specimen exactly at the knee lies on both parts; it is taken on the horizontal one.
        const double r = x[i] < knee ? line.A - line.B * x[i] - y[i] : E - y[i];
        sum = Checked(sum + r * r, "BilinearRegression");
      }
    }
    point.first = line.B;
    point.second = line.A;
    point.res = sum;
    return std::move(own.calcMessage);
  };
  const auto evaluate = [&measure, &eng](SearchPoint& point) {
    std::string failure = measure(point);
    if (!failure.empty()) eng.calcMessage = std::move(failure);
  };
  if (n >= eng.twoThreadSpecimens) settings.independent = measure;

  const ThreePointOutcome out = ThreePointSearch(eng, xk, settings, evaluate);
  if (out.end == SearchEnd::IterationLimit) {
    AbortFit(fit.B, fit.A);
    return;
  }
  fit.B = out.centre.first;
  fit.A = out.centre.second;
  fit.res = out.centre.res;
  ReportSearchConvergence(eng, out.centre.res, out.plus.res, out.minus.res);
}

}  // namespace sn
