// Tests of the number texts of the output files.
#include <gtest/gtest.h>

#include "output/NumberText.h"

namespace sn::out {
namespace {

struct ExponentCase {
  double value;
  int decimals;
  int minExponentDigits;
  const char* expected;
};

// "0.0000E+0" and "0.0000000000E+00": rounding, exponent sign, leading exponent zeros dropped.
TEST(FormatExponent, ResultAndFileFormats) {
  const ExponentCase cases[] = {
      {12345.678, 4, 1, "1.2346E+4"},
      {0.00012, 4, 1, "1.2000E-4"},
      {0, 4, 1, "0.0000E+0"},
      {-123.45, 4, 1, "-1.2345E+2"},
      {3162277.6601683795, 4, 1, "3.1623E+6"},
      {1e-300, 4, 1, "1.0000E-300"},
      {300, 10, 2, "3.0000000000E+02"},
      {123456, 10, 2, "1.2345600000E+05"},
      {5, 10, 2, "5.0000000000E+00"},
      {1e100, 10, 2, "1.0000000000E+100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatExponent(c.value, c.decimals, c.minExponentDigits), c.expected) << c.value;
  }
}

// Numbers printed as numbers: sign place, at most 15 significant digits, no zero before the
// point, no trailing zeros.
TEST(PrintedNumber, BlanksAndShortestDigits) {
  const std::pair<double, const char*> cases[] = {
      {200, " 200 "},      {287.5, " 287.5 "},
      {-1.5, "-1.5 "},     {0.5, " .5 "},
      {-0.25, "-.25 "},    {0, " 0 "},
      {0.1 + 0.2, " .3 "}, {123456789.125, " 123456789.125 "},
      {1e15, " 1E+15 "},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(PrintedNumber(value), expected) << value;
}

}  // namespace
}  // namespace sn::out
