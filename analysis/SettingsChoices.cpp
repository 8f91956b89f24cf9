// How the choices of the settings form set the analysis records.
#include "analysis/SettingsChoices.h"

#include <cmath>

#include "core/NumberText.h"

namespace sn {
namespace {

// The name is rebuilt only when both halves are set: choosing an axis name X with the word "linear
// model" gives "X linear model", while an empty half leaves the previous modelName in place.
void ReformModelName(AnalysisSettings& settings) {
  if (!settings.axisName.empty() && !settings.modelWord.empty()) {
    settings.modelName = settings.axisName + " " + settings.modelWord;
  }
}

}  // namespace

// A value outside the four kinds gives an empty view, which would clear modelWord and so stop the
// name from being rebuilt.
std::string_view ModelWordOf(ModelKind kind) {
  switch (kind) {
    case ModelKind::Linear:
      return "linear model";
    case ModelKind::Bilinear:
      return "bilinear model";
    case ModelKind::Curve:
      return "curve model";
    case ModelKind::Hyperbola:
      return "hyperbola model";
  }
  return {};
}

void ChooseAxisName(AnalysisSettings& settings, std::string_view axisName) {
  settings.axisName = axisName;
  ReformModelName(settings);
}

void ChooseModelWord(AnalysisSettings& settings, std::string_view modelWord) {
  settings.modelWord = modelWord;
  ReformModelName(settings);
}

double FatigueLimitOfText(std::string_view text) { return NumericTextValue(text); }

// Only the magnitude is stored, so "-1.64" and "1.64" both give 1.64.
double PsnCoefficientOfText(std::string_view text) { return std::fabs(NumericTextValue(text)); }

double PsnProbabilityOfText(std::string_view text) { return NumericTextValue(text); }

// An empty axis name or model word keeps the current half, and an absent text, width or colour
// keeps its field; every other field is overwritten, the scale texts copied unparsed.
void ApplySettingsChoices(const SettingsChoices& choices,
                          AnalysisSettings& settings,
                          DrawingSettings& drawing) {
  // The axis goes first, so when both halves are chosen the second rebuild leaves the name made of
  // both new halves.
  if (!choices.axisName.empty()) ChooseAxisName(settings, choices.axisName);
  if (!choices.modelWord.empty()) ChooseModelWord(settings, choices.modelWord);
  // The known flag is set even when no fatigue-limit text comes with it; the limit then keeps its
  // value.
  settings.fatigueLimitKnown = choices.fatigueLimitKnown;
  if (choices.fatigueLimitText)
    settings.fatigueLimit = FatigueLimitOfText(*choices.fatigueLimitText);
  settings.ignoreStressRange = choices.ignoreStressRange;
  settings.ignoreDataCount = choices.ignoreDataCount;
  settings.psnEnabled = choices.psnEnabled;
  settings.psnSet = choices.psnSet;
  if (choices.psnProbabilityText) {
    settings.psnProbability = PsnProbabilityOfText(*choices.psnProbabilityText);
  }
  if (choices.psnCoefficientText) {
    settings.psnCoefficient = PsnCoefficientOfText(*choices.psnCoefficientText);
  }

  drawing.exponentLifeDisplay = choices.exponentLifeDisplay;
  drawing.psnLabels = choices.psnLabels;
  drawing.frameType = choices.frameType;
  drawing.markerShape = choices.markerShape;
  drawing.manualScale = choices.manualScale;
  drawing.lifeLowerText = choices.lifeLowerText;
  drawing.lifeUpperText = choices.lifeUpperText;
  drawing.stressLowerText = choices.stressLowerText;
  drawing.stressUpperText = choices.stressUpperText;
  if (choices.lineWidth) drawing.lineWidth = *choices.lineWidth;
  if (choices.backgroundColour) drawing.backgroundColour = *choices.backgroundColour;
  if (choices.markerFillColour) drawing.markerFillColour = *choices.markerFillColour;
  if (choices.markerBorderColour) drawing.markerBorderColour = *choices.markerBorderColour;
  if (choices.lineColour) drawing.lineColour = *choices.lineColour;
}

}  // namespace sn
