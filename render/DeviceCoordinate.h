// Rounding of diagram positions to the integer coordinates of a drawing surface, shared by the
// screen canvas and the metafile. Standard library only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  const double r = std::nearbyint(value);
  return static_cast<std::int32_t>(std::clamp(r, -kDeviceCoordinateLimit, kDeviceCoordinateLimit));
}

}  // namespace sn
