// Scatter statistics of a fit and the standard-normal functions behind the P-S-N curves.
#include <cmath>
#include <string_view>
#include <vector>

#include "core/ModelName.h"
#include "regression/Engine.h"

namespace sn {

namespace {

// The quantiles of the P-S-N options as the standard tabulates them. The first two are the
// stored values, not the exact quantiles 1.2815516 and 2.3263479.
constexpr double kZ90 = 1.28155079437419;
constexpr double kZ99 = 2.32634192798286;
constexpr double kZ999 = 3.090232306;
constexpr double kZ9999 = 3.719016485;
constexpr double kZEnd = 4.72;

}  // namespace

// Abramowitz and Stegun 26.2.17 with its published constants (absolute error below 7.5e-8).
double NormalCdf(double x) {
  const double phi = std::exp(-std::pow(x, 2) / 2) * (1 / std::pow(6.28318530717958, 0.5));
  const auto tail = [phi](double t) {
    return phi * (0.31938153 * t - 0.356563782 * std::pow(t, 2) + 1.781477937 * std::pow(t, 3) -
                  1.821255978 * std::pow(t, 4) + 1.330274429 * std::pow(t, 5));
  };
  if (x > 0) return 1 - tail(1 / (1 + 0.2316419 * x));
  if (x < 0) return tail(1 / (1 - 0.2316419 * x));
  if (x == 0) return 0.5;
  return 0;
}

// The quantile is found by marching through a bracket between two tabulated quantiles in 1000
// equal steps, so it is the first grid point whose probability reaches the target; a target
// beyond the last bracket ends at the bracket's end.
double NormalQuantile(double percent) {
  const double c = percent / 100;
  double lo = -kZEnd;
  double hi = -kZ9999;
  if (c >= 0.9999) {
    lo = kZ9999;
    hi = kZEnd;
  } else if (c >= 0.999) {
    lo = kZ999;
    hi = kZ9999;
  } else if (c >= 0.99) {
    lo = kZ99;
    hi = kZ999;
  } else if (c >= 0.9) {
    lo = kZ90;
    hi = kZ99;
  } else if (c >= 0.5) {
    lo = 0;
    hi = kZ90;
  } else if (c >= 0.1) {
    lo = -kZ90;
    hi = 0;
  } else if (c >= 0.01) {
    lo = -kZ99;
    hi = -kZ90;
  } else if (c >= 0.001) {
    lo = -kZ999;
    hi = -kZ99;
  } else if (c >= 0.0001) {
    lo = -kZ9999;
    hi = -kZ999;
  }
  const double step = (hi - lo) / 1000;
  double z = lo;
  double F = NormalCdf(lo);
  for (int i = 1; i <= 1000; ++i) {
    if (F >= c) break;
    z = lo + i * step;
    F = NormalCdf(z);
  }
  return z;
}

// k + 2 for the eight names, k counted by the name's pattern; no requirement for other names.
std::int32_t RequiredBrokenCount(std::string_view modelName) {
  if (!ParseModelName(modelName)) return 0;
  return MatchModelName(modelName).parameterCount + 2;
}

// The options name failure probabilities of 90/10 and 99/1 % (option 1), then also 99.9/0.1 %
// (option 2) and 99.99/0.01 % (option 3). Any other value draws the set of option 1, as the run
// does when no option is chosen.
std::vector<double> PsnCoefficients(const AnalysisSettings& settings) {
  const std::int32_t psnSet = settings.psnSet;
  if (psnSet == 4) return {NormalQuantile(settings.psnProbability)};
  if (psnSet == 5) return {settings.psnCoefficient, -settings.psnCoefficient};
  std::vector<double> z = {kZ90, -kZ90, kZ99, -kZ99};
  if (psnSet == 2 || psnSet == 3) {
    z.push_back(kZ999);
    z.push_back(-kZ999);
  }
  if (psnSet == 3) {
    z.push_back(kZ9999);
    z.push_back(-kZ9999);
  }
  return z;
}

}  // namespace sn
