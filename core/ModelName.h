// Model identity: the axis type and the model kind that a model name stands for, and the
// standard's pattern rules on a name's text. This header has no dependencies beyond the C++
// standard library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sn {

// The two axis names of the settings window; modelName is one of them, a blank and a model word.
inline constexpr std::string_view kSemiLogarithmic = "Semi-logarithmic";
inline constexpr std::string_view kDoubleLogarithmic = "Double logarithmic";

// Semi-logarithmic: stress on a linear axis, life on a logarithmic one; double: both logarithmic.
enum class AxisType { SemiLogarithmic, DoubleLogarithmic };

// The four S-N models: two falling continuously (linear, curve), two with a fatigue limit.
enum class ModelKind { Linear, Bilinear, Curve, Hyperbola };

struct ModelIdentity {
  AxisType axis;   // the axis type of the fit and the diagram
  ModelKind kind;  // the model fitted

  constexpr bool DoubleLog() const { return axis == AxisType::DoubleLogarithmic; }
  bool operator==(const ModelIdentity&) const = default;
};

// The eight model names in the standard's order, each with the model it stands for.
struct NamedModel {
  std::string_view name;
  ModelIdentity model;
};
inline constexpr std::array<NamedModel, 8> kNamedModels{{
    {"Semi-logarithmic linear model", {AxisType::SemiLogarithmic, ModelKind::Linear}},
    {"Double logarithmic linear model", {AxisType::DoubleLogarithmic, ModelKind::Linear}},
    {"Semi-logarithmic bilinear model", {AxisType::SemiLogarithmic, ModelKind::Bilinear}},
    {"Double logarithmic bilinear model", {AxisType::DoubleLogarithmic, ModelKind::Bilinear}},
    {"Semi-logarithmic curve model", {AxisType::SemiLogarithmic, ModelKind::Curve}},
    {"Double logarithmic curve model", {AxisType::DoubleLogarithmic, ModelKind::Curve}},
    {"Semi-logarithmic hyperbola model", {AxisType::SemiLogarithmic, ModelKind::Hyperbola}},
    {"Double logarithmic hyperbola model", {AxisType::DoubleLogarithmic, ModelKind::Hyperbola}},
}};

// The model of one of the eight model names ("Semi-logarithmic linear model" ... "Double
// logarithmic hyperbola model"), compared exactly; nothing for any other text, empty included.
// The run, the engine, the renderer and the metafile choose their model through this alone.
std::optional<ModelIdentity> ParseModelName(std::string_view modelName);

// True when axisName is "Double logarithmic"; any other text, empty included, is semi-log.
bool IsDoubleLog(std::string_view axisName);

// What the standard reads from the text of a model name by pattern rather than by the eight
// names. The rules hold for any text, so a name outside the eight keeps the meaning it has always
// had (an empty name counts k = 3 and is no fatigue-limit model).
struct ModelNamePattern {
  std::int32_t parameterCount;  // k: 2 when it contains "linear" (so "bilinear" too), else 4
                                // when it contains "hyperbola", else 3
  bool fatigueLimitModel;       // it contains "bilinear" or "hyperbola": a fatigue limit is
                                // needed and shown
  bool hyperbola;               // it contains "hyperbola": the knee is A - E over B
};
ModelNamePattern MatchModelName(std::string_view text);

}  // namespace sn
