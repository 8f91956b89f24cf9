// Number formats of the result fields: the "0.0000E+0" scientific form, the whole-number form
// "###############" and the shortest general decimal form. Standard library only.
#pragma once

#include <string>

namespace sn {

// "0.0000E+0": one digit, a point, four digits, "E", the exponent's sign and the exponent
// without leading zeros, with a leading minus for negative values (12345.678 -> "1.2346E+4",
// 0.00012 -> "1.2000E-4", 0 -> "0.0000E+0").
std::string FormatScientific4(double value);

// "###############": the value rounded to a whole number (halves away from zero), without
// leading zeros or separators. A value that rounds to 0 gives the empty text, as the pattern's
// digit placeholders show no insignificant zero.
std::string FormatWholeNumber(double value);

// The shortest general decimal form with at most 15 significant digits and no trailing zeros
// (200 -> "200", 212.5 -> "212.5", 0.5 -> "0.5"); magnitudes from 1e15 on or below 1e-4 take
// an exponent form such as "1E+15" or "1.5E-05".
std::string FormatGeneral(double value);

}  // namespace sn
