// The QImage drawing surface of the screen canvas.
#include "render/QImageSurface_qt.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace sn {

namespace {

QColor ToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// Widths 0 and 1 draw one pixel and leave out the last pixel of a line, as the flat cap of a
// cosmetic pen does; wider pens are round-ended.
QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  if (pen.width <= 1) return QPen(ToQColor(pen.colour), 0, Qt::SolidLine, Qt::FlatCap);
  return QPen(ToQColor(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush ToQBrush(const Brush& brush) {
  if (brush.hollow) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(brush.colour));
}

QString FamilyOf(const std::string& face) {
  if (face == "Times New Roman") return QStringLiteral("Liberation Serif");
  if (face == "Arial") return QStringLiteral("Liberation Sans");
  return QString::fromStdString(face);
}

QFont ToQFont(const LogicalFont& font) {
  QFont qfont;
  qfont.setFamilies(QStringList{FamilyOf(font.faceName), QStringLiteral("IPAGothic")});
  // A negative height is the character (em) height in pixels; a positive one the cell height,
  // taken here as the em height too.
  const int pixels = font.height == 0 ? 16 : std::abs(font.height);
  qfont.setPixelSize(std::max(pixels, 1));
  qfont.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStyleStrategy(QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferNoHinting);
  return qfont;
}

// A painter on the image without anti-aliasing.
void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
}

// A painter for a closed figure: the pen draws its outline and the brush fills it.
void PrepareFigure(QPainter& painter, const Pen& pen, const Brush& brush) {
  Prepare(painter);
  painter.setPen(ToQPen(pen));
  painter.setBrush(ToQBrush(brush));
}

// The box of a figure whose right and bottom edges are excluded: a one-pixel outline covers
// left..right-1, and without outline the fill covers left..right-2.
QRect FigureRect(const Box& box) {
  return QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
}

}  // namespace

QImageSurface::QImageSurface(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

void QImageSurface::Resize(int width, int height) {
  if (width == image_.width() && height == image_.height()) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::white);
  QPainter painter(&resized);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = resized;
}

void QImageSurface::Clear(Colour background) { image_.fill(ToQColor(background)); }

void QImageSurface::SelectPen(const Pen& pen) { pen_ = pen; }

void QImageSurface::SelectBrush(const Brush& brush) { brush_ = brush; }

void QImageSurface::SelectFont(const LogicalFont& font) { font_ = font; }

void QImageSurface::SetTextColor(Colour colour) { textColour_ = colour; }

void QImageSurface::MoveTo(Point p) { position_ = p; }

void QImageSurface::LineTo(Point p) {
  if (pen_.style != PenStyle::Null && !(p == position_)) {
    // A one-pixel line starts on its first point and stops short of its last one whichever way
    // it runs; the painter's own choice of which end to leave out depends on the direction, so
    // both end pixels are set here.
    const bool thin = pen_.width <= 1;
    const bool lastInside = image_.valid(p.x, p.y);
    const QRgb lastBefore = lastInside ? image_.pixel(p.x, p.y) : 0;
    QPainter painter(&image_);
    Prepare(painter);
    painter.setPen(ToQPen(pen_));
    painter.drawLine(QPoint(position_.x, position_.y), QPoint(p.x, p.y));
    painter.end();
    if (thin) {
      if (image_.valid(position_.x, position_.y)) {
        image_.setPixel(position_.x, position_.y, ToQColor(pen_.colour).rgb());
      }
      if (lastInside) image_.setPixel(p.x, p.y, lastBefore);
    }
  }
  position_ = p;
}

void QImageSurface::Polygon(std::span<const Point> points) {
  QPolygon polygon;
  for (const Point& p : points) polygon << QPoint(p.x, p.y);
  QPainter painter(&image_);
  PrepareFigure(painter, pen_, brush_);
  painter.drawPolygon(polygon);
}

void QImageSurface::Rectangle(const Box& box) {
  QPainter painter(&image_);
  PrepareFigure(painter, pen_, brush_);
  painter.drawRect(FigureRect(box));
}

void QImageSurface::Ellipse(const Box& box) {
  QPainter painter(&image_);
  PrepareFigure(painter, pen_, brush_);
  painter.drawEllipse(FigureRect(box));
}

void QImageSurface::TextOut(Point p, std::string_view text, TextAlign align) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = ToQFont(font_);
  QPainter painter(&image_);
  Prepare(painter);
  painter.setFont(font);
  painter.setPen(ToQColor(textColour_));
  painter.setBackgroundMode(Qt::TransparentMode);
  const QFontMetrics metrics = painter.fontMetrics();
  const int width = metrics.horizontalAdvance(qtext);
  int dx = 0;
  if (align == TextAlign::Right) dx = -width;
  if (align == TextAlign::Centre) dx = -width / 2;
  // The reference point is the top of the character cell; the escapement turns the text about
  // it, anticlockwise on the screen.
  painter.translate(p.x, p.y);
  painter.rotate(-font_.escapement / 10.0);
  painter.drawText(QPoint(dx, metrics.ascent()), qtext);
}

}  // namespace sn
