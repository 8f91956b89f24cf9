// The censored maximum-likelihood fit of log life on stress, and its P-S-N curves.
//
// Reference figures: tests/statistics/reference_values.py (Python standard library only)
// maximises the same likelihood by Nelder-Mead simplex search without derivatives, written with
// math.erfc, and takes the standard errors from a finite-difference Hessian:
//   steel, semi-log: a=12.572959239 b=-0.0209550306726 sigma=0.313651439497 seA=0.75914632
//     seB=0.0023751652 seSigma=0.074989582 logL=-5.91216268661
//   aluminium, double-log: a=31.245857174 b=-11.5217962104 sigma=0.264741323117 seA=2.110662
//     seB=0.96225171 seSigma=0.06656672 logL=-3.49908047623
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "statistics/CensoredFit.h"
#include "tests/statistics/StatisticsData.h"
#include "tests/support/SpecimenData.h"

namespace sn::stats {
namespace {

struct Reference {
  const char* name;
  TestDataSet (*data)();
  bool doubleLog;
  double a, b, sigma, seA, seB, seSigma, logL;
};

const Reference kReferences[] = {
    {"steel", test::SteelData, false, 12.572959239, -0.0209550306726, 0.313651439497, 0.75914632,
     0.0023751652, 0.074989582, -5.91216268661},
    {"aluminium", test::AluminiumData, true, 31.245857174, -11.5217962104, 0.264741323117, 2.110662,
     0.96225171, 0.06656672, -3.49908047623},
};

class CensoredFitReference : public testing::TestWithParam<Reference> {};

// The estimates agree with the derivative-free optimum, the standard errors with the
// finite-difference information, and every specimen is used.
TEST_P(CensoredFitReference, AgreesWithAnIndependentOptimiser) {
  const Reference& r = GetParam();
  const TestDataSet data = r.data();
  const CensoredFit fit = FitCensoredLife(data, r.doubleLog);
  ASSERT_TRUE(fit.ok) << fit.message;
  EXPECT_NEAR(fit.a, r.a, 1e-7 * std::abs(r.a));
  EXPECT_NEAR(fit.b, r.b, 1e-7 * std::abs(r.b));
  EXPECT_NEAR(fit.sigma, r.sigma, 1e-7 * r.sigma);
  EXPECT_NEAR(fit.logLikelihood, r.logL, 1e-9 * std::abs(r.logL));
  EXPECT_NEAR(fit.seA, r.seA, 1e-4 * r.seA);
  EXPECT_NEAR(fit.seB, r.seB, 1e-4 * r.seB);
  EXPECT_NEAR(fit.seSigma, r.seSigma, 1e-4 * r.seSigma);
  EXPECT_EQ(fit.broken, data.brokenCount);
  EXPECT_EQ(fit.runOuts, data.runOutCount);
  EXPECT_GT(fit.iterations, 0);
  // The optimum is a maximum: moving any parameter lowers the likelihood.
  for (const double step : {-1e-4, 1e-4}) {
    EXPECT_LT(CensoredLogLikelihood(data, r.doubleLog, fit.a + step, fit.b, fit.sigma),
              fit.logLikelihood);
    EXPECT_LT(CensoredLogLikelihood(data, r.doubleLog, fit.a, fit.b, fit.sigma + step),
              fit.logLikelihood);
  }
}

INSTANTIATE_TEST_SUITE_P(RealLooking,
                         CensoredFitReference,
                         testing::ValuesIn(kReferences),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// Without run-outs the likelihood is the normal one: least squares of log N on x, with
// sigma^2 = SSE / n (not n - 2), and the start is already the optimum.
TEST(CensoredFit, WithoutRunOutsEqualsLeastSquares) {
  const TestDataSet data =
      test::MakeDataSet({{400, 1e4}, {350, 5e4}, {350, 3e4}, {300, 2e5}, {250, 1e6}, {250, 4e6}});
  const CensoredFit fit = FitCensoredLife(data, false);
  ASSERT_TRUE(fit.ok) << fit.message;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const int n = data.brokenCount;
  for (int i = 1; i <= n; ++i) {
    sx += data.brokenStress[i];
    sy += data.brokenCyclesLog[i];
  }
  for (int i = 1; i <= n; ++i) {
    sxx += (data.brokenStress[i] - sx / n) * (data.brokenStress[i] - sx / n);
    sxy += (data.brokenStress[i] - sx / n) * (data.brokenCyclesLog[i] - sy / n);
  }
  const double b = sxy / sxx, a = sy / n - b * sx / n;
  double sse = 0;
  for (int i = 1; i <= n; ++i) {
    const double r = data.brokenCyclesLog[i] - a - b * data.brokenStress[i];
    sse += r * r;
  }
  EXPECT_NEAR(fit.b, b, 1e-12 * std::abs(b));
  EXPECT_NEAR(fit.a, a, 1e-11 * std::abs(a));
  EXPECT_NEAR(fit.sigma, std::sqrt(sse / n), 1e-11);
  EXPECT_NEAR(fit.brokenOnly.b, fit.b, 1e-12 * std::abs(b));
  // With no censoring the information is the textbook one: Var(b) = sigma^2 / Sxx.
  EXPECT_NEAR(fit.seB, fit.sigma / std::sqrt(sxx), 1e-9 * fit.seB);
  EXPECT_NEAR(fit.seSigma, fit.sigma / std::sqrt(2.0 * n), 1e-9 * fit.seSigma);
}

// The refusals: too few failures, or all of them at one stress.
TEST(CensoredFit, RefusesTooFewFailuresOrOneStress) {
  const TestDataSet oneLevel =
      test::MakeDataSet({{300, 1e5}, {300, 2e5}, {300, 4e5}, {300, 8e5}}, {{250, 1e7}});
  const TestDataSet twoFailures = test::MakeDataSet({{300, 1e5}, {250, 1e6}}, {{200, 1e7}});
  for (const TestDataSet* data : {&oneLevel, &twoFailures}) {
    const CensoredFit fit = FitCensoredLife(*data, false);
    EXPECT_FALSE(fit.ok);
    EXPECT_EQ(fit.message, kMsgMlNeedsData);
  }
}

// A run-out far below every failure (and at short life) hardly informs the fit: the tail
// term is computed without cancellation and the fit stays that of the failures.
TEST(CensoredFit, RunOutBelowEveryFailureBarelyMovesTheFit) {
  const std::vector<test::Specimen> broken{{400, 1e4}, {350, 5e4}, {350, 3e4},
                                           {300, 2e5}, {250, 1e6}, {250, 4e6}};
  const CensoredFit without = FitCensoredLife(test::MakeDataSet(broken), false);
  const CensoredFit with = FitCensoredLife(test::MakeDataSet(broken, {{100, 2e4}}), false);
  ASSERT_TRUE(with.ok) << with.message;
  EXPECT_NEAR(with.a, without.a, 1e-9);
  EXPECT_NEAR(with.b, without.b, 1e-12);
  EXPECT_EQ(with.runOuts, 1);
  // A run-out far beyond the line's life at its stress starts in the far upper tail (z near
  // 30, where 1 - Phi(z) would cancel to 0); the fit still converges to finite figures.
  const CensoredFit farRunOut = FitCensoredLife(test::MakeDataSet(broken, {{450, 1e9}}), false);
  ASSERT_TRUE(farRunOut.ok) << farRunOut.message;
  EXPECT_TRUE(std::isfinite(farRunOut.logLikelihood));
  EXPECT_GT(farRunOut.sigma, without.sigma);
}

// The curves asked for by each P-S-N setting: the median first, then ascending, no repeats.
TEST(ProbabilityCurves, FollowThePsnSetting) {
  struct Case {
    bool enabled;
    int set;
    double typed;  // psnProbability for option 4, psnCoefficient for option 5
    std::vector<double> expected;
  };
  const double k = 1.5;
  const double low = 100 * 0.5 * std::erfc(k / std::sqrt(2.0));
  const Case cases[] = {
      {false, 0, 0, {50, 10, 90}},
      {true, 0, 0, {50, 1, 10, 90, 99}},
      {true, 1, 0, {50, 1, 10, 90, 99}},
      {true, 2, 0, {50, 0.1, 1, 10, 90, 99, 99.9}},
      {true, 3, 0, {50, 0.01, 0.1, 1, 10, 90, 99, 99.9, 99.99}},
      {true, 4, 2.5, {50, 2.5}},
      {true, 4, 50, {50}},
      {true, 5, k, {50, low, 100 - low}},
      {true, 5, 0, {50}},
  };
  for (const Case& c : cases) {
    AnalysisSettings settings;
    settings.psnEnabled = c.enabled;
    settings.psnSet = c.set;
    settings.psnProbability = c.typed;
    settings.psnCoefficient = c.typed;
    std::vector<std::string> messages;
    const auto curves = ProbabilityCurves(settings, messages);
    ASSERT_EQ(curves.size(), c.expected.size()) << "set " << c.set;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      EXPECT_NEAR(curves[i].probability, c.expected[i], 1e-12) << "set " << c.set;
    }
    EXPECT_TRUE(messages.empty());
  }
  // Exact quantiles, not the standard's stored constants; option 5 keeps z = -K, +K exactly.
  AnalysisSettings one;
  one.psnEnabled = true;
  std::vector<std::string> messages;
  EXPECT_NEAR(ProbabilityCurves(one, messages)[3].z, 1.2815515655446004, 1e-14);
  one.psnSet = 5;
  one.psnCoefficient = k;
  EXPECT_EQ(ProbabilityCurves(one, messages)[1].z, -k);
}

// A typed probability outside 0 < P < 100 gives no curve and a message naming the range.
TEST(ProbabilityCurves, RefusesAProbabilityOutsideTheOpenRange) {
  for (const double p : {0.0, 100.0, -5.0, 120.0}) {
    AnalysisSettings settings;
    settings.psnEnabled = true;
    settings.psnSet = 4;
    settings.psnProbability = p;
    std::vector<std::string> messages;
    const auto curves = ProbabilityCurves(settings, messages);
    EXPECT_EQ(curves.size(), 1u) << p;
    ASSERT_EQ(messages.size(), 1u) << p;
    EXPECT_NE(messages[0].find("0%より大きく100%より小さい"), std::string::npos);
  }
}

// The stress of a curve at a life: on semi-log axes x itself, on double-log axes 10^x; the
// 10 % curve lies below the median (shorter lives at the same stress). No stress is defined at
// or below 0 MPa: a curve that reaches the life only there gives not-a-number.
TEST(StressAtLife, InvertsTheLifeLine) {
  CensoredFit fit;
  fit.a = 12;
  fit.b = -0.02;
  fit.sigma = 0.3;
  const ProbabilityCurve median{50, 0};
  EXPECT_DOUBLE_EQ(StressAtLife(fit, median, 1e6), (6 - 12) / -0.02);
  const ProbabilityCurve tenth{10, -1.2815515655446004};
  EXPECT_LT(StressAtLife(fit, tenth, 1e6), StressAtLife(fit, median, 1e6));
  EXPECT_DOUBLE_EQ(StressAtLife(fit, median, 1e11), 50);
  EXPECT_TRUE(std::isnan(StressAtLife(fit, median, 1e12)));  // exactly 0 MPa
  EXPECT_TRUE(std::isnan(StressAtLife(fit, median, 1e13)));  // -50 MPa
  EXPECT_TRUE(std::isnan(DefinedStress(-0.0)));
  EXPECT_EQ(DefinedStress(1e-300), 1e-300);
  fit.doubleLog = true;
  fit.a = 30;
  fit.b = -10;
  EXPECT_NEAR(StressAtLife(fit, median, 1e6), std::pow(10.0, 2.4), 1e-9);
}

}  // namespace
}  // namespace sn::stats
