// The comparison of all eight S-N models on the loaded data: the standard's own figures of each
// fit, and least-squares figures in MPa over the broken specimens on a common footing (SSE,
// RMSE, AIC, AICc, Akaike weights). A ranking aid, not a likelihood comparison of the fits.
// Depends on core only in this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"
#include "core/WorkSharing.h"

namespace sn::stats {

struct ComparisonRow {
  std::string modelName;
  bool rangeOk{false};  // 1.2 x minBrokenStress <= maxStress
  bool countOk{false};  // nb >= r of the model
  std::string message;  // empty when the fit stands, else the text the analysis run shows
  // The standard's own figures (all empty for a failed row).
  std::optional<double> coefB, coefA, levelE, offsetD, shapeC;  // empty where the model has none
  std::optional<double> res;
  std::optional<std::int32_t> fitCount;
  std::optional<double> standardDeviation;  // 0 when the standard's divisor is not positive
  std::optional<double> kneeLife;           // cycles, when the standard shows a knee
  // The common footing: broken specimens only, stresses in MPa.
  std::int32_t nb{0};
  std::optional<double> sse;         // sum of (S_i - predicted S_i)^2, MPa^2
  std::optional<double> rmse;        // sqrt(SSE / nb), MPa
  std::int32_t p{0};                 // fitted coefficients + 1 for the scatter
  std::optional<double> aic;         // nb ln(SSE / nb) + 2p
  std::optional<double> aicc;        // AIC + 2p(p + 1) / (nb - p - 1), where nb - p - 1 > 0
  std::optional<double> deltaAicc;   // AICc minus the smallest AICc
  std::optional<double> weight;      // Akaike weight over the rows with an AICc
  std::optional<std::int32_t> rank;  // 1, 2, ... by AICc; empty without an AICc
  bool best{false};                  // rank 1
};

// All eight models, each fitted in a fresh state with the standard's starting values and engine
// calls as the analysis run would (fatigue limit from settings), the preconditions reported but
// not enforced and no message shown. Rows ranked by AICc ascending; ties and the rows without an
// AICc keep the standard's order of the models. Empty when no broken specimen is loaded. The
// fits share the models out between two threads, and each fit its per-specimen work from
// twoThreadSpecimens specimens on (core/WorkSharing.h); the rows are the same either way.
std::vector<ComparisonRow> CompareModels(const TestDataSet& data,
                                         const AnalysisSettings& settings,
                                         std::int32_t twoThreadSpecimens = kTwoThreadSpecimens);

}  // namespace sn::stats
