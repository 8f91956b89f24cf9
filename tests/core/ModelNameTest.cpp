// Tests of the model identity parsed from a model name and of the pattern rules on its text.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/ModelName.h"

namespace sn {
namespace {

using Axis = AxisType;
using Kind = ModelKind;

// Exactly the eight names give a model; near misses (case, missing word, extra blank, the
// model word or axis name alone) give nothing.
TEST(ParseModelName, EightNamesExactlyAndNothingElse) {
  struct Case {
    std::string_view name;
    std::optional<ModelIdentity> expected;
  };
  const Case cases[] = {
      {"Semi-logarithmic linear model", ModelIdentity{Axis::SemiLogarithmic, Kind::Linear}},
      {"Double logarithmic linear model", ModelIdentity{Axis::DoubleLogarithmic, Kind::Linear}},
      {"Semi-logarithmic bilinear model", ModelIdentity{Axis::SemiLogarithmic, Kind::Bilinear}},
      {"Double logarithmic bilinear model", ModelIdentity{Axis::DoubleLogarithmic, Kind::Bilinear}},
      {"Semi-logarithmic curve model", ModelIdentity{Axis::SemiLogarithmic, Kind::Curve}},
      {"Double logarithmic curve model", ModelIdentity{Axis::DoubleLogarithmic, Kind::Curve}},
      {"Semi-logarithmic hyperbola model", ModelIdentity{Axis::SemiLogarithmic, Kind::Hyperbola}},
      {"Double logarithmic hyperbola model",
       ModelIdentity{Axis::DoubleLogarithmic, Kind::Hyperbola}},
      {"", std::nullopt},
      {"semi-logarithmic linear model", std::nullopt},
      {"Double logarithmic linear", std::nullopt},
      {"Double logarithmic  linear model", std::nullopt},
      {"Double logarithmic linear model ", std::nullopt},
      {"bilinear model", std::nullopt},
      {"Double logarithmic", std::nullopt},
      {"Semi-logarithmic trilinear model", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseModelName(c.name), c.expected) << c.name;
}

// Only the exact double-logarithmic axis name is double-logarithmic.
TEST(IsDoubleLog, ExactAxisName) {
  EXPECT_TRUE(IsDoubleLog("Double logarithmic"));
  EXPECT_FALSE(IsDoubleLog("Semi-logarithmic"));
  EXPECT_FALSE(IsDoubleLog("double logarithmic"));
  EXPECT_FALSE(IsDoubleLog(""));
}

// The pattern rules read substrings: "bilinear" counts k = 2 through "linear", unknown names keep
// their pattern meaning, and the model word alone (as the results file reads it) is recognised.
TEST(MatchModelName, SubstringRulesForAnyText) {
  struct Case {
    std::string_view text;
    std::int32_t k;
    bool fatigueLimitModel;
    bool hyperbola;
  };
  const Case cases[] = {
      {"Semi-logarithmic linear model", 2, false, false},
      {"Double logarithmic bilinear model", 2, true, false},
      {"Semi-logarithmic curve model", 3, false, false},
      {"Double logarithmic hyperbola model", 4, true, true},
      {"", 3, false, false},
      {"semi-logarithmic hyperbola model", 4, true, true},
      {"Double logarithmic linear", 2, false, false},
      {"hyperbola with linear ends", 2, true, true},
      {"bilinear model", 2, true, false},
      {"Bilinear", 2, false, false},  // "linear" inside, but not "bilinear"
  };
  for (const auto& c : cases) {
    const ModelNamePattern pattern = MatchModelName(c.text);
    EXPECT_EQ(pattern.parameterCount, c.k) << c.text;
    EXPECT_EQ(pattern.fatigueLimitModel, c.fatigueLimitModel) << c.text;
    EXPECT_EQ(pattern.hyperbola, c.hyperbola) << c.text;
  }
}

}  // namespace
}  // namespace sn
