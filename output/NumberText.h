// Number texts of the output files: exponent formats and numbers printed as numbers.
#pragma once

#include <string>

namespace sn::out {

// One digit, a point, `decimals` digits, "E", the exponent's sign and at least
// `minExponentDigits` exponent digits: FormatExponent(12345.678, 4, 1) is "1.2346E+4",
// FormatExponent(300, 10, 2) is "3.0000000000E+02", and 0 gives "0.0000E+0".
std::string FormatExponent(double value, int decimals, int minExponentDigits);

// The result format "0.0000E+0".
inline std::string FormatResult(double value) { return FormatExponent(value, 4, 1); }

// The shortest general decimal form with at most 15 significant digits: no trailing zeros and
// no zero before the point of a value below 1 (0.5 gives ".5"); an exponent form "1E+15" from
// 1e15 on and below 1e-4.
std::string ShortestGeneral(double value);

// A number as a text file prints it: a leading blank (or the minus sign), the shortest general
// form, and one trailing blank. 200 gives " 200 ", -1.5 gives "-1.5 ".
std::string PrintedNumber(double value);

}  // namespace sn::out
