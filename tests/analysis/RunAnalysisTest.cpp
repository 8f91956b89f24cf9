// Tests of the analysis run: the standard's preconditions, the stops, the fit's outcome, the
// P-S-N sequence and the result fields, drawn on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/RunAnalysis.h"
#include "analysis/RunMessages.h"
#include "core/Arithmetic.h"
#include "core/NumberText.h"
#include "regression/Engine.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

using test::RecordingUserInterface;
using test::Specimen;

// The records after loading these specimens from the file specimens.dat.
TestDataSet MakeData(std::vector<Specimen> broken, std::vector<Specimen> runOuts = {}) {
  TestDataSet d = test::MakeDataSet(std::move(broken), std::move(runOuts));
  d.fileTitle = "specimens.dat";
  return d;
}

// Eight broken specimens about sigma = 900 - 100 log N and two run-outs below the lowest level.
const std::vector<Specimen> kBroken = {{420, 6.0e4}, {400, 1.1e5}, {380, 1.4e5}, {350, 3.5e5},
                                       {330, 4.6e5}, {300, 1.1e6}, {280, 1.4e6}, {260, 2.9e6}};
const std::vector<Specimen> kRunOuts = {{250, 1.0e7}, {240, 1.2e7}};

class PsnRecorder : public RunObserver {
 public:
  std::vector<double> drawn;
  void PsnCurveDrawn(double coefficient) override { drawn.push_back(coefficient); }
};

std::string Msg(std::string_view text) { return "message " + std::string(text); }

class RunAnalysisTest : public ::testing::Test {
 protected:
  RecordingSurface surface;
  ScreenCanvas canvas{surface};
  RecordingUserInterface ui;
  PsnRecorder psn;
  Session session;

  void Use(const std::vector<Specimen>& broken, const std::vector<Specimen>& runOuts = {}) {
    session.data = MakeData(broken, runOuts);
  }
  void Model(const std::string& axis, const std::string& word) {
    session.settings.axisName = axis;
    session.settings.modelWord = word;
    session.settings.modelName = axis + " " + word;
  }
  bool Run() { return RunAnalysis(session, canvas, ui, &psn); }
};

// Nothing loaded: M1 and nothing else, whatever the settings; only the cleared canvas remains.
TEST_F(RunAnalysisTest, NoDataShowsOnlyEnterData) {
  struct Case {
    const char* name;
    void (*set)(Session&);
  };
  const Case cases[] = {
      {"defaults", [](Session&) {}},
      {"every option",
       [](Session& s) {
         s.settings.modelName = "Semi-logarithmic bilinear model";
         s.settings.ignoreStressRange = s.settings.ignoreDataCount = true;
         s.settings.psnEnabled = true;
         s.drawing.manualScale = true;
         s.drawing.stressLowerText = "500";
         s.drawing.stressUpperText = "100";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session = Session{};
    session.data.fileTitle = "kept.dat";
    session.fields.TreatFile = "kept.dat";
    session.fields.Text4 = "stale";
    c.set(session);
    ui.events.clear();
    surface.Reset();
    EXPECT_FALSE(Run());
    EXPECT_EQ(ui.events, std::vector<std::string>{Msg(kMsgEnterData)});
    EXPECT_EQ(ui.icons.back(), MessageIcon::None);
    for (const auto& call : surface.Calls()) EXPECT_EQ(call.op, SurfaceOp::Clear);
    EXPECT_EQ(session.fields.Text1, session.settings.modelName);
    EXPECT_EQ(session.fields.Text4, "");
    EXPECT_EQ(session.fields.TreatFile, "kept.dat");
  }
}

// The stress range counts run-outs: broken 200..239 MPa fail 1.2 x 200 = 240; a specimen at
// 250 MPa, broken or run out, satisfies it.
TEST_F(RunAnalysisTest, StressRangePrecondition) {
  const std::vector<Specimen> narrow = {
      {239, 1e5}, {230, 2e5}, {220, 4e5}, {210, 8e5}, {200, 1.5e6}};
  struct Case {
    const char* name;
    std::vector<Specimen> broken;
    std::vector<Specimen> runOuts;
    MessageAnswer answer;
    std::vector<std::string> events;
  };
  std::vector<Specimen> withTop = narrow;
  withTop.push_back({250, 5e4});
  const Case cases[] = {
      {"narrow, cancel",
       narrow,
       {},
       MessageAnswer::Cancel,
       {Msg(StressRangeQuestion()), "show frmMain"}},
      {"narrow, ok",
       narrow,
       {},
       MessageAnswer::Ok,
       {Msg(StressRangeQuestion()), "tab 4", "show frmMain"}},
      {"broken at 250", withTop, {}, MessageAnswer::Cancel, {"show frmDraw"}},
      {"run-out at 250", narrow, {{250, 2e4}}, MessageAnswer::Cancel, {"show frmDraw"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session = Session{};
    Use(c.broken, c.runOuts);
    Model("Semi-logarithmic", "linear model");
    ui = RecordingUserInterface{};
    ui.answer = c.answer;
    EXPECT_EQ(Run(), c.events.back() == "show frmDraw");
    EXPECT_EQ(ui.events, c.events);
    if (!ui.buttons.empty()) {
      EXPECT_EQ(ui.icons.front(), MessageIcon::Warning);
      EXPECT_EQ(ui.buttons.front(), MessageButtons::OkCancel);
    }
  }
}

// Check1 warns and marks the result even when the range condition holds, and the diagram
// carries the watermark.
TEST_F(RunAnalysisTest, IgnoredStressRangeWarnsAndMarksResult) {
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "linear model");
  session.settings.ignoreStressRange = true;
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.messages, std::vector<std::string>{StressRangeOverridden()});
  EXPECT_EQ(ui.icons.front(), MessageIcon::Warning);
  EXPECT_EQ(ui.buttons.front(), MessageButtons::Ok);
  EXPECT_EQ(session.fields.Text8, kRemarkNarrowRange);
  const auto texts = surface.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const RecordedText& t) { return t.text == "NOT SATISFIED"; }));
}

// The data-count precondition of the linear model (r = 4) and its override.
TEST_F(RunAnalysisTest, DataCountPrecondition) {
  const std::vector<Specimen> three = {{400, 1e5}, {330, 5e5}, {260, 3e6}};
  const std::vector<Specimen> one = {{300, 1e6}};
  const std::vector<Specimen> high = {{500, 1e4}};  // run-out that keeps the range condition
  struct Case {
    const char* name;
    std::vector<Specimen> broken;
    std::vector<Specimen> runOuts;
    bool ignoreCount;
    MessageAnswer answer;
    std::vector<std::string> events;
    bool checkAfter;
    std::string remark;
  };
  const Case cases[] = {
      {"nb 3, cancel",
       three,
       {},
       false,
       MessageAnswer::Cancel,
       {Msg(DataCountQuestion(4)), "show frmMain"},
       false,
       ""},
      {"nb 3, ok",
       three,
       {},
       false,
       MessageAnswer::Ok,
       {Msg(DataCountQuestion(4)), "tab 4", "show frmMain"},
       false,
       ""},
      // n - k - 1 = 3 - 2 - 1 = 0: no standard deviation.
      {"nb 3, overridden",
       three,
       {},
       true,
       MessageAnswer::Cancel,
       {Msg(DataCountOverridden()), Msg(kMsgNoVariance), "show frmDraw"},
       true,
       std::string(kRemarkFewData)},
      {"nb 1, overridden",
       one,
       high,
       true,
       MessageAnswer::Cancel,
       {Msg(TooFewForParameters(2))},
       true,
       ""},
      {"nb 8, override cleared",
       kBroken,
       {},
       true,
       MessageAnswer::Cancel,
       {"show frmDraw"},
       false,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session = Session{};
    Use(c.broken, c.runOuts);
    Model("Semi-logarithmic", "linear model");
    session.settings.ignoreDataCount = c.ignoreCount;
    ui = RecordingUserInterface{};
    ui.answer = c.answer;
    Run();
    EXPECT_EQ(ui.events, c.events);
    EXPECT_EQ(session.settings.ignoreDataCount, c.checkAfter);
    EXPECT_EQ(session.fields.Text8, c.remark);
    if (!ui.icons.empty()) {
      EXPECT_EQ(ui.icons.front(), MessageIcon::Warning);
    }
  }
  // The texts carry r and r - 2 in plain digits.
  EXPECT_NE(DataCountQuestion(4).find("データは4個以上必要です。"), std::string::npos);
  EXPECT_EQ(TooFewForParameters(2), "解析にはパラメータ数2個以上の破断データが必要です。");
}

// Hyperbola with nb = 4 overridden: fitCount - 4 - 1 < 0, so no deviation and no P-S-N curves.
TEST_F(RunAnalysisTest, HyperbolaWithFourSpecimensHasNoDeviation) {
  Use({{420, 5e4}, {360, 1.6e5}, {300, 6e5}, {260, 3e6}});
  Model("Semi-logarithmic", "hyperbola model");
  session.settings.fatigueLimit = 240;
  session.settings.ignoreDataCount = true;
  session.settings.psnEnabled = true;
  EXPECT_TRUE(Run());
  // (The engine may add its convergence note between the two.)
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages.front(), DataCountOverridden());
  EXPECT_EQ(ui.messages.back(), kMsgNoVariance);
  EXPECT_EQ(session.result.fitCount, 4);
  EXPECT_EQ(session.result.standardDeviation, 0.0);
  EXPECT_EQ(session.fields.Text6, "0.0000E+0");
  EXPECT_TRUE(psn.drawn.empty());
}

// Both overrides: M4 then M7, and the data-count remark replaces the range remark.
TEST_F(RunAnalysisTest, BothOverridesLeaveTheDataCountRemark) {
  Use({{400, 1e5}, {330, 5e5}, {260, 3e6}});
  Model("Semi-logarithmic", "linear model");
  session.settings.ignoreStressRange = true;
  session.settings.ignoreDataCount = true;
  EXPECT_TRUE(Run());
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0], StressRangeOverridden());
  EXPECT_EQ(ui.messages[1], DataCountOverridden());
  EXPECT_EQ(session.fields.Text8, kRemarkFewData);
  EXPECT_EQ(session.result.remark, kRemarkFewData);
}

// The linear and curve models fit the long run-outs too, the fatigue-limit models only nb.
TEST_F(RunAnalysisTest, FitCountByModel) {
  const std::vector<Specimen> five = {
      {420, 6e4}, {380, 1.4e5}, {340, 4e5}, {300, 1.1e6}, {270, 2.5e6}};
  const std::vector<Specimen> twoLong = {{250, 2e6}, {250, 2e6}};
  struct Case {
    const char* axis;
    const char* word;
    std::int32_t fitCount;
    std::int32_t divisor;  // fitCount - k - 1
  };
  const Case cases[] = {
      {"Semi-logarithmic", "linear model", 7, 4},
      {"Double logarithmic", "linear model", 7, 4},
      {"Semi-logarithmic", "bilinear model", 5, 2},
      {"Double logarithmic", "bilinear model", 5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + c.word);
    session = Session{};
    Use(five, twoLong);
    Model(c.axis, c.word);
    session.settings.fatigueLimit = 255;
    ui = RecordingUserInterface{};
    ASSERT_TRUE(Run());
    EXPECT_EQ(session.result.fitCount, c.fitCount);
    EXPECT_DOUBLE_EQ(session.result.standardDeviation, std::sqrt(session.result.res / c.divisor));
    EXPECT_EQ(session.fields.Text5, FormatScientific4(session.result.res / c.fitCount));
  }
}

// The stops that send the user back to a setting.
TEST_F(RunAnalysisTest, StopsTurnToTheTabOfTheSetting) {
  // No fatigue limit for a fatigue-limit model.
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "bilinear model");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events, (std::vector<std::string>{Msg(kMsgNoFatigueLimit), "tab 2",
                                                 "optFLKnown_Main", "focus txtFatigueLimit_Main"}));
  EXPECT_EQ(ui.icons.back(), MessageIcon::None);

  // No model.
  ui = RecordingUserInterface{};
  session.settings.modelName.clear();
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events, (std::vector<std::string>{Msg(kMsgNoModel), "tab 1"}));

  // A manual stress upper limit below the lower one.
  ui = RecordingUserInterface{};
  Model("Semi-logarithmic", "linear model");
  session.drawing.manualScale = true;
  session.drawing.stressLowerText = "500";
  session.drawing.stressUpperText = "100";
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events, (std::vector<std::string>{Msg(kMsgBadScale), "tab 5", "show frmMain"}));
  EXPECT_EQ(session.drawing.scaleState, "good");
}

// A stop after a completed run empties every result field but Text1 and TreatFile.
TEST_F(RunAnalysisTest, StopClearsTheFieldsOfTheLastRun) {
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "bilinear model");
  session.settings.fatigueLimit = 245;
  ASSERT_TRUE(Run());
  EXPECT_EQ(session.fields.Text3, "245");
  EXPECT_FALSE(session.fields.Text7.empty());
  session.settings.fatigueLimit = 0;
  EXPECT_FALSE(Run());
  const auto& f = session.fields;
  EXPECT_EQ(f.Text1, "Semi-logarithmic bilinear model");
  for (const auto* text : {&f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text6, &f.Text7, &f.Text8}) {
    EXPECT_EQ(*text, "");
  }
  EXPECT_EQ(f.TreatFile, "specimens.dat");
}

// The engine's failure: its message in a plain box, then both windows; nothing else happens.
TEST_F(RunAnalysisTest, FitFailureReportsTheEngineMessage) {
  // The lowest broken level has the shortest life: the double-log curve cannot start.
  Use({{400, 5e4}, {360, 8e4}, {330, 1.2e5}, {300, 2e5}, {260, 1e4}});
  Model("Double logarithmic", "curve model");
  session.settings.psnEnabled = true;
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events,
            (std::vector<std::string>{Msg(kMsgLivesEqual), "show frmDraw", "show frmMain"}));
  EXPECT_EQ(ui.icons.back(), MessageIcon::None);
  EXPECT_TRUE(psn.drawn.empty());
  EXPECT_EQ(session.fields.Text4, "");
}

// A fit that an arithmetic fault stopped without a message of the engine still says why, in the
// words of the model comparison: here a semi-logarithmic hyperbola with a fatigue limit of 1 MPa
// on lives from 2 to 2.5e60 cycles.
TEST_F(RunAnalysisTest, FitStoppedWithoutEngineMessageSaysWhy) {
  Use({{499, 9.92474e38},
       {390, 7.06923e38},
       {338, 1.21019e29},
       {303, 8.97529e33},
       {226, 2.5e60},
       {160, 2}});
  Model("Semi-logarithmic", "hyperbola model");
  session.settings.fatigueLimit = 1;
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events,
            (std::vector<std::string>{Msg(kMsgFitInterrupted), "show frmDraw", "show frmMain"}));
}

// A logarithm below 1e-255 ends the run with its message; the next run works.
TEST_F(RunAnalysisTest, LogDomainErrorEndsOnlyTheRun) {
  Use(kBroken, kRunOuts);
  Model("Double logarithmic", "bilinear model");
  session.settings.fatigueLimit = -5;  // typed; its logarithm is taken for the level E
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui.events.back(), Msg(kLogDomainMessage));
  EXPECT_EQ(session.fields.Text4, "");

  ui = RecordingUserInterface{};
  session.settings.fatigueLimit = 245;
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.events, std::vector<std::string>{"show frmDraw"});
}

// The P-S-N coefficients of each option, in drawing order, and what psnCoefficient holds after.
TEST_F(RunAnalysisTest, PsnSequenceByOption) {
  const double z1 = 1.28155079437419, z2 = 2.32634192798286, z3 = 3.090232306, z4 = 3.719016485;
  struct Case {
    std::int32_t option;
    double before;
    double probability;
    std::vector<double> drawn;
    double after;
  };
  const Case cases[] = {
      {0, 0.0, 0, {z1, -z1, z2, -z2}, z2},  // none chosen draws option 1's curves
      {1, 0.0, 0, {z1, -z1, z2, -z2}, z2},
      {2, 0.0, 0, {z1, -z1, z2, -z2, z3, -z3}, z3},
      {3, 0.0, 0, {z1, -z1, z2, -z2, z3, -z3, z4, -z4}, z4},
      {4, 0.7, 5, {NormalQuantile(5)}, 0.7},
      {5, 1.5, 0, {1.5, -1.5}, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    session = Session{};
    Use(kBroken, kRunOuts);
    Model("Semi-logarithmic", "linear model");
    session.settings.psnEnabled = true;
    session.settings.psnSet = c.option;
    session.settings.psnCoefficient = c.before;
    session.settings.psnProbability = c.probability;
    psn.drawn.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(psn.drawn, c.drawn);
    EXPECT_EQ(session.result.psnCoefficients, c.drawn);  // recorded for the metafile
    EXPECT_EQ(session.settings.psnCoefficient, c.after);
  }
  // Check_PSN off: no curves, and none of the run before recorded.
  session.settings.psnEnabled = false;
  psn.drawn.clear();
  ASSERT_TRUE(Run());
  EXPECT_TRUE(psn.drawn.empty());
  EXPECT_TRUE(session.result.psnCoefficients.empty());
}

// A metafile saved after the P-S-N choices changed draws the curves of the choices as they stand
// now, with the standard deviation anew; without degrees of freedom none, the standard deviation
// as it was; an unknown model name changes nothing.
TEST_F(RunAnalysisTest, ReapplyPsnChoicesForTheMetafile) {
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "linear model");
  ASSERT_TRUE(Run());
  EXPECT_TRUE(session.result.psnCoefficients.empty());
  const double deviation = session.result.standardDeviation;
  session.settings.psnEnabled = true;
  session.settings.psnSet = 5;
  session.settings.psnCoefficient = 1.5;
  session.result.standardDeviation = 99;
  ReapplyPsnChoices(session.settings, session.result);
  EXPECT_EQ(session.result.psnCoefficients, (std::vector<double>{1.5, -1.5}));
  EXPECT_EQ(session.result.standardDeviation, deviation);

  FitResult few = session.result;
  few.fitCount = 3;  // 3 - 2 - 1 = 0: no standard deviation
  few.standardDeviation = 7;
  ReapplyPsnChoices(session.settings, few);
  EXPECT_TRUE(few.psnCoefficients.empty());
  EXPECT_EQ(few.standardDeviation, 7);

  AnalysisSettings unknown = session.settings;
  unknown.modelName = "Semi-logarithmic spline model";
  FitResult kept = session.result;
  kept.standardDeviation = 7;
  ReapplyPsnChoices(unknown, kept);
  EXPECT_EQ(kept.psnCoefficients, session.result.psnCoefficients);
  EXPECT_EQ(kept.standardDeviation, 7);
}

// An arithmetic fault ends only the step it happens in: here the drawing of one P-S-N curve.
TEST_F(RunAnalysisTest, ArithmeticFaultEndsOnlyItsStep) {
  class FaultOnSecondCurve : public RunObserver {
   public:
    std::vector<double> tried;
    void PsnCurveDrawn(double coefficient) override {
      tried.push_back(coefficient);
      if (tried.size() == 2) throw ArithmeticFault("overflow while drawing");
    }
  } faulty;
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "linear model");
  session.settings.psnEnabled = true;
  EXPECT_TRUE(RunAnalysis(session, canvas, ui, &faulty));
  EXPECT_EQ(faulty.tried.size(), 4u);
  EXPECT_EQ(session.settings.psnCoefficient, 2.32634192798286);
  EXPECT_EQ(ui.events, std::vector<std::string>{"show frmDraw"});
  EXPECT_FALSE(session.fields.Text6.empty());
}

// The markers are drawn again after the curves, so that they lie on top.
TEST_F(RunAnalysisTest, DataPointsLieOnTopOfTheCurves) {
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "linear model");
  session.settings.psnEnabled = true;
  session.drawing.markerShape = 1;  // diamonds: one polygon each
  session.drawing.markerBorderColour = 0xFF0000;
  session.drawing.lineColour = 0x0000FF;
  ASSERT_TRUE(Run());
  const auto& calls = surface.Calls();
  // The frame is drawn anew before the curves, clearing the canvas.
  std::size_t lastClear = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op == SurfaceOp::Clear) lastClear = i;
  }
  Pen pen;
  std::size_t lastCurveLine = 0, lastBlackLine = 0;
  std::vector<std::size_t> diamonds;
  for (std::size_t i = lastClear; i < calls.size(); ++i) {
    if (calls[i].op == SurfaceOp::SelectPen) pen = calls[i].pen;
    if (calls[i].op == SurfaceOp::LineTo && pen.colour == 0x0000FF) lastCurveLine = i;
    if (calls[i].op == SurfaceOp::LineTo && pen.colour == kBlack) lastBlackLine = i;
    if (calls[i].op == SurfaceOp::Polygon && pen.colour == 0xFF0000) diamonds.push_back(i);
  }
  ASSERT_EQ(diamonds.size(), kBroken.size() + kRunOuts.size());
  EXPECT_GT(lastBlackLine, lastCurveLine);  // the P-S-N curves follow the fitted curve
  EXPECT_LT(lastBlackLine, diamonds.front());
}

// The marker border colour of the diamonds counted below.
constexpr Colour kDiamondBorder = 0xFF0000;

// The diamonds drawn in all, and those on the canvas now (drawn since the last clear).
struct Diamonds {
  std::size_t drawn{0};
  std::size_t shown{0};
};
Diamonds CountDiamonds(const RecordingSurface& surface) {
  Diamonds diamonds;
  Colour pen = kBlack;
  for (const auto& call : surface.Calls()) {
    if (call.op == SurfaceOp::Clear) diamonds.shown = 0;
    if (call.op == SurfaceOp::SelectPen) pen = call.pen.colour;
    if (call.op == SurfaceOp::Polygon && pen == kDiamondBorder) {
      ++diamonds.drawn;
      ++diamonds.shown;
    }
  }
  return diamonds;
}

// Every message box and window request of a run finds all the data points on the canvas, and
// a run that stops keeps them; a run that goes on to the fit, which clears the canvas for the
// frame again, draws them only once, on top of the curves.
TEST_F(RunAnalysisTest, DataPointsAreShownWithEveryMessage) {
  class CountingInterface : public RecordingUserInterface {
   public:
    explicit CountingInterface(const RecordingSurface& surface) : surface_(surface) {}
    MessageAnswer ShowMessage(std::string_view text,
                              MessageIcon icon,
                              MessageButtons kind) override {
      shown.push_back(CountDiamonds(surface_).shown);
      return RecordingUserInterface::ShowMessage(text, icon, kind);
    }
    void SelectSettingsTab(SettingsTab tab) override {
      shown.push_back(CountDiamonds(surface_).shown);
      RecordingUserInterface::SelectSettingsTab(tab);
    }
    void ShowSettingsWindow() override {
      shown.push_back(CountDiamonds(surface_).shown);
      RecordingUserInterface::ShowSettingsWindow();
    }
    void ShowResultWindow() override {
      shown.push_back(CountDiamonds(surface_).shown);
      RecordingUserInterface::ShowResultWindow();
    }
    std::vector<std::size_t> shown;  // diamonds on the canvas at each event

   private:
    const RecordingSurface& surface_;
  };
  const std::vector<Specimen> narrow = {
      {239, 1e5}, {230, 2e5}, {220, 4e5}, {210, 8e5}, {200, 1.5e6}};
  const std::vector<Specimen> livesEqual = {
      {400, 5e4}, {360, 8e4}, {330, 1.2e5}, {300, 2e5}, {260, 1e4}};
  struct Case {
    const char* name;
    std::vector<Specimen> broken;
    std::vector<Specimen> runOuts;
    const char* axis;
    const char* model;  // "" for none chosen
    double fatigueLimit;
    bool completes;
  };
  const Case cases[] = {
      {"narrow stress range", narrow, {}, "Semi-logarithmic", "linear model", 0, false},
      {"too few broken",
       {{420, 6e4}, {300, 1e6}},
       {},
       "Semi-logarithmic",
       "linear model",
       0,
       false},
      {"no model", kBroken, kRunOuts, "Semi-logarithmic", "", 0, false},
      {"no fatigue limit", kBroken, kRunOuts, "Semi-logarithmic", "bilinear model", 0, false},
      {"fit fails", livesEqual, {}, "Double logarithmic", "curve model", 0, false},
      {"logarithm of nothing", kBroken, kRunOuts, "Double logarithmic", "bilinear model", -5,
       false},
      {"completes", kBroken, kRunOuts, "Semi-logarithmic", "linear model", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session = Session{};
    Use(c.broken, c.runOuts);
    if (std::string(c.model).empty()) {
      session.settings.axisName = c.axis;
    } else {
      Model(c.axis, c.model);
    }
    session.settings.fatigueLimit = c.fatigueLimit;
    session.drawing.markerShape = 1;  // diamonds: one polygon each
    session.drawing.markerBorderColour = kDiamondBorder;
    surface.Reset();
    CountingInterface counting(surface);
    EXPECT_EQ(RunAnalysis(session, canvas, counting, &psn), c.completes);
    const std::size_t points = c.broken.size() + c.runOuts.size();
    ASSERT_FALSE(counting.shown.empty());
    for (const std::size_t shown : counting.shown) EXPECT_EQ(shown, points);
    EXPECT_EQ(CountDiamonds(surface).shown, points);
    EXPECT_EQ(CountDiamonds(surface).drawn, points);
  }
}

// The fields of a complete run and the knee life in either display form.
TEST_F(RunAnalysisTest, ResultFieldsOfABilinearRun) {
  Use(kBroken, kRunOuts);
  Model("Semi-logarithmic", "bilinear model");
  session.settings.fatigueLimit = 245.5;
  session.data.fileTitle = "bilinear.dat";
  for (const bool exponent : {true, false}) {
    SCOPED_TRACE(exponent);
    session.drawing.exponentLifeDisplay = exponent;
    ASSERT_TRUE(Run());
    const auto& f = session.fields;
    const auto& r = session.result;
    EXPECT_EQ(f.Text1, "Semi-logarithmic bilinear model");
    EXPECT_EQ(f.Text2, r.equationText);
    EXPECT_FALSE(f.Text2.empty());
    EXPECT_EQ(f.Text3, "245.5");
    EXPECT_EQ(f.Text4, FormatScientific4(r.res));
    EXPECT_EQ(f.Text6, FormatScientific4(r.standardDeviation));
    EXPECT_EQ(f.TreatFile, "bilinear.dat");
    EXPECT_EQ(r.kneeLogCycles, 0.0);
    ASSERT_NE(r.shownKneeLogCycles, 0.0);
    const double knee = std::pow(10.0, r.shownKneeLogCycles);
    EXPECT_EQ(f.Text7, exponent ? FormatScientific4(knee) : FormatWholeNumber(knee));
  }
  // The linear model has no fatigue limit and no knee; the last shown knee stays for the file.
  const double shown = session.result.shownKneeLogCycles;
  Model("Semi-logarithmic", "linear model");
  ASSERT_TRUE(Run());
  EXPECT_EQ(session.fields.Text3, "");
  EXPECT_EQ(session.fields.Text7, "");
  EXPECT_EQ(session.result.shownKneeLogCycles, shown);
}

// Every one of the eight models completes on realistic data.
TEST_F(RunAnalysisTest, EveryModelCompletes) {
  for (const char* axis : {"Semi-logarithmic", "Double logarithmic"}) {
    for (const char* word : {"linear model", "curve model", "bilinear model", "hyperbola model"}) {
      SCOPED_TRACE(std::string(axis) + " " + word);
      session = Session{};
      Use(kBroken, kRunOuts);
      Model(axis, word);
      session.settings.fatigueLimit = 245;
      session.settings.psnEnabled = true;
      ui = RecordingUserInterface{};
      psn.drawn.clear();
      EXPECT_TRUE(Run());
      EXPECT_EQ(ui.events.back(), "show frmDraw");
      EXPECT_FALSE(session.fields.Text2.empty());
      EXPECT_GT(session.result.standardDeviation, 0.0);
      EXPECT_EQ(psn.drawn.size(), 4u);
    }
  }
}

}  // namespace
}  // namespace sn
