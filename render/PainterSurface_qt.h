// The screen canvas's device operations on any QPainter (a vector file, a printer, a large
// image, a widget), scaled as a whole: one drawing of the diagram at every size. Qt 6 Gui.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "render/CanvasRecorder.h"
#include "render/DrawingSurface.h"
#include "render/QtConversions_qt.h"

class QPainter;

namespace sn {

// Draws in canvas units (the screen's pixels) through the painter's present transform. A canvas
// pixel is the unit square to the right of and below its integer point, so lines, outlines and
// markers run through pixel centres and cover the pixels the screen covers; wider pens are
// round-ended as on screen. Text stays text, in the screen's faces (Liberation Serif and Sans as
// the metric twins of "Times New Roman" and "Arial", IPA Gothic for Japanese), turned by its
// escapement anticlockwise about the top of its cell. Anti-aliasing is on: the drawing is meant
// to be seen larger than the canvas.
class PainterSurface final : public DrawingSurface {
 public:
  explicit PainterSurface(QPainter& painter) : painter_(painter) {}

  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogicalFont& font) override;
  void SetTextColor(Colour colour) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polygon(std::span<const Point> points) override;
  void Polyline(std::span<const PointF> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  void TextOut(Point p, std::string_view text, TextAlign align) override;

  // The area Clear fills, in canvas units (default: the 389 x 317 canvas).
  void SetCanvasArea(const QRectF& area) { area_ = area; }

  // For a picture seen on a screen: an anti-aliased ellipse costs tens of microseconds, so each
  // marker-sized ellipse is drawn once per size, pen, brush and quarter-pixel offset into a small
  // image and copied from there (placed to a quarter of a device pixel). Only on a device of one
  // pixel per unit under a scaling transform; vector files always get true ellipses.
  void StampEllipses(bool on) { stampEllipses_ = on; }

 private:
  bool EllipseStamped(const Box& box);

  QPainter& painter_;
  QRectF area_{0, 0, 389, 317};
  Pen pen_;
  Brush brush_;
  LogicalFont font_;
  Colour textColour_{kBlack};
  Point position_;
  bool stampEllipses_{false};
  std::map<std::array<std::int64_t, 11>, QImage> ellipses_;
};

// The scale that fits a canvas of width x height units into target without distorting it.
double CanvasScale(const QRectF& target, double width, double height);

// Draws picture into target on painter, scaled uniformly to fit and centred; the parts of
// target beside the canvas are filled white like the canvas. The painter's state is restored.
// With stampMarkers (for an image), the markers are stamped (PainterSurface::StampEllipses).
void DrawCanvasPicture(QPainter& painter,
                       const QRectF& target,
                       const CanvasPicture& picture,
                       bool stampMarkers = false);
// The same for the present picture of recorder, on a canvas of width x height units, for a
// window on the screen: the markers are stamped (PainterSurface::StampEllipses).
void DrawCanvasPicture(QPainter& painter,
                       const QRectF& target,
                       const CanvasRecorder& recorder,
                       std::int32_t width,
                       std::int32_t height);

}  // namespace sn
