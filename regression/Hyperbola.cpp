// The hyperbola model (y - E)(y - A + B x) = C: the Gauss-Newton fit of B, A and C with its
// restart from C = 0, and the fit of the bilinear shape C = 0 that it falls back to.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "regression/Engine.h"
#include "regression/GaussNewton.h"

namespace sn {

namespace {

// g_i = B x_i - A + E and h_i = B x_i - A - E: the distances of the inclined asymptote from the
// fatigue-limit level, measured upwards and downwards.
struct Asymptotes {
  double g;
  double h;
};

inline Asymptotes AsymptotesAt(double B, double A, double E, double xi, const char* where) {
  const double bxA = Checked(Checked(B * xi, where) - A, where);
  return {Checked(bxA + E, where), Checked(bxA - E, where)};
}

// Both hyperbola fits count their iterations in the state's hyperbolaIterations, each call from 1;
// a fit that a restart returns to counts on from where the restart stopped.
inline void CountIteration(Engine& eng, bool first) {
  eng.state.hyperbolaIterations = first ? 1 : eng.state.hyperbolaIterations + 1;
}

// y = max(A - B x, E): the bilinear shape, C fixed at 0.
struct CornerModel : NoFurtherFallback<CornerModel> {
  static constexpr int kParams = 2;
  static constexpr bool kEqualResExit = false;

  CornerModel(Engine& engine,
              const Seq& lives,
              const Seq& stresses,
              std::int32_t count,
              double& slope,
              double& intercept,
              double level)
      : eng(engine),
        x(lives),
        y(stresses),
        n(count),
        B(slope),
        A(intercept),
        E(level),
        P{nullptr, &slope, &intercept} {}

  void BeginPass() {}

  std::string_view Value(std::int32_t i, double& f, double& g) const {
    const Asymptotes a = AsymptotesAt(B, A, E, x[i], "HyperbolaRegressionNoC");
    g = a.g;
    const double g2 = Checked(a.g * a.g, "HyperbolaRegressionNoC");
    if (!(g2 >= 0)) return kMsgSquareRoot;
    f = Checked((std::fabs(a.g) - a.h) / 2, "HyperbolaRegressionNoC");
    return {};
  }

  // A specimen with the life of the one before it has its model value and derivatives too.
  bool Repeats(std::int32_t i) const { return SameBits(x[i], x[i - 1]); }

  std::string_view Start(std::int32_t i, double& f) const {
    double g = 0;
    return Value(i, f, g);
  }

  std::string_view Point(std::int32_t i, double& f, Jacobian<2>& J) const {
    double g = 0;
    const std::string_view failure = Value(i, f, g);
    if (!failure.empty()) return failure;
    // At the corner itself (g = 0) the mean of the two one-sided slopes: g/|g| taken as 0.
    const double gs = g == 0 ? 0.0 : Checked(g / std::fabs(g), "HyperbolaRegressionNoC");
    J[1] =
        Checked(Checked(0.5 * x[i], "HyperbolaRegressionNoC") * (gs - 1), "HyperbolaRegressionNoC");
    J[2] = 0.5 * (1 - gs);
    return {};
  }

  void BeginIteration(bool first) { CountIteration(eng, first); }
  void LimitStep(const GaussNewtonStep<2>& /*d*/, double& /*lambda*/) const {}

  bool OverIterationLimit() const { return eng.state.hyperbolaIterations > kFitIterationLimit; }

  Engine& eng;
  const Seq& x;
  const Seq& y;
  std::int32_t n;
  double& B;
  double& A;
  double E;
  std::array<double*, 3> P;
};

// Returns false when the fit failed (B = A = 0, calcMessage set).
bool NoCFit(Engine& eng,
            const Seq& x,
            const Seq& y,
            std::int32_t n,
            double& B,
            double& A,
            double E,
            double& res,
            double& previousRes) {
  CornerModel model(eng, x, y, n, B, A, E);
  if (RunGaussNewton(eng, model, res, previousRes) == GaussNewtonEnd::Failed) return false;
  eng.state.hyperbola = HyperbolaFallback::DampingRestart;
  return true;
}

// y = ((A - B x + E) + sqrt((B x - A + E)^2 + 4C)) / 2: B, A and C together.
struct ShapeModel : RestartAndFallback<ShapeModel,
                                       HyperbolaFallback,
                                       HyperbolaFallback::ReportAtEnd,
                                       HyperbolaFallback::DampingRestart> {
  static constexpr int kParams = 3;
  static constexpr bool kEqualResExit = true;

  ShapeModel(Engine& engine,
             const Seq& lives,
             const Seq& stresses,
             std::int32_t count,
             double& slope,
             double& intercept,
             double& shape,
             double level,
             double& residual,
             double& previousResidual)
      : eng(engine),
        fallback(engine.state.hyperbola),
        x(lives),
        y(stresses),
        n(count),
        B(slope),
        A(intercept),
        C(shape),
        E(level),
        res(residual),
        previousRes(previousResidual),
        P{nullptr, &slope, &intercept, &shape},
        startB(slope),
        startA(intercept) {}

  void BeginPass() {}

  // The upper branch needs (B x - A + E)^2 + 4C >= 0 at every specimen; only a negative C can
  // break it.
  std::string_view Value(std::int32_t i, double& f, double& g, double& s) const {
    const Asymptotes a = AsymptotesAt(B, A, E, x[i], "HyperbolaRegression");
    g = a.g;
    const double g2 = Checked(a.g * a.g, "HyperbolaRegression");
    const double fourC = Checked(4 * C, "HyperbolaRegression");
    if (-fourC > g2) return kMsgSquareRoot;
    s = std::sqrt(Checked(g2 + fourC, "HyperbolaRegression"));
    f = Checked((s - a.h) / 2, "HyperbolaRegression");
    return {};
  }

  // A specimen with the life of the one before it has its model value and derivatives too.
  bool Repeats(std::int32_t i) const { return SameBits(x[i], x[i - 1]); }

  std::string_view Start(std::int32_t i, double& f) const {
    double g = 0;
    double s = 0;
    return Value(i, f, g, s);
  }

  std::string_view Point(std::int32_t i, double& f, Jacobian<3>& J) const {
    double g = 0;
    double s = 0;
    const std::string_view failure = Value(i, f, g, s);
    if (!failure.empty()) return failure;
    // With C = 0 a specimen exactly at the corner (g = 0) sits on the kink of the bilinear
    // shape: there g/s is taken as 0, the mean of the two one-sided slopes, and 1/s as 0, since
    // the point says nothing about C.
    double gs = 0;
    double inverseS = 0;
    if (!(g == 0 && s == 0)) {
      gs = Checked(g / s, "HyperbolaRegression");
      inverseS = Checked(1 / s, "HyperbolaRegression");
    }
    J[1] = Checked(Checked(0.5 * x[i], "HyperbolaRegression") * (gs - 1), "HyperbolaRegression");
    J[2] = 0.5 * (1 - gs);
    J[3] = inverseS;
    return {};
  }

  void BeginIteration(bool first) { CountIteration(eng, first); }
  void LimitStep(const GaussNewtonStep<3>& /*d*/, double& /*lambda*/) const {}

  // When the rounding collapses (the damping exit), restart once from C = 0, then settle for the
  // bilinear shape; a step that changes nothing restarts from C = 0 as well.
  void BackToStart() {
    C = 0;
    B = startB;
    A = startA;
  }
  bool Restart();
  bool FallBack() { return NoCFit(eng, x, y, n, B, A, E, res, previousRes); }

  bool OverIterationLimit() const { return eng.state.hyperbolaIterations > kFitIterationLimit; }

  Engine& eng;
  HyperbolaFallback& fallback;
  const Seq& x;
  const Seq& y;
  std::int32_t n;
  double& B;
  double& A;
  double& C;
  double E;
  double& res;
  double& previousRes;
  std::array<double*, 4> P;
  double startB;
  double startA;
};

// Returns false when the fit, its restart or its fallback failed (B = A = 0, calcMessage set).
bool HyperbolaFit(Engine& eng,
                  const Seq& x,
                  const Seq& y,
                  std::int32_t n,
                  double& B,
                  double& A,
                  double& C,
                  double E,
                  double& res,
                  double& previousRes) {
  ShapeModel model(eng, x, y, n, B, A, C, E, res, previousRes);
  if (RunGaussNewton(eng, model, res, previousRes) == GaussNewtonEnd::Failed) return false;
  // A restart after the damping exit leaves the report to the fit that started it; one after
  // an unchanged RES reports itself.
  if (eng.state.hyperbola == HyperbolaFallback::DampingRestart) {
    eng.state.hyperbola = HyperbolaFallback::ReportAtEnd;
    return true;
  }
  eng.state.hyperbola = HyperbolaFallback::None;
  if (eng.calcMessage == kMsgInverseError) {
    eng.calcMessage = kMsgReviewModel;
    return true;
  }
  if (C == 0) {
    ReportSimplerModel(eng, kMsgHyperbolaCZero, kRemarkHyperbolaCZero);
  }
  ReportFitConvergence(eng, res);
  return true;
}

bool ShapeModel::Restart() { return HyperbolaFit(eng, x, y, n, B, A, C, E, res, previousRes); }

}  // namespace

void HyperbolaRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, HyperbolaCoefficients& fit) {
  HyperbolaFit(eng, x, y, n, fit.B, fit.A, fit.C, E, fit.res, eng.state.previousRes);
}

void HyperbolaRegressionNoC(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, HyperbolaCoefficients& fit) {
  NoCFit(eng, x, y, n, fit.B, fit.A, E, fit.res, eng.state.previousRes);
}

}  // namespace sn
