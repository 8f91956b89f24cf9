// Tests of the curve model sigma = 10^q * N^-p + D on both axis types.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "regression/Engine.h"
#include "tests/support/CurveFitData.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::Add;
using test::EngineFixture;
using test::Specimens;

// (stress in MPa, cycles) pairs in the order of the analysis data.
Specimens Make(std::initializer_list<std::pair<double, double>> stressCycles) {
  Specimens s;
  for (const auto& [stress, cycles] : stressCycles) Add(s, stress, cycles);
  return s;
}

Specimens OnCurve(double alpha, double p, double D, std::initializer_list<double> cycles) {
  Specimens s;
  for (double N : cycles) Add(s, alpha * std::pow(N, -p) + D, N);
  return s;
}

// Thirteen broken specimens of a quenched and tempered steel, then the two run-outs of 1e7
// cycles that the linear and curve models also analyse.
const Specimens kSteel = Make({{420, 2.1e4},
                               {420, 3.4e4},
                               {400, 4.0e4},
                               {380, 5.2e4},
                               {380, 8.8e4},
                               {360, 1.1e5},
                               {340, 1.5e5},
                               {340, 2.6e5},
                               {320, 3.3e5},
                               {310, 4.1e5},
                               {300, 9.5e5},
                               {290, 1.3e6},
                               {290, 2.2e6},
                               {280, 1e7},
                               {270, 1e7}});
constexpr double kSteelMinBroken = 290;            // entry nb of the broken stresses
constexpr double kSteelLowestLevelCycles = 2.2e6;  // entry nb of the broken cycles

// Broken specimens whose S-N line steepens towards long lives: the best offset is negative.
const Specimens kSteepening = Make({{420, 2.1e4},
                                    {400, 3.4e4},
                                    {370, 5.2e4},
                                    {350, 8.8e4},
                                    {300, 1.5e5},
                                    {260, 2.6e5},
                                    {200, 4.1e5},
                                    {150, 9.5e5}});

// The double-logarithmic start values of the analysis run: the start curve passes through
// (minCycles, maxStress) with D0 = half the lowest broken stress.
using Start = CurveCoefficients;
Start RunStart(const Specimens& s, double minBroken, double lowestLevelCycles) {
  Start st{};
  st.p = (SafeLog10(s.maxStress) - SafeLog10(minBroken)) /
         (SafeLog10(lowestLevelCycles) - SafeLog10(s.minCycles));
  st.D = 0.5 * minBroken;
  st.q = SafeLog10(s.maxStress - st.D) + st.p * SafeLog10(s.minCycles);
  return st;
}

double SemiLogRes(const Specimens& s, double p, double q, double D) {
  double res = 0;
  for (std::int32_t i = 1; i <= s.n; ++i) {
    const double r = std::pow(10.0, q) * std::pow(s.N[i], -p) + D - s.sigma[i];
    res += r * r;
  }
  return res;
}

double DoubleLogRes(const Specimens& s, double p, double q, double D) {
  double res = 0;
  for (std::int32_t i = 1; i <= s.n; ++i) {
    const double r = std::log10(std::pow(10.0, q) * std::pow(s.N[i], -p) + D) - s.logSigma[i];
    res += r * r;
  }
  return res;
}

// A least-squares result: moving any parameter a little either way raises RES.
void ExpectLocalMinimum(const std::function<double(const std::array<double, 3>&)>& resAt,
                        const std::array<double, 3>& best,
                        const std::array<double, 3>& steps) {
  const double atBest = resAt(best);
  for (std::size_t k = 0; k < best.size(); ++k) {
    if (steps[k] == 0) continue;
    for (double sign : {-1.0, 1.0}) {
      std::array<double, 3> moved = best;
      moved[k] += sign * steps[k];
      EXPECT_GT(resAt(moved), atBest) << "parameter " << k << " moved by " << sign * steps[k];
    }
  }
}

// --- closed form for a fixed exponent ---------------------------------------------------------

// On exact data the closed form returns the curve's coefficient and offset.
TEST(CurveFixedExponent, ExactCurveGivesItsCoefficients) {
  EngineFixture f;
  const Specimens s = OnCurve(1000, 0.2, 100, {1e4, 3e4, 1e5, 3e5, 1e6, 3e6, 1e7});
  CurveCoefficients fit{0.2, 0, 0, -1};
  auto& [p, q, D, res] = fit;
  CurveFixedExponent(f.eng, s.N, s.sigma, s.n, fit);
  EXPECT_EQ(p, 0.2);
  EXPECT_NEAR(q, 3.0, 1e-12);
  EXPECT_NEAR(D, 100.0, 1e-10);
  EXPECT_LT(res, 1e-20);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// A failed evaluation is a very bad point for the search: RES = 1e255, exponent and log alpha
// zeroed; the offset keeps what was computed before the failure.
TEST(CurveFixedExponent, FailuresMarkThePointAsNoResult) {
  struct Case {
    const char* name;
    Specimens data;
    double exponent;
    const char* message;
    bool offsetWritten;
  };
  const Case cases[] = {
      // Equal lives make n U2 = U1^2: with 16^-0.25 = 0.5 and 16^-0.5 = 0.25 both sides are
      // exact, and the denominator vanishes before D is computed.
      {"equal lives", Make({{400, 16}, {350, 16}, {300, 16}}), 0.25,
       "線形回帰で分母がゼロになりました｡", false},
      // Stress rising with life gives alpha < 0, after D was written.
      {"rising", Make({{300, 1e4}, {350, 1e5}, {400, 1e6}}), 0.2, "α<0で解析不能", true},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    CurveCoefficients fit{c.exponent, 5, -7, 0};
    auto& [p, q, D, res] = fit;
    CurveFixedExponent(f.eng, c.data.N, c.data.sigma, c.data.n, fit);
    EXPECT_EQ(f.eng.calcMessage, c.message) << c.name;
    EXPECT_EQ(res, 1e255) << c.name;
    EXPECT_EQ(p, 0) << c.name;
    EXPECT_EQ(q, 0) << c.name;
    EXPECT_EQ(D != -7, c.offsetWritten) << c.name;
  }
}

// --- semi-logarithmic fit -----------------------------------------------------------------------

// Data on sigma = 1000 N^-0.2 + 100: the start exponent is already the optimum, so the search
// only halves its step and p stays exactly 0.2; alpha and D come out to rounding, and RES is a
// tiny positive number, not 0.
TEST(CurveRegressionSemiLog, ExactCurveIsFoundAtTheStartExponent) {
  EngineFixture f;
  const Specimens s = OnCurve(1000, 0.2, 100, {1e4, 3e4, 1e5, 3e5, 1e6, 3e6, 1e7});
  CurveCoefficients fit;
  auto& [p, q, D, res] = fit;
  CurveRegressionSemiLog(f.eng, s.N, s.sigma, s.logN, s.logSigma, s.n, fit);
  EXPECT_EQ(p, 0.2);
  EXPECT_NEAR(std::pow(10.0, q), 1000.0, 1e-8);
  EXPECT_NEAR(D, 100.0, 1e-9);
  EXPECT_GT(res, 0);
  EXPECT_LT(res, 1e-20);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.ui.PlainOk());
}

// Large data sets share the powers out between two threads; the fit must come out as for a
// small set: the exact curve at the start exponent.
TEST(CurveRegressionSemiLog, LargeDataSetFindsTheExactCurve) {
  Specimens s;
  for (int i = 0; i < 10000; ++i) {
    const double N = 1e4 * std::pow(10.0, 3.0 * i / 9999);
    Add(s, 1000 * std::pow(N, -0.2) + 100, N);
  }
  EngineFixture f;
  CurveCoefficients fit;
  auto& [p, q, D, res] = fit;
  CurveRegressionSemiLog(f.eng, s.N, s.sigma, s.logN, s.logSigma, s.n, fit);
  EXPECT_EQ(p, 0.2);
  EXPECT_NEAR(std::pow(10.0, q), 1000.0, 1e-8);
  EXPECT_NEAR(D, 100.0, 1e-9);
  EXPECT_LT(res, 1e-18);
}

// Scattered data: the search finds the exponent, and q, D are the closed form at it.
TEST(CurveRegressionSemiLog, ScatteredDataConverge) {
  EngineFixture f;
  CurveCoefficients fit;
  auto& [p, q, D, res] = fit;
  CurveRegressionSemiLog(f.eng, kSteel.N, kSteel.sigma, kSteel.logN, kSteel.logSigma, kSteel.n,
                         fit);
  ASSERT_FALSE(p == 0 && q == 0);
  EXPECT_GT(D, 0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_NEAR(res, SemiLogRes(kSteel, p, q, D), 1e-9 * res);
  ExpectLocalMinimum([](const auto& P) { return SemiLogRes(kSteel, P[0], P[1], P[2]); }, {p, q, D},
                     {1e-3 * p, 1e-4, 1e-2});
}

// A negative best offset has no physical meaning: the result is the straight line of the
// double-logarithmic axes, D = 0, with RES measured in MPa^2, and the user is not told.
TEST(CurveRegressionSemiLog, NegativeOffsetFallsBackToTheDoubleLogLine) {
  EngineFixture f;
  CurveCoefficients fit;
  auto& [p, q, D, res] = fit;
  CurveRegressionSemiLog(f.eng, kSteepening.N, kSteepening.sigma, kSteepening.logN,
                         kSteepening.logSigma, kSteepening.n, fit);
  LineCoefficients line;
  auto& [lineB, lineA, lineRes] = line;
  EngineFixture g;
  LinearRegression(g.eng, kSteepening.logN, kSteepening.logSigma, kSteepening.n, line);
  EXPECT_EQ(D, 0);
  EXPECT_EQ(p, lineB);
  EXPECT_EQ(q, lineA);
  EXPECT_NEAR(res, SemiLogRes(kSteepening, p, q, 0), 1e-9 * res);
  EXPECT_GT(res, 1000);  // MPa^2, not the log-stress RES of the line
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// Lives that make the denominator exactly zero at every exponent (1 cycle: every power is 1)
// fail everywhere: the search ends on a failed centre, p = q = 0, and the evaluation's message
// stays for the failure report. Other equal lives leave a rounding-sized denominator instead.
TEST(CurveRegressionSemiLog, EqualLivesFail) {
  EngineFixture f;
  const Specimens s = Make({{400, 1}, {350, 1}, {300, 1}});
  CurveCoefficients fit;
  auto& [p, q, D, res] = fit;
  CurveRegressionSemiLog(f.eng, s.N, s.sigma, s.logN, s.logSigma, s.n, fit);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(f.eng.calcMessage, "線形回帰で分母がゼロになりました｡");
}

// --- double-logarithmic fit ----------------------------------------------------------------------

// Scattered data from the run's start values: p, q and D together, converged to a least-squares
// minimum of the log-stress residuals.
TEST(CurveRegressionDoubleLog, ScatteredDataConverge) {
  EngineFixture f;
  Start st = RunStart(kSteel, kSteelMinBroken, kSteelLowestLevelCycles);
  CurveRegressionDoubleLog(f.eng, kSteel.N, kSteel.logSigma, kSteel.n, kSteel.maxStress,
                           kSteel.minStress, st);
  const double res = st.res;
  EXPECT_EQ(f.eng.state.curve, CurveFallback::None);
  EXPECT_GT(st.D, 0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.remark.empty());
  EXPECT_NEAR(res, DoubleLogRes(kSteel, st.p, st.q, st.D), 1e-6 * res);
  ExpectLocalMinimum([](const auto& P) { return DoubleLogRes(kSteel, P[0], P[1], P[2]); },
                     {st.p, st.q, st.D}, {1e-3 * st.p, 1e-3, 1});
}

// A negative best offset collapses the damping: restart from D = 0, collapse again, and the
// fit without offset gives the straight line. The D=0 box comes once, the remark gains its
// sentence after two tabs, and no convergence report follows.
TEST(CurveRegressionDoubleLog, FallbackToTheLineShowsTheDZeroMessageOnce) {
  for (const char* remark : {"", "本解析はデータ数不足でVEXL標準を満足していません。"}) {
    EngineFixture f;
    f.remark = remark;
    Start st = RunStart(kSteepening, 150, 9.5e5);
    CurveRegressionDoubleLog(f.eng, kSteepening.N, kSteepening.logSigma, kSteepening.n,
                             kSteepening.maxStress, kSteepening.minStress, st);
    const double res = st.res;
    const std::string sentence =
        "The analytical result becomes D=0, is analyzed as double logarithm rectilinear model.";
    EXPECT_EQ(f.ui.messages,
              std::vector<std::string>{
                  "Being to be D=0, it becomes double logarithm rectilinear model."});
    EXPECT_TRUE(f.ui.PlainOk());
    EXPECT_EQ(f.eng.calcMessage, "Being to be D=0, it becomes double logarithm rectilinear model.");
    EXPECT_EQ(f.remark, *remark == '\0' ? sentence : std::string(remark) + "\t\t" + sentence);
    EXPECT_EQ(st.D, 0);
    EXPECT_EQ(f.eng.state.curve, CurveFallback::ReportAtEnd);
    // The line without offset is the least-squares line of the double-logarithmic data.
    LineCoefficients line;
    auto& [lineB, lineA, lineRes] = line;
    EngineFixture g;
    LinearRegression(g.eng, kSteepening.logN, kSteepening.logSigma, kSteepening.n, line);
    EXPECT_NEAR(st.p, lineB, 1e-4);
    EXPECT_NEAR(st.q, lineA, 1e-3);
    EXPECT_NEAR(res, lineRes, 1e-6 * lineRes);
  }
}

// Start values that already fit exactly leave RES unchanged in the first iteration: the fit
// restarts from D = 0, finds the offset again, and the outer fit makes the one report.
TEST(CurveRegressionDoubleLog, UnchangedResRestartsFromZeroOffset) {
  EngineFixture f;
  const double p0 = 0.2;
  const double q0 = 3;
  const double D0 = 100;
  Specimens s;
  for (double N : {1e4, 3e4, 1e5, 3e5, 1e6, 3e6}) {
    s.N.push_back(N);
    s.logSigma.push_back(SafeLog10(std::pow(N, -p0) * std::pow(10.0, q0) + D0));
    ++s.n;
  }
  CurveCoefficients fit{p0, q0, D0, 0};
  auto& [p, q, D, res] = fit;
  CurveRegressionDoubleLog(f.eng, s.N, s.logSigma, s.n, 400, 150, fit);
  EXPECT_EQ(f.eng.state.curve, CurveFallback::ReportAtEnd);
  EXPECT_NEAR(p, p0, 1e-4);
  EXPECT_NEAR(q, q0, 1e-4);
  EXPECT_NEAR(D, D0, 1e-2);
  EXPECT_LT(res, 1e-8);
  EXPECT_LE(f.ui.messages.size(), 1u);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.remark.empty());
}

// The curve must stay above zero stress: a start offset so negative that g + D <= 0 at a
// specimen fails in the start pass.
TEST(CurveRegressionDoubleLog, NonPositiveStressAtStartFails) {
  EngineFixture f;
  Start st = RunStart(kSteel, kSteelMinBroken, kSteelLowestLevelCycles);
  st.D = -400;  // g is about 150 at the longest lives
  CurveRegressionDoubleLog(f.eng, kSteel.N, kSteel.logSigma, kSteel.n, kSteel.maxStress,
                           kSteel.minStress, st);
  EXPECT_EQ(f.eng.calcMessage, "(g + D) ≦ 0 になりました｡");
  EXPECT_EQ(st.p, 0);
  EXPECT_EQ(st.q, 0);
  EXPECT_TRUE(f.ui.messages.empty());
}

// A start offset above some analysed stresses is allowed: the damping keeps D positive, so no
// point reaches g + D <= 0 and the fit goes its ordinary way (here to the line without offset).
TEST(CurveRegressionDoubleLog, StartOffsetAboveSomeStressesIsAllowed) {
  EngineFixture f;
  const Specimens s = Make({{420, 2.1e4},
                            {420, 3.4e4},
                            {380, 5.2e4},
                            {380, 8.8e4},
                            {340, 1.5e5},
                            {340, 2.6e5},
                            {310, 4.1e5},
                            {300, 9.5e5},
                            {290, 2.2e6},
                            {285, 1.3e6},
                            {150, 2e6}});
  const double D0 = 200;  // above the 150 MPa specimen
  CurveCoefficients fit{0.1, SafeLog10(420 - D0) + 0.1 * SafeLog10(2.1e4), D0, 0};
  auto& [p, q, D, res] = fit;
  CurveRegressionDoubleLog(f.eng, s.N, s.logSigma, s.n, s.maxStress, s.minStress, fit);
  EXPECT_FALSE(p == 0 && q == 0);
  EXPECT_EQ(D, 0);
  EXPECT_EQ(f.eng.calcMessage, "Being to be D=0, it becomes double logarithm rectilinear model.");
}

// Stress rising slowly with life: the exponent is driven towards zero, the fit without offset
// collapses its damping and fails. The outer fits end at once with that failure: p = q = 0, its
// message kept, no D=0 box and no remark.
TEST(CurveRegressionDoubleLog, FailedFallbackEndsTheFit) {
  EngineFixture f;
  Specimens s;
  for (double N : {1e4, 3e4, 1e5, 3e5, 1e6, 1e7}) Add(s, 100 * std::pow(N, 0.001), N);
  CurveCoefficients fit{0.05, 0, 50, 0};
  auto& [p, q, D, res] = fit;
  q = SafeLog10(s.maxStress - D) + p * 4;
  CurveRegressionDoubleLog(f.eng, s.N, s.logSigma, s.n, s.maxStress, s.minStress, fit);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(f.eng.calcMessage, "DampingCoe < DampingCoeLimit になりました｡");
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.remark.empty());
}

// --- fit without offset -------------------------------------------------------------------------

// The straight line log sigma = q - p log N; on convergence the state becomes ReportAtEnd unless
// the fit runs inside a restart.
TEST(CurveRegressionNoOffset, ConvergesToTheLeastSquaresLine) {
  LineCoefficients line;
  auto& [lineB, lineA, lineRes] = line;
  EngineFixture g;
  LinearRegression(g.eng, kSteel.logN, kSteel.logSigma, kSteel.n, line);
  const std::pair<CurveFallback, CurveFallback> states[] = {
      {CurveFallback::None, CurveFallback::ReportAtEnd},
      {CurveFallback::Restart, CurveFallback::Restart},
      {CurveFallback::ReportAtEnd, CurveFallback::ReportAtEnd}};
  for (const auto& [before, after] : states) {
    EngineFixture f;
    f.eng.state.curve = before;
    CurveCoefficients fit{0.1, 3.2};
    auto& [p, q, D, res] = fit;
    CurveRegressionNoOffset(f.eng, kSteel.N, kSteel.logSigma, kSteel.n, fit);
    EXPECT_EQ(f.eng.state.curve, after);
    EXPECT_NEAR(p, lineB, 1e-4);
    EXPECT_NEAR(q, lineA, 1e-3);
    EXPECT_NEAR(res, lineRes, 1e-6 * lineRes);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.eng.calcMessage.empty());
  }
}

// Start values that already fit exactly leave a tolerance of 0; a RES that stays exactly 0 is
// convergence, so the fit ends (it used to iterate for ever) with the start values standing.
TEST(CurveRegressionNoOffset, ExactStartValuesConverge) {
  const Specimens s = Make({{100, 10}, {100, 100}, {100, 1000}});
  EngineFixture f;
  f.eng.state.curve = CurveFallback::Restart;
  CurveCoefficients fit{0, 2};
  auto& [p, q, D, res] = fit;
  CurveRegressionNoOffset(f.eng, s.N, s.logSigma, s.n, fit);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 2);
  EXPECT_EQ(res, 0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

}  // namespace
}  // namespace sn
