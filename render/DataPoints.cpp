// The data points of the S-N diagram: a marker per broken specimen, an arrow and a marker per
// run-out.
#include "render/Diagram.h"
#include "render/MarkerShapes.h"

namespace sn {

namespace {

class PointDrawer {
 public:
  explicit PointDrawer(Diagram& d)
      : d_(d),
        doubleLog_(IsDoubleLog(d.settings.axisName)),
        pen_{PenStyle::Solid, 1, d.drawing.markerBorderColour},
        brush_{d.drawing.markerFillColour, false},
        p_(kPlotWidth / (d.drawing.lifeAxisUpper - d.drawing.lifeAxisLower)),
        q_(kPlotHeight / (d.drawing.stressAxisUpper - d.drawing.stressAxisLower)) {}

  void Begin() {
    d_.canvas.SetFillStyle(FillStyle::Solid);
    d_.canvas.SetFillColour(d_.drawing.markerFillColour);
    SelectDeviceTools();
  }

  void End() { d_.canvas.SetFillStyle(FillStyle::Transparent); }

  void Broken(double x, double y) { Marker(x, y); }

  // A run-out: an arrow 19 pixels long pointing to longer lives, then its marker on top.
  void RunOut(double x, double y) {
    SelectDeviceTools();
    DrawArrow(d_.canvas.Device(), X0(x), Y0(y), kScreenMarkers.arrow);
    Marker(x, y);
  }

  double StressOf(const Seq& stress, const Seq& stressLog, std::int32_t i) const {
    return doubleLog_ ? stressLog[i] : stress[i];
  }

 private:
  double X0(double x) const { return (x - d_.drawing.lifeAxisLower) * p_ + kPlotLeft; }
  double Y0(double y) const { return (d_.drawing.stressAxisUpper - y) * q_ + kPlotTop; }

  // The scaled circle and box select their own pen; the polygons and arrows use the marker pen.
  void SelectDeviceTools() {
    if (toolsSelected_) return;
    d_.canvas.Device().SelectPen(pen_);
    d_.canvas.Device().SelectBrush(brush_);
    toolsSelected_ = true;
  }

  void Marker(double x, double y) {
    const Colour border = d_.drawing.markerBorderColour;
    switch (static_cast<MarkerShape>(d_.drawing.markerShape)) {
      case MarkerShape::Circle:  // its size following the life span
        d_.canvas.Circle(x, y, 0.015 * d_.scale.lifeSpan, border);
        toolsSelected_ = false;
        break;
      case MarkerShape::Square: {  // width follows the life span, height the stress span
        const double w = 0.025 * d_.scale.lifeSpan;
        const double h = 0.025 * d_.scale.stressSpan / 0.78;
        d_.canvas.Box(x - w / 2, y + h / 2, x + w / 2, y - h / 2, border);
        toolsSelected_ = false;
        break;
      }
      case MarkerShape::Diamond:
      case MarkerShape::TriangleUp:
      case MarkerShape::TriangleDown:
        SelectDeviceTools();
        DrawMarkerOutline(d_.canvas.Device(), d_.drawing.markerShape, X0(x), Y0(y), kScreenMarkers);
        break;
      default:  // no such marker: nothing is drawn
        break;
    }
  }

  Diagram& d_;
  bool doubleLog_;
  Pen pen_;
  Brush brush_;
  double p_;  // pixels per decade of life
  double q_;  // pixels per unit of the stress coordinate
  bool toolsSelected_{false};
};

}  // namespace

void LeaveDataPointsUndrawn(Diagram& d) {
  PointDrawer points(d);
  points.Begin();
  points.End();
}

void DrawDataPoints(Diagram& d) {
  const TestDataSet& data = d.data;
  // The markers set no record; where nothing is painted or kept they cost a million device
  // calls for nothing.
  if (!d.canvas.Device().KeepsFigures()) {
    LeaveDataPointsUndrawn(d);
    return;
  }
  PointDrawer points(d);
  points.Begin();
  // Thousands of markers fall on the same few pixels: the surface may paint only the last copy.
  const FigureBatch batch(d.canvas.Device());
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    points.Broken(data.brokenCyclesLog[i],
                  points.StressOf(data.brokenStress, data.brokenStressLog, i));
  }
  for (std::int32_t j = 1; j <= data.runOutCount; ++j) {
    points.RunOut(data.runOutCyclesLog[j],
                  points.StressOf(data.runOutStress, data.runOutStressLog, j));
  }
  points.End();
}

}  // namespace sn
