// The screen canvas's device operations on a QPainter, scaled as a whole.
#include "render/PainterSurface_qt.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sn {
namespace {

// Centre of the canvas pixel at p.
QPointF Centre(Point p) { return QPointF(p.x + 0.5, p.y + 0.5); }

// Pens of widths 0 and 1 are one canvas pixel wide with square ends, so that the separate short
// lines of a sampled curve join without gaps; wider pens are round-ended as on screen.
QPen ToQtPen(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  if (pen.width <= 1) {
    return QPen(ToQtColour(pen.colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  }
  return QPen(ToQtColour(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush ToQtBrush(const Brush& brush) {
  if (brush.hollow) return QBrush(Qt::NoBrush);
  return QBrush(ToQtColour(brush.colour));
}

// The figure of a box whose right and bottom edges are excluded: an outline through the centres
// of the pixels left..right-1 and top..bottom-1.
QRectF FigureRect(const Box& box) {
  return QRectF(QPointF(box.left + 0.5, box.top + 0.5), QPointF(box.right - 0.5, box.bottom - 0.5));
}

// Outlines without hinting: the glyphs keep their shapes and widths at every scale.
QFont OutlineFont(const LogicalFont& font) {
  QFont qfont = ToQtFont(font);
  qfont.setStyleStrategy(QFont::ForceOutline);
  return qfont;
}

}  // namespace

void PainterSurface::Clear(Colour background) { painter_.fillRect(area_, ToQtColour(background)); }

void PainterSurface::SelectPen(const Pen& pen) { pen_ = pen; }

void PainterSurface::SelectBrush(const Brush& brush) { brush_ = brush; }

void PainterSurface::SelectFont(const LogicalFont& font) { font_ = font; }

void PainterSurface::SetTextColor(Colour colour) { textColour_ = colour; }

void PainterSurface::MoveTo(Point p) { position_ = p; }

void PainterSurface::LineTo(Point p) {
  if (pen_.style != PenStyle::Null && !(p == position_)) {
    painter_.setPen(ToQtPen(pen_));
    painter_.drawLine(Centre(position_), Centre(p));
  }
  position_ = p;
}

void PainterSurface::Polygon(std::span<const Point> points) {
  QPolygonF polygon;
  for (const Point& p : points) polygon << Centre(p);
  painter_.setPen(ToQtPen(pen_));
  painter_.setBrush(ToQtBrush(brush_));
  painter_.drawPolygon(polygon);
}

// Through the points as given, not through whole pixels: at any scale above the canvas's own the
// line stays smooth. Flat ends keep the lengths of dashes as drawn.
void PainterSurface::Polyline(std::span<const PointF> points) {
  if (points.empty()) return;
  QPolygonF line;
  for (const PointF& p : points) line << QPointF(p.x + 0.5, p.y + 0.5);
  if (pen_.style != PenStyle::Null) {
    QPen pen = ToQtPen(pen_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    painter_.drawPolyline(line);
  }
  position_ = Point{static_cast<std::int32_t>(std::lround(points.back().x)),
                    static_cast<std::int32_t>(std::lround(points.back().y))};
}

void PainterSurface::Rectangle(const Box& box) {
  painter_.setPen(ToQtPen(pen_));
  painter_.setBrush(ToQtBrush(brush_));
  painter_.drawRect(FigureRect(box));
}

bool PainterSurface::EllipseStamped(const Box& box) {
  QPaintDevice* device = painter_.device();
  if (device == nullptr || device->devicePixelRatioF() != 1.0) return false;
  const QTransform t = painter_.combinedTransform();
  if (t.type() > QTransform::TxScale) return false;
  const QRectF figure = FigureRect(box);
  const QRectF mapped = t.mapRect(figure);
  constexpr double kLargest = 64;  // device pixels; larger ellipses are drawn directly
  if (!(mapped.width() <= kLargest && mapped.height() <= kLargest)) return false;
  // The figure's top-left corner to a quarter of a device pixel: a whole part and an offset.
  const double x = std::round(mapped.x() * 4) / 4;
  const double y = std::round(mapped.y() * 4) / 4;
  if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9)) return false;
  const double wholeX = std::floor(x);
  const double wholeY = std::floor(y);
  const int margin = static_cast<int>(std::ceil(std::max(pen_.width, 1) * t.m11())) + 2;
  const std::array<std::int64_t, 11> key{box.right - box.left,
                                         box.bottom - box.top,
                                         std::llround(t.m11() * 4096),
                                         std::llround(t.m22() * 4096),
                                         std::llround((x - wholeX) * 4),
                                         std::llround((y - wholeY) * 4),
                                         static_cast<std::int64_t>(pen_.style),
                                         pen_.width,
                                         pen_.colour,
                                         brush_.colour,
                                         brush_.hollow ? 1 : 0};
  auto found = ellipses_.find(key);
  if (found == ellipses_.end()) {
    QImage stamp(static_cast<int>(std::ceil(mapped.width())) + 2 * margin + 1,
                 static_cast<int>(std::ceil(mapped.height())) + 2 * margin + 1,
                 QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter p(&stamp);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(QTransform(t.m11(), 0, 0, t.m22(), margin + (x - wholeX) - t.m11() * figure.x(),
                              margin + (y - wholeY) - t.m22() * figure.y()));
    p.setPen(ToQtPen(pen_));
    p.setBrush(ToQtBrush(brush_));
    p.drawEllipse(figure);
    p.end();
    found = ellipses_.emplace(key, std::move(stamp)).first;
  }
  painter_.save();
  painter_.resetTransform();
  painter_.drawImage(QPointF(wholeX - margin, wholeY - margin), found->second);
  painter_.restore();
  return true;
}

void PainterSurface::Ellipse(const Box& box) {
  if (stampEllipses_ && EllipseStamped(box)) return;
  painter_.setPen(ToQtPen(pen_));
  painter_.setBrush(ToQtBrush(brush_));
  painter_.drawEllipse(FigureRect(box));
}

void PainterSurface::TextOut(Point p, std::string_view text, TextAlign align) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = OutlineFont(font_);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(qtext);
  double dx = 0;
  if (align == TextAlign::Right) dx = -width;
  if (align == TextAlign::Centre) dx = -width / 2;
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(ToQtColour(textColour_));
  painter_.setBackgroundMode(Qt::TransparentMode);
  // The reference point is the top of the character cell; the escapement turns the text about
  // it, anticlockwise as seen.
  painter_.translate(p.x, p.y);
  painter_.rotate(-font_.escapement / 10.0);
  painter_.drawText(QPointF(dx, metrics.ascent()), qtext);
  painter_.restore();
}

double CanvasScale(const QRectF& target, double width, double height) {
  if (width <= 0 || height <= 0) return 1.0;
  return std::min(target.width() / width, target.height() / height);
}

namespace {

// Sets painter up for a canvas of width x height units drawn into target, lets draw make the
// calls on it, and restores the painter.
template <class Draw>
void DrawScaledCanvas(QPainter& painter,
                      const QRectF& target,
                      std::int32_t width,
                      std::int32_t height,
                      const Draw& draw) {
  painter.save();
  painter.fillRect(target, Qt::white);
  const double scale = CanvasScale(target, width, height);
  painter.translate(target.center().x() - scale * width / 2,
                    target.center().y() - scale * height / 2);
  painter.scale(scale, scale);
  const QRectF canvas(0, 0, width, height);
  painter.setClipRect(canvas, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PainterSurface surface(painter);
  surface.SetCanvasArea(canvas);
  draw(surface);
  painter.restore();
}

}  // namespace

void DrawCanvasPicture(QPainter& painter,
                       const QRectF& target,
                       const CanvasPicture& picture,
                       bool stampMarkers) {
  DrawScaledCanvas(painter, target, picture.width, picture.height,
                   [&picture, stampMarkers](PainterSurface& surface) {
                     surface.StampEllipses(stampMarkers);
                     Replay(picture.calls, surface);
                   });
}

void DrawCanvasPicture(QPainter& painter,
                       const QRectF& target,
                       const CanvasRecorder& recorder,
                       std::int32_t width,
                       std::int32_t height) {
  DrawScaledCanvas(painter, target, width, height, [&recorder](PainterSurface& surface) {
    surface.StampEllipses(true);
    recorder.ReplayOn(surface);
  });
}

}  // namespace sn
