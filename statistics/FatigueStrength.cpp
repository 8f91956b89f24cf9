// The fatigue strength at the limit life: outcomes, zone, Dixon-Mood, maximum likelihood, probit.
#include "statistics/FatigueStrength.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/NumberText.h"
#include "statistics/Distributions.h"
#include "statistics/ProbitLikelihood.h"

namespace sn::stats {
namespace {

constexpr std::string_view kMsgNoLimit =
    "疲労限度: 限界寿命が指定されておらず未破断データもないため、評価できません。";
constexpr std::string_view kMsgNoZone =
    "疲労限度: 限界寿命で破断したデータと破断しなかったデータの両方がないため、評価できません。";
constexpr std::string_view kMsgLogStress = "疲労限度: 対数正規分布での評価には正の応力が必要です。";
constexpr std::string_view kMsgDixonMoodLevels = "Dixon–Mood法: 2水準以上の応力が必要です。";
constexpr std::string_view kMsgDixonMoodSpacing =
    "Dixon–Mood法: 応力水準が等間隔でないため、評価できません。";
constexpr std::string_view kMsgMlSeparated =
    "最尤法: 破断がすべて未破断以上の応力にある（分離している）ため、最尤推定値がありません。";
constexpr std::string_view kMsgMlReversed =
    "最尤法: 破断がすべて未破断以下の応力にあるため、最尤推定値がありません。";
constexpr std::string_view kMsgMlSlope =
    "最尤法: 応力が高いほど破断しやすいという関係が得られないため、評価できません。";
constexpr std::string_view kMsgMlNotConverged = "最尤法: 計算が収束しませんでした。";
constexpr std::string_view kMsgMlConfidence =
    "最尤法: "
    "信頼水準は50%より大きく100%より小さい値を指定してください。平均の信頼区間は求めません。";
constexpr std::string_view kMsgMlOpenUpper =
    "最尤法: 平均の信頼区間は上側が開いています（上限なし）。";
constexpr std::string_view kMsgMlOpenLower =
    "最尤法: 平均の信頼区間は下側が開いています（下限なし）。";
constexpr std::string_view kMsgProbitLevels = "プロビット法: 2水準以上の応力が必要です。";
constexpr std::string_view kMsgProbitMixed =
    "プロビット法: 破断と未破断が混在する応力水準が必要です。";
constexpr std::string_view kMsgProbitSlope =
    "プロビット法: 応力が高いほど破断確率が高いという関係が得られないため、評価できません。";

// A level of the zone in the scale's coordinate.
using ZoneLevel = OutcomeLevel;

// Maps a stress onto the axis the strength distribution is normal on: log10 MPa for LogNormal, MPa
// otherwise. ToStress is its inverse, so 200 MPa goes to 2.30103 and back.
double ToScale(StrengthScale scale, double stress) {
  return scale == StrengthScale::LogNormal ? std::log10(stress) : stress;
}

double ToStress(StrengthScale scale, double v) {
  return scale == StrengthScale::LogNormal ? std::pow(10.0, v) : v;
}

// Turns each stress level of the zone into the likelihood's form: the position on the scale's axis
// plus failure and survival counts as doubles.
std::vector<ZoneLevel> ZoneLevels(const FatigueStrength& s) {
  std::vector<ZoneLevel> levels;
  levels.reserve(s.levels.size());
  for (const StrengthLevel& l : s.levels) {
    levels.push_back({ToScale(s.scale, l.stress), static_cast<double>(l.broken),
                      static_cast<double>(l.runOuts)});
  }
  return levels;
}

// The stresses at the reported probabilities of a normal distribution in the scale's coordinate.
std::vector<StressAtProbability> AtProbabilities(const FatigueStrength& s, double mean, double sd) {
  // By the time this runs, ReportedProbabilities has kept only 0 < p < 100, so the quantile
  // exists. Example: p = 10 gives z ≈ -1.2816, and with mean 2.3 and sd 0.02 on the lognormal axis
  // the stress is 10^(2.3 - 0.0256).
  std::vector<StressAtProbability> out;
  for (const double p : s.probabilities) {
    const double z = NormalQuantileExact(p / 100).value_or(0);
    out.push_back({p, ToStress(s.scale, mean + z * sd)});
  }
  return out;
}

// The probabilities strictly between 0 and 100 percent, ascending without repeats.
std::vector<double> ReportedProbabilities(const std::vector<double>& chosen,
                                          std::vector<std::string>& messages) {
  // A NaN fails the range test and is dropped with a message. Repeats are found by exact equality,
  // and sorting happens only after filtering, so messages follow the input order.
  std::vector<double> kept;
  for (const double p : chosen) {
    if (!(p > 0 && p < 100)) {
      messages.push_back("疲労限度: 破壊確率 " + FormatGeneral(p) +
                         "% は0%より大きく100%より小さくないため、除きました。");
    } else if (std::find(kept.begin(), kept.end(), p) != kept.end()) {
      messages.push_back("疲労限度: 破壊確率 " + FormatGeneral(p) + "% は重複のため、除きました。");
    } else {
      kept.push_back(p);
    }
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// ---- Dixon-Mood ----------------------------------------------------------------------------

// D > 0.3 decided on the integers: 10 (B C - A^2) > 3 C^2, in doubles only when the products
// would leave 64 bits (tens of thousands of specimens on thousands of levels).
bool DixonMoodValid(std::int64_t a, std::int64_t b, std::int64_t c) {
  // __builtin_mul_overflow is the GCC/Clang check that stores the product and reports overflow.
  // Example: A = 3, B = 7, C = 4 gives 10 (28 - 9) = 190 > 3 * 16 = 48, so the test holds (D =
  // 19/16).
  std::int64_t bc = 0, aa = 0, cc = 0, lhs = 0, rhs = 0;
  if (!__builtin_mul_overflow(b, c, &bc) && !__builtin_mul_overflow(a, a, &aa) &&
      !__builtin_mul_overflow(c, c, &cc) && !__builtin_mul_overflow(bc - aa, 10, &lhs) &&
      !__builtin_mul_overflow(cc, 3, &rhs)) {
    return lhs > rhs;
  }
  const double da = static_cast<double>(a), db = static_cast<double>(b),
               dc = static_cast<double>(c);
  return 10 * (db * dc - da * da) > 3 * dc * dc;
}

// Needs the levels ascending, as EvaluateFatigueStrength builds them. The spacing is taken from
// the two end levels.
DixonMoodStrength DixonMood(const FatigueStrength& s, const std::vector<ZoneLevel>& levels) {
  DixonMoodStrength r;
  const std::size_t count = levels.size();
  if (count < 2) {
    r.message = kMsgDixonMoodLevels;
    return r;
  }
  const double v0 = levels.front().v;
  const double step = (levels.back().v - v0) / static_cast<double>(count - 1);
  for (std::size_t k = 0; k < count; ++k) {
    // Each level must lie within 0.1% of a step of its place on the even grid. The negated <= also
    // rejects a NaN.
    if (!(std::abs(levels[k].v - v0 - static_cast<double>(k) * step) <= 0.001 * step)) {
      r.message = kMsgDixonMoodSpacing;
      return r;
    }
  }
  double failures = 0, survivals = 0;
  for (const ZoneLevel& l : levels) {
    failures += l.failures;
    survivals += l.survivals;
  }
  // Example: 4 failures against 5 survivals counts the failures; 5 against 5 counts the failures
  // too.
  r.eventBroken = failures <= survivals;  // the less frequent outcome; a tie takes the failures
  const auto events = [&](const ZoneLevel& l) {
    return static_cast<std::int64_t>(r.eventBroken ? l.failures : l.survivals);
  };
  // The zone always holds at least one failure and one survival, so both counts are positive and
  // this scan stops at a level with events.
  std::size_t first = 0;
  while (events(levels[first]) == 0) ++first;
  for (std::size_t k = first; k < count; ++k) {
    const auto i = static_cast<std::int64_t>(k - first);
    // The index i counts levels from the lowest one that has an event, not from the bottom of the
    // zone.
    r.a += i * events(levels[k]);
    r.b += i * i * events(levels[k]);
    r.c += events(levels[k]);
  }
  const double a = static_cast<double>(r.a), b = static_cast<double>(r.b),
               c = static_cast<double>(r.c);
  r.step = step;
  r.lowestLevel = levels[first].v;
  // Example: A = 3, B = 7, C = 4 gives D = (28 - 9) / 16 = 1.1875.
  r.d = (b * c - a * a) / (c * c);
  // The half step is subtracted when failures are counted and added when survivals are. Example:
  // lowest level 200, step 10, A = 3, C = 4, failures: 200 + 10 (0.75 - 0.5) = 202.5.
  r.mean = r.lowestLevel + step * (a / c + (r.eventBroken ? -0.5 : 0.5));
  r.valid = DixonMoodValid(r.a, r.b, r.c);
  // Example: step 10 and D = 1.1875 give sd = 1.62 * 10 * 1.2165 ≈ 19.7. When D fails the test the
  // sd is 0.53 step = 5.3.
  r.sd = r.valid ? 1.62 * step * (r.d + 0.029) : 0.53 * step;
  r.medianStress = ToStress(s.scale, r.mean);
  r.atProbabilities = AtProbabilities(s, r.mean, r.sd);
  r.ok = true;
  return r;
}

// ---- Maximum likelihood --------------------------------------------------------------------

// The levels on x = (v - centre) / half, half the span of the zone, for conditioning.
struct Scaled {
  std::vector<ZoneLevel> levels;  // v replaced by x
  double centre{0};
  double half{1};
  double failures{0};
  double survivals{0};
};

// The bound of the profile interval on one side (+1 above, -1 below) on the scaled axis: where
// 2 (l_hat - l_p(m)) first reaches q going out from m_hat; nullopt when it never does.
std::optional<double> ProfileBound(
    const Scaled& z, double mHat, double lHat, double seScaled, double q, int side) {
  // First computes the deficit the profile can reach far out on this side, using one common
  // failure probability for every specimen, capped at one half from the matching side. If that
  // limit does not exceed q, no bound exists and the interval is left open.
  const double n = z.failures + z.survivals;
  const double fraction = z.failures / n;
  const double p = side > 0 ? std::min(fraction, 0.5) : std::max(fraction, 0.5);
  const double limit = 2 * (lHat - z.failures * std::log(p) - z.survivals * std::log1p(-p));
  if (!(limit > q)) return std::nullopt;
  double beta = 0;
  const auto deficit = [&](double m, double& derivative) {
    const ProbitProfile pr = ProbitProfileAt(z.levels, z.failures, z.survivals, m, beta);
    // The deficit is 2 (lHat - l), so its derivative in m is minus twice the profile's slope.
    derivative = -2 * pr.slope;
    return 2 * (lHat - pr.l) - q;
  };
  // March outwards in doubling steps until the deficit passes q.
  double inner = mHat, outer = mHat, derivative = 0, value = -q;
  // Starts at half the scaled standard error (at least 1e-6) and doubles on each try. The last two
  // tried points bracket the crossing.
  double step = 0.5 * std::max(seScaled, 1e-6);
  for (int k = 0; k < 400 && value < 0; ++k, step *= 2) {
    inner = outer;
    outer = mHat + side * step;
    value = deficit(outer, derivative);
  }
  if (value < 0) return std::nullopt;
  // Newton's method on the deficit, kept inside [inner, outer], until the bracket closes.
  double m = outer;
  for (int iteration = 0; iteration < 200; ++iteration) {
    // A Newton step that leaves the bracket, or is NaN because the derivative is 0, is replaced by
    // bisection.
    double next = m - value / derivative;
    const double lo = std::min(inner, outer), hi = std::max(inner, outer);
    if (!(next > lo && next < hi)) next = 0.5 * (inner + outer);
    const bool settled = std::abs(next - m) <= 1e-15 * (1 + std::abs(m));
    m = next;
    value = deficit(m, derivative);
    // The bracket keeps inner on the side where the deficit is still below q and outer on the side
    // where it has reached q.
    if (value < 0) {
      inner = m;
    } else {
      outer = m;
    }
    if (settled || std::abs(outer - inner) <= 1e-15 * (1 + std::abs(m))) break;
  }
  return m;
}

// Fits a probit model on the scaled axis, then maps the result back to mean and sd with
// delta-method standard errors. With a confidence level, it also finds profile-likelihood bounds
// on the mean.
MlStrength MaximumLikelihood(const FatigueStrength& s,
                             const std::vector<ZoneLevel>& levels,
                             double confidencePercent,
                             std::vector<std::string>& notes) {
  MlStrength r;
  r.confidence = confidencePercent;
  double minFailure = std::numeric_limits<double>::infinity(), maxFailure = -minFailure;
  double minSurvival = minFailure, maxSurvival = -minFailure;
  Scaled z;
  for (const ZoneLevel& l : levels) {
    if (l.failures > 0) {
      minFailure = std::min(minFailure, l.v);
      maxFailure = std::max(maxFailure, l.v);
    }
    if (l.survivals > 0) {
      minSurvival = std::min(minSurvival, l.v);
      maxSurvival = std::max(maxSurvival, l.v);
    }
    z.failures += l.failures;
    z.survivals += l.survivals;
  }
  // When every failure lies at or above every survival, the data are separated and the likelihood
  // has no finite maximum. A single mixed level also ends here, so later steps see at least two
  // distinct stresses and half > 0.
  if (minFailure >= maxSurvival) {
    r.message = kMsgMlSeparated;
    return r;
  }
  if (maxFailure <= minSurvival) {
    r.message = kMsgMlReversed;
    return r;
  }
  // Levels are ascending, so front and back give the zone's span, and the scaled stresses run from
  // -1 to 1.
  z.centre = 0.5 * (levels.front().v + levels.back().v);
  z.half = 0.5 * (levels.back().v - levels.front().v);
  z.levels = levels;
  for (ZoneLevel& l : z.levels) l.v = (l.v - z.centre) / z.half;
  double a = 0, b = 0;
  ProbitFit at;
  // Starts the intercept at the probit of the overall failure fraction. Example: 3 of 8 failures
  // gives z(0.375) ≈ -0.319.
  const double start = NormalQuantileExact(z.failures / (z.failures + z.survivals)).value_or(0);
  if (!MaximiseProbit(z.levels, start, a, b, at)) {
    r.message = kMsgMlNotConverged;
    return r;
  }
  if (!(b > 0)) {
    r.message = kMsgMlSlope;
    return r;
  }
  // mu = centre - half a / b, sigma = half / b; the inverse information carried over by the
  // Jacobian (exact at the optimum, where the gradient vanishes).
  const double mHat = -a / b;
  r.mean = z.centre + z.half * mHat;
  r.sd = z.half / b;
  r.logLikelihood = at.l;
  // h holds the symmetric Hessian as (aa, ab, bb). The covariance is minus its inverse, written
  // out here for the 2 x 2 case.
  const double det = at.h[0] * at.h[2] - at.h[1] * at.h[1];
  const double caa = -at.h[2] / det, cab = at.h[1] / det, cbb = -at.h[0] / det;
  const double ja = -z.half / b, jb = z.half * a / (b * b);  // d mu / d(a, b)
  const double ka = 0, kb = -z.half / (b * b);               // d sigma / d(a, b)
  // Each standard error is sqrt(J C J^T), with J the gradient of mean or sd in (a, b).
  r.seMean = std::sqrt(ja * ja * caa + 2 * ja * jb * cab + jb * jb * cbb);
  r.seSd = std::sqrt(ka * ka * caa + 2 * ka * kb * cab + kb * kb * cbb);
  r.medianStress = ToStress(s.scale, r.mean);
  r.atProbabilities = AtProbabilities(s, r.mean, r.sd);
  r.ok = true;
  // A confidence level outside (50, 100) still leaves the point estimates standing; only the
  // interval is skipped, with a note.
  if (!(confidencePercent > 50 && confidencePercent < 100)) {
    notes.emplace_back(kMsgMlConfidence);
    return r;
  }
  // The chi-square quantile with one degree of freedom: the square of a normal quantile.
  const double zc = NormalQuantileExact(0.5 + confidencePercent / 200).value_or(0);
  const double q = zc * zc;
  const double seScaled = r.seMean / z.half;
  const std::optional<double> upper = ProfileBound(z, mHat, at.l, seScaled, q, +1);
  const std::optional<double> lower = ProfileBound(z, mHat, at.l, seScaled, q, -1);
  // Bounds found on the scaled axis are mapped back with the same centre and half as the levels.
  if (upper) r.meanUpper = z.centre + z.half * *upper;
  if (lower) r.meanLower = z.centre + z.half * *lower;
  if (!lower) notes.emplace_back(kMsgMlOpenLower);
  if (!upper) notes.emplace_back(kMsgMlOpenUpper);
  return r;
}

// ---- Probit --------------------------------------------------------------------------------

ProbitStrength Probit(const FatigueStrength& s) {
  // Fits a line to the probit of each level's estimated failure probability against the scale's
  // axis, by least squares. The median stress is where that probit reaches 0.
  ProbitStrength r;
  // The levels up to the highest survival; of those without failures below the lowest failure
  // stress only the highest is kept (the pure run-out levels further down add nothing).
  double highestSurvival = -std::numeric_limits<double>::infinity();
  double lowestFailure = std::numeric_limits<double>::infinity();
  for (const StrengthLevel& l : s.levels) {
    if (l.runOuts > 0) highestSurvival = std::max(highestSurvival, l.stress);
    if (l.broken > 0) lowestFailure = std::min(lowestFailure, l.stress);
  }
  std::vector<StrengthLevel> used;
  for (const StrengthLevel& l : s.levels) {
    // Levels above the highest survival hold failures only and are left out.
    if (l.stress > highestSurvival) continue;
    // Runs of pure run-out levels below the lowest failure shrink to one level. Example:
    // run-out-only levels at 180 and 190 below a first failure at 200 keep only 190.
    if (l.broken == 0 && l.stress < lowestFailure && !used.empty() && used.back().broken == 0 &&
        used.back().stress < lowestFailure) {
      used.back() = l;  // ascending: a higher pure run-out level replaces the one below
    } else {
      used.push_back(l);
    }
  }
  bool mixed = false;
  for (const StrengthLevel& l : used) {
    const std::int32_t n = l.broken + l.runOuts;
    const double nn = n;
    double p = 0;
    // Example with n = 3: all run-outs give p = 1 - 0.5^(1/3) ≈ 0.206, all broken give ≈ 0.794. A
    // mixed level with 2 broken of 5 gives (6 - 1) / 16 = 0.3125.
    if (l.broken == 0) {
      p = 1 - std::pow(0.5, 1 / nn);
    } else if (l.broken == n) {
      p = std::pow(0.5, 1 / nn);
    } else {
      p = (3.0 * l.broken - 1) / (3.0 * nn + 1);
      mixed = true;
    }
    r.levelsUsed.push_back({l.stress, n, l.broken, p, NormalQuantileExact(p).value_or(0)});
  }
  if (r.levelsUsed.size() < 2) {
    r.message = kMsgProbitLevels;
    return r;
  }
  if (!mixed) {
    r.message = kMsgProbitMixed;
    return r;
  }
  // Least squares of probit on the scale coordinate. The stresses of the used levels differ, so
  // with two or more levels svv > 0.
  double mv = 0, my = 0;
  for (const ProbitLevel& l : r.levelsUsed) {
    mv += ToScale(s.scale, l.stress);
    my += l.probit;
  }
  const double count = static_cast<double>(r.levelsUsed.size());
  mv /= count;
  my /= count;
  double svv = 0, svy = 0;
  for (const ProbitLevel& l : r.levelsUsed) {
    const double dv = ToScale(s.scale, l.stress) - mv;
    svv += dv * dv;
    svy += dv * (l.probit - my);
  }
  const double beta = svy / svv;
  if (!(beta > 0)) {
    r.message = kMsgProbitSlope;
    return r;
  }
  const double alpha = my - beta * mv;
  r.mean = -alpha / beta;
  r.sd = 1 / beta;
  // ts is the ratio of the 90% stress to the 10% stress. Example: lognormal sd 0.02 gives 10^(2 *
  // 1.2816 * 0.02) ≈ 1.125. On the normal scale it is left unset when the 10% stress would not be
  // positive.
  const double z90 = NormalQuantileExact(0.9).value_or(0);
  if (s.scale == StrengthScale::LogNormal) {
    r.ts = std::pow(10.0, 2 * z90 * r.sd);
  } else if (r.mean - z90 * r.sd > 0) {
    r.ts = (r.mean + z90 * r.sd) / (r.mean - z90 * r.sd);
  }
  r.medianStress = ToStress(s.scale, r.mean);
  r.atProbabilities = AtProbabilities(s, r.mean, r.sd);
  r.ok = true;
  return r;
}

// True when the method appears anywhere in the settings' list, so a repeated method counts once.
bool Asked(const StrengthSettings& settings, StrengthMethod method) {
  return std::find(settings.methods.begin(), settings.methods.end(), method) !=
         settings.methods.end();
}

}  // namespace

std::string_view StrengthScaleName(StrengthScale scale) {
  return scale == StrengthScale::LogNormal ? "lognormal" : "normal";
}

std::optional<StrengthScale> ParseStrengthScale(std::string_view word) {
  for (const StrengthScale scale : {StrengthScale::Normal, StrengthScale::LogNormal}) {
    if (word == StrengthScaleName(scale)) return scale;
  }
  return std::nullopt;
}

// Probit, and any value outside the three enumerators, yield "probit". ParseStrengthMethod matches
// these same words back.
std::string_view StrengthMethodName(StrengthMethod method) {
  switch (method) {
    case StrengthMethod::DixonMood:
      return "dixon-mood";
    case StrengthMethod::MaximumLikelihood:
      return "ml";
    case StrengthMethod::Probit:
      break;
  }
  return "probit";
}

std::optional<StrengthMethod> ParseStrengthMethod(std::string_view word) {
  for (const StrengthMethod method :
       {StrengthMethod::DixonMood, StrengthMethod::MaximumLikelihood, StrengthMethod::Probit}) {
    if (word == StrengthMethodName(method)) return method;
  }
  return std::nullopt;
}

// TestDataSet arrays are read from index 1 to the count. Broken specimens come first, then
// run-outs, and outcomes later keep this order.
std::vector<StrengthSpecimen> StrengthSpecimens(const TestDataSet& data) {
  std::vector<StrengthSpecimen> specimens;
  specimens.reserve(static_cast<std::size_t>(data.brokenCount) +
                    static_cast<std::size_t>(data.runOutCount));
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    specimens.push_back({data.brokenStress[i], data.brokenCycles[i], false});
  }
  for (std::int32_t i = 1; i <= data.runOutCount; ++i) {
    specimens.push_back({data.runOutStress[i], data.runOutCycles[i], true});
  }
  return specimens;
}

// A positive limit given in the settings wins. Otherwise the limit is the fewest cycles of any
// run-out. Example: run-outs at 1e7 and 5e6 give 5e6. With neither, there is no value.
std::optional<double> LimitLife(std::span<const StrengthSpecimen> specimens, double limitCycles) {
  if (limitCycles > 0) return limitCycles;
  double limit = std::numeric_limits<double>::infinity();
  for (const StrengthSpecimen& sp : specimens) {
    if (sp.runOut) limit = std::min(limit, sp.cycles);
  }
  if (!std::isfinite(limit)) return std::nullopt;
  return limit;
}

// Example with a limit of 1e7: broken at 3e6 is a failure, broken at 2e7 is a survival, a run-out
// at 1e7 or more is a survival, and a run-out stopped at 5e6 is unknown.
StrengthOutcome OutcomeAtLimit(const StrengthSpecimen& specimen, double limit) {
  if (!specimen.runOut && specimen.cycles <= limit) return StrengthOutcome::Failure;
  if (!specimen.runOut || specimen.cycles >= limit) return StrengthOutcome::Survival;
  return StrengthOutcome::Unknown;
}

// True when any method that was asked for failed to give a result.
bool FatigueStrength::Refused() const {
  return (dixonMood && !dixonMood->ok) || (ml && !ml->ok) || (probit && !probit->ok);
}

std::optional<double> FatigueStrength::MedianStress(StrengthMethod method) const {
  switch (method) {
    case StrengthMethod::DixonMood:
      if (dixonMood && dixonMood->ok) return dixonMood->medianStress;
      break;
    case StrengthMethod::MaximumLikelihood:
      if (ml && ml->ok) return ml->medianStress;
      break;
    case StrengthMethod::Probit:
      if (probit && probit->ok) return probit->medianStress;
      break;
  }
  return std::nullopt;
}

// Fixes the limit life and each specimen's outcome there, then finds the zone of mixed outcomes.
// Every asked method is run on the same ascending zone levels.
FatigueStrength EvaluateFatigueStrength(std::span<const StrengthSpecimen> specimens,
                                        const StrengthSettings& settings) {
  FatigueStrength out;
  out.scale = settings.scale;
  out.probabilities = ReportedProbabilities(settings.probabilities, out.messages);
  if (Asked(settings, StrengthMethod::DixonMood)) out.dixonMood.emplace();
  if (Asked(settings, StrengthMethod::MaximumLikelihood)) out.ml.emplace();
  if (Asked(settings, StrengthMethod::Probit)) out.probit.emplace();
  out.outcomes.assign(specimens.size(), StrengthOutcome::Unknown);
  // Writes the message into each asked method and the overall list, then returns a copy of out in
  // that state.
  const auto refuseAll = [&out](std::string_view message) {
    out.messages.emplace_back(message);
    if (out.dixonMood) out.dixonMood->message = message;
    if (out.ml) out.ml->message = message;
    if (out.probit) out.probit->message = message;
    return out;
  };

  // The limit life, and each specimen's outcome there.
  const std::optional<double> limit = LimitLife(specimens, settings.limitCycles);
  if (!limit) return refuseAll(kMsgNoLimit);
  out.limitCycles = *limit;
  double highestSurvival = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < specimens.size(); ++i) {
    out.outcomes[i] = OutcomeAtLimit(specimens[i], *limit);
    if (out.outcomes[i] == StrengthOutcome::Survival) {
      highestSurvival = std::max(highestSurvival, specimens[i].stress);
    } else if (out.outcomes[i] == StrengthOutcome::Unknown) {
      ++out.runOutsBelowLimit;
    }
  }
  // The zone: up to the lowest failure above the highest survival.
  double top = highestSurvival;
  bool anyFailure = false;
  for (std::size_t i = 0; i < specimens.size(); ++i) {
    if (out.outcomes[i] != StrengthOutcome::Failure) continue;
    anyFailure = true;
    const double stress = specimens[i].stress;
    if (stress > highestSurvival && (top == highestSurvival || stress < top)) top = stress;
  }
  if (!anyFailure || !std::isfinite(highestSurvival)) return refuseAll(kMsgNoZone);
  out.zoneTop = top;
  std::vector<std::pair<double, bool>> zone;  // stress, failure
  for (std::size_t i = 0; i < specimens.size(); ++i) {
    // Every specimen with a known outcome at or below top enters the zone, including survivals and
    // failures far below it. Unknown run-outs never enter.
    if (out.outcomes[i] == StrengthOutcome::Unknown || !(specimens[i].stress <= top)) continue;
    zone.emplace_back(specimens[i].stress, out.outcomes[i] == StrengthOutcome::Failure);
  }
  // Pairs sort by stress, then failure flag, so the levels come out ascending with distinct
  // stresses. DixonMood and MaximumLikelihood depend on that order.
  std::sort(zone.begin(), zone.end());
  for (const auto& [stress, failure] : zone) {
    if (out.levels.empty() || out.levels.back().stress != stress) out.levels.push_back({stress});
    ++(failure ? out.levels.back().broken : out.levels.back().runOuts);
  }
  out.specimens = static_cast<std::int32_t>(zone.size());
  // The levels are ascending, so checking the lowest one covers them all.
  if (out.scale == StrengthScale::LogNormal && !(out.levels.front().stress > 0)) {
    return refuseAll(kMsgLogStress);
  }

  const std::vector<ZoneLevel> levels = ZoneLevels(out);
  // Records a method's refusal message in the overall list. An empty message means the method gave
  // a result.
  const auto refusal = [&out](const std::string& message) {
    if (!message.empty()) out.messages.push_back(message);
  };
  if (out.dixonMood) {
    *out.dixonMood = DixonMood(out, levels);
    refusal(out.dixonMood->message);
  }
  if (out.ml) {
    std::vector<std::string> notes;
    *out.ml = MaximumLikelihood(out, levels, settings.confidencePercent, notes);
    refusal(out.ml->message);
    out.messages.insert(out.messages.end(), notes.begin(), notes.end());
  }
  if (out.probit) {
    *out.probit = Probit(out);
    refusal(out.probit->message);
  }
  return out;
}

// Sums the same per-level terms the maximum-likelihood fit uses, in the scale's coordinate rather
// than the scaled one, at any given mean and sigma.
double StrengthLogLikelihood(const FatigueStrength& strength, double mu, double sigma) {
  double l = 0;
  for (const ZoneLevel& level : ZoneLevels(strength)) {
    l += LevelTerms(level, (level.v - mu) / sigma).log;
  }
  return l;
}

}  // namespace sn::stats
