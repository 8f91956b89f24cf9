// Number texts of the output files: exponent formats and numbers printed as numbers.
#include "output/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sn::out {

std::string FormatExponent(double value, int decimals, int minExponentDigits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", decimals, value);
  const std::string_view text(buffer);
  const auto e = text.find('E');
  if (e == std::string_view::npos) return std::string(text);  // inf or nan: left as printed
  std::string result(text.substr(0, e + 2));  // mantissa, "E" and the exponent's sign
  std::string_view digits = text.substr(e + 2);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  for (auto n = digits.size(); n < static_cast<std::size_t>(minExponentDigits); ++n) {
    result += '0';
  }
  result += digits;
  return result;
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
  const std::string digits = ShortestGeneral(value);
  return (digits.front() == '-' ? "" : " ") + digits + " ";
}

}  // namespace sn::out
