// Tests of the bilinear model's knee search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regression/Engine.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::EngineFixture;
using test::Ones;

// The bilinear fit's result.
using Bilinear = BilinearCoefficients;

Bilinear Fit(Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double E, double xk0) {
  Bilinear r{-1, -1, xk0, 0};
  BilinearRegression(eng, x, y, n, E, r);
  return r;
}

// Semi-logarithmic specimens around sigma = 500 - 50 log N falling to a 200 MPa limit at 1e6
// cycles, with specimens on the horizontal part: the knee is found near log N = 6.
TEST(BilinearRegression, FindsKneeOfScatteredData) {
  EngineFixture f;
  const Seq x = Ones({4.0, 4.5, 5.0, 5.5, 6.5, 7.0, 7.2});
  const Seq y = Ones({301.0, 274.0, 251.0, 224.5, 201.0, 199.0, 200.5});
  const Bilinear r = Fit(f.eng, x, y, 7, 200.0, 6.5);
  EXPECT_NEAR(r.xk, 6.0, 0.1);
  EXPECT_NEAR(r.B, 50.0, 2.0);
  EXPECT_EQ(r.A, r.B * r.xk + 200.0);  // the line meets the level at the knee
  EXPECT_GT(r.res, 0.0);
  EXPECT_LT(r.res, 10.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// With the knee right of every specimen the result is the line through (xk, E) fitted to all
// specimens, and RES is measured against that line alone.
TEST(BilinearRegression, KneeRightOfEverySpecimen) {
  EngineFixture f;
  const Seq x = Ones({4.0, 4.4, 4.9, 5.3, 5.8});
  const Seq y = Ones({402.0, 379.0, 356.5, 333.0, 311.0});
  const double E = 150.0;
  const Bilinear r = Fit(f.eng, x, y, 5, E, 5.0);
  EXPECT_GT(r.xk, 5.8);

  const auto [B, A, unused] = KneeLineRegression(f.eng, x, y, 5, E, r.xk);
  EXPECT_EQ(r.B, B);
  EXPECT_EQ(r.A, A);
  double res = 0;
  for (int i = 1; i <= 5; ++i) res += (A - B * x[i] - y[i]) * (A - B * x[i] - y[i]);
  EXPECT_EQ(r.res, res);
}

// Entries beyond n (the run-outs appended after the broken specimens) are never read.
TEST(BilinearRegression, EntriesBeyondCountDoNotMatter) {
  EngineFixture f1, f2;
  const Seq x = Ones({4.0, 4.5, 5.0, 5.5, 6.5, 7.0});
  const Seq y = Ones({301.0, 274.0, 251.0, 224.5, 201.0, 199.0});
  Seq xLong = x, yLong = y;
  xLong.insert(xLong.end(), {6.3, 7.5, 8.0});
  yLong.insert(yLong.end(), {150.0, 120.0, 260.0});
  const Bilinear a = Fit(f1.eng, x, y, 6, 200.0, 6.5);
  const Bilinear b = Fit(f2.eng, xLong, yLong, 6, 200.0, 6.5);
  EXPECT_EQ(a.B, b.B);
  EXPECT_EQ(a.A, b.A);
  EXPECT_EQ(a.xk, b.xk);
  EXPECT_EQ(a.res, b.res);
}

// A RES that keeps falling as the knee moves right (specimens level above E) walks the knee
// until the 1000-iteration limit: the message, B = A = 0, and no convergence report.
TEST(BilinearRegression, IterationLimit) {
  EngineFixture f;
  const Bilinear r = Fit(f.eng, Ones({1, 2, 3}), Ones({100, 100, 100}), 3, 50.0, 6.0);
  EXPECT_EQ(f.eng.calcMessage, kMsgIterationLimit);
  EXPECT_EQ(r.B, 0.0);
  EXPECT_EQ(r.A, 0.0);
  EXPECT_NEAR(r.xk, 6.0 + 1001 * 0.6, 1e-6);
  EXPECT_TRUE(f.ui.messages.empty());
}

// No specimen at or left of any candidate knee: the search ends on a failed centre, B = A = 0,
// and the line fit's message stays for the failure report.
TEST(BilinearRegression, FailedCentreKeepsMessage) {
  EngineFixture f;
  const Bilinear r = Fit(f.eng, Ones({5.0, 5.5, 6.0}), Ones({300, 250, 200}), 3, 150.0, 4.0);
  EXPECT_EQ(r.B, 0.0);
  EXPECT_EQ(r.A, 0.0);
  EXPECT_EQ(r.res, kNoResult);
  EXPECT_EQ(f.eng.calcMessage, kMsgDenominatorZero);
  EXPECT_TRUE(f.ui.messages.empty());
}

// A single specimen left of the start knee is fitted exactly at every candidate: the search
// stops at once, and the exact fit stands with no logarithm of 0 and no message.
TEST(BilinearRegression, ExactFitStandsWithoutReport) {
  EngineFixture f;
  f.eng.state.convergenceDigits = 3;
  const Bilinear r = Fit(f.eng, Ones({5.0}), Ones({300.0}), 1, 200.0, 6.0);
  EXPECT_EQ(r.xk, 6.0);
  EXPECT_EQ(r.B, 100.0);
  EXPECT_EQ(r.A, 800.0);
  EXPECT_EQ(r.res, 0.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(f.eng.state.convergenceDigits, 3);
}

}  // namespace
}  // namespace sn
