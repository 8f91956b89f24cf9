// Diagnostics of a completed fit beyond the standard's own checks.
#include "analysis/FitDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/ModelName.h"
#include "core/NumberText.h"
#include "regression/Engine.h"
#include "regression/FitRules.h"

namespace sn {
namespace {

// Points at which the curve is looked at across the broken specimens' lives, besides their own.
constexpr int kCurveSamples = 200;
// The share of the broken specimens' lives, the shortest and the longest tenth left out, over
// which the curve must stay among them: a sound curve overshoots the stress range at the extreme
// lives by as much as the specimen tested there scatters, which for thousands of specimens is
// several standard deviations.
constexpr double kCentralLives = 0.8;

// A life in cycles from its log10, as the knee-life field shows one; beyond the range of a double
// as a power of ten.
std::string LifeText(double logCycles) {
  const double cycles = std::pow(10.0, logCycles);
  if (!std::isfinite(cycles) || cycles == 0) return "10^" + FormatSignificant(logCycles, 4);
  return FormatScientific4(cycles);
}

// A stress of the fit's coordinate in MPa.
std::string StressText(double stress, bool doubleLog) {
  if (!doubleLog) return FormatSignificant(stress, 4);
  const double megapascal = std::pow(10.0, stress);
  if (!std::isfinite(megapascal) || megapascal == 0) return "10^" + FormatSignificant(stress, 4);
  return FormatSignificant(megapascal, 4);
}

// A scatter or a span of the fit's stress coordinate, with its unit.
std::string SpreadText(double value, bool doubleLog) {
  return FormatSignificant(value, 3) + (doubleLog ? "（log10 MPa）" : " MPa");
}

// The broken specimens (entries 1..nb) in the fit's coordinates.
struct BrokenSpan {
  double lifeLower{0}, lifeUpper{0};      // log10 cycles
  double stressLower{0}, stressUpper{0};  // stress coordinate
};

BrokenSpan SpanOfBroken(const TestDataSet& data, bool doubleLog) {
  const Seq& stress = doubleLog ? data.brokenStressLog : data.brokenStress;
  BrokenSpan span{data.brokenCyclesLog[1], data.brokenCyclesLog[1], stress[1], stress[1]};
  for (std::int32_t i = 2; i <= data.brokenCount; ++i) {
    span.lifeLower = std::min(span.lifeLower, data.brokenCyclesLog[i]);
    span.lifeUpper = std::max(span.lifeUpper, data.brokenCyclesLog[i]);
    span.stressLower = std::min(span.stressLower, stress[i]);
    span.stressUpper = std::max(span.stressUpper, stress[i]);
  }
  return span;
}

void Add(std::vector<FitDiagnostic>& found, std::string_view code, std::string text) {
  found.push_back({std::string(code), std::move(text)});
}

// The knee of the fatigue-limit models: where the inclined line A - B x meets the level E.
void CheckKnee(const TestDataSet& data,
               const ModelIdentity& model,
               const FitResult& result,
               std::vector<FitDiagnostic>& found) {
  if (model.kind != ModelKind::Bilinear && model.kind != ModelKind::Hyperbola) return;
  const double knee = HyperbolaKnee(result);
  if (!std::isfinite(knee)) return;
  const double lower = std::log10(data.minCycles);
  const double upper = std::log10(data.maxCycles);
  if (knee >= lower && knee <= upper) return;
  Add(found, diagnostic_code::kKneeOutsideLives,
      "限界繰返し数 Nw = " + LifeText(knee) + " cycle が試験した寿命の範囲（" + LifeText(lower) +
          "〜" + LifeText(upper) + " cycle）の" + (knee < lower ? "手前" : "先") +
          "にあります。折れ点の位置はデータに裏付けられていません。");
}

// The decimal logarithm of the life below which the fraction p of the broken specimens' lives
// lie, interpolated between their sorted lives.
double LifeQuantile(const std::vector<double>& sortedLives, double p) {
  const double at = p * static_cast<double>(sortedLives.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, sortedLives.size() - 1);
  return sortedLives[below] +
         (at - static_cast<double>(below)) * (sortedLives[above] - sortedLives[below]);
}

// The curve across the central lives of the broken specimens (kCentralLives of them), at their
// own lives and at evenly spaced ones, against their stress range widened by the standard
// deviation on each side. The stress range reaches down to the fatigue limit of the models that
// have one: their curve runs out at that level, which the run-outs below the broken specimens
// set.
void CheckCurveWithinData(const TestDataSet& data,
                          const ModelIdentity& model,
                          const FitResult& result,
                          const BrokenSpan& span,
                          std::vector<FitDiagnostic>& found) {
  const double s = result.standardDeviation;
  if (!(s > 0)) return;  // no scatter to measure the excursion by
  std::vector<double> lives(data.brokenCyclesLog.begin() + 1,
                            data.brokenCyclesLog.begin() + 1 + data.brokenCount);
  std::sort(lives.begin(), lives.end());
  const double lower = LifeQuantile(lives, (1 - kCentralLives) / 2);
  const double upper = LifeQuantile(lives, (1 + kCentralLives) / 2);
  std::erase_if(lives, [&](double x) { return x < lower || x > upper; });
  for (int i = 0; i <= kCurveSamples; ++i)
    lives.push_back(lower + (upper - lower) * i / kCurveSamples);
  const bool levelled = model.kind == ModelKind::Bilinear || model.kind == ModelKind::Hyperbola;
  const double floor = levelled ? std::min(span.stressLower, result.levelE) : span.stressLower;
  double worst = 0;
  double worstLife = 0;
  double worstStress = 0;
  for (const double x : lives) {
    const double y = FittedCurveValue(model, result, x);
    if (!std::isfinite(y)) continue;
    const double excursion = std::max(y - span.stressUpper, floor - y);
    if (excursion > worst) {
      worst = excursion;
      worstLife = x;
      worstStress = y;
    }
  }
  if (!(worst > s)) return;
  const bool doubleLog = model.DoubleLog();
  Add(found, diagnostic_code::kCurveLeavesData,
      "破断データの寿命の中ほど（" + LifeText(lower) + "〜" + LifeText(upper) +
          " cycle）で、回帰曲線が破断データの応力範囲（" + StressText(floor, doubleLog) + "〜" +
          StressText(span.stressUpper, doubleLog) + " MPa）から標準偏差（" +
          SpreadText(s, doubleLog) + "）より大きく外れています（N = " + LifeText(worstLife) +
          " cycle で σ = " + StressText(worstStress, doubleLog) +
          " MPa）。曲線がデータの間を通っていません。");
}

void CheckScatter(const ModelIdentity& model,
                  const FitResult& result,
                  const BrokenSpan& span,
                  std::vector<FitDiagnostic>& found) {
  const double quarter = (span.stressUpper - span.stressLower) / 4;
  if (!(result.standardDeviation > quarter)) return;
  Add(found, diagnostic_code::kLargeScatter,
      "標準偏差 " + SpreadText(result.standardDeviation, model.DoubleLog()) +
          " が破断データの応力範囲の1/4（" + SpreadText(quarter, model.DoubleLog()) +
          "）を超えています。曲線のまわりのばらつきが大きすぎ、モデルがデータを説明していません。");
}

void CheckCoefficients(const ModelIdentity& model,
                       const FitResult& result,
                       std::vector<FitDiagnostic>& found) {
  struct Named {
    const char* name;
    double value;
    bool fitted;
  };
  const Named coefficients[] = {{"A", result.coefA, true},
                                {"B", result.coefB, true},
                                {"C", result.shapeC, model.kind == ModelKind::Hyperbola},
                                {"D", result.offsetD, model.kind == ModelKind::Curve}};
  std::string list;
  for (const Named& c : coefficients) {
    if (!c.fitted || !(std::fabs(c.value) > kHugeCoefficient)) continue;
    if (!list.empty()) list += "、";
    list += std::string(c.name) + " = " + FormatScientific4(c.value);
  }
  if (list.empty()) return;
  Add(found, diagnostic_code::kHugeCoefficient,
      "係数 " + list + " の絶対値が " + FormatGeneral(kHugeCoefficient) +
          " を超えています。当てはめが発散しかけており、係数に物理的な意味はありません。");
}

void CheckCount(const TestDataSet& data,
                const ModelIdentity& model,
                std::vector<FitDiagnostic>& found) {
  const std::int32_t coefficients = FittedCoefficientCount(model.kind);
  if (data.brokenCount >= 2 * coefficients) return;
  Add(found, diagnostic_code::kFewSpecimens,
      "当てはめた係数 " + std::to_string(coefficients) + " 個に対して破断データが " +
          std::to_string(data.brokenCount) +
          " 本です（係数1個あたり2本未満）。係数を決めるにはデータが少なく、結果は不安定です。");
}

// The smallest number of digits n a convergence warning of the run named, if it showed one.
std::optional<int> UnsettledDigits(const std::vector<std::string>& runMessages) {
  std::optional<int> fewest;
  for (const std::string& message : runMessages) {
    if (message.rfind(kMsgConvergenceLead, 0) != 0) continue;
    const std::string_view rest = std::string_view(message).substr(kMsgConvergenceLead.size());
    const ParsedNumber digits = ParseDecimal(rest.substr(0, rest.find_first_not_of("0123456789")));
    if (digits.status != NumberStatus::Ok) continue;
    const int n = static_cast<int>(digits.value);
    fewest = fewest ? std::min(*fewest, n) : n;
  }
  return fewest;
}

void CheckSettled(const std::vector<std::string>& runMessages, std::vector<FitDiagnostic>& found) {
  const std::optional<int> digits = UnsettledDigits(runMessages);
  if (!digits || *digits >= kSettledDigits) return;
  const std::string n = std::to_string(*digits);
  Add(found, diagnostic_code::kNotSettled,
      "曲線の当てはめが落ち着く前に止まりました（ΔRES=10^-" + n +
          "：反復を止めた時点でも、残差2乗和がその10^-" + n +
          "程度の幅で動いていた可能性があります）。係数は残差2乗和が最小となる値から離れている"
          "かもしれません。疲労限度の値や回帰モデルを変えて試すか、データを見直してください。");
}

}  // namespace

std::vector<FitDiagnostic> DiagnoseFit(const Session& session,
                                       const std::vector<std::string>& runMessages) {
  std::vector<FitDiagnostic> found;
  const TestDataSet& data = session.data;
  const FitResult& result = session.result;
  const std::optional<ModelIdentity> model = ParseModelName(session.settings.modelName);
  if (!model || !HasFit(result) || data.brokenCount <= 0) return found;
  const BrokenSpan span = SpanOfBroken(data, model->DoubleLog());
  CheckKnee(data, *model, result, found);
  CheckCurveWithinData(data, *model, result, span, found);
  CheckScatter(*model, result, span, found);
  CheckCoefficients(*model, result, found);
  CheckCount(data, *model, found);
  CheckSettled(runMessages, found);
  return found;
}

}  // namespace sn
