// The fatigue strength at the limit life: outcomes and zone, Dixon-Mood, maximum likelihood,
// probit.
//
// Data sets (shared with tests/statistics/reference_values.py):
// - ISO 12107's worked staircase example, steel S34MnV, step 20 MPa: published mean 282 MPa,
//   SD 10.6 MPa, D = 0.24 (not valid).
// - "probit horizons" and "library series": the public tests of the open fatigue library
//   boschresearch/pylife (tests/materialdata/woehler: the data set
//   data_pure_runout_horizon_and_mixed_horizons of its DIN 50100 probit test, whose published
//   median fatigue strength (its "SD") is 339.23834 MPa and TS 1.211044, and data_neg_res_1),
//   run-outs at 1e7 cycles.
// - "staircase": our own up-and-down series, also tests/data/statistics/staircase.dat.
// - "open side": few specimens whose interval of the mean is open above.
//
// Reference figures: `python3 tests/statistics/reference_values.py strength` (Python standard
// library only) forms the zone from the raw specimens, maximises the likelihood by Nelder-Mead on
// (mu, ln sigma), takes the standard errors from a finite-difference Hessian, the profile by
// golden-section search over ln sigma and its bounds by bisection on mu, and the probits from
// statistics.NormalDist. It printed (95 % interval; None: open):
//   probit horizons: levels {290: [0, 9], 300: [0, 9], 325: [2, 8], 350: [5, 1], 375: [6, 0]}
//     normal ML: mu=336.5728506516 sigma=13.1196786846 seMu=4.83846702 seSigma=4.4393117
//       logL=-7.751442697216 lower95=327.393436757887 upper95=347.86256254475336
//     normal probit on [300, 325, 350]: mean=339.4375440324 sd=24.04564689786 ts=1.199699021048
//     lognormal ML: mu=2.526696137663 sigma=0.01695345906591 seMu=0.00621253341
//       seSigma=0.00579441199 logL=-7.746242425697 lower95=2.514645339064921
//       upper95=2.540966061175517
//     lognormal probit on [300, 325, 350]: mean=2.530504930018 sd=0.03244501093531
//       ts=1.21104396312 median=339.2383404803
//   library series: levels {175: [2, 3], 200: [2, 1], 250: [5, 0]}
//     normal ML: mu=183.6370019794 sigma=27.12551102049 seMu=12.2903109 seSigma=17.7365392
//       logL=-5.343594628847 lower95=75.34423889661721 upper95=211.46264224125838
//     normal probit on [175, 200]: mean=200 sd=51.14813119354 ts=1.975060829783
//     lognormal ML: mu=2.2625753336 sigma=0.05895750537433 seMu=0.0267607826
//       seSigma=0.0359622465 logL=-5.381637360376 lower95=2.0252159914672268
//       upper95=2.3208365260067154
//     lognormal probit on [175, 200]: mean=2.301029995664 sd=0.1186471884873 ts=2.014211078388
//   staircase (limit 1e7): levels {240: [1, 3], 260: [2, 3], 280: [3, 1], 300: [3, 0]},
//     run-outs below the limit 1
//     normal ML: mu=261.4968718616 sigma=23.83969297551 seMu=8.56190609 seSigma=11.3834981
//       logL=-8.149627499905 lower95=222.94858683814607 upper95=284.40518377474496
//     normal probit on [240, 260, 280]: mean=272.3386450825 sd=30.45397439103 ts=1.334561632868
//     lognormal ML: mu=2.41646266322 sigma=0.03951454479071 seMu=0.0141683064
//       seSigma=0.018827947 logL=-8.202823063859 lower95=2.3505930851545154
//       upper95=2.454304885307528
//     lognormal probit on [240, 260, 280]: mean=2.434825991858 sd=0.05112037514582
//       ts=1.352155981264
//   open side: levels {260: [0, 3], 280: [1, 2], 300: [2, 1]}
//     normal ML: mu=290.9934842533 sigma=16.41961049753 seMu=8.76291904 seSigma=10.3907391
//       logL=-3.971360934152 lower95=269.36848514904557 upper95=None
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "statistics/Distributions.h"
#include "statistics/FatigueStrength.h"

namespace sn::stats {
namespace {

using Specimens = std::vector<StrengthSpecimen>;

// count specimens at stress, each with these cycles, broken or run-out.
void Add(Specimens& s, int count, double stress, double cycles, bool runOut) {
  for (int i = 0; i < count; ++i) s.push_back({stress, cycles, runOut});
}

Specimens IsoS34MnV() {
  Specimens s;
  Add(s, 3, 300, 1e6, false);
  Add(s, 2, 280, 1e6, false);
  Add(s, 4, 280, 1e7, true);
  Add(s, 3, 260, 1e7, true);
  return s;
}

Specimens ProbitHorizons() {
  Specimens s;
  for (const double n : {3.4e4, 5.4e4, 6.0e4, 7.6e4}) s.push_back({450, n, false});
  for (const double n : {5.3e4, 9.4e4, 2.07e5, 2.27e5}) s.push_back({400, n, false});
  for (const double n : {6.8e4, 2.34e5, 3.96e5, 5.0e5, 6.0e5, 7.09e5}) s.push_back({375, n, false});
  for (const double n : {1.7e5, 1.87e5, 2.2e5, 2.89e5, 3.09e5}) s.push_back({350, n, false});
  Add(s, 1, 350, 1e7, true);
  s.push_back({325, 6.75e5, false});
  s.push_back({325, 7.51e5, false});
  Add(s, 8, 325, 1e7, true);
  Add(s, 9, 300, 1e7, true);
  Add(s, 9, 290, 1e7, true);
  return s;
}

Specimens LibrarySeries() {
  Specimens s;
  for (const double n : {127700, 108000, 124000, 127000, 101000}) s.push_back({450, n, false});
  for (const double n : {199000, 213600, 166000, 146000, 140600}) s.push_back({400, n, false});
  for (const double n : {295000, 264000, 330000, 352000, 438000}) s.push_back({350, n, false});
  for (const double n : {645600, 412000, 772000, 501200, 593600}) s.push_back({300, n, false});
  for (const double n : {1856000, 1989900, 2114500, 1121400, 1233600}) {
    s.push_back({250, n, false});
  }
  s.push_back({200, 1e7, true});
  s.push_back({200, 5131700, false});
  s.push_back({200, 3857300, false});
  s.push_back({175, 9620900, false});
  s.push_back({175, 7634000, false});
  Add(s, 3, 175, 1e7, true);
  return s;
}

// In test order, as tests/data/statistics/staircase.dat.
Specimens Staircase() {
  return {{280, 2.1e6, false}, {260, 1e7, true},    {280, 3.4e6, false}, {260, 4.4e6, false},
          {240, 1e7, true},    {260, 1.3e7, false}, {280, 1e7, true},    {300, 1.2e6, false},
          {280, 5.6e6, false}, {260, 2.9e6, false}, {240, 1e7, true},    {260, 1e7, true},
          {280, 5e6, true},    {300, 8.7e5, false}, {300, 2.6e6, false}, {240, 6.3e6, false},
          {240, 1e7, true}};
}

Specimens OpenSide() {
  Specimens s{{300, 1e6, false}, {300, 2e6, false}, {300, 1e7, true}, {280, 3e6, false}};
  Add(s, 2, 280, 1e7, true);
  Add(s, 3, 260, 1e7, true);
  return s;
}

// Failures more frequent at the lower stress: 2 of 3 at 260 MPa, 1 of 3 at 280 MPa.
Specimens Falling() {
  Specimens s;
  Add(s, 2, 260, 1e5, false);
  Add(s, 1, 260, 1e7, true);
  Add(s, 1, 280, 1e5, false);
  Add(s, 2, 280, 1e7, true);
  return s;
}

const std::vector<StrengthMethod> kAll{StrengthMethod::DixonMood, StrengthMethod::MaximumLikelihood,
                                       StrengthMethod::Probit};

StrengthSettings Settings(StrengthScale scale = StrengthScale::Normal, double limit = 0) {
  StrengthSettings s;
  s.methods = kAll;
  s.scale = scale;
  s.limitCycles = limit;
  return s;
}

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual, expected, tolerance * std::abs(expected)) << what;
}

// ---- Outcomes and zone -----------------------------------------------------------------------

// At a chosen limit a broken specimen beyond it survives and a run-out stopped before it is left
// out; the zone ends at the lowest failure above the highest survival.
TEST(FatigueStrengthZone, OutcomesAtAChosenLimit) {
  const Specimens specimens = Staircase();
  const FatigueStrength s =
      EvaluateFatigueStrength(specimens, Settings(StrengthScale::Normal, 1e7));
  EXPECT_EQ(s.limitCycles, 1e7);
  EXPECT_EQ(s.runOutsBelowLimit, 1);
  EXPECT_EQ(s.specimens, 16);
  EXPECT_EQ(s.zoneTop, 300);
  ASSERT_EQ(s.levels.size(), 4u);
  const int expected[4][3] = {{240, 1, 3}, {260, 2, 3}, {280, 3, 1}, {300, 3, 0}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(s.levels[k].stress, expected[k][0]);
    EXPECT_EQ(s.levels[k].broken, expected[k][1]);
    EXPECT_EQ(s.levels[k].runOuts, expected[k][2]);
  }
  EXPECT_EQ(s.outcomes[5], StrengthOutcome::Survival);  // 260 MPa broken at 1.3e7
  EXPECT_EQ(s.outcomes[12], StrengthOutcome::Unknown);  // 280 MPa run-out at 5e6
  EXPECT_EQ(s.outcomes[0], StrengthOutcome::Failure);
  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
}

// Without a chosen limit the limit is the shortest run-out's life, which every run-out reached:
// the run-out at 5e6 now survives, and so do the failures beyond 5e6 cycles.
TEST(FatigueStrengthZone, DefaultLimitIsTheShortestRunOut) {
  const Specimens specimens = Staircase();
  const FatigueStrength s = EvaluateFatigueStrength(specimens, Settings());
  EXPECT_EQ(s.limitCycles, 5e6);
  EXPECT_EQ(s.runOutsBelowLimit, 0);
  EXPECT_EQ(s.outcomes[8], StrengthOutcome::Survival);   // 280 MPa broken at 5.6e6
  EXPECT_EQ(s.outcomes[15], StrengthOutcome::Survival);  // 240 MPa broken at 6.3e6
  EXPECT_EQ(s.outcomes[12], StrengthOutcome::Survival);
}

// No figure depends on the order of the specimens.
TEST(FatigueStrengthZone, OrderDoesNotMatter) {
  Specimens specimens = ProbitHorizons();
  const FatigueStrength first = EvaluateFatigueStrength(specimens, Settings());
  std::mt19937 random(7);
  std::shuffle(specimens.begin(), specimens.end(), random);
  const FatigueStrength second = EvaluateFatigueStrength(specimens, Settings());
  ASSERT_EQ(first.levels.size(), second.levels.size());
  for (std::size_t k = 0; k < first.levels.size(); ++k) {
    EXPECT_EQ(first.levels[k].stress, second.levels[k].stress);
    EXPECT_EQ(first.levels[k].broken, second.levels[k].broken);
  }
  ASSERT_TRUE(first.ml && first.ml->ok && second.ml && second.ml->ok);
  EXPECT_EQ(first.ml->mean, second.ml->mean);
  EXPECT_EQ(first.ml->meanLower, second.ml->meanLower);
  EXPECT_EQ(first.probit->mean, second.probit->mean);
}

struct RefusalCase {
  const char* name;
  Specimens specimens;
  double limit;
  StrengthScale scale;
  std::string message;  // the one message, given to every method
};

// Data that cannot be evaluated at all: every method refused with one message.
TEST(FatigueStrengthZone, RefusalsOfTheWholeEvaluation) {
  const std::vector<RefusalCase> cases = {
      {"no run-out and no limit",
       {{300, 1e5, false}, {280, 1e6, false}},
       0,
       StrengthScale::Normal,
       "疲労限度: 限界寿命が指定されておらず未破断データもないため、評価できません。"},
      {"every specimen outlives the limit",
       {{300, 1e5, false}, {280, 1e6, true}},
       1e4,
       StrengthScale::Normal,
       "疲労限度: "
       "限界寿命で破断したデータと破断しなかったデータの両方がないため、評価できません。"},
      {"no survival",
       {{300, 1e5, false}, {280, 1e6, true}},
       1e7,
       StrengthScale::Normal,
       "疲労限度: "
       "限界寿命で破断したデータと破断しなかったデータの両方がないため、評価できません。"},
      {"a stress of zero on the log scale",
       {{0, 1e5, false}, {280, 1e7, true}},
       0,
       StrengthScale::LogNormal,
       "疲労限度: 対数正規分布での評価には正の応力が必要です。"},
  };
  for (const RefusalCase& c : cases) {
    StrengthSettings settings = Settings(c.scale, c.limit);
    const FatigueStrength s = EvaluateFatigueStrength(c.specimens, settings);
    EXPECT_EQ(s.messages, std::vector<std::string>{c.message}) << c.name;
    ASSERT_TRUE(s.dixonMood && s.ml && s.probit) << c.name;
    EXPECT_FALSE(s.dixonMood->ok || s.ml->ok || s.probit->ok) << c.name;
    EXPECT_EQ(s.ml->message, c.message) << c.name;
    EXPECT_TRUE(s.Refused()) << c.name;
    EXPECT_FALSE(s.MedianStress(StrengthMethod::Probit)) << c.name;
  }
}

// Only the methods asked for are present.
TEST(FatigueStrengthZone, OnlyTheMethodsAskedFor) {
  StrengthSettings settings;
  settings.methods = {StrengthMethod::Probit};
  const FatigueStrength s = EvaluateFatigueStrength(IsoS34MnV(), settings);
  EXPECT_FALSE(s.dixonMood || s.ml);
  ASSERT_TRUE(s.probit && s.probit->ok) << s.probit->message;
  EXPECT_FALSE(s.Refused());
  EXPECT_EQ(s.MedianStress(StrengthMethod::Probit), s.probit->medianStress);
}

// The reported probabilities: those strictly between 0 and 100, ascending without repeats; the
// others dropped with a message. Each stress is the mean plus z_P standard deviations.
TEST(FatigueStrengthZone, ProbabilitiesChosen) {
  StrengthSettings settings = Settings();
  settings.probabilities = {90, 0, 2.5, 100, 90, -1};
  const FatigueStrength s = EvaluateFatigueStrength(IsoS34MnV(), settings);
  EXPECT_EQ(s.probabilities, (std::vector<double>{2.5, 90}));
  EXPECT_EQ(s.messages.size(), 4u + 1u);  // four dropped, and the ML refusal
  ASSERT_TRUE(s.dixonMood && s.dixonMood->ok);
  ASSERT_EQ(s.dixonMood->atProbabilities.size(), 2u);
  EXPECT_EQ(s.dixonMood->atProbabilities[0].probability, 2.5);
  EXPECT_NEAR(s.dixonMood->atProbabilities[0].stress,
              s.dixonMood->mean + *NormalQuantileExact(0.025) * s.dixonMood->sd, 1e-12);
}

// ---- Dixon-Mood ----------------------------------------------------------------------------

// ISO 12107's worked example: failures are the less frequent outcome, counted from 280 MPa up.
TEST(FatigueStrengthDixonMood, IsoWorkedExample) {
  const FatigueStrength s = EvaluateFatigueStrength(IsoS34MnV(), Settings());
  ASSERT_TRUE(s.dixonMood && s.dixonMood->ok) << s.dixonMood->message;
  const DixonMoodStrength& d = *s.dixonMood;
  EXPECT_TRUE(d.eventBroken);
  EXPECT_EQ(d.step, 20);
  EXPECT_EQ(d.lowestLevel, 280);
  EXPECT_EQ(d.a, 3);
  EXPECT_EQ(d.b, 3);
  EXPECT_EQ(d.c, 5);
  EXPECT_DOUBLE_EQ(d.d, 0.24);
  EXPECT_DOUBLE_EQ(d.mean, 282);
  EXPECT_FALSE(d.valid);
  EXPECT_DOUBLE_EQ(d.sd, 10.6);
  EXPECT_DOUBLE_EQ(d.medianStress, 282);
  ASSERT_EQ(d.atProbabilities.size(), 3u);
  EXPECT_NEAR(d.atProbabilities[0].stress, 282 - 1.2815515655446004 * 10.6, 1e-10);
}

// The staircase fixture has more failures than survivals: the survivals are counted, from 240 MPa
// up, and D = 24/49 > 0.3 makes the standard deviation formula valid.
TEST(FatigueStrengthDixonMood, SurvivalsCountedWhenRarer) {
  const FatigueStrength s =
      EvaluateFatigueStrength(Staircase(), Settings(StrengthScale::Normal, 1e7));
  ASSERT_TRUE(s.dixonMood && s.dixonMood->ok);
  const DixonMoodStrength& d = *s.dixonMood;
  EXPECT_FALSE(d.eventBroken);
  EXPECT_EQ(d.lowestLevel, 240);
  EXPECT_EQ(d.a, 5);
  EXPECT_EQ(d.b, 7);
  EXPECT_EQ(d.c, 7);
  EXPECT_TRUE(d.valid);
  EXPECT_DOUBLE_EQ(d.mean, 240 + 20 * (5.0 / 7 + 0.5));
  EXPECT_DOUBLE_EQ(d.sd, 1.62 * 20 * (24.0 / 49 + 0.029));
}

// A tie of failures and survivals counts the failures; D exactly 0.3 is not valid.
TEST(FatigueStrengthDixonMood, TieAndTheValidityBoundary) {
  Specimens tie{{300, 1e5, false}, {280, 1e7, true}, {280, 1e5, false}, {260, 1e7, true}};
  const FatigueStrength t = EvaluateFatigueStrength(tie, Settings());
  ASSERT_TRUE(t.dixonMood && t.dixonMood->ok);
  EXPECT_TRUE(t.dixonMood->eventBroken);
  EXPECT_EQ(t.dixonMood->lowestLevel, 280);
  // Failures 2, 17, 0, 1 on four levels: A = 20, B = 26, C = 20, D = (520 - 400) / 400 = 0.3.
  Specimens boundary;
  Add(boundary, 2, 200, 1e5, false);
  Add(boundary, 17, 210, 1e5, false);
  Add(boundary, 1, 230, 1e5, false);
  Add(boundary, 10, 200, 1e7, true);
  Add(boundary, 5, 210, 1e7, true);
  Add(boundary, 6, 220, 1e7, true);
  const FatigueStrength b = EvaluateFatigueStrength(boundary, Settings());
  ASSERT_TRUE(b.dixonMood && b.dixonMood->ok) << b.dixonMood->message;
  EXPECT_EQ(b.dixonMood->a, 20);
  EXPECT_EQ(b.dixonMood->b, 26);
  EXPECT_EQ(b.dixonMood->c, 20);
  EXPECT_FALSE(b.dixonMood->valid);
  EXPECT_DOUBLE_EQ(b.dixonMood->sd, 0.53 * 10);
}

// Unequal steps, a single level, and the log scale of levels equally spaced in MPa are refused.
TEST(FatigueStrengthDixonMood, Refusals) {
  const std::string spacing = "Dixon–Mood法: 応力水準が等間隔でないため、評価できません。";
  const FatigueStrength unequal = EvaluateFatigueStrength(LibrarySeries(), Settings());
  ASSERT_TRUE(unequal.dixonMood);
  EXPECT_FALSE(unequal.dixonMood->ok);
  EXPECT_EQ(unequal.dixonMood->message, spacing);
  EXPECT_EQ(unequal.messages.front(), spacing);
  const FatigueStrength logScale =
      EvaluateFatigueStrength(IsoS34MnV(), Settings(StrengthScale::LogNormal));
  EXPECT_EQ(logScale.dixonMood->message, spacing);
  const FatigueStrength single =
      EvaluateFatigueStrength(Specimens{{280, 1e5, false}, {280, 1e7, true}}, Settings());
  EXPECT_EQ(single.dixonMood->message, "Dixon–Mood法: 2水準以上の応力が必要です。");
}

// ---- Maximum likelihood --------------------------------------------------------------------

struct MlReference {
  const char* name;
  Specimens (*specimens)();
  double limit;
  StrengthScale scale;
  double mu, sigma, seMu, seSigma, logL;
  std::optional<double> lower, upper;
};

const MlReference kMlReferences[] = {
    {"horizonsNormal", ProbitHorizons, 0, StrengthScale::Normal, 336.5728506516, 13.1196786846,
     4.83846702, 4.4393117, -7.751442697216, 327.393436757887, 347.86256254475336},
    {"horizonsLog", ProbitHorizons, 0, StrengthScale::LogNormal, 2.526696137663, 0.01695345906591,
     0.00621253341, 0.00579441199, -7.746242425697, 2.514645339064921, 2.540966061175517},
    {"seriesNormal", LibrarySeries, 0, StrengthScale::Normal, 183.6370019794, 27.12551102049,
     12.2903109, 17.7365392, -5.343594628847, 75.34423889661721, 211.46264224125838},
    {"seriesLog", LibrarySeries, 0, StrengthScale::LogNormal, 2.2625753336, 0.05895750537433,
     0.0267607826, 0.0359622465, -5.381637360376, 2.0252159914672268, 2.3208365260067154},
    {"staircaseNormal", Staircase, 1e7, StrengthScale::Normal, 261.4968718616, 23.83969297551,
     8.56190609, 11.3834981, -8.149627499905, 222.94858683814607, 284.40518377474496},
    {"staircaseLog", Staircase, 1e7, StrengthScale::LogNormal, 2.41646266322, 0.03951454479071,
     0.0141683064, 0.018827947, -8.202823063859, 2.3505930851545154, 2.454304885307528},
    {"openAbove", OpenSide, 0, StrengthScale::Normal, 290.9934842533, 16.41961049753, 8.76291904,
     10.3907391, -3.971360934152, 269.36848514904557, std::nullopt},
};

class FatigueStrengthMl : public testing::TestWithParam<MlReference> {};

// The optimum, its standard errors and its profile bounds agree with the independent search;
// the optimum is a maximum; a side that never reaches the quantile has no bound and a message.
TEST_P(FatigueStrengthMl, AgreesWithAnIndependentSearch) {
  const MlReference& r = GetParam();
  const Specimens specimens = r.specimens();
  const FatigueStrength s = EvaluateFatigueStrength(specimens, Settings(r.scale, r.limit));
  ASSERT_TRUE(s.ml && s.ml->ok) << s.ml->message;
  const MlStrength& m = *s.ml;
  ExpectRelative(m.mean, r.mu, 1e-8, "mean");
  ExpectRelative(m.sd, r.sigma, 1e-7, "sd");
  ExpectRelative(m.logLikelihood, r.logL, 1e-10, "logLikelihood");
  ExpectRelative(m.seMean, r.seMu, 1e-4, "seMean");
  ExpectRelative(m.seSd, r.seSigma, 1e-4, "seSd");
  EXPECT_EQ(m.confidence, 95);
  ASSERT_EQ(m.meanLower.has_value(), r.lower.has_value());
  ASSERT_EQ(m.meanUpper.has_value(), r.upper.has_value());
  if (r.lower) ExpectRelative(*m.meanLower, *r.lower, 1e-9, "meanLower");
  if (r.upper) ExpectRelative(*m.meanUpper, *r.upper, 1e-9, "meanUpper");
  const bool open = !r.upper;
  EXPECT_EQ(std::count(s.messages.begin(), s.messages.end(),
                       "最尤法: 平均の信頼区間は上側が開いています（上限なし）。"),
            open ? 1 : 0);
  for (const double step : {-1e-6, 1e-6}) {
    EXPECT_LT(StrengthLogLikelihood(s, m.mean + step * m.sd, m.sd), m.logLikelihood);
    EXPECT_LT(StrengthLogLikelihood(s, m.mean, m.sd * (1 + step)), m.logLikelihood);
  }
  const double median = r.scale == StrengthScale::LogNormal ? std::pow(10.0, m.mean) : m.mean;
  EXPECT_DOUBLE_EQ(m.medianStress, median);
}

INSTANTIATE_TEST_SUITE_P(PublicAndOwnData,
                         FatigueStrengthMl,
                         testing::ValuesIn(kMlReferences),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// No finite maximum with sigma > 0: separation (the ISO example: no failure below a survival),
// failures all below the survivals, and failures that do not grow more likely with stress.
TEST(FatigueStrengthMlRefusals, NoFiniteMaximum) {
  const std::vector<std::pair<Specimens, std::string>> cases = {
      {IsoS34MnV(),
       "最尤法: 破断がすべて未破断以上の応力にある（分離している）ため、最尤推定値がありません。"},
      {{{260, 1e5, false}, {280, 1e7, true}, {300, 1e7, true}},
       "最尤法: 破断がすべて未破断以下の応力にあるため、最尤推定値がありません。"},
      {Falling(), "最尤法: 応力が高いほど破断しやすいという関係が得られないため、評価できません。"},
  };
  for (const auto& [specimens, message] : cases) {
    const FatigueStrength s = EvaluateFatigueStrength(specimens, Settings());
    ASSERT_TRUE(s.ml);
    EXPECT_FALSE(s.ml->ok);
    EXPECT_EQ(s.ml->message, message);
    EXPECT_NE(std::find(s.messages.begin(), s.messages.end(), message), s.messages.end());
  }
}

// A confidence outside 50..100 gives the fit without an interval, and a message.
TEST(FatigueStrengthMlRefusals, ConfidenceOutOfRange) {
  for (const double confidence : {50.0, 100.0, 20.0}) {
    StrengthSettings settings = Settings();
    settings.methods = {StrengthMethod::MaximumLikelihood};
    settings.confidencePercent = confidence;
    const FatigueStrength s = EvaluateFatigueStrength(ProbitHorizons(), settings);
    ASSERT_TRUE(s.ml && s.ml->ok);
    EXPECT_FALSE(s.ml->meanLower || s.ml->meanUpper);
    EXPECT_EQ(s.ml->confidence, confidence);
    EXPECT_FALSE(s.Refused());
    EXPECT_NE(std::find(s.messages.begin(), s.messages.end(),
                        "最尤法: 信頼水準は50%より大きく100%より小さい値を指定してください。"
                        "平均の信頼区間は求めません。"),
              s.messages.end());
  }
}

// ---- Probit --------------------------------------------------------------------------------

// The library's DIN 50100 probit test: the pure run-out level 290 MPa and the top level of
// failures only (375 MPa) are left out; SD and TS as published.
TEST(FatigueStrengthProbit, PublishedDin50100Example) {
  const FatigueStrength s =
      EvaluateFatigueStrength(ProbitHorizons(), Settings(StrengthScale::LogNormal));
  ASSERT_TRUE(s.probit && s.probit->ok) << s.probit->message;
  const ProbitStrength& p = *s.probit;
  ASSERT_EQ(p.levelsUsed.size(), 3u);
  const double expected[3][3] = {{300, 9, 0}, {325, 10, 2}, {350, 6, 5}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(p.levelsUsed[k].stress, expected[k][0]);
    EXPECT_EQ(p.levelsUsed[k].n, expected[k][1]);
    EXPECT_EQ(p.levelsUsed[k].r, expected[k][2]);
  }
  EXPECT_DOUBLE_EQ(p.levelsUsed[0].probability, 1 - std::pow(0.5, 1.0 / 9));
  EXPECT_DOUBLE_EQ(p.levelsUsed[1].probability, 5.0 / 31);
  EXPECT_DOUBLE_EQ(p.levelsUsed[2].probability, 14.0 / 19);
  EXPECT_NEAR(p.medianStress, 339.23834, 5e-6);  // published to 8 digits
  ASSERT_TRUE(p.ts);
  EXPECT_NEAR(*p.ts, 1.211044, 5e-7);  // published to 7 digits
  ExpectRelative(p.medianStress, 339.2383404803, 1e-11, "median");
  ExpectRelative(p.sd, 0.03244501093531, 1e-11, "sd");
  ExpectRelative(*p.ts, 1.21104396312, 1e-10, "ts");
}

struct ProbitReference {
  const char* name;
  Specimens (*specimens)();
  double limit;
  StrengthScale scale;
  std::vector<double> levels;
  double mean, sd, ts;
};

// Every data set in both scales against the independent figures.
TEST(FatigueStrengthProbit, AgreesWithAnIndependentComputation) {
  const std::vector<ProbitReference> references = {
      {"horizons",
       ProbitHorizons,
       0,
       StrengthScale::Normal,
       {300, 325, 350},
       339.4375440324,
       24.04564689786,
       1.199699021048},
      {"series",
       LibrarySeries,
       0,
       StrengthScale::Normal,
       {175, 200},
       200,
       51.14813119354,
       1.975060829783},
      {"series",
       LibrarySeries,
       0,
       StrengthScale::LogNormal,
       {175, 200},
       2.301029995664,
       0.1186471884873,
       2.014211078388},
      {"staircase",
       Staircase,
       1e7,
       StrengthScale::Normal,
       {240, 260, 280},
       272.3386450825,
       30.45397439103,
       1.334561632868},
      {"staircase",
       Staircase,
       1e7,
       StrengthScale::LogNormal,
       {240, 260, 280},
       2.434825991858,
       0.05112037514582,
       1.352155981264},
  };
  for (const ProbitReference& r : references) {
    const FatigueStrength s = EvaluateFatigueStrength(r.specimens(), Settings(r.scale, r.limit));
    ASSERT_TRUE(s.probit && s.probit->ok) << r.name << ": " << s.probit->message;
    std::vector<double> used;
    for (const ProbitLevel& l : s.probit->levelsUsed) used.push_back(l.stress);
    EXPECT_EQ(used, r.levels) << r.name;
    ExpectRelative(s.probit->mean, r.mean, 1e-11, r.name);
    ExpectRelative(s.probit->sd, r.sd, 1e-11, r.name);
    ASSERT_TRUE(s.probit->ts) << r.name;
    ExpectRelative(*s.probit->ts, r.ts, 1e-11, r.name);
  }
}

// Fewer than two levels, no level with both outcomes, a falling probit line; and TS without
// meaning when S(10 %) is not above 0 MPa in the normal scale.
TEST(FatigueStrengthProbit, RefusalsAndUndefinedScatter) {
  const std::vector<std::pair<Specimens, std::string>> cases = {
      {{{280, 1e5, false}, {280, 1e7, true}}, "プロビット法: 2水準以上の応力が必要です。"},
      {IsoS34MnV(), ""},
      {{{300, 1e5, false}, {280, 1e7, true}, {260, 1e7, true}, {300, 1e5, false}},
       "プロビット法: 2水準以上の応力が必要です。"},
      {{{280, 1e5, false}, {300, 1e7, true}, {260, 1e7, true}},
       "プロビット法: 破断と未破断が混在する応力水準が必要です。"},
      {OpenSide(), ""},
      {Falling(),
       "プロビット法: 応力が高いほど破断確率が高いという関係が得られないため、評価できません。"},
  };
  for (const auto& [specimens, message] : cases) {
    const FatigueStrength s = EvaluateFatigueStrength(specimens, Settings());
    ASSERT_TRUE(s.probit);
    EXPECT_EQ(s.probit->ok, message.empty()) << message;
    EXPECT_EQ(s.probit->message, message);
  }
  // 10 MPa: 2 of 5 broken, 20 MPa: 3 of 5: mean 20 MPa, sd 20.4 MPa, S(10 %) < 0.
  Specimens low;
  Add(low, 2, 10, 1e5, false);
  Add(low, 3, 10, 1e7, true);
  Add(low, 3, 20, 1e5, false);
  Add(low, 2, 20, 1e7, true);
  const FatigueStrength s = EvaluateFatigueStrength(low, Settings());
  ASSERT_TRUE(s.probit && s.probit->ok);
  EXPECT_FALSE(s.probit->ts);
  EXPECT_LT(s.probit->atProbabilities.front().stress, 0);
}

}  // namespace
}  // namespace sn::stats
