// Several series of the same kind of test compared on one axis type: each series' censored
// maximum-likelihood line, the three nested models with one common scatter (separate lines,
// parallel lines, one line), the likelihood-ratio tests between them, the same questions by least
// squares on the failures alone (analysis of covariance), and the life factors of the parallel
// model. Core only in this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"

namespace sn::stats {

inline constexpr std::string_view kMsgSeriesNeedTwo = "系列比較には2つ以上の系列が必要です。";
// The failures of a series lie exactly on a line with no run-out above it: the likelihood grows
// without bound as the scatter goes to 0.
inline constexpr std::string_view kMsgSeriesExactLine =
    "破断データが一直線上にあり、その上に打ち切りデータがないため、最尤推定の最大値がありません。";
inline constexpr std::string_view kMsgSeriesComparisonRefused =
    "系列比較を行いません。次の系列の最尤推定ができません: ";
inline constexpr std::string_view kMsgSeriesNotConverged =
    "系列比較の最尤推定が収束しませんでした。データを見直してください。";
inline constexpr std::string_view kMsgSeriesNoScatterSlopes =
    "破断データにばらつきがないため、傾きのF検定は求められません。";
inline constexpr std::string_view kMsgSeriesNoScatterLines =
    "破断データにばらつきがないため、直線のF検定は求められません。";
inline constexpr std::string_view kMsgSeriesConfidence =
    "信頼水準は50%より大きく100%より小さい値を指定してください。寿命比は求めません。";

// One series: its name and its specimens (files added up, as the standard adds them).
struct SeriesInput {
  std::string name;
  const TestDataSet* data{nullptr};
};

// A series' own censored ML line y = a + b x with its own scatter: the figures of the censored
// fit on that series alone.
struct SeriesLine {
  double a{0};
  double b{0};
  double sigma{0};
  double logLikelihood{0};
};

// The figures of one series.
struct SeriesFigures {
  std::string name;
  std::int32_t brokenCount{0};
  std::int32_t runOutCount{0};
  std::optional<SeriesLine> ml;  // empty when refused; the reason is in the messages
};

// One of the nested models: intercepts and slopes in series order (one of each for the single
// line, one slope for the parallel lines), the common scatter and the log-likelihood.
struct NestedModel {
  std::vector<double> a;
  std::vector<double> b;
  double sigma{0};
  double logLikelihood{0};
};

struct ChiSquareTest {
  double statistic{0};
  std::int32_t df{0};
  double pValue{0};
};

struct FTest {
  double statistic{0};
  std::int32_t df1{0};
  std::int32_t df2{0};
  double pValue{0};
};

// Series j reaches `factor` times the life of the first series at equal stress (parallel model),
// with its two-sided interval at the chosen confidence.
struct LifeFactor {
  std::int32_t series{0};  // 1-based position in the series list (2 ... k)
  double factor{0};
  double lower{0};
  double upper{0};
};

struct SeriesComparisonResult {
  bool doubleLog{false};
  double confidence{95};
  std::vector<SeriesFigures> series;
  // The comparison proper: empty when fewer than two series or any series is refused.
  struct Models {
    NestedModel separate;
    NestedModel parallel;
    NestedModel single;
    ChiSquareTest lrSlopes;
    ChiSquareTest lrLines;
    std::optional<FTest> fSlopes;  // empty when the failures leave no scatter
    std::optional<FTest> fLines;
    std::optional<std::vector<LifeFactor>> lifeFactors;  // empty with an invalid confidence
  };
  std::optional<Models> comparison;
  std::vector<std::string> messages;  // refusals and notes, in the program's language
};

// The common nested-model fits stop when the gradient of the log-likelihood in (intercepts, slopes
// on the centred and scaled stress coordinate, ln sigma) is at most this many times the number
// of specimens.
inline constexpr double kSeriesGradientTolerance = 1e-10;

// Compares the series on semi-logarithmic (x = S in MPa) or double-logarithmic (x = log10 S)
// axes; y = log10 N; failures as failures, every run-out right-censored at its cycles. The
// confidence (percent) sets the life factors' interval.
SeriesComparisonResult CompareSeries(const std::vector<SeriesInput>& series,
                                     bool doubleLog,
                                     double confidence);

}  // namespace sn::stats
