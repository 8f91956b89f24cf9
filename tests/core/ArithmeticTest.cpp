// Tests of the guarded logarithm and the arithmetic-fault guard.
#include <gtest/gtest.h>

#include <limits>

#include "core/Arithmetic.h"

namespace sn {
namespace {

struct LogCase {
  double x;
  double expected;
};

// The quotient of two natural logarithms: exact powers of ten need not give whole numbers.
TEST(SafeLog10, QuotientOfNaturalLogarithms) {
  const LogCase cases[] = {
      {1000.0, 2.9999999999999996},
      {1e6, 5.999999999999999},
      {100.0, 2.0},
      {10000.0, 4.0},
      {1.0, 0.0},
      {1e-255, -254.99999999999994},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeLog10(c.x), c.expected) << c.x;
}

// Below 1e-255 the command ends with the logarithm message; the program does not.
TEST(SafeLog10, BelowFloorThrowsLogDomainError) {
  for (double x : {0.0, -1.0, 9.9e-256, -std::numeric_limits<double>::infinity()}) {
    try {
      SafeLog10(x);
      FAIL() << x;
    } catch (const LogDomainError& e) {
      EXPECT_STREQ(e.what(), "数値を対数で表せません。");
    }
  }
  EXPECT_THROW(SafeLog10(std::numeric_limits<double>::quiet_NaN()), ArithmeticFault);
}

// Infinite and not-a-number values are the trace of an arithmetic fault.
TEST(Checked, ThrowsOnFaultValues) {
  const double zero = 0.0;
  EXPECT_EQ(Checked(1.5), 1.5);
  EXPECT_THROW(Checked(1.0 / zero), ArithmeticFault);
  EXPECT_THROW(Checked(zero / zero), ArithmeticFault);
  EXPECT_THROW(Checked(1e308 * 10.0), ArithmeticFault);
}

}  // namespace
}  // namespace sn
