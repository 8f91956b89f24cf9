// The comparison of several series: nested censored fits, likelihood-ratio and F tests, life
// factors, and the refusals.
//
// Reference figures: tests/statistics/series_reference.py writes the likelihood out term by term
// in 40-digit arithmetic (mpmath), finds its maximum by Nelder-Mead polished by a root search on
// the numerically differentiated gradient, takes the tails from the incomplete gamma and beta
// functions and the life factors' standard errors from a numerical Hessian. The first series is
// the public documentation example of an open reliability library's S-N diagram function
// (twelve failures, five run-outs at 1e7 cycles); the second is the steel of StatisticsData.h or
// of the analysis fixture steel.dat (whose parallel fit needs the full Newton step at the end:
// there the rise of a step is below the rounding of the log-likelihood's sum).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "statistics/CensoredFit.h"
#include "statistics/SeriesComparison.h"
#include "tests/statistics/StatisticsData.h"
#include "tests/support/SpecimenData.h"

namespace sn::stats {
namespace {

TestDataSet ReliabilityExample() {
  return test::MakeDataSet({{340, 15000},
                            {300, 24000},
                            {290, 36000},
                            {275, 80000},
                            {260, 177000},
                            {255, 162000},
                            {250, 301000},
                            {235, 290000},
                            {230, 361000},
                            {220, 881000},
                            {215, 1300000},
                            {210, 2500000}},
                           {{210, 1e7}, {210, 1e7}, {205, 1e7}, {205, 1e7}, {205, 1e7}});
}

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected))) << what;
}

// The steel of tests/data/analysis/steel.dat: eight failures, two run-outs.
TestDataSet SteelFixture() {
  return test::MakeDataSet({{420, 6.0e4},
                            {400, 1.1e5},
                            {380, 1.4e5},
                            {350, 3.5e5},
                            {330, 4.6e5},
                            {300, 1.1e6},
                            {280, 1.4e6},
                            {260, 2.9e6}},
                           {{250, 1.0e7}, {240, 1.2e7}});
}

struct Reference {
  const char* name;
  TestDataSet (*second)();
  bool doubleLog;
  double sepA1, sepA2, sepB1, sepB2, sepSigma, sepLl;
  double parA1, parA2, parB, parSigma, parLl;
  double oneA, oneB, oneSigma, oneLl;
  double lrSlopes, lrSlopesP, lrLines, lrLinesP;
  double fSlopes, fSlopesP, fLines, fLinesP;
  double factor, lower, upper;
};

// Figures printed by series_reference.py, in the order of the record: separate, parallel,
// single, the LR and F tests, the life factor.
// clang-format off
const Reference kReferences[] = {
    {"semi", test::SteelData, false,
     11.8383728904549, 12.8020720814113, -0.02468955986263, -0.0216085322678385, 0.408668041277538, -19.3156379757533,
     11.528626845696, 13.3760111814045, -0.0234167719417422, 0.415794699639834, -19.6014482617771,
     9.73598085962191, -0.0134651456887305, 0.918779021588651, -37.198890096815,
     0.571620572047635, 0.449615661933223, 35.1948836700757, 2.98306231566751e-9,
     0.14334159192484, 0.709409886340841, 214.395200784302, 8.40930590590909e-12,
     70.3694790144462, 26.3264130408812, 188.094882849215},
    {"double", test::SteelData, true,
     41.1578929696319, 45.5675939228033, -14.8404076726157, -15.8634010753979, 0.360096195488221, -16.3063995597723,
     41.9641961422417, 43.8574420759566, -15.1785244933504, 0.36092646007148, -16.3948380055072,
     27.2602825594811, -8.72867458457348, 0.914487816260531, -36.9844119793657,
     0.176876891469752, 0.674071043375438, 41.1791479477171, 1.38896431796944e-10,
     2.21074132546112, 0.154360006340603, 275.097617386991, 9.27738904276665e-13,
     78.2070552714061, 33.2092977048529, 184.175635046054},
    {"fixture", SteelFixture, true,
     40.8326283542855, 30.3214416796374, -14.7074750576584, -9.75840833784206, 0.325368153167204, -12.2235192789417,
     35.9735101849424, 37.6208514593875, -12.6627009461083, 0.385621899940978, -15.2896522924363,
     25.8432678517356, -8.20188569063023, 0.810787097314628, -30.1616199580576,
     6.13226602698914, 0.0132736637181224, 29.7439353312425, 4.93046313426631e-8,
     9.65323257661151, 0.00678022048623159, 221.779373883657, 3.47117632381371e-11,
     44.3957374571001, 16.6079816047154, 118.676763454516},
};
// clang-format on

class SeriesReference : public testing::TestWithParam<Reference> {};

// Every figure of the comparison agrees with the independent computation.
TEST_P(SeriesReference, AgreesWithIndependentFigures) {
  const Reference& r = GetParam();
  const TestDataSet first = ReliabilityExample();
  const TestDataSet second = r.second();
  const SeriesComparisonResult result =
      CompareSeries({{"example", &first}, {"steel", &second}}, r.doubleLog, 95);
  ASSERT_TRUE(result.comparison.has_value()) << result.messages.front();
  const auto& c = *result.comparison;
  constexpr double kTol = 1e-7;
  ExpectRelative(c.separate.a[0], r.sepA1, kTol, "separate a1");
  ExpectRelative(c.separate.a[1], r.sepA2, kTol, "separate a2");
  ExpectRelative(c.separate.b[0], r.sepB1, kTol, "separate b1");
  ExpectRelative(c.separate.b[1], r.sepB2, kTol, "separate b2");
  ExpectRelative(c.separate.sigma, r.sepSigma, kTol, "separate sigma");
  ExpectRelative(c.separate.logLikelihood, r.sepLl, kTol, "separate logL");
  ExpectRelative(c.parallel.a[0], r.parA1, kTol, "parallel a1");
  ExpectRelative(c.parallel.a[1], r.parA2, kTol, "parallel a2");
  ExpectRelative(c.parallel.b[0], r.parB, kTol, "parallel b");
  ExpectRelative(c.parallel.sigma, r.parSigma, kTol, "parallel sigma");
  ExpectRelative(c.parallel.logLikelihood, r.parLl, kTol, "parallel logL");
  ExpectRelative(c.single.a[0], r.oneA, kTol, "single a");
  ExpectRelative(c.single.b[0], r.oneB, kTol, "single b");
  ExpectRelative(c.single.sigma, r.oneSigma, kTol, "single sigma");
  ExpectRelative(c.single.logLikelihood, r.oneLl, kTol, "single logL");
  ExpectRelative(c.lrSlopes.statistic, r.lrSlopes, 1e-6, "LR slopes");
  ExpectRelative(c.lrSlopes.pValue, r.lrSlopesP, 1e-6, "LR slopes p");
  ExpectRelative(c.lrLines.statistic, r.lrLines, 1e-6, "LR lines");
  ExpectRelative(c.lrLines.pValue, r.lrLinesP, 1e-6, "LR lines p");
  EXPECT_EQ(c.lrSlopes.df, 1);
  ASSERT_TRUE(c.fSlopes && c.fLines);
  ExpectRelative(c.fSlopes->statistic, r.fSlopes, 1e-9, "F slopes");
  ExpectRelative(c.fSlopes->pValue, r.fSlopesP, 1e-9, "F slopes p");
  ExpectRelative(c.fLines->statistic, r.fLines, 1e-9, "F lines");
  ExpectRelative(c.fLines->pValue, r.fLinesP, 1e-9, "F lines p");
  const int failures = 12 + second.brokenCount;
  EXPECT_EQ(c.fSlopes->df2, failures - 4);
  EXPECT_EQ(c.fLines->df2, failures - 3);
  ASSERT_TRUE(c.lifeFactors && c.lifeFactors->size() == 1);
  EXPECT_EQ((*c.lifeFactors)[0].series, 2);
  ExpectRelative((*c.lifeFactors)[0].factor, r.factor, 1e-6, "factor");
  ExpectRelative((*c.lifeFactors)[0].lower, r.lower, 1e-5, "factor lower");
  ExpectRelative((*c.lifeFactors)[0].upper, r.upper, 1e-5, "factor upper");
}

INSTANTIATE_TEST_SUITE_P(PublicAndSteels,
                         SeriesReference,
                         testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<Reference>& param) {
                           return std::string(param.param.name);
                         });

// Each series' own figures are those of the censored fit on that series alone.
TEST(SeriesComparison, SeriesFiguresAreTheSingleFit) {
  const TestDataSet first = ReliabilityExample();
  const TestDataSet second = test::SteelData();
  const SeriesComparisonResult result =
      CompareSeries({{"example", &first}, {"steel", &second}}, false, 95);
  ASSERT_EQ(result.series.size(), 2U);
  const CensoredFit alone = FitCensoredLife(second, false);
  ASSERT_TRUE(result.series[1].ml.has_value());
  EXPECT_EQ(result.series[1].ml->a, alone.a);
  EXPECT_EQ(result.series[1].ml->b, alone.b);
  EXPECT_EQ(result.series[1].ml->sigma, alone.sigma);
  EXPECT_EQ(result.series[1].ml->logLikelihood, alone.logLikelihood);
  EXPECT_EQ(result.series[1].brokenCount, 10);
  EXPECT_EQ(result.series[1].runOutCount, 4);
}

// Without run-outs the ML fits are least squares: sigma^2 = SSE / n, the log-likelihood
// -n/2 (ln(2 pi SSE/n) + 1), and the LR statistics n ln of the ratios of the SSEs. Two series
// whose lives differ by a factor of 3 at every stress have equal slopes by construction: the
// slopes tests give 0 and p = 1, and the life factor is 3.
TEST(SeriesComparison, ParallelByConstructionMatchesClosedForms) {
  const std::vector<test::Specimen> base{{400, 5.0e4}, {400, 7.9e4}, {360, 1.6e5}, {360, 2.2e5},
                                         {320, 6.1e5}, {320, 4.4e5}, {280, 1.5e6}, {280, 2.4e6}};
  std::vector<test::Specimen> shifted;
  for (const test::Specimen& s : base) shifted.push_back({s.stress, 3 * s.cycles});
  const TestDataSet first = test::MakeDataSet(base);
  const TestDataSet second = test::MakeDataSet(shifted);
  const SeriesComparisonResult result = CompareSeries({{"A", &first}, {"B", &second}}, true, 95);
  ASSERT_TRUE(result.comparison.has_value());
  const auto& c = *result.comparison;
  EXPECT_NEAR(c.separate.b[0], c.separate.b[1], 1e-9);
  EXPECT_NEAR(c.lrSlopes.statistic, 0, 1e-9);
  EXPECT_NEAR(c.lrSlopes.pValue, 1, 1e-6);
  ASSERT_TRUE(c.fSlopes.has_value());
  EXPECT_NEAR(c.fSlopes->statistic, 0, 1e-9);
  ASSERT_TRUE(c.lifeFactors.has_value());
  EXPECT_NEAR((*c.lifeFactors)[0].factor, 3, 1e-9);
  EXPECT_LT((*c.lifeFactors)[0].lower, 3);
  EXPECT_GT((*c.lifeFactors)[0].upper, 3);

  // The closed forms from the residual sums of the failures.
  const double n = 16;
  const auto logL = [n](double sse) {
    return -n / 2 * (std::log(2 * 3.14159265358979323846 * sse / n) + 1);
  };
  const double sseParallel = std::pow(c.parallel.sigma, 2) * n;
  const double sseSingle = std::pow(c.single.sigma, 2) * n;
  EXPECT_NEAR(c.parallel.logLikelihood, logL(sseParallel), 1e-9);
  EXPECT_NEAR(c.single.logLikelihood, logL(sseSingle), 1e-9);
  EXPECT_NEAR(c.lrLines.statistic, n * std::log(sseSingle / sseParallel), 1e-8);
  ASSERT_TRUE(c.fLines.has_value());
  EXPECT_NEAR(c.fLines->statistic, (sseSingle - sseParallel) / (sseParallel / (n - 3)), 1e-6);
}

// What is refused, and what stays when a part is refused.
TEST(SeriesComparison, Refusals) {
  const TestDataSet steel = test::SteelData();
  const TestDataSet example = ReliabilityExample();
  const TestDataSet twoFailures = test::MakeDataSet({{300, 1e5}, {250, 1e6}}, {{200, 1e7}});
  // Three failures exactly on a line (semi-logarithmic axes) and the run-out below it.
  const TestDataSet exact = test::MakeDataSet({{400, 1e4}, {300, 1e5}, {200, 1e6}}, {{150, 2e6}});

  const SeriesComparisonResult one = CompareSeries({{"steel", &steel}}, false, 95);
  EXPECT_FALSE(one.comparison.has_value());
  ASSERT_FALSE(one.messages.empty());
  EXPECT_EQ(one.messages.back(), kMsgSeriesNeedTwo);
  EXPECT_TRUE(one.series[0].ml.has_value());

  const SeriesComparisonResult few =
      CompareSeries({{"steel", &steel}, {"few", &twoFailures}}, false, 95);
  EXPECT_FALSE(few.comparison.has_value());
  EXPECT_FALSE(few.series[1].ml.has_value());
  EXPECT_TRUE(few.series[0].ml.has_value());
  ASSERT_EQ(few.messages.size(), 2U);
  EXPECT_EQ(few.messages[0], "系列「few」: " + std::string(kMsgMlNeedsData));
  EXPECT_NE(few.messages[1].find("「few」"), std::string::npos);

  const SeriesComparisonResult line =
      CompareSeries({{"exact", &exact}, {"steel", &steel}}, false, 95);
  EXPECT_FALSE(line.comparison.has_value());
  ASSERT_FALSE(line.messages.empty());
  EXPECT_EQ(line.messages[0], "系列「exact」: " + std::string(kMsgSeriesExactLine));

  for (const double confidence : {50.0, 100.0, std::nan("")}) {
    const SeriesComparisonResult noFactors =
        CompareSeries({{"example", &example}, {"steel", &steel}}, false, confidence);
    ASSERT_TRUE(noFactors.comparison.has_value());
    EXPECT_FALSE(noFactors.comparison->lifeFactors.has_value());
    EXPECT_TRUE(noFactors.comparison->fSlopes.has_value());
    ASSERT_EQ(noFactors.messages.size(), 1U);
    EXPECT_EQ(noFactors.messages[0], kMsgSeriesConfidence);
  }
}

// Failures exactly on a line in each series (semi-logarithmic axes) and run-outs above them: the ML
// fits stand, the F tests whose denominator has no scatter are null with a message.
TEST(SeriesComparison, NoScatterLeavesTheFTestsOut) {
  const TestDataSet first = test::MakeDataSet({{400, 1e4}, {300, 1e5}, {200, 1e6}}, {{250, 1e7}});
  const TestDataSet second = test::MakeDataSet({{400, 2e4}, {300, 2e5}, {200, 2e6}}, {{250, 2e7}});
  const SeriesComparisonResult result = CompareSeries({{"A", &first}, {"B", &second}}, false, 95);
  ASSERT_TRUE(result.comparison.has_value()) << (result.messages.empty() ? "" : result.messages[0]);
  EXPECT_FALSE(result.comparison->fSlopes.has_value());
  EXPECT_FALSE(result.comparison->fLines.has_value());
  EXPECT_EQ(result.messages, (std::vector<std::string>{std::string(kMsgSeriesNoScatterSlopes),
                                                       std::string(kMsgSeriesNoScatterLines)}));
}

}  // namespace
}  // namespace sn::stats
