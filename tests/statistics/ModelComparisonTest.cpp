// The comparison of the eight models on a common footing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "regression/Engine.h"
#include "statistics/ModelComparison.h"
#include "tests/statistics/StatisticsData.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SpecimenData.h"

namespace sn::stats {
namespace {

const ComparisonRow& Row(const std::vector<ComparisonRow>& rows, std::string_view name) {
  for (const ComparisonRow& row : rows) {
    if (row.modelName == name) return row;
  }
  ADD_FAILURE() << "no row " << name;
  return rows.front();
}

// A steel with a fatigue limit: every model fits; the rows are ranked by AICc, the weights sum
// to 1, and the figures follow their formulas.
TEST(CompareModels, RanksEveryModelByAicc) {
  const TestDataSet data = test::SteelData();
  AnalysisSettings settings;
  settings.fatigueLimit = 270;
  const auto rows = CompareModels(data, settings);
  ASSERT_EQ(rows.size(), 8u);
  double weights = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ComparisonRow& row = rows[i];
    SCOPED_TRACE(row.modelName);
    ASSERT_TRUE(row.message.empty()) << row.message;
    ASSERT_TRUE(row.sse && row.aicc && row.weight);
    EXPECT_EQ(row.rank, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(row.best, i == 0);
    if (i > 0) {
      EXPECT_LE(*rows[i - 1].aicc, *row.aicc);
    }
    EXPECT_EQ(row.nb, 10);
    EXPECT_DOUBLE_EQ(*row.rmse, std::sqrt(*row.sse / 10));
    EXPECT_DOUBLE_EQ(*row.aic, 10 * std::log(*row.sse / 10) + 2 * row.p);
    EXPECT_DOUBLE_EQ(*row.aicc, *row.aic + 2.0 * row.p * (row.p + 1) / (10 - row.p - 1));
    EXPECT_DOUBLE_EQ(*row.deltaAicc, *row.aicc - *rows[0].aicc);
    EXPECT_TRUE(row.rangeOk);
    EXPECT_TRUE(row.countOk);
    weights += *row.weight;
  }
  EXPECT_NEAR(weights, 1.0, 1e-12);
  // The semi-logarithmic fatigue-limit models fit the broken specimens in MPa, so their RES is
  // the common SSE: exactly for the bilinear model, and for the hyperbola model up to its last
  // Gauss-Newton step, since its RES belongs to the coefficients before that step.
  for (const auto& [name, tolerance] : {std::pair{"Semi-logarithmic bilinear model", 1e-12},
                                        std::pair{"Semi-logarithmic hyperbola model", 1e-5}}) {
    const ComparisonRow& row = Row(rows, name);
    EXPECT_NEAR(*row.sse, *row.res, tolerance * *row.res) << name;
    EXPECT_EQ(row.fitCount, 10);
    ASSERT_TRUE(row.kneeLife);
    EXPECT_GT(*row.kneeLife, 1e5);
  }
  const ComparisonRow& linear = Row(rows, "Semi-logarithmic linear model");
  EXPECT_EQ(linear.fitCount, 14);
  EXPECT_FALSE(linear.levelE || linear.offsetD || linear.shapeC || linear.kneeLife);
  EXPECT_EQ(linear.p, 3);
  EXPECT_NEAR(*linear.standardDeviation, std::sqrt(*linear.res / (14 - 2 - 1)), 1e-12);
  const ComparisonRow& curve = Row(rows, "Double logarithmic curve model");
  EXPECT_TRUE(curve.offsetD && !curve.levelE && !curve.shapeC);
  EXPECT_EQ(curve.p, 4);
  EXPECT_EQ(Row(rows, "Semi-logarithmic hyperbola model").shapeC.has_value(), true);
}

// The same fit as the analysis run: the comparison's figures for a model are those of FitModel.
TEST(CompareModels, StandardFiguresAreTheRunsFit) {
  const TestDataSet data = test::AluminiumData();
  AnalysisSettings settings;
  settings.fatigueLimit = 125;
  const auto rows = CompareModels(data, settings);
  for (const char* name : {"Double logarithmic bilinear model", "Semi-logarithmic curve model"}) {
    AnalysisSettings own = settings;
    own.modelName = name;
    FitResult result;
    test::RecordingUserInterface ui;
    Engine engine(ui, result.remark);
    ASSERT_EQ(FitModel(engine, data, own, result), FitStatus::Fitted);
    const ComparisonRow& row = Row(rows, name);
    EXPECT_EQ(*row.coefB, result.coefB) << name;
    EXPECT_EQ(*row.coefA, result.coefA) << name;
    EXPECT_EQ(*row.res, result.res) << name;
  }
}

// Without a fatigue limit the bilinear and hyperbola rows carry the standard's message and
// nothing else; they come last, in the standard's order, without a rank.
TEST(CompareModels, FatigueLimitModelsWithoutALimit) {
  const auto rows = CompareModels(test::SteelData(), AnalysisSettings{});
  ASSERT_EQ(rows.size(), 8u);
  const char* last[] = {"Semi-logarithmic bilinear model", "Double logarithmic bilinear model",
                        "Semi-logarithmic hyperbola model", "Double logarithmic hyperbola model"};
  for (int i = 0; i < 4; ++i) {
    const ComparisonRow& row = rows[4 + i];
    EXPECT_EQ(row.modelName, last[i]);
    EXPECT_EQ(row.message, kMsgNoFatigueLimit);
    EXPECT_FALSE(row.coefB || row.res || row.fitCount || row.standardDeviation || row.sse ||
                 row.aicc || row.weight || row.rank);
    EXPECT_EQ(row.nb, 10);
    EXPECT_EQ(row.p,
              std::string_view(row.modelName).find("bilinear") != std::string_view::npos ? 3 : 4);
  }
  EXPECT_EQ(rows[3].rank, 4);
}

// One model failing: the double-logarithmic curve model cannot start when the lowest broken
// stress's longest life is the shortest life of all; the others are still compared. With five
// failures the four-parameter models have nb - p - 1 = 0 and no AICc.
TEST(CompareModels, OneModelFailingAndTooFewForAicc) {
  const TestDataSet data =
      test::MakeDataSet({{400, 6e4}, {360, 1.5e5}, {330, 4e5}, {300, 9e5}, {260, 5e4}});
  AnalysisSettings settings;
  settings.fatigueLimit = 250;
  const auto rows = CompareModels(data, settings);
  const ComparisonRow& failed = Row(rows, "Double logarithmic curve model");
  EXPECT_EQ(failed.message, kMsgLivesEqual);
  EXPECT_FALSE(failed.coefB || failed.sse || failed.rank);
  const ComparisonRow& linear = Row(rows, "Double logarithmic linear model");
  EXPECT_TRUE(linear.message.empty());
  EXPECT_TRUE(linear.aicc);  // p = 3: 5 - 3 - 1 = 1
  EXPECT_TRUE(linear.countOk);
  const ComparisonRow& curve = Row(rows, "Semi-logarithmic curve model");
  if (curve.message.empty()) {
    EXPECT_TRUE(curve.aic);
    EXPECT_FALSE(curve.aicc || curve.rank || curve.weight);
  }
  EXPECT_FALSE(Row(rows, "Semi-logarithmic hyperbola model").countOk);  // r = 6
  EXPECT_TRUE(Row(rows, "Semi-logarithmic linear model").rangeOk);      // 1.2 x 260 <= 400
}

// Every fit's passes on two threads (from 2 specimens on) give the rows of one thread to the bit.
TEST(CompareModels, SameRowsWhereverTheFitsShareTheirWork) {
  const TestDataSet data = test::SteelData();
  AnalysisSettings settings;
  settings.fatigueLimit = 270;
  const auto one = CompareModels(data, settings, std::numeric_limits<std::int32_t>::max());
  const auto two = CompareModels(data, settings, 2);
  ASSERT_EQ(one.size(), 8u);
  ASSERT_EQ(two.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(one[i].modelName);
    EXPECT_EQ(two[i].modelName, one[i].modelName);
    EXPECT_EQ(two[i].message, one[i].message);
    EXPECT_EQ(two[i].coefB, one[i].coefB);
    EXPECT_EQ(two[i].coefA, one[i].coefA);
    EXPECT_EQ(two[i].offsetD, one[i].offsetD);
    EXPECT_EQ(two[i].shapeC, one[i].shapeC);
    EXPECT_EQ(two[i].res, one[i].res);
    EXPECT_EQ(two[i].kneeLife, one[i].kneeLife);
    EXPECT_EQ(two[i].sse, one[i].sse);
    EXPECT_EQ(two[i].weight, one[i].weight);
    EXPECT_EQ(two[i].rank, one[i].rank);
  }
}

// Nothing loaded: no rows.
TEST(CompareModels, NothingLoaded) { EXPECT_TRUE(CompareModels({}, {}).empty()); }

}  // namespace
}  // namespace sn::stats
