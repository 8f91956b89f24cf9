// Diagnostics of a completed fit beyond the standard's own checks: findings that a fit which
// stands may still be implausible (a knee outside the tested lives, a curve that leaves the data,
// a huge scatter or coefficient, too few specimens, a fit that did not settle). No Qt; shown by
// the result window and snfit's summary, never written to the standard's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"

namespace sn {

// One finding: a code that scripts can test and a Japanese sentence for the user.
struct FitDiagnostic {
  std::string code;
  std::string text;

  friend bool operator==(const FitDiagnostic&, const FitDiagnostic&) = default;
};

// The codes, in the order the diagnostics are made.
namespace diagnostic_code {
// The knee life of a fatigue-limit model lies outside the lives of the tested specimens.
inline constexpr std::string_view kKneeOutsideLives = "kneeOutsideLives";
// Within the lives of the broken specimens (the central 80 % of them) the fitted curve leaves
// their stress range (down to the fatigue limit, for the models with one) by more than the
// standard deviation.
inline constexpr std::string_view kCurveLeavesData = "curveLeavesData";
// The standard deviation exceeds a quarter of the broken specimens' stress range.
inline constexpr std::string_view kLargeScatter = "largeScatter";
// A fitted coefficient's magnitude exceeds kHugeCoefficient.
inline constexpr std::string_view kHugeCoefficient = "hugeCoefficient";
// Fewer than two broken specimens per fitted coefficient.
inline constexpr std::string_view kFewSpecimens = "fewSpecimens";
// The run's convergence warning (ΔRES=10^-n) named fewer than kSettledDigits digits.
inline constexpr std::string_view kNotSettled = "notSettled";
}  // namespace diagnostic_code

// The iterative fits stop when RES changes by less than 1e-8 of the RES of their start values;
// the standard's warning tells by how many digits n that bound lies below the final RES, and
// warns from n < 5 on. A fit that starts near its result ends at about n = 4, settled to a ten
// thousandth of RES; from n = 3 down RES, and with it the coefficients, may still have been
// moving when the fit stopped.
inline constexpr int kSettledDigits = 4;

// A fitted coefficient beyond this magnitude has no physical meaning on either axes (stresses
// are below 1e4 MPa, log lives below 20): the fit has run away.
inline constexpr double kHugeCoefficient = 1e12;

// The findings on the fit a completed run left in session (data, settings, result), in the order
// of diagnostic_code; runMessages are the message boxes the run showed, in order. Empty when
// nothing is found, and for a model name outside the eight or a result without a fit. Stresses
// and the standard deviation are taken in the fit's stress coordinate (MPa on semi-logarithmic
// axes, log10 MPa on double-logarithmic ones); the texts show stresses in MPa.
std::vector<FitDiagnostic> DiagnoseFit(const Session& session,
                                       const std::vector<std::string>& runMessages);

}  // namespace sn
