// Standard-normal, Student t and non-central t quantiles, the chi-squared and F upper tails, and
// the normal upper tail.
#include "statistics/Distributions.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <exception>
#include <numbers>

namespace sn::stats {
namespace {

bool OpenUnit(double p) { return p > 0.0 && p < 1.0; }

// Boost signals domain, overflow and evaluation errors by exceptions; here they mean "no value".
template <typename F>
std::optional<double> Guarded(F&& compute) {
  try {
    const double value = compute();
    if (std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> NormalQuantileExact(double p) {
  if (!OpenUnit(p)) return std::nullopt;
  return Guarded([&] { return boost::math::quantile(boost::math::normal_distribution<>(), p); });
}

double NormalCdfExact(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

std::optional<double> StudentQuantile(double p, double nu) {
  if (!OpenUnit(p) || !(nu > 0)) return std::nullopt;
  return Guarded(
      [&] { return boost::math::quantile(boost::math::students_t_distribution<>(nu), p); });
}

std::optional<double> NoncentralTQuantile(double p, double nu, double delta) {
  if (!OpenUnit(p) || !(nu > 0) || !std::isfinite(delta)) return std::nullopt;
  return Guarded([&] {
    return boost::math::quantile(boost::math::non_central_t_distribution<>(nu, delta), p);
  });
}

double ChiSquaredUpperTail(double x, int df) {
  if (!(x > 0)) return 1.0;
  return boost::math::cdf(boost::math::complement(boost::math::chi_squared_distribution<>(df), x));
}

double FisherUpperTail(double f, int df1, int df2) {
  if (!(f > 0)) return 1.0;
  return boost::math::cdf(
      boost::math::complement(boost::math::fisher_f_distribution<>(df1, df2), f));
}

NormalTail NormalUpperTail(double z) {
  constexpr double kLogRootTwoPi = 0.91893853320467274178;  // ln sqrt(2 pi)
  const double logDensity = -0.5 * z * z - kLogRootTwoPi;
  if (z < 5.0) {
    const double survival = 0.5 * std::erfc(z / std::numbers::sqrt2);
    return {std::log(survival), std::exp(logDensity) / survival};
  }
  // Mills' ratio R(z) = (1 - Phi(z)) / phi(z) = 1 / (z + 1 / (z + 2 / (z + 3 / (z + ...)))),
  // evaluated from the tail of the fraction inwards; 60 terms are exact to rounding for z >= 5.
  double fraction = z;
  for (int k = 60; k >= 1; --k) fraction = z + k / fraction;
  const double mills = 1.0 / fraction;
  return {logDensity + std::log(mills), 1.0 / mills};
}

}  // namespace sn::stats
