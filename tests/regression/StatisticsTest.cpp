// Tests of the scatter statistics and the standard-normal functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/ModelName.h"
#include "regression/Engine.h"

namespace sn {
namespace {

constexpr double kZ90 = 1.28155079437419;
constexpr double kZ99 = 2.32634192798286;

// Phi(0) is exactly one half; away from 0 the two tails add up to 1; a not-a-number gives 0.
TEST(NormalCdf, CentreSymmetryAndAccuracy) {
  EXPECT_EQ(NormalCdf(0.0), 0.5);
  for (double x : {0.1, 0.5, 1.0, kZ90, 2.0, 3.5, 4.72}) {
    EXPECT_NEAR(NormalCdf(x) + NormalCdf(-x), 1.0, 1e-15) << x;
  }
  // Reference values of the exact distribution; the approximation is good to 7.5e-8.
  EXPECT_NEAR(NormalCdf(1.959963984540054), 0.975, 7.5e-8);
  EXPECT_NEAR(NormalCdf(-1.0), 0.15865525393145707, 7.5e-8);
  EXPECT_EQ(NormalCdf(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// The bracketed march: the first grid point of its bracket whose probability reaches P/100.
TEST(NormalQuantile, MarchThroughBrackets) {
  struct Case {
    double percent;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {50, 0.0, 0.0},
      {10, -kZ90, 0.0},  // the lower bound already satisfies the test
      // Phi(1.28155079437419) is slightly below 0.9, so one step is taken.
      {90, kZ90 + 1 * ((kZ99 - kZ90) / 1000), 0.0},
      {90, 1.2825955855, 1e-10},
      // 99.99 / 100 rounds below 0.9999: the second bracket, marched to its end.
      {99.99, 3.719016485, 0.0},
      {30, -0.52415, 5e-6},
      {75, 0.67538, 5e-6},
      {5, -1.64409, 5e-6},
      {0, -4.72, 0.0},  // at once
      {-3, -4.72, 0.0},
      {100, 4.72, 0.0},  // the last bracket's end
  };
  for (const auto& c : cases) {
    if (c.tolerance == 0) {
      EXPECT_EQ(NormalQuantile(c.percent), c.expected) << c.percent;
    } else {
      EXPECT_NEAR(NormalQuantile(c.percent), c.expected, c.tolerance) << c.percent;
    }
  }
}

// k by pattern and r = k + 2 for exactly the eight names; r = 0 for any other name.
TEST(RequiredBrokenCount, EightModelNamesAndUnknown) {
  struct Case {
    const char* name;
    std::int32_t k;
    std::int32_t r;
  };
  const Case cases[] = {
      {"Semi-logarithmic linear model", 2, 4},
      {"Double logarithmic linear model", 2, 4},
      {"Semi-logarithmic bilinear model", 2, 4},
      {"Double logarithmic bilinear model", 2, 4},
      {"Semi-logarithmic curve model", 3, 5},
      {"Double logarithmic curve model", 3, 5},
      {"Semi-logarithmic hyperbola model", 4, 6},
      {"Double logarithmic hyperbola model", 4, 6},
      {"", 3, 0},
      {"Double logarithmic linear", 2, 0},
      {"semi-logarithmic hyperbola model", 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchModelName(c.name).parameterCount, c.k) << c.name;
    EXPECT_EQ(RequiredBrokenCount(c.name), c.r) << c.name;
  }
}

// The divisor is n - k - 1; a divisor of 0 or less gives false and 0.
TEST(StandardDeviation, DivisorNMinusKMinusOne) {
  struct Case {
    double res;
    std::int32_t n, k;
    bool computed;
    double expected;
  };
  const Case cases[] = {
      {12.0, 7, 2, true, std::sqrt(3.0)},  // five broken and two long run-outs, linear
      {2.25, 4, 2, true, 1.5},             // divisor 1
      {2.25, 3, 2, false, 0.0},            // divisor 0
      {2.25, 4, 4, false, 0.0},            // hyperbola with four data: divisor -1
      {0.0, 10, 3, true, 0.0},
  };
  for (const auto& c : cases) {
    double s = -1;
    EXPECT_EQ(StandardDeviation(c.res, c.n, c.k, s), c.computed) << c.n << " " << c.k;
    EXPECT_EQ(s, c.expected) << c.n << " " << c.k;
  }
}

// Options 1 to 3 (0: none chosen, as option 1), positive before negative, in drawing order;
// option 4 the quantile of the probability; option 5 the typed multiple and its negative.
TEST(PsnCoefficients, EveryOption) {
  const std::vector<double> first = {kZ90, -kZ90, kZ99, -kZ99};
  std::vector<double> second = first;
  second.insert(second.end(), {3.090232306, -3.090232306});
  std::vector<double> third = second;
  third.insert(third.end(), {3.719016485, -3.719016485});
  struct Case {
    std::int32_t psnSet;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {0, first}, {1, first}, {2, second}, {3, third}, {4, {NormalQuantile(5.0)}}, {5, {-1.5, 1.5}},
  };
  for (const auto& c : cases) {
    AnalysisSettings settings;
    settings.psnSet = c.psnSet;
    settings.psnProbability = 5.0;
    settings.psnCoefficient = -1.5;
    EXPECT_EQ(PsnCoefficients(settings), c.expected) << c.psnSet;
  }
}

}  // namespace
}  // namespace sn
