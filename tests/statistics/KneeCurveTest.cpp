// The whole S-N curve with its knee by maximum likelihood, and the pearl chain.
//
// Data sets (shared with tests/statistics/reference_values.py):
// - "library data": the public tests of the open fatigue library boschresearch/pylife
//   (tests/materialdata/woehler, its data set "data": 40 specimens, run-outs at 1e7). Its test of
//   the full maximum likelihood without fixed parameters publishes SD 335, TS 1.19, k 6.94,
//   ND 463000, TN 4.7 (checked there within a relative 10 %). The versions of that test read for
//   this unit publish the BIC 45.3526, from an older choice of the likelihood like those figures;
//   on the likelihood here the figure is BIC 47.8607, which the independent simplex below
//   reproduces (47.86073384658) and which is the sharp check. Its test with k 8 and TN 6 fixed
//   publishes SD 335, TS 1.19, ND 520000. Its probit test on the data set with an extra pure
//   run-out level publishes the finite zone's k 9.880429 and the pearl chain's TN 6.779709 (the
//   same finite zone as "data").
// - "one mixed level": the same library's data set "data_01" with a single mixed level, for which
//   its test of the full maximum likelihood warns of too few mixed levels and publishes SD 489.3,
//   TS 1.147, k 7.99, ND 541e3, TN 2.51 (10 %); its probit test on it publishes the pearl chain's
//   k 5.2 and TN 1.93 (10 %).
//
// Reference figures: `python3 tests/statistics/reference_values.py knee` (Python standard library
// only) forms A, B and Z from the raw specimens, maximises the raw five-parameter likelihood by
// Nelder-Mead from twelve starts over the free figures, and computes the pearl chain from its
// definition. It printed:
//   library data: pearl chain k=9.880429348541028 meanStress=403.57142857142856
//     tn=6.779709031525885 ts=1.2137437812703404 n50=144673.5723698057 specimens=14
//     levels=[375, 400, 450]
//   library data, all free: k=6.662733525588 nd=455450.1448569 sd=333.5709439962
//     tn=5.217348958389 ts=1.171261925358 logL=-14.70816828801 bic=47.86073384658 A=19 B=40
//   k 8 and TN 6 fixed: nd=557275.4739255 sd=333.5709441014 ts=1.171261924272
//     logL=-15.10454516803
//   ND 5e5 fixed: k=7.048697996518 sd=332.8644439708 tn=5.233906191347 ts=1.17015399838
//     logL=-14.75140217329
//   ND 5e5 and k 7 fixed: sd=332.7187621406 tn=5.233020733076 ts=1.169954642951
//     logL=-14.75258783808
//   SD 340 fixed: k=6.662733511002 nd=401053.3076741 tn=5.217348916435 ts=1.190500962898
//     logL=-15.20168431481
//   TS 1.2 fixed: k=6.662733615941 nd=449959.6663052 sd=334.1787038451 tn=5.217348933054
//     logL=-14.83213841471
//   one mixed level: pearl chain k=5.211092394017049 meanStress=592 tn=1.9296102595398845
//     ts=1.134438986948207 n50=112000.26305492374 specimens=5 levels=[550, 620]
//   one mixed level, TS from the pearl chain: k=7.990882842112 nd=539948.7704625
//     sd=489.4261817869 tn=2.513825217812 logL=0.3548203158676 A=9 B=12
// A simplex stops short of the optimum by about 1e-9 in its figures; the estimate here is exact,
// so it must agree to about 1e-7 and its likelihood may never be lower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "statistics/KneeCurve.h"

namespace sn::stats {
namespace {

using Specimens = std::vector<StrengthSpecimen>;

void Add(Specimens& s, int count, double stress, double cycles, bool runOut = false) {
  for (int i = 0; i < count; ++i) s.push_back({stress, cycles, runOut});
}

void AddBroken(Specimens& s, double stress, std::initializer_list<double> cycles) {
  for (const double n : cycles) s.push_back({stress, n, false});
}

Specimens LibraryData() {
  Specimens s;
  AddBroken(s, 450, {3.4e4, 5.4e4, 6.0e4, 7.6e4});
  AddBroken(s, 400, {5.3e4, 9.4e4, 2.07e5, 2.27e5});
  AddBroken(s, 375, {6.8e4, 2.34e5, 3.96e5, 5.0e5, 6.0e5, 7.09e5});
  AddBroken(s, 350, {1.7e5, 1.87e5, 2.2e5, 2.89e5, 3.09e5});
  Add(s, 1, 350, 1e7, true);
  AddBroken(s, 325, {6.75e5, 7.51e5});
  Add(s, 8, 325, 1e7, true);
  AddBroken(s, 300, {8.95e5});
  Add(s, 9, 300, 1e7, true);
  return s;
}

// Run-outs as cycles beyond the limit given (the library reads them so).
Specimens OneMixedLevel() {
  Specimens s;
  AddBroken(s, 620, {65783, 89552, 115800});
  AddBroken(s, 550, {141826, 190443});
  AddBroken(s, 500, {293418, 383341, 525438, 967091, 99505992});
  AddBroken(s, 480, {99524024, 199563776});
  return s;
}

KneeSettings Both(double limit = 0) {
  KneeSettings s;
  s.ml = true;
  s.pearlChain = true;
  s.limitCycles = limit;
  return s;
}

// Whether a and b agree within a relative tol, measured on the larger (as the library's tests).
bool Within(double a, double b, double tol) {
  return std::abs(a - b) <= tol * std::max(std::abs(a), std::abs(b));
}

struct Figures {
  double k, nd, sd, tn, ts, logL;
};

void ExpectFigures(const KneeMl& m, const Figures& f, double tol) {
  EXPECT_TRUE(Within(m.k, f.k, tol)) << m.k;
  EXPECT_TRUE(Within(m.nd, f.nd, tol)) << m.nd;
  EXPECT_TRUE(Within(m.sd, f.sd, tol)) << m.sd;
  EXPECT_TRUE(Within(m.tn, f.tn, tol)) << m.tn;
  EXPECT_TRUE(Within(m.ts, f.ts, tol)) << m.ts;
}

// The library data without fixed figures: the simplex's optimum, the published BIC exactly and
// the published figures within the library's 10 %; no small step of any figure raises the
// likelihood.
TEST(KneeCurve, LibraryDataMatchesTheIndependentOptimumAndThePublishedBic) {
  const Specimens data = LibraryData();
  const KneeCurve c = EvaluateKneeCurve(data, Both());
  ASSERT_TRUE(c.ml && c.ml->ok) << c.ml->message;
  const KneeMl& m = *c.ml;
  EXPECT_EQ(c.limitCycles, 1e7);
  EXPECT_EQ(c.finiteSpecimens, 19);
  EXPECT_EQ(c.infiniteSpecimens, 40);
  EXPECT_EQ(c.highestSurvivalStress, 350);
  EXPECT_TRUE(m.fixed.empty());
  EXPECT_EQ(m.tsSource, TsSource::Ml);
  ExpectFigures(
      m, {6.662733525588, 455450.1448569, 333.5709439962, 5.217348958389, 1.171261925358, 0}, 1e-7);
  EXPECT_GE(m.logLikelihood, -14.70816828801 - 1e-9);
  EXPECT_NEAR(m.logLikelihood, -14.70816828801, 1e-9);
  EXPECT_NEAR(m.bic, 47.8607, 5e-5);
  EXPECT_NEAR(m.bic, -2 * m.logLikelihood + 5 * std::log(40.0), 1e-12);
  ExpectFigures(m, {6.94, 463000, 335, 4.7, 1.19, 0}, 0.1);
  EXPECT_TRUE(c.messages.empty());

  const KneeSettings settings = Both();
  EXPECT_NEAR(KneeLogLikelihood(data, settings, m.k, m.nd, m.sd, m.tn, m.ts), m.logLikelihood,
              1e-12);
  for (int figure = 0; figure < 5; ++figure) {
    for (const double factor : {1 - 1e-5, 1 + 1e-5}) {
      double p[5] = {m.k, m.nd, m.sd, m.tn, m.ts};
      p[figure] = figure >= 3 ? std::pow(p[figure], factor) : p[figure] * factor;
      EXPECT_LE(KneeLogLikelihood(data, settings, p[0], p[1], p[2], p[3], p[4]), m.logLikelihood)
          << figure << " " << factor;
    }
  }
}

// The pearl chain of the library data: the published finite-zone slope and TN to their seven
// digits, and the independent figures.
TEST(KneeCurve, PearlChainMatchesThePublishedSlopeAndScatter) {
  const KneeCurve c = EvaluateKneeCurve(LibraryData(), Both());
  ASSERT_TRUE(c.pearlChain && c.pearlChain->ok) << c.pearlChain->message;
  const PearlChain& p = *c.pearlChain;
  EXPECT_EQ(p.specimens, 14);
  EXPECT_EQ(p.levels, (std::vector<double>{375, 400, 450}));
  EXPECT_NEAR(p.k, 9.880429, 5e-7);
  EXPECT_NEAR(p.tn, 6.779709, 5e-7);
  EXPECT_NEAR(p.k, 9.880429348541028, 1e-12);
  EXPECT_NEAR(p.meanStress, 403.57142857142856, 1e-12);
  EXPECT_NEAR(p.tn, 6.779709031525885, 1e-12);
  EXPECT_NEAR(p.ts, 1.2137437812703404, 1e-13);
  EXPECT_NEAR(p.n50AtMeanStress, 144673.5723698057, 1e-7);
}

// Fixed figures: each reported exactly as given and listed in order; the free ones at the
// simplex's optimum over them (with ND fixed through the profile search over SD).
TEST(KneeCurve, FixedFiguresMatchTheIndependentOptimum) {
  struct Case {
    const char* name;
    KneeSettings settings;
    std::vector<std::string> fixed;
    Figures expected;
  };
  const auto with = [](auto set) {
    KneeSettings s = Both();
    set(s);
    return s;
  };
  const std::vector<Case> cases = {
      {"k 8, TN 6",
       with([](KneeSettings& s) {
         s.fixedK = 8;
         s.fixedTn = 6;
       }),
       {"k", "tn"},
       {8, 557275.4739255, 333.5709441014, 6, 1.171261924272, -15.10454516803}},
      {"ND 5e5",
       with([](KneeSettings& s) { s.fixedNd = 5e5; }),
       {"nd"},
       {7.048697996518, 5e5, 332.8644439708, 5.233906191347, 1.17015399838, -14.75140217329}},
      {"ND 5e5, k 7",
       with([](KneeSettings& s) {
         s.fixedNd = 5e5;
         s.fixedK = 7;
       }),
       {"k", "nd"},
       {7, 5e5, 332.7187621406, 5.233020733076, 1.169954642951, -14.75258783808}},
      {"SD 340",
       with([](KneeSettings& s) { s.fixedSd = 340; }),
       {"sd"},
       {6.662733511002, 401053.3076741, 340, 5.217348916435, 1.190500962898, -15.20168431481}},
      {"TS 1.2",
       with([](KneeSettings& s) { s.fixedTs = 1.2; }),
       {"ts"},
       {6.662733615941, 449959.6663052, 334.1787038451, 5.217348933054, 1.2, -14.83213841471}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KneeCurve r = EvaluateKneeCurve(LibraryData(), c.settings);
    ASSERT_TRUE(r.ml && r.ml->ok) << r.ml->message;
    EXPECT_EQ(r.ml->fixed, c.fixed);
    EXPECT_EQ(r.ml->tsSource, c.settings.fixedTs ? TsSource::Fixed : TsSource::Ml);
    ExpectFigures(*r.ml, c.expected, 1e-7);
    EXPECT_GE(r.ml->logLikelihood, c.expected.logL - 1e-9);
    EXPECT_NEAR(r.ml->logLikelihood, c.expected.logL, 1e-8);
    const KneeSettings& f = c.settings;
    EXPECT_EQ(f.fixedK.value_or(r.ml->k), r.ml->k);
    EXPECT_EQ(f.fixedNd.value_or(r.ml->nd), r.ml->nd);
    EXPECT_EQ(f.fixedSd.value_or(r.ml->sd), r.ml->sd);
    EXPECT_EQ(f.fixedTn.value_or(r.ml->tn), r.ml->tn);
    EXPECT_EQ(f.fixedTs.value_or(r.ml->ts), r.ml->ts);
  }
  // The library's own test with k 8 and TN 6 fixed, within its 10 %.
  KneeSettings s = Both();
  s.fixedK = 8;
  s.fixedTn = 6;
  const KneeCurve r = EvaluateKneeCurve(LibraryData(), s);
  ASSERT_TRUE(r.ml->ok);
  EXPECT_TRUE(Within(r.ml->sd, 335, 0.1));
  EXPECT_TRUE(Within(r.ml->ts, 1.19, 0.1));
  EXPECT_TRUE(Within(r.ml->nd, 520000, 0.1));
}

// With a single mixed level TS is the pearl chain's, and the rest the optimum with TS so fixed;
// both within the library's published figures.
TEST(KneeCurve, OneMixedLevelTakesTsFromThePearlChain) {
  const KneeCurve c = EvaluateKneeCurve(OneMixedLevel(), Both(1e7));
  ASSERT_TRUE(c.ml && c.ml->ok) << c.ml->message;
  ASSERT_TRUE(c.pearlChain && c.pearlChain->ok);
  const PearlChain& p = *c.pearlChain;
  EXPECT_NEAR(p.k, 5.211092394017049, 1e-12);
  EXPECT_NEAR(p.tn, 1.9296102595398845, 1e-12);
  EXPECT_NEAR(p.meanStress, 592, 1e-12);
  EXPECT_NEAR(p.n50AtMeanStress, 112000.26305492374, 1e-7);
  EXPECT_TRUE(Within(p.k, 5.2, 0.1) && Within(p.tn, 1.93, 0.1));
  const KneeMl& m = *c.ml;
  EXPECT_EQ(m.tsSource, TsSource::PearlChain);
  EXPECT_TRUE(m.fixed.empty());
  EXPECT_EQ(m.ts, p.ts);
  EXPECT_EQ(c.finiteSpecimens, 9);
  EXPECT_EQ(c.infiniteSpecimens, 12);
  ExpectFigures(m, {7.990882842112, 539948.7704625, 489.4261817869, 2.513825217812, p.ts, 0}, 1e-7);
  EXPECT_GE(m.logLikelihood, 0.3548203158676 - 1e-9);
  ExpectFigures(m, {7.99, 541e3, 489.3, 2.51, 1.147, 0}, 0.1);
}

// Of two pure survival levels below the lowest failure the lower is dropped with its specimens;
// the library's data set with 290 MPa below 300 MPa loses its nine run-outs there.
TEST(KneeCurve, PureSurvivalLevelsBelowAllButTheHighestAreDropped) {
  Specimens s = LibraryData();
  s.erase(std::find_if(s.begin(), s.end(),
                       [](const StrengthSpecimen& x) { return x.stress == 300 && !x.runOut; }));
  Add(s, 1, 300, 1e7, true);
  Add(s, 9, 290, 1e7, true);
  Add(s, 3, 250, 2e7, true);
  const KneeCurve c = EvaluateKneeCurve(s, Both());
  EXPECT_EQ(c.droppedSpecimens, 12);
  EXPECT_EQ(c.infiniteSpecimens, 40);
  ASSERT_TRUE(c.ml->ok) << c.ml->message;
  // The dropped levels change nothing: the same as without them.
  Specimens without = s;
  std::erase_if(without, [](const StrengthSpecimen& x) { return x.stress < 300; });
  const KneeCurve d = EvaluateKneeCurve(without, Both());
  EXPECT_EQ(c.ml->logLikelihood, d.ml->logLikelihood);
  EXPECT_EQ(c.ml->sd, d.ml->sd);
}

// A curve built from known figures is found again: 60 specimens on each of eight levels, lives
// scattered about the sloped line, the strength of each about SD.
TEST(KneeCurve, ConstructedCurveIsRecovered) {
  const double k = 5, nd = 1e6, sd = 200, tn = 2, ts = 1.1;
  const double twoZ = 2.5631031310892007;
  const double sN = std::log10(tn) / twoZ, sS = std::log10(ts) / twoZ;
  std::mt19937_64 random(20261217);
  std::normal_distribution<double> normal;
  Specimens s;
  for (const double stress : {300.0, 270.0, 245.0, 225.0, 210.0, 200.0, 190.0, 180.0}) {
    for (int i = 0; i < 60; ++i) {
      const double strength = std::log10(sd) + sS * normal(random);
      const double life =
          std::log10(nd) + k * (std::log10(sd) - std::log10(stress)) + sN * normal(random);
      if (std::log10(stress) > strength && life < 7) {
        s.push_back({stress, std::pow(10.0, life), false});
      } else {
        s.push_back({stress, 1e7, true});
      }
    }
  }
  const KneeCurve c = EvaluateKneeCurve(s, Both());
  ASSERT_TRUE(c.ml->ok) << c.ml->message;
  EXPECT_NEAR(c.ml->k, k, 0.1 * k);
  EXPECT_NEAR(c.ml->nd, nd, 0.25 * nd);
  EXPECT_NEAR(c.ml->sd, sd, 0.02 * sd);
  EXPECT_NEAR(c.ml->tn, tn, 0.1 * tn);
  EXPECT_NEAR(c.ml->ts, ts, 0.03 * ts);
  EXPECT_EQ(c.ml->tsSource, TsSource::Ml);
}

// The order of the lines changes no figure, not even in its last bit, with ND free or fixed.
TEST(KneeCurve, LineOrderDoesNotMatter) {
  std::mt19937_64 random(7);
  for (const std::optional<double> nd : {std::optional<double>(), std::optional<double>(5e5)}) {
    KneeSettings settings = Both();
    settings.fixedNd = nd;
    Specimens s = LibraryData();
    const KneeCurve a = EvaluateKneeCurve(s, settings);
    ASSERT_TRUE(a.ml->ok && a.pearlChain->ok);
    for (int round = 0; round < 3; ++round) {
      std::shuffle(s.begin(), s.end(), random);
      const KneeCurve b = EvaluateKneeCurve(s, settings);
      ASSERT_TRUE(b.ml->ok);
      EXPECT_EQ(a.ml->k, b.ml->k);
      EXPECT_EQ(a.ml->nd, b.ml->nd);
      EXPECT_EQ(a.ml->sd, b.ml->sd);
      EXPECT_EQ(a.ml->tn, b.ml->tn);
      EXPECT_EQ(a.ml->ts, b.ml->ts);
      EXPECT_EQ(a.ml->logLikelihood, b.ml->logLikelihood);
      EXPECT_EQ(a.pearlChain->tn, b.pearlChain->tn);
      EXPECT_EQ(a.pearlChain->n50AtMeanStress, b.pearlChain->n50AtMeanStress);
    }
  }
}

// Each refusal: no figures, its message in the record's messages.
TEST(KneeCurve, RefusalsSayWhy) {
  struct Case {
    const char* name;
    Specimens specimens;
    KneeSettings settings;
    const char* mlWords;     // in the ML refusal; nullptr: the ML estimate stands
    const char* pearlWords;  // in the pearl chain's refusal; nullptr: it stands
  };
  const auto with = [](auto set) {
    KneeSettings s = Both();
    set(s);
    return s;
  };
  Specimens allBroken;
  AddBroken(allBroken, 400, {1e5, 2e5});
  AddBroken(allBroken, 300, {1e6, 2e6});
  Specimens twoAbove;  // two failures above the highest survival, none at or below it
  AddBroken(twoAbove, 400, {1e5});
  AddBroken(twoAbove, 350, {2e5});
  Add(twoAbove, 2, 300, 1e7, true);
  Specimens oneStress;  // the finite failures on a single stress
  AddBroken(oneStress, 400, {1e5, 2e5, 3e5});
  Add(oneStress, 2, 300, 1e7, true);
  Specimens rising;  // lives growing with the stress
  AddBroken(rising, 400, {1e6, 2e6});
  AddBroken(rising, 350, {1e5, 2e5});
  AddBroken(rising, 300, {2e5});
  Add(rising, 1, 300, 1e7, true);
  AddBroken(rising, 280, {3e5});
  Add(rising, 1, 280, 1e7, true);
  Specimens onALine;  // the finite failures exactly on a line in logarithms
  AddBroken(onALine, 1000, {1e3, 1e3});
  AddBroken(onALine, 100, {1e6, 1e6});
  AddBroken(onALine, 10, {1e9});
  Add(onALine, 1, 10, 1e10, true);
  Specimens fewInZone = OneMixedLevel();  // one mixed level and two failures above it
  fewInZone.erase(fewInZone.begin(), fewInZone.begin() + 2);
  fewInZone.erase(fewInZone.begin() + 1);
  const std::vector<Case> cases = {
      {"all five fixed", LibraryData(), with([](KneeSettings& s) {
         s.fixedK = 7;
         s.fixedNd = 5e5;
         s.fixedSd = 330;
         s.fixedTn = 5;
         s.fixedTs = 1.2;
       }),
       "すべて固定", nullptr},
      {"a fixed TN of 1", LibraryData(), with([](KneeSettings& s) { s.fixedTn = 1; }),
       "1より大きい", nullptr},
      {"no survival", allBroken, Both(), "破断しなかったデータがない", nullptr},
      {"two failures above", twoAbove, Both(), "3個以上", "3個以上"},
      {"one finite stress", oneStress, Both(), "3個以上", "3個以上"},
      {"lives rising with the stress", rising, with([](KneeSettings& s) { s.fixedTs = 1.2; }),
       "傾き k", "傾き k"},
      {"no life scatter", onALine, with([](KneeSettings& s) { s.fixedTs = 1.2; }), "TN を",
       "すべて等しい"},
      {"TS from a refused pearl chain", fewInZone, Both(1e7), "パールチェーン法が評価できません",
       "3個以上"},
      {"SD fixed far above every level", LibraryData(),
       with([](KneeSettings& s) { s.fixedSd = 1e4; }), "SD と TS", nullptr},
      {"ND fixed far off", LibraryData(), with([](KneeSettings& s) { s.fixedNd = 1e30; }),
       "探索範囲の端", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KneeCurve r = EvaluateKneeCurve(c.specimens, c.settings);
    ASSERT_TRUE(r.ml && r.pearlChain);
    std::size_t refusals = 0;
    for (const auto& [part, words] :
         {std::pair{&r.ml->message, c.mlWords}, std::pair{&r.pearlChain->message, c.pearlWords}}) {
      if (words == nullptr) {
        EXPECT_TRUE(part->empty()) << *part;
        continue;
      }
      ++refusals;
      EXPECT_NE(part->find(words), std::string::npos) << *part;
    }
    EXPECT_EQ(r.ml->ok, c.mlWords == nullptr);
    EXPECT_EQ(r.pearlChain->ok, c.pearlWords == nullptr);
    EXPECT_EQ(r.messages.size(), refusals);
    EXPECT_EQ(r.Refused(), refusals > 0);
  }
  // A fixed TN makes a line without scatter usable.
  KneeSettings fixedTn = Both();
  fixedTn.fixedTs = 1.2;
  fixedTn.fixedTn = 3;
  const KneeCurve line = EvaluateKneeCurve(onALine, fixedTn);
  ASSERT_TRUE(line.ml->ok) << line.ml->message;
  EXPECT_NEAR(line.ml->k, 3, 1e-12);
}

}  // namespace
}  // namespace sn::stats
