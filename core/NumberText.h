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

// printf's "%.*g" with at most `digits` significant digits: the curve table's numbers ("%.17g",
// which read back to the same double) and its P-S-N column names ("%.4g" of a percentage).
std::string FormatSignificant(double value, int digits);

// A whole number as printf's "%.0f" prints it (halves to even), a minus sign only when negative
// (-0 gives "0"), as the metafile's stress labels show it: -50 -> "-50", 300 -> "300".
std::string FormatRounded(double value);

// A number as a text file prints it: a leading blank (or the minus sign), the shortest general
// form, and one trailing blank. 200 gives " 200 ", -1.5 gives "-1.5 ".
std::string PrintedNumber(double value);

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

}  // namespace sn
