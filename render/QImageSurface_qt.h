// A DrawingSurface on a persistent QImage: the screen canvas of the result window, drawn crisp
// (no anti-aliasing) with QPainter. Qt 6 Gui.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <string_view>

#include "render/DrawingSurface.h"

namespace sn {

// The device operations on an RGB32 image that the surface owns. The picture persists between
// drawings until Clear; Resize keeps it and fills the new area white. Text is UTF-8; the faces
// "Times New Roman" and "Arial" are drawn with their metric twins Liberation Serif and Liberation
// Sans, Japanese characters with IPA Gothic.
class QImageSurface : public DrawingSurface {
 public:
  explicit QImageSurface(int width = 389, int height = 317);

  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  void Resize(int width, int height);

  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogicalFont& font) override;
  void SetTextColor(Colour colour) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  void TextOut(Point p, std::string_view text, TextAlign align) override;

 private:
  QImage image_;
  Pen pen_;
  Brush brush_;
  LogicalFont font_;
  Colour textColour_{kBlack};
  Point position_;
};

}  // namespace sn
