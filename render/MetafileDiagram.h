// The S-N diagram as an enhanced metafile's picture: a second rendering of the diagram in
// physical units (138 mm x 100 mm, 0.01 mm per unit, y upwards), drawn afresh from the records
// and from the axis limits of the last screen drawing on any drawing surface.
#pragma once

#include <cstdint>

#include "core/Records.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"
#include "render/DrawingSurface.h"

namespace sn {

// The horizontal stretch of the plot's x coordinates (not of y, nor of the run-out arrows).
inline constexpr double kMetafileStretch = 1.0615;
// Where horizontal pieces of the curves end: 30 units (before stretching) inside the right edge.
inline constexpr double kMetafileRightLimit = 12706.155;

// Metafile coordinates of diagram coordinates: X(lifeAxisLower) = 2123, X(lifeAxisUpper) =
// 12738, Y(stressAxisUpper) = -400, Y(stressAxisLower) = -8400, before rounding.
struct MetafileMapping {
  double lifeAxisLower{0};
  double stressAxisUpper{0};
  double ux{0};  // units per decade of life: 10000 / lifeSpan
  double uy{0};  // units per unit of the stress coordinate: 8000 / stressSpan

  static MetafileMapping Of(const DrawingSettings& drawing, const DiagramScale& scale);
  double X(double life) const { return ((life - lifeAxisLower) * ux + 2000) * kMetafileStretch; }
  double Y(double stress) const { return -400 - (stressAxisUpper - stress) * uy; }
};

inline Pen SolidPen(std::int32_t width, Colour colour) {
  return Pen{PenStyle::Solid, width, colour};
}

// What one metafile drawing reads.
struct MetafileInputs {
  const TestDataSet& data;
  const AnalysisSettings& settings;
  const DrawingSettings& drawing;
  const FitResult& result;
  const DiagramScale& scale;
};

// The frame: plotting area, watermark, decade and half-decade lines, life and stress labels,
// emblem box, designation and the two composed axis titles. Leaves the black 35 pen selected.
void DrawMetafileFrame(DrawingSurface& surface, const MetafileInputs& in);

// Markers of the broken specimens, then arrows and markers of the run-outs.
void DrawMetafileDataPoints(DrawingSurface& surface, const MetafileInputs& in);

// The fitted curve of the model with a pen of nearest(35 x lineWidth) in lineColour, through the
// points of the screen's curve; horizontal pieces end at kMetafileRightLimit. Leaves in trace
// what the P-S-N curves start from and selects a black 20 pen afterwards.
void DrawMetafileRegressionCurve(DrawingSurface& surface,
                                 const MetafileInputs& in,
                                 CurveTrace& trace);

// One P-S-N curve for coefficient z (the fitted curve moved by z x standardDeviation along the
// stress coordinate) with a 35 pen in lineColour, starting from the fitted curve's trace.
// Selects a black 20 pen afterwards.
void DrawMetafilePsnCurve(DrawingSurface& surface,
                          const MetafileInputs& in,
                          double coefficient,
                          const CurveTrace& fitted);

// The whole picture in the export's order: frame, fitted curve, P-S-N curves, data points. The
// P-S-N curves are those the last run drew (result.psnCoefficients, with the run's
// result.standardDeviation). An unknown modelName draws the frame and the data points only.
void DrawMetafileDiagram(DrawingSurface& surface,
                         const TestDataSet& data,
                         const AnalysisSettings& settings,
                         const DrawingSettings& drawing,
                         const FitResult& result,
                         const DiagramScale& scale);

}  // namespace sn
