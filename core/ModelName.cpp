// Model identity from the model name, and the standard's pattern rules on its text.
#include "core/ModelName.h"

namespace sn {

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::optional<ModelIdentity> ParseModelName(std::string_view modelName) {
  for (const NamedModel& candidate : kNamedModels) {
    if (modelName == candidate.name) return candidate.model;
  }
  return std::nullopt;
}

bool IsDoubleLog(std::string_view axisName) { return axisName == kDoubleLogarithmic; }

// The standard counts parameters and recognises the fatigue-limit models by substrings, so
// "bilinear" counts k = 2 through its "linear".
ModelNamePattern MatchModelName(std::string_view text) {
  ModelNamePattern pattern{};
  if (Contains(text, "linear")) {
    pattern.parameterCount = 2;
  } else if (Contains(text, "hyperbola")) {
    pattern.parameterCount = 4;
  } else {
    pattern.parameterCount = 3;
  }
  pattern.hyperbola = Contains(text, "hyperbola");
  pattern.fatigueLimitModel = pattern.hyperbola || Contains(text, "bilinear");
  return pattern;
}

}  // namespace sn
