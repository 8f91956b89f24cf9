// Tests of the number formats of the fields, the files and the diagram.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/NumberText.h"

namespace sn {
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

struct FormatCase {
  double value;
  const char* text;
};

// "0.0000E+0" of the result fields and the equation: four decimals, exponent with its sign and
// without leading zeros.
TEST(Formats, ScientificFourDecimals) {
  const FormatCase cases[] = {
      {12345.678, "1.2346E+4"}, {0.00012, "1.2000E-4"},  {0.0, "0.0000E+0"},
      {-0.0, "0.0000E+0"},      {1.0, "1.0000E+0"},      {-123.45, "-1.2345E+2"},
      {-5.0, "-5.0000E+0"},     {1e10, "1.0000E+10"},    {3162277.6601683795, "3.1623E+6"},
      {9.99996, "1.0000E+1"},   {1e-300, "1.0000E-300"}, {2.5e15, "2.5000E+15"},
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

// The metafile's whole stress labels: halves to even, unlike FormatWholeNumber, and 0 and -0 as
// "0".
TEST(Formats, RoundedWholeNumber) {
  const FormatCase cases[] = {
      {300.0, "300"}, {-50.0, "-50"}, {2.5, "2"},   {3.5, "4"},
      {0.0, "0"},     {-0.0, "0"},    {-0.4, "-0"}, {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRounded(c.value), c.text) << c.value;
}

// The curve table's numbers and column names: at most the digits asked for, shortest form.
TEST(Formats, Significant) {
  EXPECT_EQ(FormatSignificant(0.1, 17), "0.10000000000000001");
  EXPECT_EQ(FormatSignificant(1e6, 17), "1000000");
  EXPECT_EQ(FormatSignificant(89.97500575, 4), "89.98");
  EXPECT_EQ(FormatSignificant(99.99, 4), "99.99");
  EXPECT_EQ(FormatSignificant(1e-5, 4), "1e-05");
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

// The statistics tables' figures: significant digits rounded half away from zero (a decimal
// half exactly representable rounds up, unlike printf's round-half-even), the general form's
// switch to an exponent, and no sign on zero.
TEST(Formats, SignificantDigits) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {1234567, 6, "1.23457e+06"},
      {2e6, 6, "2e+06"},
      {1e7, 6, "1e+07"},
      {999999.5, 6, "1e+06"},
      {999999, 6, "999999"},
      {70.125, 4, "70.13"},
      {-70.125, 4, "-70.13"},
      {583850, 4, "5.839e+05"},
      {0.5, 6, "0.5"},
      {0.0001, 6, "0.0001"},
      {1e-5, 6, "1e-05"},
      {95, 6, "95"},
      {99.99, 4, "99.99"},
      {0, 6, "0"},
      {-0.0, 6, "0"},
      {1e300, 8, "1e+300"},
      {4.9e-324, 6, "4.94066e-324"},
      {12.5, 1, "1e+01"},
      {-9.96, 2, "-10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatSignificantHalfAway(c.value, c.digits), c.text) << c.value;
}

// The one decimal parser: sign, fraction and exponent, nothing around it; beyond the double range
// by the decimal exponent of the leading digit.
TEST(ParseDecimal, StatusAndValue) {
  struct Case {
    const char* text;
    NumberStatus status;
    double value;
  };
  const Case cases[] = {
      {"420", NumberStatus::Ok, 420.0},        {"-1.5e3", NumberStatus::Ok, -1500.0},
      {"+.5", NumberStatus::Ok, 0.5},          {"3.", NumberStatus::Ok, 3.0},
      {"1E+05", NumberStatus::Ok, 1e5},        {"", NumberStatus::NotANumber, 0.0},
      {"-", NumberStatus::NotANumber, 0.0},    {" 420", NumberStatus::NotANumber, 0.0},
      {"420 ", NumberStatus::NotANumber, 0.0}, {"inf", NumberStatus::NotANumber, 0.0},
      {"nan", NumberStatus::NotANumber, 0.0},  {"0x10", NumberStatus::NotANumber, 0.0},
      {"1,5", NumberStatus::NotANumber, 0.0},  {"e5", NumberStatus::NotANumber, 0.0},
      {"1e400", NumberStatus::TooLarge, 0.0},  {"-0.00012e400", NumberStatus::TooLarge, 0.0},
      {"1e-400", NumberStatus::TooSmall, 0.0}, {"0.000e-400", NumberStatus::Ok, 0.0},
  };
  for (const auto& c : cases) {
    const ParsedNumber n = ParseDecimal(c.text);
    EXPECT_EQ(n.status, c.status) << c.text;
    EXPECT_EQ(n.value, c.value) << c.text;
  }
}

// The general conversion that every decimal text once went through: the value to the last bit,
// or the status for a text that it does not read as a whole.
ParsedNumber GeneralConversion(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
    return {};
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec == std::errc::invalid_argument || ptr != end) return {};
  if (ec == std::errc::result_out_of_range) return {NumberStatus::TooLarge, 0};  // either way
  return {NumberStatus::Ok, negative ? -value : value};
}

void ExpectSameAsGeneralConversion(const std::string& text) {
  const ParsedNumber n = ParseDecimal(text);
  const ParsedNumber general = GeneralConversion(text);
  EXPECT_EQ(n.status == NumberStatus::Ok, general.status == NumberStatus::Ok) << text;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(n.value), std::bit_cast<std::uint64_t>(general.value))
      << text;
}

// The plain decimal texts of the data files are read to the same bits as the general conversion
// reads them, at the edges of the exact whole numbers (2^53) and powers of ten (10^22) too, and
// texts that are no number stay none.
TEST(ParseDecimal, PlainTextsReadToTheSameBits) {
  const char* edges[] = {
      "9007199254740992",
      "9007199254740993",
      "9007199254740991",
      "900719925474099.3",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "4.35E+22",
      "123456789012345678e4",
      "1234567890123456789",
      "12345678901234567890",
      "0.1",
      "0.3",
      "2.675",
      "1.7976931348623157e308",
      "4.9e-324",
      "0",
      "0.0",
      "000120",
      "-0",
      "+0.0e5",
      "1.",
      ".5",
      "5.e3",
      "1e",
      "1e+",
      "1e-",
      ".",
      "..5",
      "1.2.3",
      "1e5e5",
      "1E+0005",
      "1e0022",
      "0.000000000000000000001e21",
      "3.1623E+05",
      "150.5",
      "-7.25e-3",
      "1e+22",
  };
  for (const char* text : edges) ExpectSameAsGeneralConversion(text);

  std::mt19937_64 random(7);
  const char* exponentForms[] = {"e", "E", "e+", "E+", "e-", "E-"};
  for (int k = 0; k < 200000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string mantissa;
    for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + random() % 10);
    const auto point = static_cast<std::size_t>(random() % (mantissa.size() + 2));
    if (point <= mantissa.size()) mantissa.insert(point, ".");
    std::string text = (random() % 8 == 0 ? "-" : "") + mantissa;
    if (random() % 2 == 0) {
      text += exponentForms[random() % 6];
      text += std::to_string(random() % 30);
    }
    ExpectSameAsGeneralConversion(text);
  }
}

}  // namespace
}  // namespace sn
