// The choices of the settings form and how they become the analysis records: the one rule the
// settings window and the batch command share. Standard library and the records only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModelName.h"
#include "core/Records.h"

namespace sn {

// What the settings form holds, as its buttons, lists and boxes show it. A field left empty or
// without a value is a choice the form does not make this time; its record keeps its value.
struct SettingsChoices {
  // The model: "" while no button of the group is marked.
  std::string axisName;   // "Semi-logarithmic" or "Double logarithmic"
  std::string modelWord;  // "linear model", "curve model", "bilinear model" or "hyperbola model"
  // The fatigue limit.
  bool fatigueLimitKnown{false};                // optFLKnown_Main is marked
  std::optional<std::string> fatigueLimitText;  // txtFatigueLimit_Main, MPa as typed
  // The preconditions the user overrides.
  bool ignoreStressRange{false};  // Check1
  bool ignoreDataCount{false};    // Check2
  // P-S-N curves.
  bool psnEnabled{false};                         // Check_PSN
  std::int32_t psnSet{0};                         // Option_PSN_1..5 as 1..5; 0 while none
  std::optional<std::string> psnProbabilityText;  // Text_PSN1, failure probability in percent
  std::optional<std::string> psnCoefficientText;  // Text_PSN, multiple of the standard deviation
  // How the diagram and the cycles look.
  bool exponentLifeDisplay{true};          // Option1 (exponent form) rather than Option2 (integer)
  bool psnLabels{false};                   // chkPsnLabels: the P-S-N curves' probabilities
  FrameType frameType{FrameType::FT1};     // FT1 / FT2
  std::int32_t markerShape{0};             // the item of the list Mark, 0..4
  bool manualScale{false};                 // Option4 (manual) rather than Option3 (automatic)
  std::string lifeLowerText;               // X_Low: manual lower life limit as typed
  std::string lifeUpperText;               // X_Up
  std::string stressLowerText;             // Y_Low: manual lower stress limit as typed
  std::string stressUpperText;             // Y_Up
  std::optional<double> lineWidth;         // width of the regression line, 1.0 to 4.0
  std::optional<Colour> backgroundColour;  // fill of the plotting area, 0x00BBGGRR
  std::optional<Colour> markerFillColour;  // fill of the data markers
  std::optional<Colour> markerBorderColour;  // outline of the data markers
  std::optional<Colour> lineColour;          // colour of the regression line
};

// Sets the records as the form's choices say: the model name through ChooseAxisName and
// ChooseModelWord, each typed text through its rule below, the other choices as they are.
void ApplySettingsChoices(const SettingsChoices& choices,
                          AnalysisSettings& settings,
                          DrawingSettings& drawing);

// The model word of a model kind: "linear model", "bilinear model", "curve model" or "hyperbola
// model", as the model buttons and the axis name form modelName.
std::string_view ModelWordOf(ModelKind kind);

// The rules of single controls, which the window also applies the moment a control changes.
// An axis type or a model word chosen: modelName is re-formed as axisName, a blank and modelWord
// once both are chosen, and left as it was while the other is still empty.
void ChooseAxisName(AnalysisSettings& settings, std::string_view axisName);
void ChooseModelWord(AnalysisSettings& settings, std::string_view modelWord);
// The known-value box: the typed limit by the numeric-text rule; an empty or unreadable box is 0.
double FatigueLimitOfText(std::string_view text);
// The coefficient box: the magnitude of the typed multiple (the run draws both signs itself).
double PsnCoefficientOfText(std::string_view text);
// The probability box: the typed percentage, sign kept.
double PsnProbabilityOfText(std::string_view text);

}  // namespace sn
