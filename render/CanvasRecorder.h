// The diagram as drawn on the screen canvas, kept as its device calls so that it can be drawn
// again, scaled, on other surfaces (vector files, a high-resolution image, a large window).
// Standard library and core only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
//
// A diagram of many specimens makes several calls per marker, so the calls are kept compactly
// (an operation and an index into a table of its arguments) and made into SurfaceCall records
// only when the picture is asked for. Of the figures of a figure batch (the markers and run-out
// arrows) only the last copy at each place is kept: a copy drawn again later with the same pen
// and brush is covered by it, so the picture is the same with each marker drawn once.
class CanvasRecorder final : public DrawingSurface {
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
  void Polyline(std::span<const PointF> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  void TextOut(Point p, std::string_view text, TextAlign align) override;
  // The batch goes on to the surface behind; at its end the kept calls lose the copies covered by
  // later identical ones.
  void BeginFigureBatch() override;
  void EndFigureBatch() override;

  // The calls of the present picture, in their order.
  std::vector<SurfaceCall> Calls() const;
  std::size_t CallCount() const { return entries_.size(); }
  // Drops the calls after the first `count`, as if they had never been made.
  void KeepFirst(std::size_t count);

  // The present picture on a canvas of width x height units.
  CanvasPicture Picture(std::int32_t width, std::int32_t height) const;

  // Draws the present picture on target.
  void ReplayOn(DrawingSurface& target) const;

 private:
  // One call: its operation and where its arguments lie in the table of that operation
  // (colours_ for Clear and SetTextColor, points_ for MoveTo and LineTo, polygons_, polylines_,
  // boxes_ for Rectangle and Ellipse, and so on).
  struct Entry {
    SurfaceOp op;
    std::uint32_t index;
  };
  struct PolygonRun {
    std::uint32_t first;  // in polygonPoints_
    std::uint32_t count;
  };
  struct Text {
    Point at;
    std::string text;
    TextAlign align;
  };

  void Keep(SurfaceOp op, std::size_t index);
  void Forget();
  void DropCoveredCopies();

  DrawingSurface* behind_;
  std::vector<Entry> entries_;
  std::vector<Colour> colours_;
  std::vector<Pen> pens_;
  std::vector<Brush> brushes_;
  std::vector<LogicalFont> fonts_;
  std::vector<Point> points_;
  std::vector<PolygonRun> polygons_;
  std::vector<Point> polygonPoints_;
  std::vector<PolygonRun> polylines_;  // runs of polylinePoints_
  std::vector<PointF> polylinePoints_;
  std::vector<Box> boxes_;
  std::vector<Text> texts_;
  // The first entry of the open figure batch; none outside a batch or after a Clear in it.
  std::optional<std::size_t> batchStart_;
};

// Draws the calls on target in their order.
void Replay(std::span<const SurfaceCall> calls, DrawingSurface& target);

}  // namespace sn
