// Tests that the fits give the same result to the bit on two threads as on one: the curve,
// hyperbola and bilinear fits end to end (the ordered pass itself: tests/core/WorkSharingTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/WorkSharing.h"
#include "regression/Engine.h"
#include "tests/support/CurveFitData.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::Add;
using test::EngineFixture;
using test::Specimens;

// A threshold that keeps every pass on one thread, and ones that send every pass to two: the
// specimens then go out in chunks of one (threshold 2) or of sixteen (a quarter of 64).
constexpr std::int32_t kOneThread = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSingleChunks = 2;
constexpr std::int32_t kChunksOfSixteen = 64;

// Everything a fit leaves behind: its numbers (coefficients, RES, previous RES) as
// bit patterns, the engine working values, what the user was shown, and a fault it threw.
struct Outcome {
  std::vector<std::uint64_t> numbers;
  std::uint64_t tolerance{0};
  std::string message;
  std::string remark;
  std::vector<std::string> shown;
  CurveFallback curve{CurveFallback::None};
  HyperbolaFallback hyperbola{HyperbolaFallback::None};
  std::int16_t digits{0};
  std::int32_t iterations{0};
  std::string thrown;  // the fault's type and text, "" when none
};

// A fit on one data set: it starts from values[], writes its results back into it.
using Fit = std::function<void(Engine& eng, std::vector<double>& values)>;

Outcome RunFit(std::int32_t threshold, const Fit& fit) {
  EngineFixture f(threshold);
  std::vector<double> values;
  Outcome o;
  try {
    fit(f.eng, values);
  } catch (const std::exception& e) {
    o.thrown = std::string(typeid(e).name()) + ": " + e.what();
  }
  for (const double v : values) o.numbers.push_back(std::bit_cast<std::uint64_t>(v));
  o.tolerance = std::bit_cast<std::uint64_t>(f.eng.state.resTolerance);
  o.message = f.eng.calcMessage;
  o.remark = f.remark;
  o.shown = f.ui.messages;
  o.curve = f.eng.state.curve;
  o.hyperbola = f.eng.state.hyperbola;
  o.digits = f.eng.state.convergenceDigits;
  o.iterations = f.eng.state.hyperbolaIterations;
  return o;
}

// Specimens of a steel around sigma = 3170 N^-0.3 + 200 MPa with a log-normal life scatter, in
// the reader's order (stress descending, then cycles ascending), then a tenth as many run-outs
// at 1e7 cycles, as the curve fits receive them. Stresses in whole MPa and lives to two digits
// make many specimens repeat the life of the one before them.
Specimens Steel(std::int32_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  const auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
  std::vector<std::pair<double, double>> specimens;
  for (std::int32_t i = 0; i < n; ++i) {
    const double stress = std::round(215 + 185 * uniform());
    const double scatter = 0.3 * (uniform() + uniform() + uniform() - 1.5);
    const double life = std::pow((stress - 200) / 3170, -1 / 0.3) * std::pow(10.0, scatter);
    const double unit = std::pow(10.0, std::floor(std::log10(life)) - 1);
    specimens.emplace_back(stress, std::round(life / unit) * unit);
  }
  std::sort(specimens.begin(), specimens.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  Specimens s;
  for (const auto& [stress, cycles] : specimens) Add(s, stress, cycles);
  for (std::int32_t i = 0; i < n / 10; ++i) Add(s, 214 - i % 20, 1e7);
  return s;
}

// How many specimens have the life of the one before them.
std::int32_t RepeatedLives(const Specimens& s) {
  std::int32_t count = 0;
  for (std::size_t i = 2; i < s.N.size(); ++i) count += s.N[i] == s.N[i - 1] ? 1 : 0;
  return count;
}

// Specimens whose S-N line steepens towards long lives: the best offset is negative.
Specimens Steepening(std::int32_t n) {
  Specimens s;
  for (std::int32_t i = 0; i < n; ++i) {
    const double logN = 4.3 + 1.7 * i / (n - 1);
    Add(s, 430 - 280 * std::pow((logN - 4.3) / 1.7, 2), std::pow(10.0, logN));
  }
  return s;
}

double Max(const Seq& v) { return *std::max_element(v.begin() + 1, v.end()); }
double Min(const Seq& v) { return *std::min_element(v.begin() + 1, v.end()); }

// The double-logarithmic curve fit from the analysis run's start values (the start curve passes
// through (minCycles, maxStress), D0 = half the lowest stress), with D0 replaced when asked. The
// start values come from starts, the data set before a test spoilt one of its specimens.
Fit DoubleLogCurve(const Specimens& s, const Specimens& starts, double startD = std::nan("")) {
  return [&s, &starts, startD](Engine& eng, std::vector<double>& v) {
    const double maxStress = Max(starts.sigma);
    const double minStress = Min(starts.sigma);
    const double minCycles = Min(starts.N);
    const double p = (SafeLog10(maxStress) - SafeLog10(minStress)) /
                     (SafeLog10(Max(starts.N)) - SafeLog10(minCycles));
    const double D = std::isnan(startD) ? 0.5 * minStress : startD;
    const double q = SafeLog10(maxStress - D) + p * SafeLog10(minCycles);
    CurveCoefficients fit{p, q, D};
    const WriteBack back([&] { v = {fit.p, fit.q, fit.D, fit.res, eng.state.previousRes}; });
    CurveRegressionDoubleLog(eng, s.N, s.logSigma, s.n, maxStress, minStress, fit);
  };
}

Fit SemiLogCurve(const Specimens& s) {
  return [&s](Engine& eng, std::vector<double>& v) {
    CurveCoefficients fit;
    const WriteBack back([&] { v = {fit.p, fit.q, fit.D, fit.res}; });
    CurveRegressionSemiLog(eng, s.N, s.sigma, s.logN, s.logSigma, s.n, fit);
  };
}

// The hyperbola fit on semi- or double-logarithmic axes from the run's start values (the start
// asymptote from (log minCycles, top stress) to (log maxCycles, lowest stress)), level E; the
// start values come from starts.
Fit Hyperbola(
    const Specimens& s, const Specimens& starts, bool doubleLog, double E, double startC = 0.01) {
  return [&s, &starts, doubleLog, E, startC](Engine& eng, std::vector<double>& v) {
    const Seq& y0 = doubleLog ? starts.logSigma : starts.sigma;
    const double B = (Max(y0) - Min(y0)) / (Max(starts.logN) - Min(starts.logN));
    HyperbolaCoefficients fit{B, Max(y0) + B * Min(starts.logN), startC};
    const WriteBack back([&] { v = {fit.B, fit.A, fit.C, fit.res, eng.state.previousRes}; });
    HyperbolaRegression(eng, s.logN, doubleLog ? s.logSigma : s.sigma, s.n, E, fit);
  };
}

// The bilinear fit at level E from the knee abscissa xk; the knee's two neighbours of each step
// are measured side by side on large data sets.
Fit Bilinear(const Specimens& s, double E, double xk) {
  return [&s, E, xk](Engine& eng, std::vector<double>& v) {
    BilinearCoefficients fit{0, 0, xk};
    const WriteBack back([&] { v = {fit.B, fit.A, fit.xk, fit.res}; });
    BilinearRegression(eng, s.logN, s.sigma, s.n, E, fit);
  };
}

// Large-data-set cases, each with what its one-thread result must show so that the case
// exercises the path it names.
struct FitCase {
  const char* name;
  Fit fit;
  std::function<void(const Outcome&)> premise;
};

const Specimens kSteel = Steel(400, 7);
const Specimens kOddSteel = Steel(301, 11);
const Specimens kSteepening = Steepening(240);

// The steel with one specimen of cycles below 1e-255 three quarters down: its start value and
// model value are fine, but the logarithm of its life, which the first iteration takes for the
// derivative, is out of range.
Specimens WithTinyLife(Specimens s) {
  const std::size_t k = static_cast<std::size_t>(s.n) * 3 / 4;
  s.N[k] = 1e-300;
  return s;
}
const Specimens kTinyLife = WithTinyLife(kSteel);

// The steel with the life axis overflowing at one specimen three quarters down (B x -> inf), and
// with a stress that is not a number a quarter down, where only the sums see it.
Specimens WithOverflow(Specimens s) {
  s.logN[static_cast<std::size_t>(s.n) * 3 / 4] = 1e308;
  return s;
}
Specimens WithNaNStress(Specimens s) {
  s.sigma[static_cast<std::size_t>(s.n) / 4] = std::nan("");
  return s;
}
const Specimens kOverflow = WithOverflow(kSteel);
const Specimens kNaNStress = WithNaNStress(kSteel);

// The first specimen at which the hyperbola's start values leave a negative radicand.
std::int32_t FirstNegativeRadicand(const Specimens& s, double E, double C) {
  const double B = (Max(s.sigma) - Min(s.sigma)) / (Max(s.logN) - Min(s.logN));
  const double A = Max(s.sigma) + B * Min(s.logN);
  for (std::int32_t i = 1; i <= s.n; ++i) {
    const double g = B * s.logN[static_cast<std::size_t>(i)] - A + E;
    if (-4 * C > g * g) return i;
  }
  return 0;
}

// The first specimen at which the double-logarithmic curve's start values with offset D leave
// g + D <= 0.
std::int32_t FirstCurveBelowZero(const Specimens& s, double D) {
  const double p = (SafeLog10(Max(s.sigma)) - SafeLog10(Min(s.sigma))) /
                   (SafeLog10(Max(s.N)) - SafeLog10(Min(s.N)));
  const double q = SafeLog10(Max(s.sigma) - D) + p * SafeLog10(Min(s.N));
  for (std::int32_t i = 1; i <= s.n; ++i) {
    if (-D >= std::pow(s.N[static_cast<std::size_t>(i)], -p) * std::pow(10.0, q)) return i;
  }
  return 0;
}

constexpr double kLevel = 207.5;     // MPa, below the lowest tested stress
constexpr double kNegativeC = -40;   // MPa^2: a radicand below zero near the fatigue limit
constexpr double kNegativeD = -600;  // MPa: a start curve below zero stress at long lives

TEST(TwoThreads, FitsComeOutTheSameToTheBit) {
  const FitCase cases[] = {
      {"double-log curve converging with an offset", DoubleLogCurve(kSteel, kSteel),
       [](const Outcome& o) {
         EXPECT_EQ(o.thrown, "");
         EXPECT_EQ(o.curve, CurveFallback::None);
         EXPECT_GT(std::bit_cast<double>(o.numbers[2]), 0);
       }},
      {"double-log curve on an odd count", DoubleLogCurve(kOddSteel, kOddSteel),
       [](const Outcome& o) { EXPECT_EQ(o.thrown, ""); }},
      {"double-log curve restarting and falling back to the line",
       DoubleLogCurve(kSteepening, kSteepening),
       [](const Outcome& o) {
         EXPECT_EQ(o.message, kMsgCurveDZero);
         EXPECT_EQ(o.curve, CurveFallback::ReportAtEnd);
         EXPECT_EQ(std::bit_cast<double>(o.numbers[2]), 0.0);
       }},
      {"double-log curve failing at the start (g + D <= 0 at long lives)",
       DoubleLogCurve(kSteel, kSteel, kNegativeD),
       [](const Outcome& o) {
         EXPECT_EQ(o.message, kMsgGPlusDStart);
         EXPECT_GT(FirstCurveBelowZero(kSteel, kNegativeD), kSteel.n / 2);
       }},
      {"double-log curve with a life out of the logarithm's range",
       DoubleLogCurve(kTinyLife, kSteel),
       [](const Outcome& o) { EXPECT_NE(o.thrown.find("LogDomainError"), std::string::npos); }},
      {"semi-log curve", SemiLogCurve(kSteel), [](const Outcome& o) { EXPECT_EQ(o.thrown, ""); }},
      {"semi-log hyperbola", Hyperbola(kSteel, kSteel, false, kLevel),
       [](const Outcome& o) {
         EXPECT_EQ(o.thrown, "");
         EXPECT_GT(o.iterations, 1);
       }},
      {"double-log hyperbola", Hyperbola(kSteel, kSteel, true, SafeLog10(kLevel)),
       [](const Outcome& o) { EXPECT_EQ(o.thrown, ""); }},
      {"double-log hyperbola on an odd count",
       Hyperbola(kOddSteel, kOddSteel, true, SafeLog10(kLevel)),
       [](const Outcome& o) { EXPECT_EQ(o.thrown, ""); }},
      {"hyperbola collapsing to the bilinear shape",
       Hyperbola(kSteepening, kSteepening, false, 150),
       [](const Outcome& o) { EXPECT_EQ(o.remark, kRemarkHyperbolaCZero); }},
      {"hyperbola with a negative radicand late in the data",
       Hyperbola(kSteel, kSteel, false, kLevel, kNegativeC),
       [](const Outcome& o) {
         EXPECT_EQ(o.message, kMsgSquareRoot);
         EXPECT_GT(FirstNegativeRadicand(kSteel, kLevel, kNegativeC), kSteel.n / 2);
       }},
      {"hyperbola overflowing at a late specimen", Hyperbola(kOverflow, kSteel, false, kLevel),
       [](const Outcome& o) {
         EXPECT_NE(o.thrown.find("HyperbolaRegression"), std::string::npos);
       }},
      {"hyperbola whose sums fault before a later negative radicand",
       Hyperbola(kNaNStress, kSteel, false, kLevel, kNegativeC),
       [](const Outcome& o) {
         EXPECT_NE(o.thrown.find("Gauss-Newton start"), std::string::npos);
         EXPECT_EQ(o.message, "");
       }},
      {"bilinear", Bilinear(kSteel, kLevel, 5.5),
       [](const Outcome& o) {
         EXPECT_EQ(o.thrown, "");
         EXPECT_EQ(o.message, "");
       }},
      {"bilinear searching left of every specimen", Bilinear(kSteel, kLevel, 0.5),
       [](const Outcome& o) { EXPECT_EQ(o.message, kMsgDenominatorZero); }},
      {"bilinear whose sums fault", Bilinear(kNaNStress, kLevel, 5.5),
       [](const Outcome& o) { EXPECT_NE(o.thrown.find("KneeLineRegression"), std::string::npos); }},
  };
  // The lives repeat often enough that the passes take values over from the specimen before.
  EXPECT_GT(RepeatedLives(kSteel), kSteel.n / 10);
  EXPECT_GT(RepeatedLives(kOddSteel), kOddSteel.n / 10);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome one = RunFit(kOneThread, c.fit);
    c.premise(one);
    for (const std::int32_t threshold : {kSingleChunks, kChunksOfSixteen}) {
      SCOPED_TRACE(threshold);
      const Outcome two = RunFit(threshold, c.fit);
      EXPECT_EQ(two.numbers, one.numbers);
      EXPECT_EQ(two.tolerance, one.tolerance);
      EXPECT_EQ(two.message, one.message);
      EXPECT_EQ(two.remark, one.remark);
      EXPECT_EQ(two.shown, one.shown);
      EXPECT_EQ(two.curve, one.curve);
      EXPECT_EQ(two.hyperbola, one.hyperbola);
      EXPECT_EQ(two.digits, one.digits);
      EXPECT_EQ(two.iterations, one.iterations);
      EXPECT_EQ(two.thrown, one.thrown);
    }
  }
}

}  // namespace
}  // namespace sn
