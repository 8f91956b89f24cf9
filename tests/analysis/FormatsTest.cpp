// Tests of the result-field number formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/Formats.h"

namespace sn {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

// "0.0000E+0": four decimals, exponent with its sign and without leading zeros.
TEST(Formats, ScientificFourDecimals) {
  const FormatCase cases[] = {
      {12345.678, "1.2346E+4"},
      {0.00012, "1.2000E-4"},
      {0.0, "0.0000E+0"},
      {-0.0, "0.0000E+0"},
      {1.0, "1.0000E+0"},
      {-123.45, "-1.2345E+2"},
      {3162277.6601683795, "3.1623E+6"},
      {9.99996, "1.0000E+1"},
      {1e-300, "1.0000E-300"},
      {2.5e15, "2.5000E+15"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatScientific4(c.value), c.text) << c.value;
}

// "###############": rounded to a whole number, no leading zeros, no separators.
TEST(Formats, WholeNumber) {
  const FormatCase cases[] = {
      {3162277.6601683795, "3162278"},  {1e6, "1000000"}, {2.5, "3"},
      {123456789012.4, "123456789012"}, {-2.5, "-3"},     {0.4, ""},
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatWholeNumber(c.value), c.text) << c.value;
}

// Shortest general form: up to 15 significant digits, no trailing zeros.
TEST(Formats, ShortestGeneral) {
  const FormatCase cases[] = {
      {200.0, "200"},
      {212.5, "212.5"},
      {0.5, "0.5"},
      {0.1 + 0.2, "0.3"},
      {-5.0, "-5"},
      {0.0, "0"},
      {123456.789012345678, "123456.789012346"},
      {1e15, "1E+15"},
      {1.5e-5, "1.5E-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

// A knee of 10^6.5 cycles in the two life display forms.
TEST(Formats, KneeLifeInBothDisplayForms) {
  EXPECT_EQ(FormatScientific4(std::pow(10.0, 6.5)), "3.1623E+6");
  EXPECT_EQ(FormatWholeNumber(std::pow(10.0, 6.5)), "3162278");
}

}  // namespace
}  // namespace sn
