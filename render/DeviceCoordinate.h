// Rounding of diagram positions to the integer coordinates of a drawing surface, and lines
// between such positions, shared by the screen canvas and the metafile. Standard library only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/DrawingSurface.h"

namespace sn {

// Device coordinates are held within +-2^28: a far-off point (a specimen far outside a manual
// scale, a curve running out of the diagram) still lands far off the canvas or the metafile's
// frame, where the surface clips it, and the width or height of a box between two such
// coordinates, with a few units added, still fits in 32 bits.
inline constexpr double kDeviceCoordinateLimit = 1 << 28;

// The nearest integer, halves to even, as every pixel or metafile coordinate, tick and line width
// is taken. Values beyond the range of a device coordinate are held at its ends; NaN gives 0.
inline std::int32_t Nearest(double value) {
  if (std::isnan(value)) return 0;
  // Adding and taking away 2^52 leaves a smaller magnitude rounded to a whole number in the
  // current rounding mode, exactly as nearbyint does, without a call into the maths library (a
  // million markers take four each); larger magnitudes are whole numbers already.
  constexpr double kWholeFrom = 4503599627370496.0;  // 2^52
  double r = value;
  if (value >= 0 && value < kWholeFrom) {
    r = (value + kWholeFrom) - kWholeFrom;
  } else if (value < 0 && value > -kWholeFrom) {
    r = (value - kWholeFrom) + kWholeFrom;
  }
  return static_cast<std::int32_t>(std::clamp(r, -kDeviceCoordinateLimit, kDeviceCoordinateLimit));
}

// The surface point nearest to a position in the surface's own units.
inline Point At(double x, double y) { return {Nearest(x), Nearest(y)}; }

// A line between two such positions as its own MoveTo and LineTo.
inline void Line(DrawingSurface& surface, double x0, double y0, double x1, double y1) {
  surface.MoveTo(At(x0, y0));
  surface.LineTo(At(x1, y1));
}

}  // namespace sn
