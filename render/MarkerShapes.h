// The markers and run-out arrows of the data points, for the screen and the metafile side by
// side: each outline is a list of offsets from the marker's anchor, drawn by one routine.
#pragma once

#include <array>
#include <cstdint>

#include "render/DeviceCoordinate.h"
#include "render/DrawingSurface.h"
#include "render/MetafileDiagram.h"

namespace sn {

// DrawingSettings::markerShape.
enum class MarkerShape : std::int32_t {
  Circle = 0,
  Diamond = 1,
  Square = 2,
  TriangleUp = 3,
  TriangleDown = 4
};

// An offset from a marker's anchor, in the surface's units.
struct Offset {
  double dx{0};
  double dy{0};
};

// A run-out's arrow: a shaft from tail to tip, then a barb from the tip to each of two points.
struct ArrowShape {
  Offset tail;
  Offset tip;
  Offset upperBarb;
  Offset lowerBarb;
};

// The outlines drawn as polygons, vertices in drawing order, and the arrow of one target.
struct MarkerOutlines {
  std::array<Offset, 4> diamond;
  std::array<Offset, 3> triangleUp;
  std::array<Offset, 3> triangleDown;
  ArrowShape arrow;
};

// The screen, in pixels from the marker's centre (y downwards): 10 pixels across, the arrow 19
// pixels long. The circle and the square follow the axis spans (DataPoints.cpp).
inline constexpr MarkerOutlines kScreenMarkers{
    {{{0, -5}, {-5, 0}, {0, 5}, {5, 0}}},
    {{{0, -5.5}, {-5, 4.5}, {5, 4.5}}},
    {{{-5, -5}, {5, -5}, {0, 5}}},
    {{0, 0}, {19, 0}, {12, -4}, {12, 4}},
};

// The metafile, in 0.01 mm from the top-left corner of the marker's box (y upwards): the box is
// 300 high and 300 stretched wide; the arrow's offsets are not stretched.
inline constexpr double kMetafileMarkerWidth = 300 * kMetafileStretch;  // 318.45
inline constexpr double kMetafileMarkerMid = 150 * kMetafileStretch;
inline constexpr MarkerOutlines kMetafileMarkers{
    {{{kMetafileMarkerMid, 0},
      {0, -150},
      {kMetafileMarkerMid, -300},
      {kMetafileMarkerWidth, -150}}},
    {{{kMetafileMarkerMid, 5}, {0, -305}, {kMetafileMarkerWidth, -305}}},
    {{{0, -5}, {kMetafileMarkerMid, -295}, {kMetafileMarkerWidth, 0}}},
    {{150, -150}, {650, -150}, {450, -50}, {450, -250}},
};

template <std::size_t N>
void DrawOutline(DrawingSurface& surface, double x, double y, const std::array<Offset, N>& shape) {
  std::array<Point, N> points;
  for (std::size_t i = 0; i < N; ++i) points[i] = At(x + shape[i].dx, y + shape[i].dy);
  surface.Polygon(points);
}

// The polygon marker of shape anchored at (x, y): the diamond and the two triangles; true when
// shape is one of them, false (nothing drawn) for the others.
inline bool DrawMarkerOutline(DrawingSurface& surface,
                              std::int32_t shape,
                              double x,
                              double y,
                              const MarkerOutlines& outlines) {
  switch (static_cast<MarkerShape>(shape)) {
    case MarkerShape::Diamond:
      DrawOutline(surface, x, y, outlines.diamond);
      return true;
    case MarkerShape::TriangleUp:
      DrawOutline(surface, x, y, outlines.triangleUp);
      return true;
    case MarkerShape::TriangleDown:
      DrawOutline(surface, x, y, outlines.triangleDown);
      return true;
    default:
      return false;
  }
}

// The arrow anchored at (x, y) with the current pen, each line its own MoveTo and LineTo.
inline void DrawArrow(DrawingSurface& surface, double x, double y, const ArrowShape& arrow) {
  const double tipX = x + arrow.tip.dx;
  const double tipY = y + arrow.tip.dy;
  Line(surface, x + arrow.tail.dx, y + arrow.tail.dy, tipX, tipY);
  Line(surface, tipX, tipY, x + arrow.upperBarb.dx, y + arrow.upperBarb.dy);
  Line(surface, tipX, tipY, x + arrow.lowerBarb.dx, y + arrow.lowerBarb.dy);
}

}  // namespace sn
