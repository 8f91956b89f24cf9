// Numbers as text: the formats of the fields, the files and the diagram, and the decimal parser.
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace sn {

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Decimal exponent of the leading non-zero digit of a decimal text already known to be a
// number out of the double range: positive for an overflow, negative for an underflow.
std::int64_t DecimalMagnitude(std::string_view body) {
  std::size_t i = 0;
  std::int64_t integerDigits = 0;
  std::int64_t magnitude = 0;
  bool found = false;
  for (; i < body.size() && IsDigit(body[i]); ++i, ++integerDigits) {
    if (!found && body[i] != '0') {
      found = true;
      magnitude = -integerDigits;  // completed by the number of integer digits below
    }
  }
  if (found) magnitude += integerDigits - 1;
  if (i < body.size() && body[i] == '.') {
    ++i;
    for (std::int64_t place = -1; i < body.size() && IsDigit(body[i]); ++i, --place) {
      if (!found && body[i] != '0') {
        found = true;
        magnitude = place;
      }
    }
  }
  std::int64_t exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    for (; i < body.size() && IsDigit(body[i]); ++i) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent;
}

// The exact powers of ten of a double: 10^22 is the largest that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimal texts of the data files (420, 3.2E+04, 1.15e5) without the general
// conversion: when the digits form a whole number m of at most 2^53 and the decimal exponent e
// lies within 22 of zero, both m and 10^|e| are exact doubles and one multiplication or division
// rounds m * 10^e correctly, to the same bits as the general conversion. False for any other
// text (a sign, more digits, a larger exponent, zero, anything not a decimal number), which the
// general conversion then reads.
bool ReadPlainDecimal(std::string_view text, double& value) {
  constexpr int kMaxDigits = 19;  // 10^19 - 1 still fits 64 bits
  constexpr int kMaxExponentDigits = 3;
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  for (; p < end && IsDigit(*p); ++p) {
    if (++digits > kMaxDigits) return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      if (++digits > kMaxDigits) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      ++fractionDigits;
    }
  }
  if (digits == 0) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int exponentDigits = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (++exponentDigits > kMaxExponentDigits) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (exponentDigits == 0) return false;
    if (negative) exponent = -exponent;
  }
  if (p != end || mantissa == 0 || mantissa > kExactLimit) return false;
  const int scale = exponent - fractionDigits;
  constexpr int kLargestExactPower = 22;
  if (scale < -kLargestExactPower || scale > kLargestExactPower) return false;
  const auto m = static_cast<double>(mantissa);
  value = scale >= 0 ? m * kExactPowersOfTen[scale] : m / kExactPowersOfTen[-scale];
  return true;
}

// A typed text by the numeric-text rule: only a text whose last character is a digit or a point
// can be a number.
ParsedNumber ReadNumericText(std::string_view text) {
  if (text.empty()) return {};
  const auto last = static_cast<unsigned char>(text.back());
  if (!IsDigit(last) && last != '.') return {};
  return ParseDecimal(text);
}

}  // namespace

bool IsNumericText(std::string_view text) {
  return ReadNumericText(text).status == NumberStatus::Ok;
}

double NumericTextValue(std::string_view text) {
  const ParsedNumber n = ReadNumericText(text);
  return n.status == NumberStatus::Ok ? n.value : 0;
}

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

std::string FormatScientific4(double value) {
  if (value == 0.0) return "0.0000E+0";  // also -0.0, which the fields show unsigned
  return FormatResult(value);
}

std::string FormatWholeNumber(double value) {
  const double whole = std::round(value);
  if (whole == 0.0) return "";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

std::string FormatShortest(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

std::string FormatSignificant(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];  // the widest double in fixed form with a few decimals
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string FormatSignificantHalfAway(double value, int digits) {
  if (!std::isfinite(value)) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
  }
  if (value == 0) return "0";
  if (digits < 1) digits = 1;
  // The exact decimal expansion of the value's magnitude (a double has at most 767 significant
  // digits), so that a half is told from a value just below or above it.
  char exact[800];
  std::snprintf(exact, sizeof exact, "%.767e", std::fabs(value));
  const char* const e = std::strchr(exact, 'e');
  const char* const fraction = exact + 2;
  std::string mantissa(1, exact[0]);
  mantissa.append(fraction, e);
  int exponent = std::atoi(e + 1);
  std::string kept = mantissa.substr(0, static_cast<std::size_t>(digits));
  if (mantissa[static_cast<std::size_t>(digits)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i - 1];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  std::string text = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= digits) {
    text += kept[0];
    if (kept.size() > 1) text += "." + kept.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  if (exponent < 0)
    return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + kept;
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (kept.size() <= whole) return text + kept + std::string(whole - kept.size(), '0');
  return text + kept.substr(0, whole) + "." + kept.substr(whole);
}

std::string FormatRounded(double value) {
  char buffer[400];                                           // the largest double has 309 digits
  std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);  // + 0.0 turns -0 into 0
  return buffer;
}

std::string FormatGeneral(double value) {
  // The files print a value below 1 without the zero before the point; a text box shows it.
  std::string text = ShortestGeneral(value);
  if (text.front() == '.') return "0" + text;
  if (text.compare(0, 2, "-.") == 0) return "-0" + text.substr(1);
  return text;
}

// A decimal number with an optional sign, fraction and exponent, and nothing else: no blanks,
// no infinity or not-a-number words, no hexadecimal. Independent of the locale.
ParsedNumber ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return {};
  double value = 0;
  if (ReadPlainDecimal(text, value)) return {NumberStatus::Ok, negative ? -value : value};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec == std::errc::invalid_argument || ptr != end) return {};
  if (ec == std::errc::result_out_of_range) {
    const bool large = DecimalMagnitude(text) > 0;
    return {large ? NumberStatus::TooLarge : NumberStatus::TooSmall, 0};
  }
  return {NumberStatus::Ok, negative ? -value : value};
}

}  // namespace sn
