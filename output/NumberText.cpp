// Number texts of the output files: exponent formats and numbers printed as numbers.
#include "output/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sn::out {

std::string FormatExponent(double value, int decimals, int minExponentDigits) {
  char buffer[64];
  if (!std::isfinite(value)) {
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, value);
    return buffer;  // inf or nan: left as printed
  }
  // The digits of printf's "%.*E" without its locale handling, rewritten in place: the results
  // file prints two such numbers on each of up to a million lines.
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals)
          .ptr;
  const char* e = end;
  while (*--e != 'e') {
  }
  const char* digits = e + 2;  // after "e" and the exponent's sign
  while (end - digits > 1 && *digits == '0') ++digits;
  char result[80];
  std::size_t n = static_cast<std::size_t>(e - buffer);
  std::memcpy(result, buffer, n);
  result[n++] = 'E';
  result[n++] = e[1];
  for (auto k = end - digits; k < minExponentDigits; ++k) result[n++] = '0';
  while (digits != end) result[n++] = *digits++;
  return std::string(result, n);
}

std::string ShortestGeneral(double value) {
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text(buffer);
  const auto e = text.find('E');
  std::string mantissa = text.substr(0, e);
  const std::string exponent = e == std::string::npos ? "" : text.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  if (exponent.empty()) {
    // No zero before the point: "0.5" becomes ".5", "-0.5" becomes "-.5".
    const std::size_t digitsStart = mantissa.front() == '-' ? 1 : 0;
    if (mantissa.compare(digitsStart, 2, "0.") == 0) mantissa.erase(digitsStart, 1);
  }
  return mantissa + exponent;
}

std::string PrintedNumber(double value) {
  // Whole numbers of up to 15 digits (the row numbers of the results file) print as their digits.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buffer[24];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
    const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    return (value < 0 ? "" : " ") + std::string(digits) + " ";
  }
  const std::string digits = ShortestGeneral(value);
  return (digits.front() == '-' ? "" : " ") + digits + " ";
}

}  // namespace sn::out
