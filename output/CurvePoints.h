// The fitted S-N curve and its P-S-N curves as numbers: a table of stress against life for the
// engineer's fatigue tools (comma-separated, UTF-8). Standard library, core and render only.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Records.h"
#include "render/CurveSampling.h"
#include "render/StatisticsOverlay.h"

namespace sn {

// A further curve drawn over the diagram (a statistics overlay), under its own name.
struct ExtraCurveColumn {
  std::string name;
  // MPa at a life (log10 cycles); nullopt where the curve is not defined.
  std::function<std::optional<double>(double life)> stressAt;
};

// The overlay curves drawn over the diagram as further columns, in MPa, linear between their
// samples in the stress coordinate and empty outside their sampled lives. The two sides of a
// band share their label; they become "<label> lower" and "<label> upper".
std::vector<ExtraCurveColumn> OverlayCurveColumns(const std::vector<OverlayCurve>& curves,
                                                  bool doubleLog);

// The column name of the P-S-N curve for coefficient z at the moment the run draws it: with
// the single-probability option the probability as typed, otherwise the probability
// 100 x Phi(z) to four significant digits (+1.28155 gives "S90", -3.090232306 gives "S0.1").
std::string PsnColumnName(double coefficient, const AnalysisSettings& settings);

// The lives of the table, log10 cycles: lifeAxisLower, then steps of 0.05 up to lifeAxisUpper,
// and the knee life (A - E) / B of the bilinear and hyperbola models where it lies inside.
std::vector<double> CurvePointLives(const AnalysisSettings& settings,
                                    const DrawingSettings& drawing,
                                    const FitResult& result);

// The fitted curve's stress coordinate at a life: the model function of the drawers, the
// bilinear models with their horizontal part at levelE beyond the knee. nullopt where the
// function cannot be evaluated or lies above the drawers' ceiling of 1.05 x maxStress, or on
// semi-logarithmic axes at or below 0 MPa.
std::optional<double> FittedStressAt(const TestDataSet& data,
                                     const AnalysisSettings& settings,
                                     const DrawingSettings& drawing,
                                     const FitResult& result,
                                     double life);

// The table: a header "log10N,N,S50" with one column per P-S-N curve and per further curve,
// then one row per life of CurvePointLives. S50 is the fitted curve in MPa; a P-S-N column is
// it moved by z x standardDeviation along the stress coordinate (MPa on semi-logarithmic axes,
// log10 MPa on double-logarithmic ones). Numbers have 17 significant digits; a cell is empty
// where its curve is not defined. The bytes of a CSV file: the byte-order mark first and every
// line ended by CR LF (CsvText).
std::string CurvePointsCsv(const TestDataSet& data,
                           const AnalysisSettings& settings,
                           const DrawingSettings& drawing,
                           const FitResult& result,
                           std::span<const PsnCurveColumn> psnCurves,
                           std::span<const ExtraCurveColumn> extraCurves = {});

}  // namespace sn
