// Checks of the typed fatigue limit and P-S-N values before an analysis run.
#include "analysis/TypedValues.h"

#include <string_view>

#include "core/ModelName.h"
#include "core/NumberText.h"

namespace sn {
namespace {

// Each place text ends a refusal message unchanged, after the problem sentence, and names the tab,
// the box and the range that box accepts.
constexpr std::string_view kFatigueLimitPlace =
    "「疲労限度の入力」タブの疲労限度 (MPa) には、0 より大きい数値を入力してください。";
constexpr std::string_view kProbabilityPlace =
    "「P-S-N曲線の設定」タブの Pr (%) には、0 より大きく 100 より小さい数値を入力してください。";
constexpr std::string_view kCoefficientPlace =
    "「P-S-N曲線の設定」タブの Pr=F(±σ) の欄には、標準偏差の係数を数値で入力してください。";

// "<what>の値「<text>」は<problem>。<place>", or "<what>が入力されていません。<place>".
std::string Refusal(std::string_view what,
                    std::string_view text,
                    std::string_view problem,
                    std::string_view place) {
  std::string message(what);
  // An empty text gets the not-entered sentence instead of quoting an empty value, so the problem
  // argument is not used in that case.
  if (text.empty()) {
    message += "が入力されていません。";
  } else {
    message += "の値「";
    message += text;
    message += "」は";
    message += problem;
    message += "。";
  }
  message += place;
  return message;
}

// What is wrong with a text the numeric-text rule does not read as a number: a number written
// correctly but beyond what a double holds ("1e400", "1e-400") is out of range, any other text
// is no number.
const char* NotANumberProblem(std::string_view text) {
  // Only a text ending in a digit or a point is passed to ParseDecimal, so that its TooLarge or
  // TooSmall status can choose the out-of-range wording. For example, "1e400" ends in '0' and its
  // status decides the wording, while "abc" or "12x" never reaches ParseDecimal and is called no
  // number.
  const bool endsAsNumber =
      !text.empty() && ((text.back() >= '0' && text.back() <= '9') || text.back() == '.');
  switch (endsAsNumber ? ParseDecimal(text).status : NumberStatus::NotANumber) {
    case NumberStatus::TooLarge:
      return "大きすぎて扱える範囲を超えています";
    case NumberStatus::TooSmall:
      return "0 に近すぎて扱える範囲を超えています";
    default:
      return "数値ではありません";
  }
}

}  // namespace

// Texts the choices do not hold become empty strings. psnSet becomes 0 when P-S-N curves are off,
// so CheckTypedValues skips options 4 and 5 without looking at psnEnabled.
TypedValues TypedValuesOf(const SettingsChoices& choices, const std::string& modelName) {
  TypedValues values;
  values.modelName = modelName;
  values.fatigueLimitKnown = choices.fatigueLimitKnown;
  values.fatigueLimitText = choices.fatigueLimitText.value_or("");
  values.psnSet = choices.psnEnabled ? choices.psnSet : 0;
  values.psnProbabilityText = choices.psnProbabilityText.value_or("");
  values.psnCoefficientText = choices.psnCoefficientText.value_or("");
  return values;
}

std::optional<TypedValueRefusal> CheckTypedValues(const TypedValues& values) {
  const std::string& limit = values.fatigueLimitText;
  // The fatigue limit is checked only when it is marked known, MatchModelName says the model uses
  // it, and the box is not empty.
  if (values.fatigueLimitKnown && MatchModelName(values.modelName).fatigueLimitModel &&
      !limit.empty()) {
    if (!IsNumericText(limit)) {
      return TypedValueRefusal{
          TypedBox::FatigueLimit, SettingsTab::FatigueLimit,
          Refusal("疲労限度", limit, NotANumberProblem(limit), kFatigueLimitPlace)};
    }
    // The negated comparison refuses 0, negatives and any value for which > 0 is false, NaN
    // included.
    if (!(NumericTextValue(limit) > 0)) {
      return TypedValueRefusal{
          TypedBox::FatigueLimit, SettingsTab::FatigueLimit,
          Refusal("疲労限度", limit, "0 以下なので使えません", kFatigueLimitPlace)};
    }
  }
  if (values.psnSet == 4) {
    const std::string& text = values.psnProbabilityText;
    const char* problem = nullptr;
    // Unlike the fatigue limit, an empty probability text is not exempted from the check here.
    if (!IsNumericText(text)) {
      problem = NotANumberProblem(text);
    } else if (const double p = NumericTextValue(text); !(p > 0 && p < 100)) {
      problem = "0 より大きく 100 より小さい範囲にありません";
    }
    if (problem != nullptr) {
      return TypedValueRefusal{TypedBox::PsnProbability, SettingsTab::PsnCurves,
                               Refusal("破壊確率 Pr", text, problem, kProbabilityPlace)};
    }
  }
  if (values.psnSet == 5 && !IsNumericText(values.psnCoefficientText)) {
    return TypedValueRefusal{
        TypedBox::PsnCoefficient, SettingsTab::PsnCurves,
        Refusal("標準偏差の係数", values.psnCoefficientText,
                NotANumberProblem(values.psnCoefficientText), kCoefficientPlace)};
  }
  return std::nullopt;
}

}  // namespace sn
