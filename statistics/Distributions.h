// The probability functions of the statistics: exact standard-normal, Student t and non-central
// t quantiles (Boost.Math) and the normal log-survival function without cancellation.
// Standard library only in this header.
#pragma once

#include <optional>

namespace sn::stats {

// z with Phi(z) = p, exactly (not the standard's bracketed march); nullopt unless 0 < p < 1.
std::optional<double> NormalQuantileExact(double p);

// Phi(z), the standard normal distribution function.
double NormalCdfExact(double z);

// The p quantile of Student's t with nu degrees of freedom; nullopt unless 0 < p < 1, nu > 0.
std::optional<double> StudentQuantile(double p, double nu);

// The p quantile of the non-central t with nu degrees of freedom and non-centrality delta;
// nullopt unless 0 < p < 1, nu > 0 and the quantile is finite.
std::optional<double> NoncentralTQuantile(double p, double nu, double delta);

// The upper tail P(X > x) of the chi-squared distribution with df degrees of freedom (1 at x <= 0),
// and of Fisher's F with (df1, df2) degrees of freedom.
double ChiSquaredUpperTail(double x, int df);
double FisherUpperTail(double f, int df1, int df2);

// ln(1 - Phi(z)) and the hazard phi(z) / (1 - Phi(z)) of the standard normal, both accurate in
// the far upper tail, where 1 - Phi(z) would cancel to 0: below z = 5 through erfc, above it
// through the continued fraction of Mills' ratio.
struct NormalTail {
  double logSurvival;  // The upper tail P(X > x) of the chi-squared distribution with df degrees of
                       // freedom (1 at x <= 0),
  // and of Fisher's F with (df1, df2) degrees of freedom.
  double ChiSquaredUpperTail(double x, int df);
  double FisherUpperTail(double f, int df1, int df2);

  // ln(1 - Phi(z))
  double hazard;  // phi(z) / (1 - Phi(z))
};
NormalTail NormalUpperTail(double z);

}  // namespace sn::stats
