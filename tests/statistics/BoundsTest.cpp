// Confidence, prediction and tolerance bounds about the standard's least-squares line.
//
// Reference figures: tests/statistics/reference_values.py (Python standard library only) fits
// the line by centred sums and takes the Student t and non-central t quantiles by Simpson
// integration of their distribution functions and bisection; C = 95 %, R = 90 %, MPa:
//   steel, semi-log linear model (14 data: 10 failures, 4 run-outs >= 1e6):
//     2e6: confidence 288.177998605 .. 304.502060354, prediction 266.908726751 .. 325.771332208,
//          tolerance 268.174674049 .. 324.50538491
//     1e7: confidence 250.949348359 .. 275.740329557, prediction 232.470399376 .. 294.21927854,
//          tolerance 232.385191923 .. 294.304485992
//   aluminium, double-log linear model (12 data):
//     2e6: confidence 140.471838311 .. 149.52195769, prediction 129.89028126 .. 161.702816107,
//          tolerance 130.225397575 .. 161.286697186
//     1e7: confidence 120.770280466 .. 131.448042279, prediction 112.509233272 .. 141.099681075,
//          tolerance 112.428397175 .. 141.201131846
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "statistics/Bounds.h"
#include "tests/statistics/StatisticsData.h"
#include "tests/support/SpecimenData.h"

namespace sn::stats {
namespace {

struct Expected {
  BoundKind kind;
  std::array<double, 4> values;  // lower, upper at 2e6, then at 1e7
};

struct Reference {
  const char* name;
  TestDataSet (*data)();
  const char* modelName;
  std::array<Expected, 3> kinds;
};

const Reference kReferences[] = {
    {"steel",
     test::SteelData,
     "Semi-logarithmic linear model",
     {{{BoundKind::Confidence, {288.177998605, 304.502060354, 250.949348359, 275.740329557}},
       {BoundKind::Prediction, {266.908726751, 325.771332208, 232.470399376, 294.21927854}},
       {BoundKind::Tolerance, {268.174674049, 324.50538491, 232.385191923, 294.304485992}}}}},
    {"aluminium",
     test::AluminiumData,
     "Double logarithmic linear model",
     {{{BoundKind::Confidence, {140.471838311, 149.52195769, 120.770280466, 131.448042279}},
       {BoundKind::Prediction, {129.89028126, 161.702816107, 112.509233272, 141.099681075}},
       {BoundKind::Tolerance, {130.225397575, 161.286697186, 112.428397175, 141.201131846}}}}},
};

class BoundsReference : public testing::TestWithParam<Reference> {};

TEST_P(BoundsReference, AgreeWithIndependentQuantiles) {
  const Reference& r = GetParam();
  AnalysisSettings settings;
  settings.modelName = r.modelName;
  const LinearBasis basis = LinearBoundsBasis(r.data(), settings);
  ASSERT_TRUE(basis.ok) << basis.message;
  for (const Expected& e : r.kinds) {
    const BoundTable table = BoundsAtLives(basis, e.kind, BoundLevels{}, {2e6, 1e7});
    ASSERT_TRUE(table.ok) << table.message;
    ASSERT_EQ(table.values.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(table.values[i].lower, e.values[2 * i], 1e-8 * e.values[2 * i])
          << BoundKindName(e.kind) << " at " << table.values[i].life;
      EXPECT_NEAR(table.values[i].upper, e.values[2 * i + 1], 1e-8 * e.values[2 * i + 1])
          << BoundKindName(e.kind) << " at " << table.values[i].life;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RealLooking,
                         BoundsReference,
                         testing::ValuesIn(kReferences),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// The bands widen away from the mean life, the prediction band is wider than the confidence
// band everywhere, and a higher level widens every kind.
TEST(Bounds, WidenWithDistanceAndLevel) {
  AnalysisSettings settings;
  settings.modelName = "Semi-logarithmic linear model";
  const LinearBasis basis = LinearBoundsBasis(test::SteelData(), settings);
  ASSERT_TRUE(basis.ok);
  const BoundLevels base{};
  const BoundLevels higher{99, 99};
  for (const BoundKind kind :
       {BoundKind::Confidence, BoundKind::Prediction, BoundKind::Tolerance}) {
    const double atMean = BoundAt(basis, kind, base, basis.meanX)->halfWidth;
    const double away = BoundAt(basis, kind, base, basis.meanX + 1.5)->halfWidth;
    EXPECT_LT(atMean, away) << BoundKindName(kind);
    EXPECT_LT(away, BoundAt(basis, kind, higher, basis.meanX + 1.5)->halfWidth);
  }
  EXPECT_LT(BoundAt(basis, BoundKind::Confidence, base, 6.0)->halfWidth,
            BoundAt(basis, BoundKind::Prediction, base, 6.0)->halfWidth);
}

// Levels on and just inside the limits: 50 and 100 are refused with a message naming the range,
// 50.01 and 99.99 are accepted; the reliability is checked only for the tolerance bound.
TEST(Bounds, LevelsAtTheLimits) {
  AnalysisSettings settings;
  settings.modelName = "Double logarithmic linear model";
  const LinearBasis basis = LinearBoundsBasis(test::AluminiumData(), settings);
  struct Case {
    BoundKind kind;
    double level, reliability;
    const std::string_view message;  // empty: accepted
  };
  const Case cases[] = {
      {BoundKind::Confidence, 50, 90, kMsgLevelRange},
      {BoundKind::Prediction, 100, 90, kMsgLevelRange},
      {BoundKind::Tolerance, 95, 50, kMsgReliabilityRange},
      {BoundKind::Tolerance, 95, 100, kMsgReliabilityRange},
      {BoundKind::Confidence, 95, 100, ""},
      {BoundKind::Tolerance, 50.01, 99.99, ""},
      {BoundKind::Tolerance, 99.99, 50.01, ""},
  };
  for (const Case& c : cases) {
    const BoundTable table = BoundsAtLives(basis, c.kind, {c.level, c.reliability}, {1e6});
    EXPECT_EQ(table.ok, c.message.empty()) << c.level << " " << c.reliability;
    EXPECT_EQ(table.message, c.message);
    if (table.ok) {
      EXPECT_LT(table.values[0].lower, table.values[0].upper);
    }
  }
}

// A bound at or below 0 MPa is not defined: the widest tolerance bound on semi-log axes falls
// below 0 MPa and is left without a value there, its upper bound and the usual bounds staying.
TEST(Bounds, NoneAtOrBelowZero) {
  AnalysisSettings settings;
  settings.modelName = "Semi-logarithmic linear model";
  const LinearBasis basis = LinearBoundsBasis(test::SteelData(), settings);
  ASSERT_TRUE(basis.ok);
  const std::vector<double> lives{2e6, 1e15};
  const BoundTable widest =
      BoundsAtLives(basis, BoundKind::Tolerance, {99.9999999, 99.9999999}, lives);
  const BoundTable usual = BoundsAtLives(basis, BoundKind::Tolerance, {}, lives);
  ASSERT_TRUE(widest.ok);
  ASSERT_TRUE(usual.ok);
  for (std::size_t i = 0; i < lives.size(); ++i) {
    EXPECT_TRUE(std::isnan(widest.values[i].lower));
    EXPECT_GT(widest.values[i].upper, 0);
  }
  EXPECT_GT(usual.values[0].lower, 0);
  EXPECT_TRUE(std::isnan(usual.values[1].lower));  // the line itself is below 0 MPa at 1e15
}

// No bounds for the other models, nor with fewer than 3 data or all lives equal.
TEST(Bounds, RefusedOutsideTheLinearModelsOrWithoutSpread) {
  AnalysisSettings settings;
  settings.modelName = "Semi-logarithmic bilinear model";
  EXPECT_EQ(LinearBoundsBasis(test::SteelData(), settings).message, kMsgBoundsLinearOnly);
  settings.modelName = "Semi-logarithmic linear model";
  EXPECT_EQ(LinearBoundsBasis(test::MakeDataSet({{300, 1e5}, {250, 1e6}}), settings).message,
            kMsgBoundsFewData);
  EXPECT_EQ(
      LinearBoundsBasis(test::MakeDataSet({{300, 1e5}, {250, 1e5}, {200, 1e5}}), settings).message,
      kMsgBoundsFewData);
  // n - 2 in s: three data on a line with one off it.
  const LinearBasis three =
      LinearBoundsBasis(test::MakeDataSet({{300, 1e4}, {250, 1e5}, {210, 1e6}}), settings);
  ASSERT_TRUE(three.ok);
  EXPECT_EQ(three.n, 3);
  EXPECT_NEAR(three.s * three.s, 50.0 / 3.0, 1e-9);  // residuals 5/3, -10/3, 5/3 about B = 45
}

// Each kind's name reads back as that kind; no other text names one.
TEST(Bounds, KindNamesReadBack) {
  for (const BoundKind kind :
       {BoundKind::Confidence, BoundKind::Prediction, BoundKind::Tolerance}) {
    EXPECT_EQ(ParseBoundKind(BoundKindName(kind)), kind) << BoundKindName(kind);
  }
  for (const std::string_view other : {"", "Tolerance", "tolerance ", "bounds"}) {
    EXPECT_EQ(ParseBoundKind(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace sn::stats
