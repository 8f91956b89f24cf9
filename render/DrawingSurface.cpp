// The drawing surface's default polyline: through the nearest whole pixels.
#include "render/DrawingSurface.h"

#include "render/DeviceCoordinate.h"

namespace sn {

void DrawingSurface::Polyline(std::span<const PointF> points) {
  if (points.empty()) return;
  const Point first = At(points.front().x, points.front().y);
  MoveTo(first);
  Point last = first;
  for (const PointF& p : points.subspan(1)) {
    const Point at = At(p.x, p.y);
    if (at == last) continue;
    LineTo(at);
    last = at;
  }
  // LineTo leaves out its last pixel: a dot shorter than a pixel still shows as one.
  if (last == first) LineTo({first.x + 1, first.y});
}

}  // namespace sn
