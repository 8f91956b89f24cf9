// The data points, the fitted curve and the P-S-N curves of the metafile diagram.
#include <algorithm>

#include "core/ModelName.h"
#include "regression/Engine.h"
#include "render/MetafileDiagram.h"
#include "render/MetafileParts.h"

namespace sn {
namespace {


constexpr double kMarkerHalf = 150;                      // marker box: 300 high
constexpr double kMarkerWidth = 300 * kMetafileStretch;  // and 318.45 wide
constexpr double kMarkerMid = 150 * kMetafileStretch;

// The marker of a specimen whose marker box has its top-left corner at (xm, ym).
void Marker(DrawingSurface& surface, std::int32_t shape, double xm, double ym) {
  switch (shape) {
    case 0:
      surface.Ellipse({Nearest(xm), Nearest(ym), Nearest(xm + kMarkerWidth), Nearest(ym - 300)});
      break;
    case 1: {
      const Point diamond[] = {At(xm + kMarkerMid, ym), At(xm, ym - 150),
                               At(xm + kMarkerMid, ym - 300), At(xm + kMarkerWidth, ym - 150)};
      surface.Polygon(diamond);
      break;
    }
    case 2:
      surface.Rectangle(
          {Nearest(xm + 15), Nearest(ym - 15), Nearest(xm + 286.605), Nearest(ym - 270)});
      break;
    case 3: {
      const Point up[] = {At(xm + kMarkerMid, ym + 5), At(xm, ym - 305),
                          At(xm + kMarkerWidth, ym - 305)};
      surface.Polygon(up);
      break;
    }
    case 4: {
      const Point down[] = {At(xm, ym - 5), At(xm + kMarkerMid, ym - 295),
                            At(xm + kMarkerWidth, ym)};
      surface.Polygon(down);
      break;
    }
    default:
      break;  // an unknown shape draws no marker; run-outs keep their arrows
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
        x1 = kMetafileRightLimit;
        break;
      case SegmentKind::Stretch:
        x1 = std::min(x1, kMetafileRightLimit);
        if (limitStart) x0 = std::min(x0, kMetafileRightLimit);
        break;
    }
    Line(surface, x0, map.Y(s.fromStress), x1, map.Y(s.toStress));
  }
}

}  // namespace

void DrawMetafileDataPoints(DrawingSurface& surface, const MetafileInputs& in) {
  const MetafileMapping map = MetafileMapping::Of(in.drawing, in.scale);
  const bool doubleLog = IsDoubleLog(in.settings.axisName);
  const TestDataSet& d = in.data;
  const std::int32_t shape = in.drawing.markerShape;
  surface.SelectBrush(Brush{in.drawing.markerFillColour, false});
  surface.SelectPen(SolidPen(20, in.drawing.markerBorderColour));
  for (std::int32_t i = 1; i <= d.brokenCount; ++i) {
    const double stress = doubleLog ? d.brokenStressLog[i] : d.brokenStress[i];
    Marker(surface, shape, map.X(d.brokenCyclesLog[i]) - kMarkerMid, map.Y(stress) + kMarkerHalf);
  }
  for (std::int32_t i = 1; i <= d.runOutCount; ++i) {
    const double stress = doubleLog ? d.runOutStressLog[i] : d.runOutStress[i];
    const double xm = map.X(d.runOutCyclesLog[i]) - kMarkerMid;
    const double ym = map.Y(stress) + kMarkerHalf;
    // The arrow's offsets are not stretched.
    Line(surface, xm + 150, ym - 150, xm + 650, ym - 150);
    Line(surface, xm + 650, ym - 150, xm + 450, ym - 50);
    Line(surface, xm + 650, ym - 150, xm + 450, ym - 250);
    Marker(surface, shape, xm, ym);
  }
}

void DrawMetafileRegressionCurve(DrawingSurface& surface,
                                 const MetafileInputs& in,
                                 CurveTrace& trace) {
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
  const double delta = in.result.standardDeviation * coefficient;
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
                         FitResult& result,
                         const DiagramScale& scale) {
  const MetafileInputs in{data, settings, drawing, result, scale};
  DrawMetafileFrame(surface, in);
  if (CurveFamilyOf(settings.modelName) != CurveFamily::None) {
    CurveTrace trace;
    DrawMetafileRegressionCurve(surface, in, trace);
    double deviation = 0;
    if (StandardDeviation(result.res, result.fitCount,
                          MatchModelName(settings.modelName).parameterCount, deviation)) {
      result.standardDeviation = deviation;
      if (settings.psnEnabled) {
        for (const double z : PsnCoefficients(settings)) {
          DrawMetafilePsnCurve(surface, in, z, trace);
        }
      }
    }
  }
  DrawMetafileDataPoints(surface, in);
}

}  // namespace sn
