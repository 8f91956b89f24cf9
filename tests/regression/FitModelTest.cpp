// Tests of one analysis's fit for each of the eight model names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "regression/Engine.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

using test::MakeDataSet;
using test::RecordingUserInterface;
using test::Specimen;

// Twelve broken specimens of a steel around sigma = 3170 N^-0.3 + 200 MPa, with a scatter of
// up to a factor 1.6 in life, and three run-outs at 1e7 cycles.
std::vector<Specimen> SteelBroken() {
  const double stresses[] = {400, 380, 360, 340, 320, 300, 280, 260, 245, 235, 225, 215};
  const double scatter[] = {0.1, -0.15, 0.05, 0.2, -0.1, 0.0, 0.15, -0.2, 0.1, -0.05, 0.2, -0.1};
  std::vector<Specimen> broken;
  for (int i = 0; i < 12; ++i) {
    const double cycles = std::pow((stresses[i] - 200.0) / 3170.0, -1 / 0.3);
    broken.push_back({stresses[i], std::round(cycles * std::pow(10.0, scatter[i]))});
  }
  return broken;
}

std::vector<Specimen> SteelRunOuts() { return {{210, 1e7}, {205, 1e7}, {200, 1e7}}; }

struct FitRun {
  RecordingUserInterface ui;
  FitResult result;
  Engine eng{ui, result.remark};
  FitStatus status{FitStatus::UnknownModel};
};

AnalysisSettings Settings(std::string name, double fatigueLimit) {
  AnalysisSettings s;
  s.modelName = std::move(name);
  s.fatigueLimit = fatigueLimit;
  return s;
}

// Every model fits the realistic data set: not failed, a positive RES, a falling curve, and the
// knee of the fatigue-limit models within the tested lives' range.
TEST(FitModel, AllEightModelsFitRealisticData) {
  const TestDataSet data = MakeDataSet(SteelBroken(), SteelRunOuts());
  ASSERT_EQ(data.brokenCount, 12);
  ASSERT_EQ(data.analysisCount, 15);
  struct Case {
    const char* name;
    std::int32_t fitCount;
    bool knee;
  };
  const Case cases[] = {
      {"Semi-logarithmic linear model", 15, false},
      {"Double logarithmic linear model", 15, false},
      {"Semi-logarithmic bilinear model", 12, true},
      {"Double logarithmic bilinear model", 12, true},
      {"Semi-logarithmic curve model", 15, false},
      {"Double logarithmic curve model", 15, false},
      {"Semi-logarithmic hyperbola model", 12, true},
      {"Double logarithmic hyperbola model", 12, true},
  };
  for (const auto& c : cases) {
    FitRun run;
    run.status = FitModel(run.eng, data, Settings(c.name, 207.5), run.result);
    const FitResult& r = run.result;
    EXPECT_EQ(run.status, FitStatus::Fitted) << c.name << ": " << run.eng.calcMessage;
    EXPECT_EQ(r.fitCount, c.fitCount) << c.name;
    EXPECT_GT(r.res, 0.0) << c.name;
    EXPECT_GT(r.coefB, 0.0) << c.name;
    if (c.knee) {
      EXPECT_GT(r.kneeLogCycles, SafeLog10(data.minCycles)) << c.name;
      EXPECT_LT(r.kneeLogCycles, 9.0) << c.name;
    } else {
      EXPECT_EQ(r.kneeLogCycles, 0.0) << c.name;
    }
  }
}

// The linear fit's level is 0 and its RES is the stress residuals of all fifteen data; the
// double-logarithmic bilinear level is log of the fatigue limit.
TEST(FitModel, LevelsAndStartValues) {
  const TestDataSet data = MakeDataSet(SteelBroken(), SteelRunOuts());
  FitRun linear;
  linear.result.levelE = 5;
  FitModel(linear.eng, data, Settings("Semi-logarithmic linear model", 207.5), linear.result);
  EXPECT_EQ(linear.result.levelE, 0.0);
  EXPECT_NEAR(linear.result.coefA - linear.result.coefB * 4.0, 400, 60);

  FitRun bilinear;
  FitModel(bilinear.eng, data, Settings("Double logarithmic bilinear model", 207.5),
           bilinear.result);
  EXPECT_EQ(bilinear.result.levelE, SafeLog10(207.5));
  EXPECT_EQ(bilinear.result.coefA,
            bilinear.result.coefB * bilinear.result.kneeLogCycles + bilinear.result.levelE);
}

// The hyperbola's knee is (A - E) / B of the fitted coefficients.
TEST(FitModel, HyperbolaKnee) {
  const TestDataSet data = MakeDataSet(SteelBroken(), SteelRunOuts());
  for (const char* name :
       {"Semi-logarithmic hyperbola model", "Double logarithmic hyperbola model"}) {
    FitRun run;
    ASSERT_EQ(FitModel(run.eng, data, Settings(name, 207.5), run.result), FitStatus::Fitted);
    const FitResult& r = run.result;
    EXPECT_EQ(r.kneeLogCycles, (r.coefA - r.levelE) / r.coefB) << name;
  }
}

// The fatigue-limit models see the broken specimens only: run-outs change nothing. The linear
// model sees the run-outs of at least 1e6 cycles.
TEST(FitModel, RunOutsEnterOnlyTheLinearAndCurveFits) {
  const TestDataSet withRunOuts = MakeDataSet(SteelBroken(), SteelRunOuts());
  const TestDataSet without = MakeDataSet(SteelBroken(), {});
  for (const char* name : {"Semi-logarithmic bilinear model", "Double logarithmic bilinear model",
                           "Semi-logarithmic hyperbola model"}) {
    FitRun a, b;
    FitModel(a.eng, withRunOuts, Settings(name, 207.5), a.result);
    FitModel(b.eng, without, Settings(name, 207.5), b.result);
    EXPECT_EQ(a.result.coefB, b.result.coefB) << name;
    EXPECT_EQ(a.result.coefA, b.result.coefA) << name;
    EXPECT_EQ(a.result.kneeLogCycles, b.result.kneeLogCycles) << name;
    EXPECT_EQ(a.result.res, b.result.res) << name;
  }
  FitRun a, b;
  FitModel(a.eng, withRunOuts, Settings("Double logarithmic linear model", 0), a.result);
  FitModel(b.eng, without, Settings("Double logarithmic linear model", 0), b.result);
  EXPECT_EQ(a.result.fitCount, 15);
  EXPECT_EQ(b.result.fitCount, 12);
  EXPECT_NE(a.result.coefB, b.result.coefB);
}

// A name that is none of the eight fits nothing and touches nothing.
TEST(FitModel, UnknownModel) {
  const TestDataSet data = MakeDataSet(SteelBroken(), SteelRunOuts());
  for (const char* name : {"", "Semi-logarithmic linear", "Log-log linear model"}) {
    FitRun run;
    run.result.res = 3;
    run.result.fitCount = 9;
    EXPECT_EQ(FitModel(run.eng, data, Settings(name, 207.5), run.result), FitStatus::UnknownModel);
    EXPECT_EQ(run.result.res, 3.0);
    EXPECT_EQ(run.result.fitCount, 9);
  }
}

// An engine failure: both coefficients 0, the engine's message kept, RES reset before the call.
TEST(FitModel, EngineFailureIsFailed) {
  const TestDataSet data = MakeDataSet({{300, 1e5}, {250, 1e5}, {200, 1e5}}, {});
  FitRun run;
  run.result.res = 99;
  EXPECT_EQ(FitModel(run.eng, data, Settings("Semi-logarithmic linear model", 0), run.result),
            FitStatus::Failed);
  EXPECT_EQ(run.result.coefB, 0.0);
  EXPECT_EQ(run.result.coefA, 0.0);
  EXPECT_EQ(run.result.res, 0.0);
  EXPECT_EQ(run.eng.calcMessage, kMsgDenominatorZero);
}

// The double-logarithmic curve model refuses data whose lowest-level life equals the shortest
// life, without calling the engine.
TEST(FitModel, DoubleLogCurveLivesEqual) {
  const TestDataSet data = MakeDataSet({{300, 2e4}, {250, 3e4}, {200, 1e4}}, {});
  ASSERT_EQ(data.lowestLevelCycles, data.minCycles);
  FitRun run;
  run.result.coefB = 4;
  run.result.coefA = 5;
  EXPECT_EQ(FitModel(run.eng, data, Settings("Double logarithmic curve model", 0), run.result),
            FitStatus::Failed);
  EXPECT_EQ(run.eng.calcMessage, kMsgLivesEqual);
  EXPECT_EQ(run.result.coefB, 4.0);
  EXPECT_EQ(run.result.coefA, 5.0);
}

// Specimens whose stresses show hardly any trend over life made the double-logarithmic curve
// fit cycle without end, freezing the program; it now gives up after 1000 iterations.
TEST(FitModel, DoubleLogCurveWithoutTrendEnds) {
  const TestDataSet data = MakeDataSet({{389.6, 1246},
                                        {341.8, 9445505},
                                        {503.6, 1927},
                                        {279, 3521074},
                                        {233.5, 3017},
                                        {436.2, 2165293},
                                        {383.2, 102712},
                                        {218.6, 2639},
                                        {358.1, 1303},
                                        {465.9, 52900},
                                        {221.8, 67117},
                                        {291.6, 4195},
                                        {237.7, 203501},
                                        {467.6, 16781}},
                                       {});
  FitRun run;
  EXPECT_EQ(FitModel(run.eng, data, Settings("Double logarithmic curve model", 0), run.result),
            FitStatus::Failed);
  EXPECT_EQ(run.eng.calcMessage, kMsgIterationLimit);
  EXPECT_EQ(run.result.coefB, 0.0);
  EXPECT_EQ(run.result.coefA, 0.0);
}

// The hyperbola's start slope divides by the span of lives: zero span is an arithmetic fault,
// with the result as far as it was written (the level) and the rest untouched.
TEST(FitModel, ArithmeticFaultInStartValues) {
  const TestDataSet data = MakeDataSet({{300, 2e4}, {250, 3e4}, {200, 1e4}}, {});
  FitRun run;
  run.result.coefB = 4;
  EXPECT_EQ(FitModel(run.eng, data, Settings("Semi-logarithmic hyperbola model", 180), run.result),
            FitStatus::ArithmeticFault);
  EXPECT_EQ(run.result.levelE, 180.0);
  EXPECT_EQ(run.result.coefB, 4.0);
}

// A fault inside the engine leaves the result as far as the fit had written it, which the run
// judges: here the line's B and A stand before its squared residuals overflow.
TEST(FitModel, ArithmeticFaultInTheFitLeavesWhatItWrote) {
  const TestDataSet data = MakeDataSet({{3e160, 1e4}, {2e160, 1e6}, {1e160, 1e5}}, {});
  FitRun run;
  EXPECT_EQ(FitModel(run.eng, data, Settings("Semi-logarithmic linear model", 0), run.result),
            FitStatus::ArithmeticFault);
  EXPECT_TRUE(std::isfinite(run.result.coefB) && run.result.coefB != 0) << run.result.coefB;
  EXPECT_TRUE(std::isfinite(run.result.coefA) && run.result.coefA != 0) << run.result.coefA;
  EXPECT_EQ(run.result.fitCount, 3);
}

// A logarithm below 1e-255 is not the fit's to handle: it ends the whole command.
TEST(FitModel, LogDomainErrorPropagates) {
  const TestDataSet data = MakeDataSet(SteelBroken(), SteelRunOuts());
  FitRun run;
  EXPECT_THROW(
      FitModel(run.eng, data, Settings("Double logarithmic bilinear model", 0), run.result),
      LogDomainError);
}

}  // namespace
}  // namespace sn
