// Tests of how the settings form's choices set the analysis records: the model name, the typed
// fatigue limit and P-S-N values, and the choices the form leaves to the records.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysis/SettingsChoices.h"

namespace sn {
namespace {

struct ModelNameCase {
  const char* name;
  const char* heldAxis;  // the records before the choice
  const char* heldWord;
  const char* heldModelName;
  const char* axis;  // the form's choice ("" none)
  const char* word;
  const char* modelName;  // the record afterwards
};

const ModelNameCase kModelNameCases[] = {
    {"both chosen", "", "", "", "Semi-logarithmic", "bilinear model",
     "Semi-logarithmic bilinear model"},
    {"axis alone", "", "", "", "Double logarithmic", "", ""},
    {"model alone", "", "", "", "", "curve model", ""},
    {"nothing chosen", "", "", "", "", "", ""},
    // The axis switched after the model: the name follows at once.
    {"axis switched", "Semi-logarithmic", "bilinear model", "Semi-logarithmic bilinear model",
     "Double logarithmic", "", "Double logarithmic bilinear model"},
    // A window loaded anew marks no button: the earlier model stays for the next run.
    {"nothing marked keeps the model", "Semi-logarithmic", "hyperbola model",
     "Semi-logarithmic hyperbola model", "", "", "Semi-logarithmic hyperbola model"},
    {"model chosen to a kept axis", "Double logarithmic", "linear model",
     "Double logarithmic linear model", "", "curve model", "Double logarithmic curve model"},
};

class ModelName : public ::testing::TestWithParam<ModelNameCase> {};

// The model name is formed from the axis type and the model word once both are chosen.
TEST_P(ModelName, FormedOnceBothAreChosen) {
  const ModelNameCase& c = GetParam();
  AnalysisSettings settings;
  settings.axisName = c.heldAxis;
  settings.modelWord = c.heldWord;
  settings.modelName = c.heldModelName;
  DrawingSettings drawing;
  SettingsChoices choices;
  choices.axisName = c.axis;
  choices.modelWord = c.word;
  ApplySettingsChoices(choices, settings, drawing);
  EXPECT_EQ(settings.modelName, c.modelName);
  EXPECT_EQ(settings.axisName, *c.axis != '\0' ? c.axis : c.heldAxis);
  EXPECT_EQ(settings.modelWord, *c.word != '\0' ? c.word : c.heldWord);
}

INSTANTIATE_TEST_SUITE_P(Choices,
                         ModelName,
                         ::testing::ValuesIn(kModelNameCases),
                         [](const ::testing::TestParamInfo<ModelNameCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

struct TypedTextCase {
  const char* text;
  double fatigueLimit;    // the known-value box
  double psnCoefficient;  // Text_PSN: the magnitude
  double psnProbability;  // Text_PSN1: sign kept
  const char* what;
};

// Each box's text by the numeric-text rule; what it cannot read is 0.
TEST(TypedTexts, SetTheirRecordsByTheNumericTextRule) {
  const TypedTextCase cases[] = {
      {"250", 250, 250, 250, "a plain number"},
      {"-1.5", -1.5, 1.5, -1.5, "a negative multiple gives its magnitude"},
      {"2.5E+1", 25, 25, 25, "an exponent"},
      {".5", 0.5, 0.5, 0.5, "no digit before the point"},
      {"", 0, 0, 0, "an empty box"},
      {"abc", 0, 0, 0, "no number"},
      {"12abc", 0, 0, 0, "ends in a letter: not a number"},
      {"1e400", 0, 0, 0, "beyond the double range"},
  };
  for (const TypedTextCase& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisSettings settings;
    settings.fatigueLimit = 99;
    settings.psnCoefficient = 99;
    settings.psnProbability = 99;
    DrawingSettings drawing;
    SettingsChoices choices;
    choices.fatigueLimitText = c.text;
    choices.psnCoefficientText = c.text;
    choices.psnProbabilityText = c.text;
    ApplySettingsChoices(choices, settings, drawing);
    EXPECT_EQ(settings.fatigueLimit, c.fatigueLimit);
    EXPECT_EQ(settings.psnCoefficient, c.psnCoefficient);
    EXPECT_EQ(settings.psnProbability, c.psnProbability);
    EXPECT_EQ(FatigueLimitOfText(c.text), c.fatigueLimit);
    EXPECT_EQ(PsnCoefficientOfText(c.text), c.psnCoefficient);
    EXPECT_EQ(PsnProbabilityOfText(c.text), c.psnProbability);
  }
}

// A choice the form does not make leaves its record alone: the reader's fatigue-limit estimate,
// the coefficient the last run left, the line width and colours set by their own controls.
TEST(Choices, LeftOutKeepTheRecords) {
  AnalysisSettings settings;
  settings.fatigueLimit = 245;
  settings.psnCoefficient = 3.090232306;
  settings.psnProbability = 99.9;
  DrawingSettings drawing;
  drawing.lineWidth = 2.5;
  drawing.backgroundColour = 0x123456;
  drawing.lineColour = 0x0000FF;
  SettingsChoices choices;
  choices.fatigueLimitKnown = true;
  choices.markerFillColour = 0x00FF00;
  ApplySettingsChoices(choices, settings, drawing);
  EXPECT_EQ(settings.fatigueLimit, 245);
  EXPECT_TRUE(settings.fatigueLimitKnown);
  EXPECT_EQ(settings.psnCoefficient, 3.090232306);
  EXPECT_EQ(settings.psnProbability, 99.9);
  EXPECT_EQ(drawing.lineWidth, 2.5);
  EXPECT_EQ(drawing.backgroundColour, 0x123456u);
  EXPECT_EQ(drawing.lineColour, 0x0000FFu);
  EXPECT_EQ(drawing.markerFillColour, 0x00FF00u);
  EXPECT_EQ(drawing.markerBorderColour, kBlack);
}

// The control choices replace what the records held, switched off as well as on.
TEST(Choices, ControlChoicesReplaceTheRecords) {
  AnalysisSettings settings;
  settings.ignoreStressRange = true;
  settings.ignoreDataCount = true;
  settings.psnEnabled = true;
  settings.psnSet = 5;
  DrawingSettings drawing;
  drawing.manualScale = true;
  drawing.lifeLowerText = "1e4";
  drawing.exponentLifeDisplay = false;
  drawing.frameType = FrameType::FT2;
  drawing.markerShape = 4;
  SettingsChoices choices;  // the window's design defaults
  ApplySettingsChoices(choices, settings, drawing);
  EXPECT_FALSE(settings.ignoreStressRange);
  EXPECT_FALSE(settings.ignoreDataCount);
  EXPECT_FALSE(settings.psnEnabled);
  EXPECT_EQ(settings.psnSet, 0);
  EXPECT_FALSE(drawing.manualScale);
  EXPECT_EQ(drawing.lifeLowerText, "");
  EXPECT_TRUE(drawing.exponentLifeDisplay);
  EXPECT_EQ(drawing.frameType, FrameType::FT1);
  EXPECT_EQ(drawing.markerShape, 0);

  choices.ignoreDataCount = true;
  choices.psnEnabled = true;  // on, no option chosen yet
  choices.manualScale = true;
  choices.lifeLowerText = "1e4";
  choices.stressUpperText = "500";
  ApplySettingsChoices(choices, settings, drawing);
  EXPECT_TRUE(settings.ignoreDataCount);
  EXPECT_TRUE(settings.psnEnabled);
  EXPECT_EQ(settings.psnSet, 0);
  EXPECT_TRUE(drawing.manualScale);
  EXPECT_EQ(drawing.lifeLowerText, "1e4");
  EXPECT_EQ(drawing.lifeUpperText, "");
  EXPECT_EQ(drawing.stressUpperText, "500");
}

}  // namespace
}  // namespace sn
