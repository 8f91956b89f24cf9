// The device operations an S-N diagram needs, shared by every surface it is drawn on: the QImage
// canvas, the QPainter surface, the metafile surface, the recording surface and the blank one.
// Standard library only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Records.h"

namespace sn {

// A point in the surface's own integer units (screen: pixels, origin top-left, y downwards).
struct Point {
  std::int32_t x{0};
  std::int32_t y{0};
  friend bool operator==(const Point&, const Point&) = default;
};

// A point between the surface's units (pixel centres at whole values), for lines that a scaled
// surface draws smoothly rather than through whole pixels.
struct PointF {
  double x{0};
  double y{0};
  friend bool operator==(const PointF&, const PointF&) = default;
};

// An axis-parallel box; the right and bottom edges are excluded from the figure.
struct Box {
  std::int32_t left{0};
  std::int32_t top{0};
  std::int32_t right{0};
  std::int32_t bottom{0};
  friend bool operator==(const Box&, const Box&) = default;
};

enum class PenStyle : std::int32_t { Solid = 0, Null = 5 };

struct Pen {
  PenStyle style{PenStyle::Solid};
  std::int32_t width{1};  // device units; on screen 0 and 1 both draw one pixel
  Colour colour{kBlack};
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  Colour colour{kWhite};  // solid fill of closed figures
  bool hollow{false};     // true: closed figures keep their interior
  friend bool operator==(const Brush&, const Brush&) = default;
};

// The logical-font fields the diagram uses; width, orientation and strike-out are always 0,
// the character set is always 128 (Japanese).
struct LogicalFont {
  std::int32_t height{0};      // negative: character height in device units
  std::int32_t escapement{0};  // text angle, tenths of a degree anticlockwise
  std::int32_t weight{400};
  bool italic{false};
  bool underline{false};
  std::string faceName;  // "Times New Roman", "Arial", "Symbol", ...
  friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

// Text alignment at the top of the text: the point is its left end, right end or centre.
enum class TextAlign : std::int32_t { Left = 0, Right = 2, Centre = 6 };

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual void Clear(Colour background) = 0;  // fills the whole surface
  virtual void SelectPen(const Pen& pen) = 0;
  virtual void SelectBrush(const Brush& brush) = 0;
  virtual void SelectFont(const LogicalFont& font) = 0;
  virtual void SetTextColor(Colour colour) = 0;
  virtual void MoveTo(Point p) = 0;
  virtual void LineTo(Point p) = 0;  // current pen, last pixel excluded
  virtual void Polygon(std::span<const Point> points) = 0;
  // An open line through points with the current pen; the current position ends at its end. A
  // surface of whole pixels (the default) draws it as MoveTo and LineTo of the nearest points
  // (one pixel when they all round to the same one); a scaled surface draws it through the
  // points as given.
  virtual void Polyline(std::span<const PointF> points);
  virtual void Rectangle(const Box& box) = 0;
  virtual void Ellipse(const Box& box) = 0;
  // Text in UTF-8 at p with the current font and text colour, transparent background; surfaces
  // that need the Japanese code page convert.
  virtual void TextOut(Point p, std::string_view text, TextAlign align) = 0;
  // False for a surface on which lines and closed figures are neither shown nor kept (a batch
  // run that writes no image): the drawers may leave out the figures that no record depends on,
  // the markers of the data points.
  virtual bool KeepsFigures() const { return true; }
  // A batch of many small figures, such as the markers of the data points. Between the two calls
  // a surface may hold figures back and paint them at the end of the batch, leaving out a copy
  // that a later identical one covers, provided the picture after EndFigureBatch is exactly the
  // one the figures drawn one by one would have made. Batches do not nest.
  virtual void BeginFigureBatch() {}
  virtual void EndFigureBatch() {}
};

// Holds a figure batch open on a surface for as long as it lives.
class FigureBatch {
 public:
  explicit FigureBatch(DrawingSurface& surface) : surface_(surface) { surface_.BeginFigureBatch(); }
  ~FigureBatch() { surface_.EndFigureBatch(); }
  FigureBatch(const FigureBatch&) = delete;
  FigureBatch& operator=(const FigureBatch&) = delete;

 private:
  DrawingSurface& surface_;
};

}  // namespace sn
