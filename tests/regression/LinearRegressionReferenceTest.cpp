// The least-squares line against a certified reference: the NIST StRD linear-regression set
// "Norris" (36 observations, lower difficulty; certified intercept -0.262323073774029 and slope
// 1.00211681802045, residual standard deviation 0.884796396144373).
#include <gtest/gtest.h>

#include <cmath>

#include "regression/Engine.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::EngineFixture;
using test::Ones;

TEST(LinearRegression, MatchesTheCertifiedNorrisValues) {
  const Seq x =
      Ones({0.2, 337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
            0.6, 775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,
            0.3, 556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5});
  const Seq y =
      Ones({0.1, 338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
            0.1, 778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,
            0.6, 557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2});
  EngineFixture f;
  LineCoefficients line{0, 0, 0};
  auto& [B, A, res] = line;
  LinearRegression(f.eng, x, y, 36, line);
  // The engine's line is y = A - B x: B is the negated certified slope.
  constexpr double kSlope = 1.00211681802045;
  constexpr double kIntercept = -0.262323073774029;
  constexpr double kResidualSd = 0.884796396144373;
  EXPECT_NEAR(-B, kSlope, 1e-12 * kSlope);
  EXPECT_NEAR(A, kIntercept, 1e-12 * std::abs(kIntercept));
  EXPECT_NEAR(std::sqrt(res / 34), kResidualSd, 1e-10 * kResidualSd);
}

}  // namespace
}  // namespace sn
