// The screen canvas: user-coordinate operations mapped to the pixels of a DrawingSurface.
#include "render/ScreenCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NumberText.h"

namespace sn {

namespace {

// 96 pixels per inch, 72 points per inch: the screen at 15 twips per pixel.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

// The scale starts equal to the pixel size with its origin at the top-left, so user units are
// pixels until SetScale is called.
ScreenCanvas::ScreenCanvas(DrawingSurface& device, std::int32_t width, std::int32_t height)
    : device_(device),
      width_(width),
      height_(height),
      scaleWidth_(static_cast<double>(width)),
      scaleHeight_(static_cast<double>(height)) {}

// The user scale is kept, so PixelX and PixelY now stretch the same user extent over the new pixel
// size.
void ScreenCanvas::Resize(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
}

void ScreenCanvas::Clear() { device_.Clear(backColour_); }

// The extents may be negative: SetScale(0, 100, 10, 0) gives scaleHeight_ = -100, so y = 100 maps
// to pixel 0 and y = 0 maps to height_.
void ScreenCanvas::SetScale(double x1, double y1, double x2, double y2) {
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
}

// Example: with scaleLeft_ 0, scaleWidth_ 10 and width_ 389, x = 5 gives 194.5 before any
// rounding.
double ScreenCanvas::PixelX(double x) const { return (x - scaleLeft_) / scaleWidth_ * width_; }

double ScreenCanvas::PixelY(double y) const { return (y - scaleTop_) / scaleHeight_ * height_; }

Point ScreenCanvas::ToPixel(double x, double y) const {
  return Point{Nearest(PixelX(x)), Nearest(PixelY(y))};
}

// The pen is built from drawWidth_ on each call, so SetDrawWidth applies to the next drawing only.
void ScreenCanvas::SelectLinePen(Colour colour) {
  device_.SelectPen(Pen{PenStyle::Solid, drawWidth_, colour});
}

void ScreenCanvas::SelectFillBrush() {
  if (fillStyle_ == FillStyle::Solid) {
    device_.SelectBrush(Brush{fillColour_, false});
  } else {
    device_.SelectBrush(Brush{fillColour_, true});
  }
}

void ScreenCanvas::Line(double x1, double y1, double x2, double y2) {
  Line(x1, y1, x2, y2, foreColour_);
}

void ScreenCanvas::Line(double x1, double y1, double x2, double y2, Colour colour) {
  SelectLinePen(colour);
  device_.MoveTo(ToPixel(x1, y1));
  device_.LineTo(ToPixel(x2, y2));
}

// Each corner is rounded to a pixel before min and max order them, so corners given in either
// order, or on an upward y axis, still give left < right and top < bottom.
void ScreenCanvas::Box(double x1, double y1, double x2, double y2, Colour colour) {
  const Point a = ToPixel(x1, y1);
  const Point b = ToPixel(x2, y2);
  SelectLinePen(colour);
  SelectFillBrush();
  // Both corners belong to the outline, so the excluded right and bottom edges lie one further.
  device_.Rectangle(sn::Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                            std::max(a.y, b.y) + 1});
}

void ScreenCanvas::BoxStep(double x1, double y1, double dx, double dy, Colour colour) {
  Box(x1, y1, x1 + dx, y1 + dy, colour);
}

// Example: with scaleWidth_ 10 and width_ 389, a radius of 1 is 38.9 pixels; abs keeps r positive
// on a mirrored x scale.
void ScreenCanvas::Circle(double x, double y, double radius, Colour colour) {
  // The radius counts in horizontal units; the circle is round in pixels.
  const double r = std::abs(radius / scaleWidth_ * width_);
  const double cx = PixelX(x);
  const double cy = PixelY(y);
  SelectLinePen(colour);
  SelectFillBrush();
  device_.Ellipse(
      sn::Box{Nearest(cx - r), Nearest(cy - r), Nearest(cx + r) + 1, Nearest(cy + r) + 1});
}

void ScreenCanvas::PrintText(double x, double y, std::string_view text) {
  LogicalFont font;
  // The font is rebuilt on each call, so a 10-point size becomes 13 pixels (10 × 96 / 72 = 13.33).
  font.height = -Nearest(fontSize_ * kPixelsPerPoint);
  font.weight = 400;
  font.faceName = std::string(kPrintFace);
  device_.SelectFont(font);
  device_.SetTextColor(foreColour_);
  device_.TextOut(ToPixel(x, y), text, TextAlign::Left);
}

// Example: 120 gives " 120 " and -3 gives "-3 ", so positive and negative numbers start in the
// same column.
void ScreenCanvas::PrintNumber(double x, double y, double value) {
  std::string text = value < 0 ? "-" : " ";
  text += FormatGeneral(std::abs(value));
  text += ' ';
  PrintText(x, y, text);
}

}  // namespace sn
