// The values typed into the settings window's boxes that an analysis run would use, checked at
// the Draw command before the run starts. Standard library only.
#pragma once

#include <optional>
#include <string>

#include "analysis/SettingsChoices.h"
#include "core/UserInterface.h"

namespace sn {

// The boxes as the run would read them.
struct TypedValues {
  std::string modelName;           // the model chosen; the fatigue limit counts for two of them
  bool fatigueLimitKnown{false};   // optFLKnown_Main is marked
  std::string fatigueLimitText;    // txtFatigueLimit_Main, MPa
  int psnSet{0};                   // the marked P-S-N option 1..5; 0 when P-S-N curves are off
  std::string psnProbabilityText;  // Text_PSN1, failure probability in percent (option 4)
  std::string psnCoefficientText;  // Text_PSN, multiple of the standard deviation (option 5)
};

// The boxes as the settings choices hold them (the window's controls, or the batch command's
// options), for the model modelName.
TypedValues TypedValuesOf(const SettingsChoices& choices, const std::string& modelName);

// The box a refusal names.
enum class TypedBox { FatigueLimit, PsnProbability, PsnCoefficient };

struct TypedValueRefusal {
  TypedBox box;         // the box to correct
  SettingsTab tab;      // the tab that holds it
  std::string message;  // names the box, what was typed and the accepted range
};

// The first value the run must not use, or nothing when all are usable:
// - a known fatigue limit (for the bilinear and hyperbola models) must be a number above 0 MPa;
//   an empty box is left to the run, which then asks for a value;
// - the failure probability of option 4 must be a number with 0 < P < 100 (percent);
// - the coefficient of option 5 must be a number.
// A number is what the numeric-text rule reads as one, within the double range: a text such as
// "abc" or "1e400" is none (the rule would quietly read 0 and draw a wrong curve); the message
// calls the first no number and the second out of range.
std::optional<TypedValueRefusal> CheckTypedValues(const TypedValues& values);

}  // namespace sn
