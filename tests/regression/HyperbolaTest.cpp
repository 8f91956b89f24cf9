// Tests of the hyperbola model (y - E)(y - A + B x) = C and its bilinear fallback C = 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "regression/Engine.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::EngineFixture;

constexpr const char* kCZeroMessage = "Being to be C=0, it becomes the bi-linear model.";
constexpr const char* kCZeroRemark =
    "The analytical result becomes C=0, is analyzed as the bi-linear model.";

// Broken specimens as the run hands them to the hyperbola fit (x = log N, y = stress or its log),
// with the run's start values: the start asymptote runs from (log minCycles, maxStress) to
// (log lowestLevelCycles, minBrokenStress), and C0 = 0.01.
struct Broken : HyperbolaCoefficients {
  Broken() { C = 0.01; }
  Seq x{0.0};
  Seq y{0.0};
  std::int32_t n{0};
};

// (stress in MPa, cycles), ordered by stress descending and cycles ascending.
Broken Make(const std::vector<std::pair<double, double>>& stressCycles, bool doubleLog) {
  Broken b;
  double maxStress = 0;
  double minCycles = 1e300;
  for (const auto& [stress, cycles] : stressCycles) {
    b.x.push_back(SafeLog10(cycles));
    b.y.push_back(doubleLog ? SafeLog10(stress) : stress);
    ++b.n;
    maxStress = std::max(maxStress, stress);
    minCycles = std::min(minCycles, cycles);
  }
  const auto& [minBroken, lowestLevelCycles] = stressCycles.back();
  const double top = doubleLog ? SafeLog10(maxStress) : maxStress;
  const double bottom = doubleLog ? SafeLog10(minBroken) : minBroken;
  b.B = (top - bottom) / (SafeLog10(lowestLevelCycles) - SafeLog10(minCycles));
  b.A = top + b.B * SafeLog10(minCycles);
  return b;
}

// Thirteen broken specimens of a quenched and tempered steel; fatigue limit 280 MPa.
const std::vector<std::pair<double, double>> kSteel = {
    {420, 2.1e4}, {420, 3.4e4}, {400, 4.0e4}, {380, 5.2e4}, {380, 8.8e4},
    {360, 1.1e5}, {340, 1.5e5}, {340, 2.6e5}, {320, 3.3e5}, {310, 4.1e5},
    {300, 9.5e5}, {290, 1.3e6}, {290, 2.2e6}};
constexpr double kSteelLimit = 280;

double Model(double B, double A, double C, double E, double x) {
  const double g = B * x - A + E;
  return ((A - B * x + E) + std::sqrt(g * g + 4 * C)) / 2;
}

double Res(const Broken& b, double B, double A, double C, double E) {
  double res = 0;
  for (std::int32_t i = 1; i <= b.n; ++i) {
    const double r = Model(B, A, C, E, b.x[i]) - b.y[i];
    res += r * r;
  }
  return res;
}

// --- the fit of B, A and C -------------------------------------------------------------------

// Scattered data on both axis types converge from the run's start values to a least-squares
// minimum with a rounded corner (C > 0), without a message.
TEST(HyperbolaRegression, ScatteredDataConverge) {
  for (bool doubleLog : {false, true}) {
    EngineFixture f;
    Broken b = Make(kSteel, doubleLog);
    const double E = doubleLog ? SafeLog10(kSteelLimit) : kSteelLimit;
    HyperbolaRegression(f.eng, b.x, b.y, b.n, E, b);
    const double res = b.res;
    EXPECT_GT(b.C, 0) << doubleLog;
    EXPECT_EQ(f.eng.state.hyperbola, HyperbolaFallback::None);
    EXPECT_TRUE(f.eng.calcMessage.empty()) << doubleLog;
    EXPECT_TRUE(f.ui.messages.empty()) << doubleLog;
    EXPECT_LT(f.eng.state.hyperbolaIterations, 100);
    EXPECT_NEAR(res, Res(b, b.B, b.A, b.C, E), 1e-6 * res);
    const std::array<double, 3> best{b.B, b.A, b.C};
    const std::array<double, 3> steps{1e-3 * b.B, 1e-3 * b.A, 1e-2 * b.C};
    for (std::size_t k = 0; k < 3; ++k) {
      for (double sign : {-1.0, 1.0}) {
        std::array<double, 3> moved = best;
        moved[k] += sign * steps[k];
        EXPECT_GT(Res(b, moved[0], moved[1], moved[2], E), Res(b, b.B, b.A, b.C, E))
            << doubleLog << " parameter " << k;
      }
    }
  }
}

// Specimens on the bilinear line sigma = max(1000 - 120 x, 280) but one 5 MPa below the corner:
// no hyperbola above both asymptotes comes closer, C is driven below zero and collapses to
// exactly 0 through the restart and the fit without C. The C=0 box comes once, the remark gains
// its sentence, and the convergence report empties calcMessage.
TEST(HyperbolaRegression, SpecimenBelowTheCornerCollapsesC) {
  for (const char* remark : {"", "本解析は試験応力範囲が狭くVEXL標準を満足していません。"}) {
    EngineFixture f;
    f.remark = remark;
    const auto cycles = [](double x) { return std::pow(10.0, x); };
    Broken b = Make({{520, cycles(4)},
                     {460, cycles(4.5)},
                     {400, cycles(5)},
                     {340, cycles(5.5)},
                     {280, cycles(6.5)},
                     {280, cycles(7)},
                     {275, cycles(6)}},
                    false);
    HyperbolaRegression(f.eng, b.x, b.y, b.n, 280, b);
    const double res = b.res;
    EXPECT_EQ(b.C, 0);
    EXPECT_NEAR(b.B, 120, 1e-3);
    EXPECT_NEAR(b.A, 1000, 1e-2);
    EXPECT_NEAR(res, 25, 1e-6);  // the 5 MPa of the specimen below the corner
    EXPECT_EQ(f.eng.state.hyperbola, HyperbolaFallback::None);
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{kCZeroMessage});
    EXPECT_TRUE(f.ui.PlainOk());
    EXPECT_TRUE(f.eng.calcMessage.empty());
    EXPECT_EQ(f.remark, *remark == '\0' ? std::string(kCZeroRemark)
                                        : std::string(remark) + "\t\t" + kCZeroRemark);
  }
}

// Specimens exactly on the bilinear line: C is halved step by step by the damping but the fit
// converges before the damping factor falls below 1e-4, so C ends small and positive and the
// C=0 fallback does not happen.
TEST(HyperbolaRegression, SpecimensOnTheBilinearLineLeaveCSmallButPositive) {
  EngineFixture f;
  const auto cycles = [](double x) { return std::pow(10.0, x); };
  Broken b = Make({{520, cycles(4)},
                   {460, cycles(4.5)},
                   {400, cycles(5)},
                   {340, cycles(5.5)},
                   {280, cycles(6)},
                   {280, cycles(6.5)},
                   {280, cycles(7)}},
                  false);
  HyperbolaRegression(f.eng, b.x, b.y, b.n, 280, b);
  EXPECT_GT(b.C, 0);
  EXPECT_LT(b.C, 1e-4);
  EXPECT_NEAR(b.B, 120, 1e-2);
  EXPECT_NEAR(b.A, 1000, 1e-1);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.remark.empty());
  EXPECT_EQ(std::count(f.ui.messages.begin(), f.ui.messages.end(), kCZeroMessage), 0);
}

// The fatigue limit equals the lowest broken stress, so the start line passes exactly through
// that specimen: the restart from C = 0 begins with it at the corner (g = 0, s = 0), where the
// derivatives take the mean of the two one-sided slopes instead of dividing by zero.
TEST(HyperbolaRegression, SpecimenAtTheCornerOfTheRestart) {
  EngineFixture f;
  // x given directly so that B0 = (500 - 300) / (6 - 4) = 100 and A0 = 900 are exact.
  const Seq x{0, 4, 4.5, 5, 5.5, 6};
  const Seq y{0, 500, 450, 400, 330, 300};
  HyperbolaCoefficients fit{(500.0 - 300.0) / (6.0 - 4.0)};
  auto& [B, A, C, res] = fit;
  A = 500 + B * 4;
  C = 0.01;
  ASSERT_EQ(B * 6 - A + 300, 0);
  HyperbolaRegression(f.eng, x, y, 5, 300, fit);
  EXPECT_EQ(C, 0);
  EXPECT_NEAR(B, 112, 1e-3);
  EXPECT_NEAR(A, 952, 1e-2);
  EXPECT_NEAR(res, 120, 1e-6);
  EXPECT_EQ(f.ui.messages, std::vector<std::string>{kCZeroMessage});
  EXPECT_EQ(f.remark, kCZeroRemark);
}

// Start values that already fit exactly leave RES unchanged in the first iteration: the fit
// restarts from C = 0 and, unlike after the damping exit, the restart reports by itself before
// the outer fit reports too.
TEST(HyperbolaRegression, UnchangedResRestartsAndBothReport) {
  EngineFixture f;
  const double B0 = 100;
  const double A0 = 900;
  const double C0 = 400;
  const double E = 300;
  Seq x{0, 4, 4.5, 5, 5.5, 6, 6.5, 7};
  Seq y{0.0};
  for (std::size_t i = 1; i < x.size(); ++i) {
    const double g = B0 * x[i] - A0 + E;
    const double h = B0 * x[i] - A0 - E;
    y.push_back((std::sqrt(g * g + 4 * C0) - h) / 2);
  }
  HyperbolaCoefficients fit{B0, A0, C0};
  auto& [B, A, C, res] = fit;
  HyperbolaRegression(f.eng, x, y, 7, E, fit);
  EXPECT_EQ(f.eng.state.hyperbola, HyperbolaFallback::None);
  EXPECT_NEAR(B, B0, 1e-3);
  EXPECT_NEAR(A, A0, 1e-2);
  EXPECT_NEAR(C, C0, 0.1);
  EXPECT_EQ(f.ui.messages.size(), 2u);  // ΔRES warnings of the restart and of the outer fit
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.remark.empty());
}

// Only a negative C can make the radicand negative: with C0 = -1 the specimen at the corner of
// the start line has g^2 + 4C = -4 and the start pass fails.
TEST(HyperbolaRegression, NegativeRadicandAtStartFails) {
  EngineFixture f;
  const Seq x{0, 4, 5, 6};
  const Seq y{0, 500, 400, 300};
  HyperbolaCoefficients fit{100, 900, -1};
  auto& [B, A, C, res] = fit;
  HyperbolaRegression(f.eng, x, y, 3, 300, fit);
  EXPECT_EQ(f.eng.calcMessage, "平方根の中がゼロ以下になり計算できません。");
  EXPECT_EQ(B, 0);
  EXPECT_EQ(A, 0);
  EXPECT_EQ(C, -1);
  EXPECT_TRUE(f.ui.messages.empty());
}

// A fatigue limit above four of six broken specimens: the fit without C swaps specimens between
// the two branches of the bilinear shape at every step and never settles, so the 1001st
// iteration fails.
TEST(HyperbolaRegression, IterationLimit) {
  EngineFixture f;
  Broken b = Make(
      {{263, 25226}, {257, 31979}, {196, 1380540}, {190, 179137}, {190, 551251}, {184, 499827}},
      false);
  HyperbolaRegression(f.eng, b.x, b.y, b.n, 202.42, b);
  EXPECT_EQ(f.eng.calcMessage, "計算回数が1000回を越えました。");
  EXPECT_EQ(f.eng.state.hyperbolaIterations, 1001);
  EXPECT_EQ(b.B, 0);
  EXPECT_EQ(b.A, 0);
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.remark.empty());
}

// Stress rising with life: the slope B is driven towards zero, and the fit without C collapses
// its damping and fails. The outer fits end at once with that failure: B = A = 0, its message
// kept for the failure report, no C=0 box and no remark.
TEST(HyperbolaRegression, FailedFallbackEndsTheFit) {
  EngineFixture f;
  const Seq x{0, 4, 5, 6, 7};
  const Seq y{0, 300, 310, 330, 360};
  HyperbolaCoefficients fit{20, 400, 0.01};
  auto& [B, A, C, res] = fit;
  HyperbolaRegression(f.eng, x, y, 4, 280, fit);
  EXPECT_EQ(B, 0);
  EXPECT_EQ(A, 0);
  EXPECT_EQ(f.eng.calcMessage, "DampingCoe < DampingCoeLimit になりました｡");
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.remark.empty());
}

// Every specimen on the horizontal branch with C = 0: B and A have no derivative anywhere, the
// inversion fails, and the fit ends with the review message and B, A not zeroed.
TEST(HyperbolaRegression, SingularMatrixAsksForReview) {
  EngineFixture f;
  const Seq x{0, 4, 5, 6, 7};
  const Seq y{0, 420, 380, 350, 330};
  HyperbolaCoefficients fit{50, 400, 0};  // 400 - 50 x lies below E = 300 for every x here
  auto& [B, A, C, res] = fit;
  HyperbolaRegression(f.eng, x, y, 4, 300, fit);
  EXPECT_EQ(f.eng.calcMessage, "データか回帰モデルを見直してください。");
  EXPECT_EQ(B, 50);
  EXPECT_EQ(A, 400);
  EXPECT_TRUE(f.ui.messages.empty());
}

// --- the fit without C ---------------------------------------------------------------------------

// Specimens on a bilinear line, one of them exactly at the corner of the start line: g/|g| is
// taken as 0 there, the fit converges to the line and leaves the state at DampingRestart.
TEST(HyperbolaRegressionNoC, SpecimenAtTheCornerConverges) {
  EngineFixture f;
  const Seq x{0, 4, 5, 6, 7, 8};
  const Seq y{0, 500, 400, 300, 300, 300};  // max(900 - 100 x, 300)
  HyperbolaCoefficients fit{90, 840};       // corner at x = 6: 90 * 6 - 840 + 300 = 0
  auto& [B, A, C, res] = fit;
  ASSERT_EQ(B * 6 - A + 300, 0);
  HyperbolaRegressionNoC(f.eng, x, y, 5, 300, fit);
  EXPECT_EQ(f.eng.state.hyperbola, HyperbolaFallback::DampingRestart);
  EXPECT_NEAR(B, 100, 1e-3);
  EXPECT_NEAR(A, 900, 1e-2);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.ui.messages.empty());
}

// Scattered data: the bilinear shape with the fatigue limit fixed.
TEST(HyperbolaRegressionNoC, ScatteredDataConverge) {
  EngineFixture f;
  Broken b = Make(kSteel, false);
  HyperbolaRegressionNoC(f.eng, b.x, b.y, b.n, kSteelLimit, b);
  const double res = b.res;
  EXPECT_FALSE(b.B == 0 && b.A == 0);
  EXPECT_EQ(f.eng.state.hyperbola, HyperbolaFallback::DampingRestart);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_NEAR(res, Res(b, b.B, b.A, 0, kSteelLimit), 1e-6 * res);
  const Broken start = Make(kSteel, false);
  EXPECT_LT(res, Res(start, start.B, start.A, 0, kSteelLimit));
}

}  // namespace
}  // namespace sn
