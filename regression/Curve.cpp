// The curve model sigma = 10^q * N^-p + D: the closed form for a fixed exponent, the
// semi-logarithmic fit by the three-point search, and the double-logarithmic Gauss-Newton fits
// with and without the offset D.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/WorkSharing.h"
#include "regression/Engine.h"
#include "regression/GaussNewton.h"
#include "regression/ThreePointSearch.h"

namespace sn {

namespace {

// Start value of the exponent search, and its start step as a fraction of it.
constexpr double kStartExponent = 0.2;
constexpr double kStartStepFactor = 0.1;

// log10 N_i, taken once per fit as each point is first reached (the derivative with respect to
// the exponent needs it at every iteration). Each entry is filled on its own, so that the two
// threads of a pass can fill their own halves; a logarithm is never NaN (SafeLog10 throws
// instead), which marks an entry not yet taken.
class LogCycles {
 public:
  LogCycles(const Seq& N, std::int32_t n)
      : N_(N),
        values_(static_cast<std::size_t>(n > 0 ? n : 0) + 1,
                std::numeric_limits<double>::quiet_NaN()) {}
  double operator()(std::int32_t i) {
    double& value = values_[static_cast<std::size_t>(i)];
    if (std::isnan(value)) value = SafeLog10(N_[static_cast<std::size_t>(i)]);
    return value;
  }

 private:
  const Seq& N_;
  std::vector<double> values_;
};

// The powers N_i^-p and N_i^-2p of one exponent at one specimen.
struct Power {
  double u;  // N_i^-p
  double v;  // N_i^-2p, its own power
};

// The powers of one exponent, entries 1..n.
struct Powers {
  std::vector<Power> at;
  explicit Powers(std::int32_t n) : at(static_cast<std::size_t>(n > 0 ? n : 0) + 1) {}
};

// The two powers of every specimen are nearly all the cost of the semi-logarithmic curve fit
// (two per specimen at each of some fifty exponents the search tries). They do not depend on
// each other, so large data sets share them out between two threads, and a specimen with the
// life of the one before it (the run-outs, as a rule) takes its powers over; the sums below are
// still formed one specimen after the other in index order, so the result is the same to the bit.
void ComputePowers(
    const Seq& N, std::int32_t n, double p, std::int32_t twoThreadSpecimens, Powers& powers) {
  const double exponent = -p;
  const double doubleExponent = -2 * p;
  EvaluateInOrder(
      n, twoThreadSpecimens, powers.at,
      [&N, exponent, doubleExponent](std::int32_t i, Power& power) -> std::string_view {
        power.u = Checked(std::pow(N[i], exponent), "CurveFixedExponent");
        power.v = Checked(std::pow(N[i], doubleExponent), "CurveFixedExponent");
        return {};
      },
      [&N](std::int32_t i) { return SameBits(N[i], N[i - 1]); },
      [&powers](std::int32_t i, const Power& power) {
        powers.at[static_cast<std::size_t>(i)] = power;
      });
}

// CurveFixedExponent with the powers kept in powers for the residual sum.
void FixedExponent(Engine& eng,
                   const Seq& N,
                   const Seq& sigma,
                   std::int32_t n,
                   double& p,
                   double& q,
                   double& D,
                   double& res,
                   Powers& powers) {
  const auto fail = [&](std::string_view message) {
    eng.calcMessage = message;
    res = kNoResult;
    AbortFit(p, q);
  };
  ComputePowers(N, n, p, eng.twoThreadSpecimens, powers);
  const std::vector<Power>& at = powers.at;
  double u1 = 0;
  double u2 = 0;
  double ySum = 0;
  double uy = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double ui = at[static_cast<std::size_t>(i)].u;
    u1 = Checked(u1 + ui, "CurveFixedExponent");
    u2 = Checked(u2 + at[static_cast<std::size_t>(i)].v, "CurveFixedExponent");
    ySum = Checked(ySum + sigma[i], "CurveFixedExponent");
    uy = Checked(uy + ui * sigma[i], "CurveFixedExponent");
  }
  const double count = static_cast<double>(n);
  // All analysed lives equal: N^-p is the same for every specimen and alpha is undetermined.
  if (Checked(count * u2, "CurveFixedExponent") == Checked(u1 * u1, "CurveFixedExponent")) {
    fail(kMsgDenominatorZero);
    return;
  }
  const double den = Checked(count * u2 - u1 * u1, "CurveFixedExponent");
  const double alpha = Checked((count * uy - u1 * ySum) / den, "CurveFixedExponent");
  D = Checked((ySum * u2 - uy * u1) / den, "CurveFixedExponent");
  // A non-positive coefficient means stress rising with life: no S-N curve of this form.
  if (alpha <= 0) {
    fail(kMsgAlphaNegative);
    return;
  }
  q = SafeLog10(alpha);
  res = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double r = Checked(
        Checked(alpha * at[static_cast<std::size_t>(i)].u + D, "CurveFixedExponent") - sigma[i],
        "CurveFixedExponent");
    res = Checked(res + r * r, "CurveFixedExponent");
  }
}

// log sigma = log(10^q * N^-p): the straight line on double-logarithmic axes.
struct NoOffsetModel : NoFurtherFallback<NoOffsetModel> {
  static constexpr int kParams = 2;
  static constexpr bool kEqualResExit = false;

  NoOffsetModel(Engine& engine,
                const Seq& cycles,
                const Seq& logSigma,
                std::int32_t count,
                double& exponent,
                double& logAlpha)
      : eng(engine),
        N(cycles),
        y(logSigma),
        n(count),
        p(exponent),
        q(logAlpha),
        P{nullptr, &exponent, &logAlpha},
        logN(cycles, count) {}

  void BeginPass() {
    if (n >= 1) tenQ = Checked(std::pow(10.0, q), "CurveRegressionNoOffset");
  }

  double Power(std::int32_t i) const {
    return Checked(Checked(std::pow(N[i], -p), "CurveRegressionNoOffset") * tenQ,
                   "CurveRegressionNoOffset");
  }

  // A specimen with the life of the one before it has its model value and derivatives too.
  bool Repeats(std::int32_t i) const { return SameBits(N[i], N[i - 1]); }

  std::string_view Start(std::int32_t i, double& f) const {
    const double g = Power(i);
    if (g <= 0) return kMsgGPlusDStart;
    f = SafeLog10(g);
    return {};
  }

  std::string_view Point(std::int32_t i, double& f, Jacobian<2>& J) {
    f = SafeLog10(Power(i));
    J[1] = -logN(i);
    J[2] = 1;
    return {};
  }

  // The curve fits count their iterations too: data with hardly any trend of stress over life
  // can make the steps cycle for ever without the change of RES ever falling below the
  // tolerance, and a fit that never ends would freeze the program.
  void BeginIteration(bool first) { iterations = first ? 1 : iterations + 1; }
  void LimitStep(const GaussNewtonStep<2>& /*d*/, double& /*lambda*/) const {}

  bool OverIterationLimit() const { return iterations > kFitIterationLimit; }

  Engine& eng;
  std::int32_t iterations{0};  // iterations of this call, from 1
  const Seq& N;
  const Seq& y;
  std::int32_t n;
  double& p;
  double& q;
  std::array<double*, 3> P;
  double tenQ{0};
  LogCycles logN;
};

// Returns false when the fit failed (p = q = 0, calcMessage set).
bool NoOffsetFit(Engine& eng,
                 const Seq& N,
                 const Seq& logSigma,
                 std::int32_t n,
                 double& p,
                 double& q,
                 double& res,
                 double& previousRes) {
  NoOffsetModel model(eng, N, logSigma, n, p, q);
  if (RunGaussNewton(eng, model, res, previousRes) == GaussNewtonEnd::Failed) return false;
  if (eng.state.curve != CurveFallback::Restart) eng.state.curve = CurveFallback::ReportAtEnd;
  return true;
}

// log sigma = log(10^q * N^-p + D): all three parameters on double-logarithmic axes.
struct OffsetModel : RestartAndFallback<OffsetModel,
                                        CurveFallback,
                                        CurveFallback::Restart,
                                        CurveFallback::Restart> {
  static constexpr int kParams = 3;
  static constexpr bool kEqualResExit = true;

  OffsetModel(Engine& engine,
              const Seq& cycles,
              const Seq& logSigma,
              std::int32_t count,
              double& exponent,
              double& logAlpha,
              double& offset,
              double maxStress,
              double minStress,
              double& residual,
              double& previousResidual)
      : eng(engine),
        fallback(engine.state.curve),
        N(cycles),
        y(logSigma),
        n(count),
        p(exponent),
        q(logAlpha),
        D(offset),
        Smax(maxStress),
        Smin(minStress),
        res(residual),
        previousRes(previousResidual),
        P{nullptr, &exponent, &logAlpha, &offset},
        // D may not pass the middle of the tested stress range: beyond it the offset would
        // swallow the power-law part of the curve.
        mid(Checked((maxStress + minStress) / 2, "CurveRegressionDoubleLog")),
        startP(exponent),
        startQ(logAlpha),
        logN(cycles, count) {}

  void BeginPass() {
    if (n >= 1) tenQ = Checked(std::pow(10.0, q), "CurveRegressionDoubleLog");
  }

  // g_i = N_i^-p * 10^q; the curve must stay above zero stress at every specimen.
  std::string_view Value(std::int32_t i, std::string_view failure, double& g, double& gD) const {
    g = Checked(Checked(std::pow(N[i], -p), "CurveRegressionDoubleLog") * tenQ,
                "CurveRegressionDoubleLog");
    if (-D >= g) return failure;
    gD = Checked(g + D, "CurveRegressionDoubleLog");
    return {};
  }

  // A specimen with the life of the one before it has its model value and derivatives too.
  bool Repeats(std::int32_t i) const { return SameBits(N[i], N[i - 1]); }

  std::string_view Start(std::int32_t i, double& f) const {
    double g = 0;
    double gD = 0;
    const std::string_view failure = Value(i, kMsgGPlusDStart, g, gD);
    if (failure.empty()) f = SafeLog10(gD);
    return failure;
  }

  std::string_view Point(std::int32_t i, double& f, Jacobian<3>& J) {
    double g = 0;
    double gD = 0;
    const std::string_view failure = Value(i, kMsgGPlusDIteration, g, gD);
    if (!failure.empty()) return failure;
    f = SafeLog10(gD);
    J[1] = Checked(-g * logN(i) / gD, "CurveRegressionDoubleLog");
    J[2] = Checked(g / gD, "CurveRegressionDoubleLog");
    J[3] = Checked(1 / Checked(gD * kLn10, "CurveRegressionDoubleLog"), "CurveRegressionDoubleLog");
    return {};
  }

  // The curve fits count their iterations too: data with hardly any trend of stress over life
  // can make the steps cycle for ever without the change of RES ever falling below the
  // tolerance, and a fit that never ends would freeze the program.
  void BeginIteration(bool first) { iterations = first ? 1 : iterations + 1; }

  void LimitStep(const GaussNewtonStep<3>& d, double& lambda) const {
    if (Checked(D + d[3], "CurveRegressionDoubleLog") > mid) {
      const double t = Checked(Checked((mid - D) * 0.5, "CurveRegressionDoubleLog") / d[3],
                               "CurveRegressionDoubleLog");
      if (lambda > t) lambda = t;
    }
  }

  // The damping exit restarts from D = 0 once, and after that gives the offset up for the
  // straight line; a step that changes nothing means the start values are stuck, and restarts
  // from D = 0 as well.
  void BackToStart() {
    D = 0;
    p = startP;
    q = startQ;
  }
  bool Restart();
  bool FallBack() { return NoOffsetFit(eng, N, y, n, p, q, res, previousRes); }

  bool OverIterationLimit() const { return iterations > kFitIterationLimit; }

  Engine& eng;
  CurveFallback& fallback;
  std::int32_t iterations{0};  // iterations of this call, from 1
  const Seq& N;
  const Seq& y;
  std::int32_t n;
  double& p;
  double& q;
  double& D;
  double Smax;
  double Smin;
  double& res;
  double& previousRes;
  std::array<double*, 4> P;
  double mid;
  double startP;
  double startQ;
  double tenQ{0};
  LogCycles logN;
};

// Returns false when the fit, its restart or its fallback failed (p = q = 0, calcMessage set).
bool DoubleLogFit(Engine& eng,
                  const Seq& N,
                  const Seq& logSigma,
                  std::int32_t n,
                  double& p,
                  double& q,
                  double& D,
                  double Smax,
                  double Smin,
                  double& res,
                  double& previousRes) {
  OffsetModel model(eng, N, logSigma, n, p, q, D, Smax, Smin, res, previousRes);
  if (RunGaussNewton(eng, model, res, previousRes) == GaussNewtonEnd::Failed) return false;
  // A restart leaves the report to the fit that started it.
  if (eng.state.curve == CurveFallback::Restart) {
    eng.state.curve = CurveFallback::ReportAtEnd;
    return true;
  }
  if (D == 0) {
    ReportSimplerModel(eng, kMsgCurveDZero, kRemarkCurveDZero);
    return true;
  }
  ReportFitConvergence(eng, res);
  return true;
}

bool OffsetModel::Restart() {
  return DoubleLogFit(eng, N, y, n, p, q, D, Smax, Smin, res, previousRes);
}

}  // namespace

void CurveFixedExponent(
    Engine& eng, const Seq& N, const Seq& sigma, std::int32_t n, CurveCoefficients& fit) {
  Powers powers(n);
  FixedExponent(eng, N, sigma, n, fit.p, fit.q, fit.D, fit.res, powers);
}

void CurveRegressionSemiLog(Engine& eng,
                            const Seq& N,
                            const Seq& sigma,
                            const Seq& logN,
                            const Seq& logSigma,
                            std::int32_t n,
                            CurveCoefficients& fit) {
  double& p = fit.p;
  double& q = fit.q;
  double& D = fit.D;
  double& res = fit.res;
  Powers powers(n);
  const auto evaluate = [&](SearchPoint& point) {
    FixedExponent(eng, N, sigma, n, point.t, point.first, point.second, point.res, powers);
  };

  p = kStartExponent;
  ThreePointSettings settings;
  settings.h0 = kStartStepFactor * p;
  settings.clipLower = true;
  settings.resOut = &res;
  const ThreePointOutcome out = ThreePointSearch(eng, p, settings, evaluate);

  if (out.centre.second < 0) {
    // A negative offset has no physical meaning (the curve would cross zero stress at long
    // lives): the data are fitted by the straight line on double-logarithmic axes instead, and
    // its residuals are measured in stress like those of the curve.
    const double h = out.h;
    SearchPoint plus{Checked(p + h, "CurveRegressionSemiLog")};
    evaluate(plus);
    SearchPoint minus{Checked(p - h, "CurveRegressionSemiLog")};
    evaluate(minus);
    FixedExponent(eng, N, sigma, n, p, q, D, res, powers);
    ReportSearchConvergence(eng, res, plus.res, minus.res);
    D = 0;
    {
      LineCoefficients line{p, q, res};
      const WriteBack back([&] {
        p = line.B;
        q = line.A;
        res = line.res;
      });
      LinearRegression(eng, logN, logSigma, n, line);
    }
    res = 0;
    const double alpha = Checked(std::pow(10.0, q), "CurveRegressionSemiLog");
    for (std::int32_t i = 1; i <= n; ++i) {
      const double r =
          Checked(Checked(alpha * Checked(std::pow(N[i], -p), "CurveRegressionSemiLog"),
                          "CurveRegressionSemiLog") -
                      sigma[i],
                  "CurveRegressionSemiLog");
      res = Checked(res + r * r, "CurveRegressionSemiLog");
    }
    return;
  }

  ReportSearchConvergence(eng, out.centre.res, out.plus.res, out.minus.res);
  q = out.centre.first;
  D = out.centre.second;
}

void CurveRegressionDoubleLog(Engine& eng,
                              const Seq& N,
                              const Seq& logSigma,
                              std::int32_t n,
                              double Smax,
                              double Smin,
                              CurveCoefficients& fit) {
  DoubleLogFit(eng, N, logSigma, n, fit.p, fit.q, fit.D, Smax, Smin, fit.res,
               eng.state.previousRes);
}

void CurveRegressionNoOffset(
    Engine& eng, const Seq& N, const Seq& logSigma, std::int32_t n, CurveCoefficients& fit) {
  NoOffsetFit(eng, N, logSigma, n, fit.p, fit.q, fit.res, eng.state.previousRes);
}

}  // namespace sn
