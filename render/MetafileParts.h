// Small pieces shared by the metafile's frame and its points and curves.
#pragma once

#include <cstdint>

#include "render/DeviceCoordinate.h"
#include "render/DrawingSurface.h"

namespace sn {

inline Point At(double x, double y) { return {Nearest(x), Nearest(y)}; }

// A line as its own MoveTo and LineTo.
inline void Line(DrawingSurface& surface, double x0, double y0, double x1, double y1) {
  surface.MoveTo(At(x0, y0));
  surface.LineTo(At(x1, y1));
}

inline Pen SolidPen(std::int32_t width, Colour colour) {
  return Pen{PenStyle::Solid, width, colour};
}

}  // namespace sn
