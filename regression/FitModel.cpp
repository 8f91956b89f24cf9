// One analysis's fit: the starting values of the chosen S-N model, the engine call, the failure
// test and the hyperbola's knee.
#include <optional>

#include "core/ModelName.h"
#include "regression/Engine.h"
#include "regression/FitRules.h"

namespace sn {

namespace {

// Runs fit on a record of the coefficients of a three-parameter model (B or p, A or q, and the
// third one that the result keeps in the field third) and stores them back in the result
// however the fit ends: after an arithmetic fault the run judges what the fit left.
template <class Coefficients, class Fit>
void FitIntoResult(FitResult& result, double FitResult::*third, const Fit& fit) {
  Coefficients coefficients{result.coefB, result.coefA, result.*third, 0};
  const WriteBack back([&] {
    const auto& [first, second, thirdValue, res] = coefficients;
    result.coefB = first;
    result.coefA = second;
    result.*third = thirdValue;
    result.res = res;
  });
  fit(coefficients);
}

// Fits the model; returns false when the double-logarithmic curve model cannot start because
// all broken specimens of the lowest level and the shortest life coincide.
bool CallEngine(Engine& eng,
                const ModelIdentity& model,
                const TestDataSet& data,
                const AnalysisSettings& settings,
                FitResult& result) {
  const Seq& stress = model.DoubleLog() ? data.brokenStressLog : data.brokenStress;
  switch (model.kind) {
    case ModelKind::Linear:
      result.levelE = 0;
      result.fitCount = data.analysisCount;
      {
        LineCoefficients line{result.coefB, result.coefA, 0};
        const WriteBack back([&] {
          result.coefB = line.B;
          result.coefA = line.A;
          result.res = line.res;
        });
        LinearRegression(eng, data.brokenCyclesLog, stress, result.fitCount, line);
      }
      return true;

    case ModelKind::Bilinear:
      result.levelE = model.DoubleLog() ? SafeLog10(settings.fatigueLimit) : settings.fatigueLimit;
      // The knee search starts midway (in cycles) between the shortest life and the longest
      // life at the lowest broken stress.
      result.kneeLogCycles =
          SafeLog10(Checked((data.lowestLevelCycles + data.minCycles) / 2, "bilinear start"));
      result.fitCount = data.brokenCount;
      FitIntoResult<BilinearCoefficients>(result, &FitResult::kneeLogCycles,
                                          [&](BilinearCoefficients& fit) {
                                            BilinearRegression(eng, data.brokenCyclesLog, stress,
                                                               result.fitCount, result.levelE, fit);
                                          });
      return true;

    case ModelKind::Curve:
      if (!model.DoubleLog()) {
        result.fitCount = data.analysisCount;
        FitIntoResult<CurveCoefficients>(result, &FitResult::offsetD, [&](CurveCoefficients& fit) {
          CurveRegressionSemiLog(eng, data.brokenCycles, data.brokenStress, data.brokenCyclesLog,
                                 data.brokenStressLog, result.fitCount, fit);
        });
        return true;
      }
      {
        const double logLowest = SafeLog10(data.lowestLevelCycles);
        const double logMinCycles = SafeLog10(data.minCycles);
        if (logLowest == logMinCycles) {
          eng.calcMessage = kMsgLivesEqual;
          return false;
        }
        // The start curve passes through (minCycles, maxStress) with half the lowest broken
        // stress as its offset.
        result.coefB = Checked((SafeLog10(data.maxStress) - SafeLog10(data.minBrokenStress)) /
                                   (logLowest - logMinCycles),
                               "curve start");
        result.offsetD = Checked(0.5 * data.minBrokenStress, "curve start");
        result.coefA = Checked(
            SafeLog10(data.maxStress - result.offsetD) + result.coefB * SafeLog10(data.minCycles),
            "curve start");
        result.fitCount = data.analysisCount;
        FitIntoResult<CurveCoefficients>(result, &FitResult::offsetD, [&](CurveCoefficients& fit) {
          CurveRegressionDoubleLog(eng, data.brokenCycles, data.brokenStressLog, result.fitCount,
                                   data.maxStress, data.minStress, fit);
        });
        return true;
      }

    case ModelKind::Hyperbola: {
      // The start asymptote runs from (log minCycles, maxStress) to the lowest broken stress at
      // the longest life there; C starts small so that the start curve hugs the bilinear shape.
      const double logSpan = SafeLog10(data.lowestLevelCycles) - SafeLog10(data.minCycles);
      if (model.DoubleLog()) {
        result.levelE = SafeLog10(settings.fatigueLimit);
        result.coefB =
            Checked((SafeLog10(data.maxStress) - SafeLog10(data.minBrokenStress)) / logSpan,
                    "hyperbola start");
        result.coefA = Checked(SafeLog10(data.maxStress) + result.coefB * SafeLog10(data.minCycles),
                               "hyperbola start");
      } else {
        result.levelE = settings.fatigueLimit;
        result.coefB =
            Checked((data.maxStress - data.minBrokenStress) / logSpan, "hyperbola start");
        result.coefA =
            Checked(data.maxStress + result.coefB * SafeLog10(data.minCycles), "hyperbola start");
      }
      result.shapeC = 0.01;
      result.fitCount = data.brokenCount;
      FitIntoResult<HyperbolaCoefficients>(
          result, &FitResult::shapeC, [&](HyperbolaCoefficients& fit) {
            HyperbolaRegression(eng, data.brokenCyclesLog, stress, result.fitCount, result.levelE,
                                fit);
          });
      return true;
    }
  }
  return false;
}

}  // namespace

// An arithmetic fault anywhere in the starting values or the engine ends the fit here, with
// FitResult as far as it was written; the analysis run goes on with its next step. The one
// exception is the hyperbola's knee: a fit that ended with B = 0 and A != 0 divides by zero
// there, which leaves kneeLogCycles as it was (no knee is shown) while the fit itself stands.
FitStatus FitModel(Engine& eng,
                   const TestDataSet& data,
                   const AnalysisSettings& settings,
                   FitResult& result) {
  const std::optional<ModelIdentity> model = ParseModelName(settings.modelName);
  if (!model) return FitStatus::UnknownModel;

  try {
    if (!CallEngine(eng, *model, data, settings, result)) return FitStatus::Failed;
  } catch (const ArithmeticFault&) {
    return FitStatus::ArithmeticFault;
  }

  if (FitLeftFailed(model, result, eng.calcMessage)) return FitStatus::Failed;

  if (model->kind == ModelKind::Hyperbola) {
    try {
      result.kneeLogCycles = Checked(HyperbolaKnee(result), "hyperbola knee");
    } catch (const ArithmeticFault&) {
      // B = 0: the inclined asymptote never reaches the fatigue limit; no knee.
    }
  }
  return FitStatus::Fitted;
}

}  // namespace sn
