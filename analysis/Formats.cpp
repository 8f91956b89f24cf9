// Number formats of the result fields.
#include "analysis/Formats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sn {
namespace {

// Rewrites the exponent part of a printf form ("e+05", "E-04") as "E+5", "E-4": sign always
// given, no leading zeros, at least one digit.
std::string CompactExponent(const std::string& text) {
  const auto e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  char sign = '+';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    sign = exponent[0];
    exponent.erase(0, 1);
  }
  const auto first = exponent.find_first_not_of('0');
  exponent = first == std::string::npos ? "0" : exponent.substr(first);
  return mantissa + "E" + sign + exponent;
}

}  // namespace

std::string FormatScientific4(double value) {
  if (value == 0.0) return "0.0000E+0";  // also -0.0
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4E", value);
  return CompactExponent(buffer);
}

std::string FormatWholeNumber(double value) {
  const double whole = std::round(value);
  if (whole == 0.0) return "";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

std::string FormatGeneral(double value) {
  if (value == 0.0) return "0";
  char buffer[64];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e15 || magnitude < 1e-4) {
    // Exponent form: up to 15 significant digits, trailing zeros of the mantissa dropped.
    std::snprintf(buffer, sizeof buffer, "%.14E", value);
    std::string text = buffer;
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const auto last = mantissa.find_last_not_of('0');
    mantissa.erase(last + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
    return CompactExponent(mantissa + text.substr(e));
  }
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace sn
