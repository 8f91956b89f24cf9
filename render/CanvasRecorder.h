// The diagram as drawn on the screen canvas, kept as its device calls so that it can be drawn
// again, scaled, on other surfaces (vector files, a high-resolution image, a large window).
// Standard library and core only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/DrawingSurface.h"
#include "render/RecordingSurface.h"

namespace sn {

// The device calls of one drawing of the canvas and the canvas's size in its own units
// (pixels): what the screen shows, independent of any device.
struct CanvasPicture {
  std::int32_t width{389};   // canvas units
  std::int32_t height{317};  // canvas units
  std::vector<SurfaceCall> calls;
};

// A drawing surface in front of another: every call goes on to the surface behind (if any) and
// is kept. A Clear paints over the whole canvas, so it drops what was kept before it: the calls
// kept are always those that make up the present picture. Statistics or other overlays drawn on
// the canvas after the diagram are kept with it.
class CanvasRecorder final : public RecordingSurface {
 public:
  explicit CanvasRecorder(DrawingSurface* behind = nullptr) : behind_(behind) {}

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

  // The present picture on a canvas of width x height units.
  CanvasPicture Picture(std::int32_t width, std::int32_t height) const;

 private:
  DrawingSurface* behind_;
};

// Draws the calls on target in their order.
void Replay(std::span<const SurfaceCall> calls, DrawingSurface& target);

}  // namespace sn
