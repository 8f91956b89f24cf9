// The S-N diagram as an enhanced metafile: a second rendering of the diagram in physical units
// (138 mm x 100 mm, 0.01 mm per unit, y upwards), drawn afresh from the records and from the
// axis limits of the last screen drawing, and its export to a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"
#include "core/UserInterface.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"
#include "render/DrawingSurface.h"

namespace sn {

// Refusal of the image saves before an analysis, and the metafile's failure message.
inline constexpr std::string_view kMsgRunAnalysisFirst = "解析後に実行してください．";
inline constexpr std::string_view kMsgMetafileNotCreated = "作成に失敗しました。";
// The cause given when a record of the metafile could not be built.
inline constexpr std::string_view kMsgMetafileRecordFailed = "図形の記録を作成できませんでした｡";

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
// standard deviation is computed anew as the analysis run does and stored in result; P-S-N curves
// are drawn when psnEnabled and the standard deviation could be computed. An unknown modelName
// draws the frame and the data points only. psnCoefficient is left as it was.
void DrawMetafileDiagram(DrawingSurface& surface,
                         const TestDataSet& data,
                         const AnalysisSettings& settings,
                         const DrawingSettings& drawing,
                         FitResult& result,
                         const DiagramScale& scale);

// The metafile export after the save dialog: records the diagram (DrawMetafileDiagram) and
// writes it to path exactly as given, replacing an existing file only once the new one is
// complete. Refuses with kMsgRunAnalysisFirst when no fit or no completed screen drawing exists
// (coefB = coefA = 0, or axis spans not positive); reports kMsgMetafileNotCreated with the path
// and the cause when a record cannot be built or the file cannot be created or written, leaving
// no new file and an existing file as it was. Returns true when written.
bool ExportMetafile(const std::string& path,
                    const TestDataSet& data,
                    const AnalysisSettings& settings,
                    const DrawingSettings& drawing,
                    FitResult& result,
                    const DiagramScale& scale,
                    UserInterface& ui);

}  // namespace sn
