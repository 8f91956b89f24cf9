// Pointwise confidence, prediction and one-sided tolerance bounds about the standard's
// least-squares line y = A - B x (x = log10 N, y the stress coordinate) of the linear models.
// Depends on core only in this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"

namespace sn::stats {

inline constexpr std::string_view kMsgBoundsLinearOnly =
    "信頼限界・予測限界・許容限界は直線モデル（片対数・両対数）についてのみ求められます。";
inline constexpr std::string_view kMsgBoundsFewData =
    "限界を求めるには寿命の異なる3個以上のデータが必要です。";
inline constexpr std::string_view kMsgLevelRange =
    "信頼水準は50%より大きく100%より小さい値を指定してください。";
inline constexpr std::string_view kMsgReliabilityRange =
    "信頼度（生存確率）は50%より大きく100%より小さい値を指定してください。";

enum class BoundKind {
  Confidence,  // two-sided band of the mean curve
  Prediction,  // two-sided band for one further specimen
  Tolerance    // one-sided bounds: R of the population beyond them, with confidence C
};

// The kinds' names as the tables, the batch command's options and its summary write them:
// "confidence", "prediction", "tolerance".
std::string_view BoundKindName(BoundKind kind);
// The kind a name names, or nothing for any other text.
std::optional<BoundKind> ParseBoundKind(std::string_view name);

// The standard's linear fit and what every bound is built from.
struct LinearBasis {
  bool ok{false};
  std::string message;    // why there are no bounds when !ok
  bool doubleLog{false};  // y is log10 MPa (true) or MPa (false)
  double A{0};            // intercept of y = A - B x
  double B{0};            // slope, positive for a falling line
  std::int32_t n{0};      // fitCount: the data of the standard's linear fit
  double s{0};            // sqrt(res / (n - 2)), in the y unit
  double meanX{0};        // mean of x = log10 N
  double sxx{0};          // sum of (x - mean)^2
  double minLife{0};      // log10 cycles, shortest life of the data used
  double maxLife{0};      // log10 cycles, longest life of the data used
};

// The standard's linear fit on settings.modelName's axis type (the model must be a linear one)
// over the analysisCount data, whatever the standard's run did. Needs n >= 3 and Sxx > 0.
LinearBasis LinearBoundsBasis(const TestDataSet& data, const AnalysisSettings& settings);

// A bound pair at one life, in the y unit of the fit: lower = yhat - below, upper = yhat + above.
struct BoundOffsets {
  double yhat{0};
  double halfWidth{0};  // the same on both sides for all three kinds
};

// Levels in percent: C for every kind, R for the tolerance bound; false with a message when
// one of them lies outside 50 < C, R < 100.
struct BoundLevels {
  double levelPercent{95};        // C
  double reliabilityPercent{90};  // R (tolerance only)
};
bool CheckLevels(const BoundLevels& levels, BoundKind kind, std::string& message);

// The half-width at x = log10 N: t s sqrt(h), t s sqrt(1 + h), or k(x) s with
// k = t'_C(n - 2, z_R sqrt(n_e)) / sqrt(n_e), n_e = 1/h, h = 1/n + (x - mean)^2 / Sxx.
// nullopt when a quantile cannot be formed.
std::optional<BoundOffsets> BoundAt(const LinearBasis& basis,
                                    BoundKind kind,
                                    const BoundLevels& levels,
                                    double logLife);

// One reported value: lower and upper in MPa at the life (10^(y -/+ w) on double-log axes); not a
// number where the bound would be 0 MPa or below (DefinedStress).
struct BoundValue {
  double life{0};   // cycles
  double lower{0};  // MPa
  double upper{0};  // MPa
};

struct BoundTable {
  bool ok{false};
  std::string message;
  BoundKind kind{BoundKind::Confidence};
  BoundLevels levels;
  std::vector<BoundValue> values;
};

// The bound of kind at each life; fails with the basis's or the levels' message.
BoundTable BoundsAtLives(const LinearBasis& basis,
                         BoundKind kind,
                         const BoundLevels& levels,
                         const std::vector<double>& lives);

}  // namespace sn::stats
