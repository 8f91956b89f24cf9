// The QImage drawing surface of the screen canvas.
#include "render/QImageSurface_qt.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "render/QtConversions_qt.h"

namespace sn {

namespace {

// Widths 0 and 1 draw one pixel and leave out the last pixel of a line, as the flat cap of a
// cosmetic pen does; wider pens are round-ended.
QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  if (pen.width <= 1) return QPen(ToQtColour(pen.colour), 0, Qt::SolidLine, Qt::FlatCap);
  return QPen(ToQtColour(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush ToQBrush(const Brush& brush) {
  if (brush.hollow) return QBrush(Qt::NoBrush);
  return QBrush(ToQtColour(brush.colour));
}

// Without anti-aliasing, as the canvas's own pixels are drawn.
QFont ToQFont(const LogicalFont& font) {
  QFont qfont = ToQtFont(font);
  qfont.setStyleStrategy(QFont::NoAntialias);
  return qfont;
}

// A painter on the image without anti-aliasing.
void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
}

// The box of a figure whose right and bottom edges are excluded: a one-pixel outline covers
// left..right-1, and without outline the fill covers left..right-2.
QRect FigureRect(Point topLeft, Point bottomRight) {
  return QRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x - 1, bottomRight.y - topLeft.y - 1);
}

bool Thin(const Pen& pen) { return pen.width <= 1; }

// Figures up to this size in pixels are stamped; the stamps kept are limited in number.
constexpr std::int32_t kStampExtent = 64;
constexpr std::size_t kMaxStamps = 4096;
// The copies a figure batch holds back before it makes them.
constexpr std::size_t kMaxHeldCopies = std::size_t{1} << 16;

// The scratch image's margin around a figure's corners: room for a wide pen's round ends.
std::int32_t MarginFor(const Pen& pen) { return std::max(pen.width, 1) + 2; }

}  // namespace

std::size_t QImageSurface::FigureKeyHash::operator()(const FigureKey& key) const {
  std::size_t h = static_cast<std::size_t>(key.figure) * 31u + key.count;
  const auto mix = [&h](std::int64_t v) {
    h ^= std::hash<std::int64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  };
  mix(static_cast<std::int64_t>(key.pen.style));
  mix(key.pen.width);
  mix(key.pen.colour);
  mix(key.brush.colour);
  mix(key.brush.hollow ? 1 : 0);
  for (std::size_t i = 0; i < key.count; ++i) {
    mix((static_cast<std::int64_t>(key.points[i].x) << 32) ^
        static_cast<std::uint32_t>(key.points[i].y));
  }
  return h;
}

QImageSurface::QImageSurface(int width, int height, FigurePainting painting)
    : image_(width, height, QImage::Format_RGB32),
      painting_(painting),
      qpen_(ToQPen(pen_)),
      qbrush_(ToQBrush(brush_)) {
  image_.fill(Qt::white);
}

QImage& QImageSurface::Image() {
  Forget();  // the caller may change the picture
  return image_;
}

void QImageSurface::Resize(int width, int height) {
  if (width == image_.width() && height == image_.height()) return;
  Forget();
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::white);
  QPainter painter(&resized);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = resized;
}

void QImageSurface::Clear(Colour background) {
  Forget();
  image_.fill(ToQtColour(background));
}

void QImageSurface::SelectPen(const Pen& pen) {
  if (pen == pen_) return;
  pen_ = pen;
  qpen_ = ToQPen(pen);
}

void QImageSurface::SelectBrush(const Brush& brush) {
  if (brush == brush_) return;
  brush_ = brush;
  qbrush_ = ToQBrush(brush);
}

void QImageSurface::SelectFont(const LogicalFont& font) {
  if (font == font_ && qfontReady_) return;
  font_ = font;
  qfontReady_ = false;  // made when text is drawn: a font needs the GUI application
}

void QImageSurface::SetTextColor(Colour colour) { textColour_ = colour; }

void QImageSurface::MoveTo(Point p) { position_ = p; }

void QImageSurface::LineTo(Point p) {
  if (pen_.style != PenStyle::Null && !(p == position_)) {
    const std::array<Point, 2> line{position_, p};
    DrawFigure(Figure::Line, line);
  }
  position_ = p;
}

void QImageSurface::Polygon(std::span<const Point> points) { DrawFigure(Figure::Polygon, points); }

void QImageSurface::Rectangle(const Box& box) {
  const std::array<Point, 2> corners{Point{box.left, box.top}, Point{box.right, box.bottom}};
  DrawFigure(Figure::Rectangle, corners);
}

void QImageSurface::Ellipse(const Box& box) {
  const std::array<Point, 2> corners{Point{box.left, box.top}, Point{box.right, box.bottom}};
  DrawFigure(Figure::Ellipse, corners);
}

void QImageSurface::DrawFigure(Figure figure, std::span<const Point> points) {
  if (painting_ == FigurePainting::Stamped && PaintStamped(figure, points)) return;
  Forget();
  PaintDirect(image_, figure, points, pen_, qpen_, qbrush_);
}

void QImageSurface::PaintDirect(QImage& image,
                                Figure figure,
                                std::span<const Point> points,
                                const Pen& pen,
                                const QPen& qpen,
                                const QBrush& qbrush) {
  QPainter painter(&image);
  Prepare(painter);
  painter.setPen(qpen);
  switch (figure) {
    case Figure::Line: {
      // A one-pixel line starts on its first point and stops short of its last one whichever way
      // it runs; the painter's own choice of which end to leave out depends on the direction, so
      // both end pixels are set here.
      const Point from = points[0];
      const Point to = points[1];
      const bool lastInside = image.valid(to.x, to.y);
      const QRgb lastBefore = lastInside ? image.pixel(to.x, to.y) : 0;
      painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
      painter.end();
      if (Thin(pen)) {
        if (image.valid(from.x, from.y))
          image.setPixel(from.x, from.y, ToQtColour(pen.colour).rgb());
        if (lastInside) image.setPixel(to.x, to.y, lastBefore);
      }
      return;
    }
    case Figure::Polygon: {
      QPolygon polygon;
      polygon.reserve(static_cast<qsizetype>(points.size()));
      for (const Point& p : points) polygon << QPoint(p.x, p.y);
      painter.setBrush(qbrush);
      painter.drawPolygon(polygon);
      return;
    }
    case Figure::Rectangle:
      painter.setBrush(qbrush);
      painter.drawRect(FigureRect(points[0], points[1]));
      return;
    case Figure::Ellipse:
      painter.setBrush(qbrush);
      painter.drawEllipse(FigureRect(points[0], points[1]));
      return;
  }
}

bool QImageSurface::PaintStamped(Figure figure, std::span<const Point> points) {
  if (points.empty() || points.size() > FigureKey::kMaxPoints) return false;
  FigureKey key;
  key.figure = figure;
  key.count = static_cast<std::uint8_t>(points.size());
  key.pen = pen_;
  key.brush = figure == Figure::Line ? Brush{} : brush_;
  const Point anchor = points[0];
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Corners far apart, or far off the image, are left to the painter.
    const std::int64_t dx = static_cast<std::int64_t>(points[i].x) - anchor.x;
    const std::int64_t dy = static_cast<std::int64_t>(points[i].y) - anchor.y;
    if (std::abs(dx) > kStampExtent || std::abs(dy) > kStampExtent) return false;
    key.points[i] = Point{static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)};
  }
  const Stamp* stamp = nullptr;
  for (const RecentStamp& recent : recent_) {
    if (recent.stamp != nullptr && recent.key == key) {
      stamp = recent.stamp;
      break;
    }
  }
  if (stamp == nullptr) {
    stamp = &StampFor(key);
    recent_[nextRecent_] = RecentStamp{key, stamp};
    nextRecent_ = (nextRecent_ + 1) % kRecentStamps;
  }
  if (!stamp->usable) return false;
  // Only a stamp that lies wholly inside the image, margin included, is copied: at the edge the
  // painter clips, and its clipped figure is its own.
  if (static_cast<std::int64_t>(anchor.x) + stamp->left < 0 ||
      static_cast<std::int64_t>(anchor.y) + stamp->top < 0 ||
      static_cast<std::int64_t>(anchor.x) + stamp->right > KnownWidth() ||
      static_cast<std::int64_t>(anchor.y) + stamp->bottom > KnownHeight()) {
    return false;
  }
  if (stamp == lastStamp_ && anchor == lastAnchor_) return true;
  if (batch_) {
    held_.push_back(HeldCopy{stamp, anchor});
    if (held_.size() >= kMaxHeldCopies) MakeHeldCopies();
  } else {
    Blit(*stamp, anchor);
  }
  lastStamp_ = stamp;
  lastAnchor_ = anchor;
  return true;
}

const QImageSurface::Stamp& QImageSurface::StampFor(const FigureKey& key) {
  auto found = stamps_.find(key);
  if (found != stamps_.end()) return found->second;
  if (stamps_.size() >= kMaxStamps) {
    MakeHeldCopies();  // they point at the stamps
    stamps_.clear();
    lastStamp_ = nullptr;
    recent_ = {};
  }
  Stamp& stamp = stamps_[key];
  stamp.id = nextStampId_++;

  // The figure is painted on a transparent scratch image by the same code as on the canvas,
  // its anchor at (margin - left, margin - top); every opaque pixel is one the figure sets.
  std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < key.count; ++i) {
    minX = std::min(minX, key.points[i].x);
    minY = std::min(minY, key.points[i].y);
    maxX = std::max(maxX, key.points[i].x);
    maxY = std::max(maxY, key.points[i].y);
  }
  const std::int32_t margin = MarginFor(key.pen);
  stamp.left = minX - margin;
  stamp.top = minY - margin;
  stamp.right = maxX + margin + 1;
  stamp.bottom = maxY + margin + 1;
  const int width = stamp.right - stamp.left;
  const int height = stamp.bottom - stamp.top;

  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  std::array<Point, FigureKey::kMaxPoints> at{};
  for (std::size_t i = 0; i < key.count; ++i) {
    at[i] = Point{key.points[i].x - stamp.left, key.points[i].y - stamp.top};
  }
  PaintDirect(pixels, key.figure, std::span<const Point>(at.data(), key.count), key.pen,
              ToQPen(key.pen), ToQBrush(key.brush));

  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(row[x]) == 0) continue;
      // A pixel that is not wholly set, or one on the scratch image's edge, would not copy true.
      if (qAlpha(row[x]) != 255 || x == 0 || y == 0 || x == width - 1 || y == height - 1) {
        stamp.runs.clear();
        stamp.colours.clear();
        stamp.usable = false;
        return stamp;
      }
      if (stamp.runs.empty() || stamp.runs.back().dy != y + stamp.top ||
          stamp.runs.back().dx + stamp.runs.back().length != x + stamp.left) {
        stamp.runs.push_back(Stamp::Run{x + stamp.left, y + stamp.top, 0,
                                        static_cast<std::int32_t>(stamp.colours.size())});
      }
      stamp.runs.back().length += 1;
      stamp.colours.push_back(row[x] | 0xFF000000u);
    }
  }
  stamp.usable = true;
  return stamp;
}

void QImageSurface::Blit(const Stamp& stamp, Point anchor) {
  Blit(stamp, anchor, image_.bits(), image_.bytesPerLine());
}

void QImageSurface::Blit(const Stamp& stamp, Point anchor, uchar* bits, qsizetype stride) {
  for (const Stamp::Run& run : stamp.runs) {
    auto* row = reinterpret_cast<QRgb*>(bits + stride * (anchor.y + run.dy));
    std::memcpy(row + anchor.x + run.dx, stamp.colours.data() + run.first,
                static_cast<std::size_t>(run.length) * sizeof(QRgb));
  }
}

void QImageSurface::BeginFigureBatch() { batch_ = true; }

void QImageSurface::EndFigureBatch() {
  MakeHeldCopies();
  batch_ = false;
}

void QImageSurface::MakeHeldCopies() {
  if (held_.empty()) return;
  // A stamp sits wholly inside the image, so its anchor is a pixel of the image. From the last
  // copy back, a copy whose stamp is marked at its anchor is covered by a later copy of it.
  const auto width = static_cast<std::size_t>(image_.width());
  laterCopy_.resize(width * static_cast<std::size_t>(image_.height()));
  const auto at = [width](Point anchor) {
    return static_cast<std::size_t>(anchor.y) * width + static_cast<std::size_t>(anchor.x);
  };
  for (auto copy = held_.rbegin(); copy != held_.rend(); ++copy) {
    std::uint32_t& later = laterCopy_[at(copy->anchor)];
    if (later == copy->stamp->id) {
      copy->stamp = nullptr;
    } else {
      later = copy->stamp->id;
    }
  }
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (const HeldCopy& copy : held_) {
    if (copy.stamp != nullptr) {
      laterCopy_[at(copy.anchor)] = 0;
      Blit(*copy.stamp, copy.anchor, bits, stride);
    }
  }
  held_.clear();
}

void QImageSurface::TextOut(Point p, std::string_view text, TextAlign align) {
  Forget();
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QPainter painter(&image_);
  Prepare(painter);
  if (!qfontReady_) {
    qfont_ = ToQFont(font_);
    qfontReady_ = true;
  }
  painter.setFont(qfont_);
  painter.setPen(ToQtColour(textColour_));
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
