// The data points, the fitted curve and the P-S-N curves of the metafile diagram.
#include <algorithm>

#include "core/ModelName.h"
#include "render/DeviceCoordinate.h"
#include "render/MarkerShapes.h"
#include "render/MetafileDiagram.h"

namespace sn {
namespace {

// Half the 300-unit marker height. Adding it to Y puts the box's top 150 above the point and its
// bottom 150 below it, with y upwards.
constexpr double kMarkerHalf = 150;  // marker box: 300 high, kMetafileMarkerWidth wide

// The marker of a specimen whose marker box has its top-left corner at (xm, ym).
void Marker(DrawingSurface& surface, std::int32_t shape, double xm, double ym) {
  switch (static_cast<MarkerShape>(shape)) {
    case MarkerShape::Circle:
      // The circle fills the whole box, from (xm, ym) to (xm + 318.45, ym - 300).
      surface.Ellipse(
          {Nearest(xm), Nearest(ym), Nearest(xm + kMetafileMarkerWidth), Nearest(ym - 300)});
      break;
    case MarkerShape::Square:
      // An inset square: for xm = 1000 and ym = -2000 the corners are (1015, -2015) and (1286.605,
      // -2270) before rounding; 286.605 is 270 x kMetafileStretch.
      surface.Rectangle(
          {Nearest(xm + 15), Nearest(ym - 15), Nearest(xm + 286.605), Nearest(ym - 270)});
      break;
    default:
      // The polygons; an unknown shape draws no marker, and run-outs keep their arrows.
      DrawMarkerOutline(surface, shape, xm, ym, kMetafileMarkers);
      break;
  }
}

// Draws the segments of a curve. Level pieces end at the right limit; stretches have their end
// (and with limitStart also their start) limited to it.
void DrawSegments(DrawingSurface& surface,
                  const MetafileMapping& map,
                  const std::vector<CurveSegment>& segments,
                  bool limitStart) {
  for (const auto& s : segments) {
    double x0 = map.X(s.fromLife);
    double x1 = map.X(s.toLife);
    switch (s.kind) {
      case SegmentKind::Inclined:
        break;
      case SegmentKind::Level:
        // toLife is ignored: a level piece always runs to the limit.
        x1 = kMetafileRightLimit;
        break;
      case SegmentKind::Stretch:
        // For example, x1 = 13000 becomes 12706.155, and x1 = 9000 stays as it is.
        x1 = std::min(x1, kMetafileRightLimit);
        if (limitStart) x0 = std::min(x0, kMetafileRightLimit);
        break;
    }
    // Each segment becomes one line from (fromLife, fromStress) to (toLife, toStress), with x
    // replaced as chosen above.
    Line(surface, x0, map.Y(s.fromStress), x1, map.Y(s.toStress));
  }
}

}  // namespace

void DrawMetafileDataPoints(DrawingSurface& surface, const MetafileInputs& in) {
  const MetafileMapping map = MetafileMapping::Of(in.drawing, in.scale);
  // Stress is read in log form only for a double-logarithmic axis; life is always log cycles.
  const bool doubleLog = IsDoubleLog(in.settings.axisName);
  const TestDataSet& d = in.data;
  const std::int32_t shape = in.drawing.markerShape;
  surface.SelectBrush(Brush{in.drawing.markerFillColour, false});
  surface.SelectPen(SolidPen(20, in.drawing.markerBorderColour));
  // The arrays are read from index 1 up to and including the count.
  for (std::int32_t i = 1; i <= d.brokenCount; ++i) {
    const double stress = doubleLog ? d.brokenStressLog[i] : d.brokenStress[i];
    // Subtracting kMetafileMarkerMid centres the 318.45-wide box on the point's x.
    Marker(surface, shape, map.X(d.brokenCyclesLog[i]) - kMetafileMarkerMid,
           map.Y(stress) + kMarkerHalf);
  }
  for (std::int32_t i = 1; i <= d.runOutCount; ++i) {
    const double stress = doubleLog ? d.runOutStressLog[i] : d.runOutStress[i];
    const double xm = map.X(d.runOutCyclesLog[i]) - kMetafileMarkerMid;
    const double ym = map.Y(stress) + kMarkerHalf;
    // The arrow comes first, so the filled marker is drawn over its tail, which starts inside the
    // marker box.
    DrawArrow(surface, xm, ym, kMetafileMarkers.arrow);
    Marker(surface, shape, xm, ym);
  }
}

void DrawMetafileRegressionCurve(DrawingSurface& surface,
                                 const MetafileInputs& in,
                                 CurveTrace& trace) {
  // lineWidth 2, for example, gives a pen 70 units wide.
  const std::int32_t width = Nearest(35 * in.drawing.lineWidth);
  surface.SelectPen(SolidPen(width, in.drawing.lineColour));
  const auto segments = SampleRegressionCurve(in.data, in.settings, in.drawing, in.result, trace);
  DrawSegments(surface, MetafileMapping::Of(in.drawing, in.scale), segments,
               CurveFamilyOf(in.settings.modelName) == CurveFamily::Hyperbola);
  surface.SelectPen(SolidPen(20, kBlack));
}

void DrawMetafilePsnCurve(DrawingSurface& surface,
                          const MetafileInputs& in,
                          double coefficient,
                          const CurveTrace& fitted) {
  surface.SelectPen(SolidPen(35, in.drawing.lineColour));
  const CurveInputs curve = CurveInputsOf(in.data, in.settings, in.drawing, in.result);
  // The shift along the stress coordinate: a standard deviation of 0.05 with z = 1.28 gives 0.064.
  const double delta = in.result.standardDeviation * coefficient;
  // A copy, so every P-S-N curve starts from the fitted curve's trace and never from the previous
  // P-S-N curve's.
  CurveTrace trace = fitted;
  std::vector<CurveSegment> segments;
  switch (CurveFamilyOf(in.settings.modelName)) {
    case CurveFamily::Line:
      segments = SampleLinePsnCurve(curve, delta, trace);
      break;
    case CurveFamily::Curve:
      segments = SampleCurvePsnCurve(curve, delta, trace);
      break;
    case CurveFamily::Hyperbola:
      segments = SampleHyperbolaPsnCurve(curve, delta, trace);
      break;
    // No segments are drawn, but the pen is still reset below.
    case CurveFamily::None:
      break;
  }
  DrawSegments(surface, MetafileMapping::Of(in.drawing, in.scale), segments, true);
  surface.SelectPen(SolidPen(20, kBlack));
}

void DrawMetafileDiagram(DrawingSurface& surface,
                         const TestDataSet& data,
                         const AnalysisSettings& settings,
                         const DrawingSettings& drawing,
                         const FitResult& result,
                         const DiagramScale& scale) {
  const MetafileInputs in{data, settings, drawing, result, scale};
  // The frame comes first and the data points last, so the markers lie on top of the curves.
  DrawMetafileFrame(surface, in);
  if (CurveFamilyOf(settings.modelName) != CurveFamily::None) {
    // The fitted curve fills trace before any P-S-N curve reads it.
    CurveTrace trace;
    DrawMetafileRegressionCurve(surface, in, trace);
    for (const double z : result.psnCoefficients) DrawMetafilePsnCurve(surface, in, z, trace);
  }
  DrawMetafileDataPoints(surface, in);
}

}  // namespace sn
