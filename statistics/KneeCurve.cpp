// The whole S-N curve with its knee by maximum likelihood, and the pearl-chain scatter.
#include "statistics/KneeCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "statistics/Distributions.h"
#include "statistics/ProbitLikelihood.h"

namespace sn::stats {
namespace {

constexpr std::string_view kMsgAllFixed =
    "折れ点を含む最尤推定: 5つのパラメータがすべて固定されているため、推定するものがありません。";
constexpr std::string_view kMsgFixedValue =
    "折れ点を含む最尤推定: 固定値は k、ND、SD が0より大きく、TN、TS "
    "が1より大きい値にしてください。";
constexpr std::string_view kMsgNotPositive =
    "折れ点を含む最尤推定: 応力と繰返し数はすべて0より大きい値が必要です。";
constexpr std::string_view kMsgNoSurvival =
    "折れ点を含む最尤推定: 限界寿命で破断しなかったデータがないため、評価できません。";
constexpr std::string_view kMsgFiniteData =
    "折れ点を含む最尤推定: 時間強度域に2水準以上の応力で3個以上の破断データが必要です。";
constexpr std::string_view kMsgSlope = "折れ点を含む最尤推定: 傾き k が正になりません。";
constexpr std::string_view kMsgNoLifeScatter =
    "折れ点を含む最尤推定: 時間強度域の破断データが一直線上にあるため、TN を推定できません。";
constexpr std::string_view kMsgSeparated =
    "折れ点を含む最尤推定: 破断がすべて未破断以上の応力にある（分離している）ため、SD と TS "
    "の最尤推定値がありません。";
constexpr std::string_view kMsgReversed =
    "折れ点を含む最尤推定: 破断がすべて未破断以下の応力にあるため、SD と TS "
    "の最尤推定値がありません。";
constexpr std::string_view kMsgProbitSlope =
    "折れ点を含む最尤推定: 応力が高いほど破断しやすいという関係が得られないため、SD と TS "
    "の最尤推定値がありません。";
constexpr std::string_view kMsgNotConverged = "折れ点を含む最尤推定: 計算が収束しませんでした。";
constexpr std::string_view kMsgAtEnd =
    "折れ点を含む最尤推定: ND を固定したときの SD "
    "の最尤値が探索範囲の端にあるため、評価できません。";
constexpr std::string_view kMsgTie =
    "折れ点を含む最尤推定: ND を固定したときの SD の最尤値が一つに定まらないため、評価できません。";
constexpr std::string_view kMsgFallBack =
    "折れ点を含む最尤推定: 破断と未破断が混在する応力水準が2つ未満のため TS "
    "をパールチェーン法から求めますが、パールチェーン法が評価できません。";
constexpr std::string_view kMsgPearlData =
    "パールチェーン法: 時間強度域に2水準以上の応力で3個以上の破断データが必要です。";
constexpr std::string_view kMsgPearlSlope = "パールチェーン法: 傾き k が正になりません。";
constexpr std::string_view kMsgPearlSpan =
    "パールチェーン法: 平均応力に換算した寿命がすべて等しいため、ばらつきを求められません。";

// 2 z with z = Phi^-1(0.9): the width of the 10 % to 90 % band in standard deviations.
double TwoZ() {
  static const double kTwoZ = 2 * NormalQuantileExact(0.9).value_or(0);
  return kTwoZ;
}

// A failure in the finite likelihood or the pearl chain.
struct Failure {
  double stress;  // MPa
  double v;       // log10 stress
  double y;       // log10 cycles
};

// The sets of an evaluation, formed once from the specimens sorted, so that no sum depends on the
// order they were read in.
struct KneeSets {
  bool positive{true};                // every stress and cycle count above 0
  std::vector<Failure> finite;        // A
  std::vector<Failure> zone;          // Z
  std::vector<OutcomeLevel> levels;   // B by stress, v = log10 S, ascending
  double failures{0};                 // in B
  double survivals{0};                // in B
  std::int32_t mixedLevels{0};        // levels of B with both outcomes
  double minStress{0}, maxStress{0};  // over A and B, MPa
};

KneeSets FormSets(std::span<const StrengthSpecimen> specimens, double limit, KneeCurve& out) {
  KneeSets sets;
  std::vector<std::pair<double, double>> failures;  // stress, cycles
  std::vector<double> survivals;                    // stress
  for (const StrengthSpecimen& sp : specimens) {
    if (!(sp.stress > 0 && sp.cycles > 0)) sets.positive = false;
    switch (OutcomeAtLimit(sp, limit)) {
      case StrengthOutcome::Failure:
        failures.emplace_back(sp.stress, sp.cycles);
        break;
      case StrengthOutcome::Survival:
        survivals.push_back(sp.stress);
        break;
      case StrengthOutcome::Unknown:
        ++out.runOutsBelowLimit;
        break;
    }
  }
  if (!sets.positive) return sets;
  std::sort(failures.begin(), failures.end());
  std::sort(survivals.begin(), survivals.end());
  // Each level's outcomes, stress ascending.
  struct Level {
    double stress;
    std::int32_t failures;
    std::int32_t survivals;
  };
  std::vector<Level> levels;
  const auto count = [&levels](double stress) -> Level& {
    if (levels.empty() || levels.back().stress != stress) levels.push_back({stress, 0, 0});
    return levels.back();
  };
  for (std::size_t f = 0, s = 0; f < failures.size() || s < survivals.size();) {
    if (s == survivals.size() || (f < failures.size() && failures[f].first <= survivals[s])) {
      ++count(failures[f++].first).failures;
    } else {
      ++count(survivals[s++]).survivals;
    }
  }
  const double lowestFailure =
      failures.empty() ? std::numeric_limits<double>::infinity() : failures.front().first;
  const bool anySurvival = !survivals.empty();
  const double highestSurvival =
      anySurvival ? survivals.back() : -std::numeric_limits<double>::infinity();
  out.highestSurvivalStress = anySurvival ? highestSurvival : 0;
  // Of the pure survival levels below the lowest failure only the highest stays.
  const auto pureBelow = [&](const Level& l) {
    return l.failures == 0 && l.stress < lowestFailure;
  };
  double keptPure = -std::numeric_limits<double>::infinity();
  double atOrBelow = -std::numeric_limits<double>::infinity();  // S_H
  for (const Level& l : levels) {
    if (pureBelow(l)) keptPure = l.stress;
    if (l.failures > 0 && l.stress <= highestSurvival) atOrBelow = l.stress;
  }
  sets.minStress = std::numeric_limits<double>::infinity();
  sets.maxStress = -sets.minStress;
  for (const Level& l : levels) {
    if (pureBelow(l) && l.stress != keptPure) {
      out.droppedSpecimens += l.survivals;
      continue;
    }
    sets.levels.push_back(
        {std::log10(l.stress), static_cast<double>(l.failures), static_cast<double>(l.survivals)});
    sets.failures += l.failures;
    sets.survivals += l.survivals;
    if (l.failures > 0 && l.survivals > 0) ++sets.mixedLevels;
    sets.minStress = std::min(sets.minStress, l.stress);
    sets.maxStress = std::max(sets.maxStress, l.stress);
  }
  for (const auto& [stress, cycles] : failures) {
    const bool inZone = !anySurvival || stress > highestSurvival;
    if (!inZone && stress != atOrBelow) continue;
    const Failure f{stress, std::log10(stress), std::log10(cycles)};
    if (inZone) sets.zone.push_back(f);
    sets.finite.push_back(f);
  }
  out.finiteSpecimens = static_cast<std::int32_t>(sets.finite.size());
  out.infiniteSpecimens = static_cast<std::int32_t>(sets.failures + sets.survivals);
  return sets;
}

// Whether failures lie on at least 2 stresses, at least 3 of them.
bool EnoughFailures(const std::vector<Failure>& failures) {
  if (failures.size() < 3) return false;
  return std::any_of(failures.begin(), failures.end(),
                     [&](const Failure& f) { return f.stress != failures.front().stress; });
}

// Centred moments of (v, y) over a set of failures.
struct Moments {
  double n{0};
  double meanV{0};
  double meanY{0};
  double svv{0};  // sum (v - meanV)^2
  double svy{0};  // sum (v - meanV)(y - meanY)
  double syy{0};  // sum (y - meanY)^2
};

Moments MomentsOf(const std::vector<Failure>& failures) {
  Moments m;
  m.n = static_cast<double>(failures.size());
  for (const Failure& f : failures) {
    m.meanV += f.v;
    m.meanY += f.y;
  }
  m.meanV /= m.n;
  m.meanY /= m.n;
  for (const Failure& f : failures) {
    const double dv = f.v - m.meanV, dy = f.y - m.meanY;
    m.svv += dv * dv;
    m.svy += dv * dy;
    m.syy += dy * dy;
  }
  return m;
}

// ---- Pearl chain ---------------------------------------------------------------------------

PearlChain EvaluatePearlChain(const std::vector<Failure>& zone) {
  PearlChain r;
  r.specimens = static_cast<std::int32_t>(zone.size());
  for (const Failure& f : zone) {
    if (r.levels.empty() || r.levels.back() != f.stress) r.levels.push_back(f.stress);
  }
  if (!EnoughFailures(zone)) {
    r.message = kMsgPearlData;
    return r;
  }
  const Moments m = MomentsOf(zone);
  r.k = -m.svy / m.svv;
  if (!(r.k > 0)) {
    r.message = kMsgPearlSlope;
    return r;
  }
  double sum = 0;
  for (const Failure& f : zone) sum += f.stress;
  r.meanStress = sum / m.n;
  const double logMean = std::log10(r.meanStress);
  std::vector<double> shifted;
  shifted.reserve(zone.size());
  for (const Failure& f : zone) shifted.push_back(f.y + r.k * (f.v - logMean));
  std::sort(shifted.begin(), shifted.end());
  if (!(shifted.back() - shifted.front() > 1e-9)) {
    r.message = kMsgPearlSpan;
    return r;
  }
  // Least squares of the probits of Rossow's probabilities (3i - 1) / (3n + 1) on the lives.
  // The probabilities are symmetric about one half, p_(n+1-i) = 1 - p_i, and so their probits.
  const std::size_t n = shifted.size();
  std::vector<double> probits(n);
  for (std::size_t i = 0; i < (n + 1) / 2; ++i) {
    const double p = (3.0 * static_cast<double>(i + 1) - 1) / (3 * m.n + 1);
    probits[i] = NormalQuantileExact(p).value_or(0);
    probits[n - 1 - i] = -probits[i];
  }
  double meanY = 0, meanQ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    meanY += shifted[i];
    meanQ += probits[i];
  }
  meanY /= m.n;
  meanQ /= m.n;
  double syy = 0, syq = 0;
  for (std::size_t i = 0; i < n; ++i) {
    syy += (shifted[i] - meanY) * (shifted[i] - meanY);
    syq += (shifted[i] - meanY) * (probits[i] - meanQ);
  }
  const double b = syq / syy;
  r.tn = std::pow(10.0, TwoZ() / b);
  r.ts = std::pow(r.tn, 1 / r.k);
  r.n50AtMeanStress = std::pow(10.0, meanY - meanQ / b);  // -a / b with a = meanQ - b meanY
  r.ok = true;
  return r;
}

// ---- The probit part ---------------------------------------------------------------------

// The probit part at u = log10 SD: its log-likelihood and d/du, the scatter s_S maximising it
// when free (beta = 1 / s_S; 0 when the supremum is the limit s_S -> infinity).
struct InfiniteAt {
  double l{0};
  double slope{0};
  double beta{0};
};

// fixedBeta is 1 / s_S when TS is fixed, 0 when it is free.
InfiniteAt InfinitePart(const KneeSets& sets, double u, double fixedBeta, double& warm) {
  if (fixedBeta > 0) {
    InfiniteAt r{0, 0, fixedBeta};
    for (const OutcomeLevel& l : sets.levels) {
      const OutcomeTerms t = LevelTerms(l, r.beta * (l.v - u));
      r.l += t.log;
      r.slope -= r.beta * t.d1;
    }
    return r;
  }
  const ProbitProfile p = ProbitProfileAt(sets.levels, sets.failures, sets.survivals, u, warm);
  return {p.l, p.slope, warm};
}

// Whether the supremum over s_S at u is attained: some specimen on the wrong side of u (a failure
// below it or a survival above it), and the likelihood rising from s_S = infinity.
bool ScatterAttained(const KneeSets& sets, double u) {
  bool misfit = false;
  double atZero = 0;
  for (const OutcomeLevel& l : sets.levels) {
    if ((l.failures > 0 && l.v < u) || (l.survivals > 0 && l.v > u)) misfit = true;
    atZero += (l.failures - l.survivals) * (l.v - u);
  }
  return misfit && atZero > 0;
}

// The maximum over u of the probit part with beta fixed: concave in u, with a failure and a
// survival in B it falls to -infinity at both ends; Newton's method kept inside a bracket on the
// sign of the derivative.
double MaximiseOverLevel(const KneeSets& sets, double beta, int& iterations) {
  double lo = sets.levels.front().v - 40 / beta, hi = sets.levels.back().v + 40 / beta;
  double u = 0.5 * (lo + hi);
  for (iterations = 1; iterations <= 200; ++iterations) {
    double d1 = 0, d2 = 0;
    for (const OutcomeLevel& l : sets.levels) {
      const OutcomeTerms t = LevelTerms(l, beta * (l.v - u));
      d1 -= beta * t.d1;
      d2 += beta * beta * t.d2;
    }
    const double next = NewtonStepInBracket(u, d1, d2, lo, hi);
    const bool settled = std::abs(next - u) <= 1e-15 * std::max(1.0, std::abs(u)) ||
                         hi - lo <= 1e-15 * std::max(1.0, std::abs(u));
    u = next;
    if (settled) break;
  }
  return u;
}

// ---- The finite part ---------------------------------------------------------------------

// The finite part with the line through (u, w): e = y - w, d = v - u, r = e + k d; k the least
// squares through the origin when free, s_N^2 = RSS / |A| when free. Everything from the centred
// moments, so that an evaluation costs no pass over the specimens.
struct FiniteAt {
  double l{0};
  double slope{0};  // d l / du
  double k{0};
  double rss{0};
  double sN{0};
};

FiniteAt FinitePart(const Moments& m,
                    double u,
                    double w,
                    std::optional<double> fixedK,
                    std::optional<double> fixedSN) {
  FiniteAt r;
  const double meanE = m.meanY - w, delta = m.meanV - u;
  // sum d^2, sum e d, with d = (v - meanV) + delta and e = (y - meanY) + meanE.
  const double sdd = m.svv + m.n * delta * delta;
  const double sed = m.svy + m.n * meanE * delta;
  r.k = fixedK ? *fixedK : -sed / sdd;
  const double meanR = meanE + r.k * delta;
  r.rss = std::max(0.0, m.syy + 2 * r.k * m.svy + r.k * r.k * m.svv) + m.n * meanR * meanR;
  r.sN = fixedSN ? *fixedSN : std::sqrt(r.rss / m.n);
  constexpr double kHalfLogTwoPi = 0.91893853320467274178;
  r.l = -m.n * (std::log(r.sN) + kHalfLogTwoPi) - r.rss / (2 * r.sN * r.sN);
  r.slope = r.k * m.n * meanR / (r.sN * r.sN);  // k sum r / s_N^2, by the envelope theorem
  return r;
}

// The raw log-likelihood of the five figures on the sets, in logarithms.
double RawLogLikelihood(const KneeSets& sets, double k, double w, double u, double sN, double sS) {
  constexpr double kHalfLogTwoPi = 0.91893853320467274178;
  double l = 0;
  for (const Failure& f : sets.finite) {
    const double r = f.y + k * (f.v - u) - w;
    l += -std::log(sN) - kHalfLogTwoPi - r * r / (2 * sN * sN);
  }
  for (const OutcomeLevel& level : sets.levels) l += LevelTerms(level, (level.v - u) / sS).log;
  return l;
}

// ---- The estimate ------------------------------------------------------------------------

struct Fixed {
  std::optional<double> k, w, u, sN, sS;  // in logarithms and standard deviations
};

// The profile over u with ND fixed: the best interior local maximum on [lo, hi], refined to
// rounding by bisection on the sign of its derivative. nullopt with the refusal in message.
std::optional<double> ProfileSearch(const KneeSets& sets,
                                    const Moments& m,
                                    const Fixed& fx,
                                    std::string& message,
                                    int& evaluations) {
  const double lo = std::log10(sets.minStress) - 1, hi = std::log10(sets.maxStress) + 1;
  double warm = 0;
  const double beta = fx.sS ? 1 / *fx.sS : 0;
  const auto at = [&](double u, double& slope) {
    ++evaluations;
    const FiniteAt f = FinitePart(m, u, *fx.w, fx.k, fx.sN);
    const InfiniteAt i = InfinitePart(sets, u, beta, warm);
    slope = f.slope + i.slope;
    return f.l + i.l;
  };
  constexpr int kPoints = 241;
  std::vector<double> grid(kPoints), value(kPoints), slope(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    grid[i] = lo + (hi - lo) * i / (kPoints - 1);
    value[i] = at(grid[i], slope[i]);
  }
  struct Peak {
    double u;
    double l;
  };
  std::vector<Peak> peaks;
  for (int i = 1; i + 1 < kPoints; ++i) {
    if (!(value[i] >= value[i - 1] && value[i] >= value[i + 1])) continue;
    // Bisection on the derivative's sign between the grid point and the neighbour it rises to,
    // down to rounding: SD to about 1e-15 relative, where a value search would stop at 1e-8.
    double a = slope[i] > 0 ? grid[i] : grid[i - 1], b = slope[i] > 0 ? grid[i + 1] : grid[i];
    double d = 0;
    for (int step = 0; step < 200 && b - a > 1e-15 * std::max(1.0, std::abs(a)); ++step) {
      const double mid = 0.5 * (a + b);
      at(mid, d);
      if (d > 0) {
        a = mid;
      } else {
        b = mid;
      }
    }
    const double u = 0.5 * (a + b);
    peaks.push_back({u, at(u, d)});
  }
  const double ends = std::max(value.front(), value.back());
  const auto top = std::max_element(peaks.begin(), peaks.end(),
                                    [](const Peak& a, const Peak& b) { return a.l < b.l; });
  if (top == peaks.end() || ends >= top->l) {
    message = kMsgAtEnd;
    return std::nullopt;
  }
  const double tolerance = 1e-9 * std::max(1.0, std::abs(top->l));
  for (const Peak& p : peaks) {
    if (std::abs(p.u - top->u) > 1e-6 && std::abs(p.l - top->l) <= tolerance) {
      message = kMsgTie;
      return std::nullopt;
    }
  }
  return top->u;
}

KneeMl EstimateKnee(const KneeSets& sets,
                    const KneeSettings& settings,
                    const std::optional<PearlChain>& pearl) {
  KneeMl r;
  const double twoZ = TwoZ();
  const std::pair<const char*, const std::optional<double>*> named[] = {{"k", &settings.fixedK},
                                                                        {"nd", &settings.fixedNd},
                                                                        {"sd", &settings.fixedSd},
                                                                        {"tn", &settings.fixedTn},
                                                                        {"ts", &settings.fixedTs}};
  for (const auto& [name, value] : named) {
    if (value->has_value()) r.fixed.emplace_back(name);
  }
  if (r.fixed.size() == 5) {
    r.message = kMsgAllFixed;
    return r;
  }
  Fixed fx;
  if (settings.fixedK) fx.k = *settings.fixedK;
  if (settings.fixedNd) fx.w = std::log10(*settings.fixedNd);
  if (settings.fixedSd) fx.u = std::log10(*settings.fixedSd);
  if (settings.fixedTn) fx.sN = std::log10(*settings.fixedTn) / twoZ;
  if (settings.fixedTs) fx.sS = std::log10(*settings.fixedTs) / twoZ;
  if (sets.survivals == 0) {
    r.message = kMsgNoSurvival;
    return r;
  }
  if (!EnoughFailures(sets.finite)) {
    r.message = kMsgFiniteData;
    return r;
  }
  r.tsSource = settings.fixedTs ? TsSource::Fixed : TsSource::Ml;
  if (!settings.fixedTs && sets.mixedLevels < 2) {
    if (!pearl || !pearl->ok) {
      r.message = kMsgFallBack;
      return r;
    }
    r.tsSource = TsSource::PearlChain;
    fx.sS = std::log10(pearl->ts) / twoZ;
  }
  if (!fx.sS) {
    double minFailure = std::numeric_limits<double>::infinity(), maxFailure = -minFailure;
    double minSurvival = minFailure, maxSurvival = -minFailure;
    for (const OutcomeLevel& l : sets.levels) {
      if (l.failures > 0) {
        minFailure = std::min(minFailure, l.v);
        maxFailure = std::max(maxFailure, l.v);
      }
      if (l.survivals > 0) {
        minSurvival = std::min(minSurvival, l.v);
        maxSurvival = std::max(maxSurvival, l.v);
      }
    }
    if (minFailure >= maxSurvival) {
      r.message = kMsgSeparated;
      return r;
    }
    if (maxFailure <= minSurvival) {
      r.message = kMsgReversed;
      return r;
    }
  }
  const Moments m = MomentsOf(sets.finite);
  int iterations = 0;
  double u = 0, w = 0, k = 0, sN = 0, sS = 0;
  if (!fx.w) {
    // The split: (k, c) from the finite part alone, (u, s_S) from the probit part alone.
    k = fx.k ? *fx.k : -m.svy / m.svv;
    const double c = m.meanY + k * m.meanV;
    const double rss = std::max(0.0, m.syy + 2 * k * m.svy + k * k * m.svv);
    sN = fx.sN ? *fx.sN : std::sqrt(rss / m.n);
    if (fx.u && fx.sS) {
      u = *fx.u;
      sS = *fx.sS;
    } else if (fx.u) {
      u = *fx.u;
      if (!ScatterAttained(sets, u)) {
        r.message = kMsgProbitSlope;
        return r;
      }
      double beta = 0;
      sS = 1 / InfinitePart(sets, u, 0, beta).beta;
    } else if (fx.sS) {
      sS = *fx.sS;
      u = MaximiseOverLevel(sets, 1 / sS, iterations);
    } else {
      // Newton's method on the probit coefficients over levels scaled to [-1, 1].
      const double centre = 0.5 * (sets.levels.front().v + sets.levels.back().v);
      const double half = 0.5 * (sets.levels.back().v - sets.levels.front().v);
      std::vector<OutcomeLevel> scaled = sets.levels;
      for (OutcomeLevel& l : scaled) l.v = (l.v - centre) / half;
      const double start =
          NormalQuantileExact(sets.failures / (sets.failures + sets.survivals)).value_or(0);
      double a = 0, b = 0;
      ProbitFit fit;
      if (!MaximiseProbit(scaled, start, a, b, fit, &iterations)) {
        r.message = kMsgNotConverged;
        return r;
      }
      if (!(b > 0)) {
        r.message = kMsgProbitSlope;
        return r;
      }
      u = centre - half * a / b;
      sS = half / b;
    }
    w = c - k * u;
  } else {
    w = *fx.w;
    if (fx.u) {
      u = *fx.u;
    } else {
      const std::optional<double> found = ProfileSearch(sets, m, fx, r.message, iterations);
      if (!found) return r;
      u = *found;
    }
    const FiniteAt f = FinitePart(m, u, w, fx.k, fx.sN);
    k = f.k;
    sN = f.sN;
    if (fx.sS) {
      sS = *fx.sS;
    } else {
      if (!ScatterAttained(sets, u)) {
        r.message = kMsgProbitSlope;
        return r;
      }
      double beta = 0;
      sS = 1 / InfinitePart(sets, u, 0, beta).beta;
    }
  }
  if (!fx.k && !(k > 0)) {
    r.message = kMsgSlope;
    return r;
  }
  if (!fx.sN && !(sN > 1e-12 * std::max(1.0, std::abs(m.meanY)))) {
    r.message = kMsgNoLifeScatter;
    return r;
  }
  if (!(std::isfinite(u) && std::isfinite(w) && std::isfinite(sS) && sS > 0)) {
    r.message = kMsgNotConverged;
    return r;
  }
  r.k = settings.fixedK.value_or(k);
  r.nd = settings.fixedNd.value_or(std::pow(10.0, w));
  r.sd = settings.fixedSd.value_or(std::pow(10.0, u));
  r.tn = settings.fixedTn.value_or(std::pow(10.0, twoZ * sN));
  r.ts = settings.fixedTs
             ? *settings.fixedTs
             : (r.tsSource == TsSource::PearlChain ? pearl->ts : std::pow(10.0, twoZ * sS));
  r.logLikelihood = RawLogLikelihood(sets, k, w, u, sN, sS);
  r.bic = -2 * r.logLikelihood + 5 * std::log(sets.failures + sets.survivals);
  r.iterations = iterations;
  r.ok = true;
  return r;
}

bool ValidFixed(const KneeSettings& s) {
  const auto above = [](const std::optional<double>& v, double bound) {
    return !v || (std::isfinite(*v) && *v > bound);
  };
  return above(s.fixedK, 0) && above(s.fixedNd, 0) && above(s.fixedSd, 0) && above(s.fixedTn, 1) &&
         above(s.fixedTs, 1);
}

}  // namespace

std::string_view TsSourceName(TsSource source) {
  switch (source) {
    case TsSource::Ml:
      return "ml";
    case TsSource::Fixed:
      return "fixed";
    case TsSource::PearlChain:
      break;
  }
  return "pearlChain";
}

bool KneeCurve::Refused() const { return (ml && !ml->ok) || (pearlChain && !pearlChain->ok); }

KneeCurve EvaluateKneeCurve(std::span<const StrengthSpecimen> specimens,
                            const KneeSettings& settings) {
  KneeCurve out;
  if (settings.ml) out.ml.emplace();
  if (settings.pearlChain) out.pearlChain.emplace();
  if (!settings.ml && !settings.pearlChain) return out;
  const std::optional<double> limit = LimitLife(specimens, settings.limitCycles);
  out.limitCycles = limit.value_or(0);
  const KneeSets sets =
      FormSets(specimens, limit.value_or(std::numeric_limits<double>::infinity()), out);
  const auto refuse = [&out](std::string_view message, std::string& field) {
    field = message;
    out.messages.emplace_back(message);
  };
  if (!sets.positive) {
    if (out.ml) refuse(kMsgNotPositive, out.ml->message);
    if (out.pearlChain) refuse(kMsgNotPositive, out.pearlChain->message);
    return out;
  }
  // The pearl chain also stands in for TS when the survivals tell too little about it.
  std::optional<PearlChain> pearl;
  if (settings.pearlChain || (settings.ml && !settings.fixedTs && sets.mixedLevels < 2)) {
    pearl = EvaluatePearlChain(sets.zone);
  }
  if (out.pearlChain) {
    *out.pearlChain = *pearl;
    if (!pearl->ok) out.messages.push_back(pearl->message);
  }
  if (out.ml) {
    if (!ValidFixed(settings)) {
      refuse(kMsgFixedValue, out.ml->message);
    } else {
      *out.ml = EstimateKnee(sets, settings, pearl);
      if (!out.ml->ok) out.messages.push_back(out.ml->message);
    }
  }
  return out;
}

double KneeLogLikelihood(std::span<const StrengthSpecimen> specimens,
                         const KneeSettings& settings,
                         double k,
                         double nd,
                         double sd,
                         double tn,
                         double ts) {
  const std::optional<double> limit = LimitLife(specimens, settings.limitCycles);
  KneeCurve scratch;
  const KneeSets sets =
      FormSets(specimens, limit.value_or(std::numeric_limits<double>::infinity()), scratch);
  if (!sets.positive || sets.finite.empty()) return std::numeric_limits<double>::quiet_NaN();
  const double twoZ = TwoZ();
  return RawLogLikelihood(sets, k, std::log10(nd), std::log10(sd), std::log10(tn) / twoZ,
                          std::log10(ts) / twoZ);
}

}  // namespace sn::stats
