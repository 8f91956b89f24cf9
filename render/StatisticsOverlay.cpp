// Overlay curves of the statistics beyond the standard, dashed and dotted on the screen canvas.
#include "render/StatisticsOverlay.h"

#include <algorithm>
#include <cmath>

namespace sn {
namespace {

constexpr double kDash = 6.0;     // pixels drawn of a dash
constexpr double kDashGap = 4.0;  // pixels left out after it
constexpr double kDot = 1.0;      // pixels drawn of a dot (extrapolation)
constexpr double kDotGap = 3.0;

struct Limits {
  double lifeLower, lifeUpper, stressLower, stressUpper;
};

// Clips the segment to the limits (Liang-Barsky); false when nothing of it lies inside.
bool Clip(const Limits& l, double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - l.lifeLower, l.lifeUpper - x1, y1 - l.stressLower, l.stressUpper - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

// Draws a pixel segment in dashes (or dots), continuing the pattern phase from the last piece.
void Patterned(DrawingSurface& device,
               double px1,
               double py1,
               double px2,
               double py2,
               double on,
               double off,
               double& phase) {
  const double length = std::hypot(px2 - px1, py2 - py1);
  if (!(length > 0) || !std::isfinite(length)) return;
  const double period = on + off;
  double s = 0;
  while (s < length) {
    const double within = std::fmod(phase + s, period);
    const bool drawing = within < on;
    const double run = std::min(length - s, drawing ? on - within : period - within);
    if (drawing) {
      const double a = s / length, b = (s + run) / length;
      device.MoveTo({Nearest(px1 + a * (px2 - px1)), Nearest(py1 + a * (py2 - py1))});
      // LineTo leaves out its last pixel; one more keeps single-pixel dots visible.
      const double ex = px1 + b * (px2 - px1), ey = py1 + b * (py2 - py1);
      device.LineTo({Nearest(ex) + (run <= 1.0 ? 1 : 0), Nearest(ey)});
    }
    s += run;
  }
  phase = std::fmod(phase + length, period);
}

void DrawCurve(ScreenCanvas& canvas, const Limits& limits, const OverlayCurve& curve) {
  DrawingSurface& device = canvas.Device();
  device.SelectPen(Pen{PenStyle::Solid, 1, curve.colour});
  double phase = 0;
  const std::size_t n = std::min(curve.life.size(), curve.stress.size());
  for (std::size_t i = 1; i < n; ++i) {
    double x1 = curve.life[i - 1], y1 = curve.stress[i - 1];
    double x2 = curve.life[i], y2 = curve.stress[i];
    if (!std::isfinite(x1 + y1 + x2 + y2)) continue;
    if (!Clip(limits, x1, y1, x2, y2)) continue;
    // Split at the tested range so that the extrapolated parts are dotted.
    double cuts[4] = {x1, 0, 0, 0};
    int count = 1;
    // The edges in ascending order, so the pieces come out left to right.
    for (const double edge : {std::min(curve.testedLifeLower, curve.testedLifeUpper),
                              std::max(curve.testedLifeLower, curve.testedLifeUpper)}) {
      if (edge > x1 && edge < x2) cuts[count++] = edge;
    }
    cuts[count] = x2;
    for (int k = 0; k < count; ++k) {
      const double a = cuts[k], b = cuts[k + 1];
      const auto yAt = [&](double x) {
        return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
      };
      const double middle = (a + b) / 2;
      const bool tested = middle >= curve.testedLifeLower && middle <= curve.testedLifeUpper;
      Patterned(device, canvas.PixelX(a), canvas.PixelY(yAt(a)), canvas.PixelX(b),
                canvas.PixelY(yAt(b)), tested ? kDash : kDot, tested ? kDashGap : kDotGap, phase);
    }
  }
}

void DrawLegend(ScreenCanvas& canvas,
                const DrawingSettings& drawing,
                const std::vector<OverlayCurve>& curves) {
  DrawingSurface& device = canvas.Device();
  LogicalFont font;
  font.height = -9;
  font.faceName = std::string(ScreenCanvas::kPrintFace);
  device.SelectFont(font);
  // Lower left of the plotting area: S-N curves fall from upper left to lower right, and the
  // upper right holds the emblem.
  std::int32_t entries = 0;
  for (const OverlayCurve& curve : curves) entries += curve.inLegend ? 1 : 0;
  const std::int32_t left = Nearest(canvas.PixelX(drawing.lifeAxisLower)) + 4;
  std::int32_t y = Nearest(canvas.PixelY(drawing.stressAxisLower)) - 3 - 11 * entries;
  for (const OverlayCurve& curve : curves) {
    if (!curve.inLegend) continue;
    device.SelectPen(Pen{PenStyle::Solid, 1, curve.colour});
    double phase = 0;
    Patterned(device, left, y + 6, left + 16, y + 6, kDash, kDashGap, phase);
    device.SetTextColor(curve.colour);
    device.TextOut({left + 19, y}, curve.label, TextAlign::Left);
    y += 11;
  }
}

}  // namespace

void DrawStatisticsOverlay(ScreenCanvas& canvas,
                           const DrawingSettings& drawing,
                           const std::vector<OverlayCurve>& curves) {
  if (curves.empty()) return;
  const Limits limits{std::min(drawing.lifeAxisLower, drawing.lifeAxisUpper),
                      std::max(drawing.lifeAxisLower, drawing.lifeAxisUpper),
                      std::min(drawing.stressAxisLower, drawing.stressAxisUpper),
                      std::max(drawing.stressAxisLower, drawing.stressAxisUpper)};
  for (const OverlayCurve& curve : curves) DrawCurve(canvas, limits, curve);
  DrawLegend(canvas, drawing, curves);
}

}  // namespace sn
