// Numbers as text, in one place: the exponent formats of the result fields and the results file,
// the whole-number and shortest general forms of the fields, the axis labels and the files, and
// the one decimal parser behind every number the user types or a file holds. This header has no
// dependencies beyond the C++ standard library.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// One digit, a point, `decimals` digits, "E", the exponent's sign and at least
// `minExponentDigits` exponent digits: FormatExponent(12345.678, 4, 1) is "1.2346E+4",
// FormatExponent(300, 10, 2) is "3.0000000000E+02" (the results file's "0.0000000000E+00"), and
// 0 gives "0.0000E+0". Infinity and not-a-number are left as printf prints them.
std::string FormatExponent(double value, int decimals, int minExponentDigits);

// The result format "0.0000E+0" as the results file writes it (a negative zero keeps its sign).
inline std::string FormatResult(double value) { return FormatExponent(value, 4, 1); }

// "0.0000E+0" as the result fields and the regression equation show it: 12345.678 ->
// "1.2346E+4", 0.00012 -> "1.2000E-4", and 0 or -0 -> "0.0000E+0".
std::string FormatScientific4(double value);

// "###############": the value rounded to a whole number (halves away from zero), without
// leading zeros or separators. A value that rounds to 0 gives the empty text, as the pattern's
// digit placeholders show no insignificant zero.
std::string FormatWholeNumber(double value);

// The shortest general decimal form with at most 15 significant digits, as the files print it:
// no trailing zeros and no zero before the point of a value below 1 (0.5 gives ".5"); an
// exponent form "1E+15" from 1e15 on and below 1e-4.
std::string ShortestGeneral(double value);

// The same with the zero before the point, as text boxes and the axis labels show it
// (200 -> "200", 212.5 -> "212.5", 0.5 -> "0.5", 1.5e-5 -> "1.5E-05").
std::string FormatGeneral(double value);

// The shortest general decimal form as printf's "%.15G" prints it, as the P-S-N probability of
// the curve table and the report show it; unlike FormatGeneral a negative zero keeps its sign.
std::string FormatShortest(double value);

// printf's "%.*g" with at most `digits` significant digits, trailing zeros dropped, an exponent
// form below 1e-4 and from 10^digits on: the curve table's numbers ("%.17g", which read back to
// the same double), its P-S-N column names ("%.4g" of a percentage) and the statistics lines of
// snfit and the report (FormatSignificant(1234.5678, 5) is "1234.6", (2e6, 6) is "2e+06").
std::string FormatSignificant(double value, int digits);

// A whole number as printf's "%.0f" prints it (halves to even), a minus sign only when negative
// (-0 gives "0"), as the metafile's stress labels show it: -50 -> "-50", 300 -> "300".
std::string FormatRounded(double value);

// A number as a text file prints it: a leading blank (or the minus sign), the shortest general
// form, and one trailing blank. 200 gives " 200 ", -1.5 gives "-1.5 ".
std::string PrintedNumber(double value);

// printf's "%.{decimals}f": a fixed number of decimals (FormatFixed(0.12345, 4) is "0.1235").
std::string FormatFixed(double value, int decimals);

// At most `digits` significant digits, rounded half away from zero, in the general form without
// trailing zeros, as the statistics window shows its figures (the way the toolkit rounds them):
// (1234567, 6) -> "1.23457e+06", (70.125, 4) -> "70.13", (0.5, 6) -> "0.5", (1e-5, 6) -> "1e-05"; a
// zero of either sign gives "0". The exponent form from 10^digits on and below 1e-4, with at least
// two exponent digits. Infinity and not-a-number are left as printf prints them.
std::string FormatSignificantHalfAway(double value, int digits);

// What ParseDecimal made of a text.
enum class NumberStatus { Ok, NotANumber, TooLarge, TooSmall };

struct ParsedNumber {
  NumberStatus status{NumberStatus::NotANumber};
  double value{0};  // the number when status is Ok, else 0
};

// A decimal number with an optional sign, fraction and exponent, and nothing else: no blanks,
// no infinity or not-a-number words, no hexadecimal. Independent of the locale. A number beyond
// the double range is TooLarge or TooSmall by the decimal exponent of its leading digit.
ParsedNumber ParseDecimal(std::string_view text);

// The numeric-text rule for typed values: a text whose last character is a digit or a point is
// read as a decimal number (sign, fraction, exponent); any other text, or one that is not a
// number, gives 0.
double NumericTextValue(std::string_view text);

// True when the numeric-text rule reads text as a number (not the 0 of any other text).
bool IsNumericText(std::string_view text);

}  // namespace sn
