// The guarded decimal logarithm and the arithmetic-fault mechanism shared by every subsystem.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace sn {

// Raised where a floating-point overflow, division by zero or invalid operation happens. It ends
// the operation it happens in, by-reference results as far as they were written; the analysis
// run catches it per step and goes on with its next step.
class ArithmeticFault : public std::runtime_error {
 public:
  explicit ArithmeticFault(const std::string& what) : std::runtime_error(what) {}
};

// Raised by SafeLog10 for a value below 1e-255. It ends the whole command (a load, an analysis
// run, an export) as failed; the command shows kLogDomainMessage and the program goes on.
class LogDomainError : public std::runtime_error {
 public:
  LogDomainError() : std::runtime_error(kLogDomainMessageText) {}
  static constexpr const char* kLogDomainMessageText = "数値を対数で表せません。";
};

inline constexpr const char* kLogDomainMessage = LogDomainError::kLogDomainMessageText;

// The smallest value whose logarithm the system takes: 1 / 1e255.
inline constexpr double kLogFloor = 1e-255;

// Decimal logarithm as ln(x) / ln(10), both natural logarithms as doubles and divided in double
// arithmetic, so that exact powers of ten need not give whole numbers (1000 -> 2.9999999999999996).
// Throws LogDomainError for x < 1e-255 (exactly 1e-255 is accepted); a not-a-number is the
// trace of an invalid operation and throws ArithmeticFault.
inline double SafeLog10(double x) {
  if (std::isnan(x)) throw ArithmeticFault("logarithm of a value that is not a number");
  if (x < kLogFloor) throw LogDomainError();
  return std::log(x) / std::log(10.0);
}

// Returns v, or throws ArithmeticFault when v is infinite or not a number: the value an
// overflow, a division by zero or an invalid operation leaves behind. Wrap every computed value
// before it is stored, so that a fault ends the operation at the point where it happens.
inline double Checked(double v, const char* where = "arithmetic") {
  if (!std::isfinite(v)) {
    throw ArithmeticFault(std::string(where) + ": overflow, division by zero or invalid operation");
  }
  return v;
}

// True when a and b are the same bits, so that every value computed from them is the same too
// (unlike ==, which takes -0 for 0 and never a NaN for itself).
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace sn
