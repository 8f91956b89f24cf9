// Tests of the least-squares kernels: the line, the knee line, the inversion and the report.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "regression/Engine.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::EngineFixture;
using test::Ones;

// Two specimens, (1e4 cycles, 300 MPa) and (1e6 cycles, 200 MPa), on semi-logarithmic axes: the
// line through both. log 1e6 is 5.999999999999999, so B and A are only nearly 50 and 500.
TEST(LinearRegression, TwoSpecimensSemiLog) {
  EngineFixture f;
  const Seq x = Ones({SafeLog10(1e4), SafeLog10(1e6)});
  const Seq y = Ones({300, 200});
  LineCoefficients line{-1, -1, 0};
  auto& [B, A, res] = line;
  LinearRegression(f.eng, x, y, 2, line);
  EXPECT_NEAR(B, 50.0, 1e-12);
  EXPECT_NEAR(A, 500.0, 1e-12);
  EXPECT_NEAR(res, 0.0, 1e-20);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// The same specimens on double-logarithmic axes.
TEST(LinearRegression, TwoSpecimensDoubleLog) {
  EngineFixture f;
  const Seq x = Ones({SafeLog10(1e4), SafeLog10(1e6)});
  const Seq y = Ones({SafeLog10(300), SafeLog10(200)});
  LineCoefficients line{0, 0, 0};
  auto& [B, A, res] = line;
  LinearRegression(f.eng, x, y, 2, line);
  const double expectedB = (SafeLog10(300) - SafeLog10(200)) / 2;
  EXPECT_NEAR(B, expectedB, 1e-14);
  EXPECT_NEAR(A, SafeLog10(300) + 4 * expectedB, 1e-14);
  EXPECT_NEAR(res, 0.0, 1e-26);
}

// Exact arithmetic: (1, 3), (2, 1) gives B = 2, A = 5, and RES is added to, never reset.
TEST(LinearRegression, AddsToIncomingRes) {
  EngineFixture f;
  LineCoefficients line{0, 0, 0.25};
  auto& [B, A, res] = line;
  LinearRegression(f.eng, Ones({1, 2}), Ones({3, 1}), 2, line);
  EXPECT_EQ(B, 2.0);
  EXPECT_EQ(A, 5.0);
  EXPECT_EQ(res, 0.25);
}

// Least squares over scattered points: slope, intercept and residuals of a known solution.
TEST(LinearRegression, ScatteredPointsKnownSolution) {
  EngineFixture f;
  // y = 10 - 2x with residuals +1, -1, -1, +1 (orthogonal to 1 and x).
  LineCoefficients line{0, 0, 0};
  auto& [B, A, res] = line;
  LinearRegression(f.eng, Ones({0, 1, 2, 3}), Ones({11, 7, 5, 5}), 4, line);
  EXPECT_NEAR(B, 2.0, 1e-14);
  EXPECT_NEAR(A, 10.0, 1e-14);
  EXPECT_NEAR(res, 4.0, 1e-13);
}

// Equal lives, a single datum or no datum: the denominator message, B = A = 0, RES untouched.
TEST(LinearRegression, UndeterminedSlopeFails) {
  struct Case {
    Seq x;
    std::int32_t n;
  };
  const Case cases[] = {
      {Ones({3, 3, 3}), 3},
      {Ones({SafeLog10(1e6), SafeLog10(1e6)}), 2},
      {Ones({4.5}), 1},
      {Ones({}), 0},
  };
  for (const auto& c : cases) {
    EngineFixture f;
    const Seq y = Ones({100, 200, 300});
    LineCoefficients line{7, 8, 0.5};
    auto& [B, A, res] = line;
    LinearRegression(f.eng, c.x, y, c.n, line);
    EXPECT_EQ(f.eng.calcMessage, kMsgDenominatorZero) << c.n;
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(A, 0.0);
    EXPECT_EQ(res, 0.5);
  }
}

// Overflowing sums end the fit with an arithmetic fault before B and A are written.
TEST(LinearRegression, OverflowThrowsAndLeavesResultsUntouched) {
  EngineFixture f;
  LineCoefficients line{7, 8, 0};
  auto& [B, A, res] = line;
  EXPECT_THROW(LinearRegression(f.eng, Ones({1e200, 2e200}), Ones({1, 2}), 2, line),
               ArithmeticFault);
  EXPECT_EQ(B, 7.0);
  EXPECT_EQ(A, 8.0);
  EXPECT_EQ(res, 0.0);
}

// The line through (2, 1) fitted to (0, 3), (1, 2): B = 1, A = 3; its RES is 0, for the caller
// adds the specimens right of the knee.
TEST(KneeLineRegression, LineThroughKnee) {
  EngineFixture f;
  const auto [B, A, res] = KneeLineRegression(f.eng, Ones({0, 1}), Ones({3, 2}), 2, 1.0, 2.0);
  EXPECT_EQ(B, 1.0);
  EXPECT_EQ(A, 3.0);
  EXPECT_EQ(res, 0.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// Specimens right of the knee do not pull on the inclined line.
TEST(KneeLineRegression, IgnoresSpecimensRightOfKnee) {
  EngineFixture f;
  const auto [B, A, res] =
      KneeLineRegression(f.eng, Ones({0, 1, 5, 9}), Ones({3, 2, -40, 77}), 4, 1.0, 2.0);
  EXPECT_EQ(B, 1.0);
  EXPECT_EQ(A, 3.0);
}

// No specimen strictly left of the knee, or no data at all: RES becomes NoResult, B = A = 0.
TEST(KneeLineRegression, NothingLeftOfKneeFails) {
  struct Case {
    Seq x;
    std::int32_t n;
  };
  const Case cases[] = {{Ones({3, 4}), 2}, {Ones({2, 2}), 2}, {Ones({}), 0}};
  for (const auto& c : cases) {
    EngineFixture f;
    const auto [B, A, res] = KneeLineRegression(f.eng, c.x, Ones({5, 6}), c.n, 1.0, 2.0);
    EXPECT_EQ(res, kNoResult);
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(A, 0.0);
    EXPECT_EQ(f.eng.calcMessage, kMsgDenominatorZero);
  }
}

// An augmented matrix with M in its left half and the identity in its right half.
AugmentedMatrix Augmented(const std::vector<std::vector<double>>& left) {
  AugmentedMatrix M;
  const int m = static_cast<int>(left.size());
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) M(i, j) = left[i - 1][j - 1];
    M(i, m + i) = 1.0;
  }
  return M;
}

// Checks that the right half of M times left is the identity.
void ExpectInverse(const AugmentedMatrix& M,
                   const std::vector<std::vector<double>>& left,
                   double tolerance) {
  const int m = static_cast<int>(left.size());
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) {
      double sum = 0;
      for (int k = 1; k <= m; ++k) sum += M(i, m + k) * left[k - 1][j - 1];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, tolerance) << i << "," << j;
    }
  }
}

// A diagonal matrix inverts to its reciprocals, whatever the spread of its scales.
TEST(InvertMatrix, DiagonalGivesReciprocals) {
  EngineFixture f;
  AugmentedMatrix M = Augmented({{4, 0, 0}, {0, 0.01, 0}, {0, 0, 2500}});
  InvertMatrix(f.eng, M, 3);
  EXPECT_DOUBLE_EQ(M(1, 4), 0.25);
  EXPECT_DOUBLE_EQ(M(2, 5), 100.0);
  EXPECT_DOUBLE_EQ(M(3, 6), 0.0004);
  EXPECT_EQ(M(1, 5), 0.0);
  EXPECT_EQ(M(3, 4), 0.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// A zero first pivot is cured by a row exchange.
TEST(InvertMatrix, ZeroPivotExchangesRows) {
  const std::vector<std::vector<double>> cases[] = {
      {{0, 1}, {1, 0}},
      {{0, 2, 1}, {1, 1, 0}, {2, 0, 1}},
      {{0, 3}, {2, 5}},
  };
  for (const auto& left : cases) {
    EngineFixture f;
    AugmentedMatrix M = Augmented(left);
    InvertMatrix(f.eng, M, static_cast<std::int16_t>(left.size()));
    ExpectInverse(M, left, 1e-14);
    EXPECT_TRUE(f.eng.calcMessage.empty());
  }
}

// A normal matrix of a Gauss-Newton fit: symmetric, with badly mixed scales.
TEST(InvertMatrix, SymmetricNormalMatrix) {
  EngineFixture f;
  const std::vector<std::vector<double>> left = {
      {1.2e6, -3.4e3, 2.0e2}, {-3.4e3, 1.5e1, -0.8}, {2.0e2, -0.8, 0.25}};
  AugmentedMatrix M = Augmented(left);
  InvertMatrix(f.eng, M, 3);
  ExpectInverse(M, left, 1e-9);
}

// A zero column or a not-a-number entry is an inversion error, not an arithmetic fault.
TEST(InvertMatrix, ZeroColumnOrNanReportsError) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> cases[] = {{{1, 0}, {2, 0}}, {{1, nan}, {2, 3}}};
  for (const auto& left : cases) {
    EngineFixture f;
    AugmentedMatrix M = Augmented(left);
    InvertMatrix(f.eng, M, 2);
    EXPECT_EQ(f.eng.calcMessage, kMsgInverseError);
  }
}

// The report warns below 5 remaining digits, shows the absolute digit count, and always leaves
// calcMessage empty.
TEST(ReportConvergence, WarnsBelowFiveDigits) {
  struct Case {
    std::int16_t digits;
    const char* shown;  // nullptr: nothing is shown
  };
  const Case cases[] = {
      {6, nullptr},
      {5, "残差2乗和の変化幅ΔRES=10^-nの指数がn=4です。"},
      {1, "残差2乗和の変化幅ΔRES=10^-nの指数がn=0です。"},
      {-2, "残差2乗和の変化幅ΔRES=10^-nの指数がn=3です。"},
  };
  for (const auto& c : cases) {
    EngineFixture f;
    f.eng.state.convergenceDigits = c.digits;
    f.eng.calcMessage = "earlier";
    ReportConvergence(f.eng);
    EXPECT_EQ(f.eng.state.convergenceDigits, c.digits - 1);
    EXPECT_TRUE(f.eng.calcMessage.empty());
    if (c.shown == nullptr) {
      EXPECT_TRUE(f.ui.messages.empty()) << c.digits;
    } else {
      ASSERT_EQ(f.ui.messages.size(), 1u) << c.digits;
      EXPECT_EQ(f.ui.messages[0], c.shown);
      EXPECT_EQ(f.ui.icons[0], MessageIcon::None);
      EXPECT_EQ(f.ui.buttons[0], MessageButtons::Ok);
    }
  }
}

// The floor of the guarded logarithm: 1000 gives 2, since its logarithm is 2.9999999999999996.
TEST(FloorLog10, FloorOfGuardedLogarithm) {
  const std::pair<double, int> cases[] = {{1000, 2}, {100, 2}, {1e6, 5},  {10000, 4},
                                          {0.5, -1}, {1.0, 0}, {2e-9, -9}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(FloorLog10(x), expected) << x;
  EXPECT_THROW(FloorLog10(0.0), LogDomainError);
}

}  // namespace
}  // namespace sn
