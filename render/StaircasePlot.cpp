// The staircase plot of a fatigue-strength test on any drawing surface.
#include "render/StaircasePlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/NumberText.h"

namespace sn {
namespace {

// Margins of the plotting area: stress labels at the left, the line labels at the right,
// specimen numbers and the axis title below, the title above.
constexpr double kLeftMargin = 0.11;
constexpr double kRightMargin = 0.17;
constexpr double kTopMargin = 0.09;
constexpr double kBottomMargin = 0.14;

constexpr Colour kGrey = 0x909090;
constexpr Colour kGridColour = 0xE0E0E0;

std::int32_t Round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// A step of 1, 2 or 5 times a power of ten that cuts span into at most `most` parts.
double NiceStep(double span, int most) {
  if (!(span > 0)) return 1;
  const double raw = span / most;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// Maps the plot's values to the surface's units.
struct Frame {
  Box box;
  double xLower, xUpper, yLower, yUpper;
  double X(double x) const {
    return box.left + (x - xLower) / (xUpper - xLower) * (box.right - box.left);
  }
  double Y(double y) const {
    return box.bottom - (y - yLower) / (yUpper - yLower) * (box.bottom - box.top);
  }
};

void Line(DrawingSurface& s, double x1, double y1, double x2, double y2) {
  s.MoveTo({Round(x1), Round(y1)});
  s.LineTo({Round(x2), Round(y2)});
}

// The stresses the axis must show: every specimen's and every line's, widened by a step's half
// so that no marker sits on the frame.
void StressRange(const StaircasePlot& plot, double& lower, double& upper) {
  lower = std::numeric_limits<double>::infinity();
  upper = -std::numeric_limits<double>::infinity();
  for (const double s : plot.stress) {
    lower = std::min(lower, s);
    upper = std::max(upper, s);
  }
  for (const StaircaseLine& l : plot.lines) {
    lower = std::min(lower, l.stress);
    upper = std::max(upper, l.stress);
  }
  if (!std::isfinite(lower)) {
    lower = 0;
    upper = 1;
  }
  const double pad = std::max((upper - lower) * 0.08, std::max(std::fabs(upper) * 0.02, 1e-9));
  lower -= pad;
  upper += pad;
}

}  // namespace

Box StaircasePlotArea(std::int32_t width, std::int32_t height) {
  return {Round(width * kLeftMargin), Round(height * kTopMargin), Round(width * (1 - kRightMargin)),
          Round(height * (1 - kBottomMargin))};
}

void DrawStaircasePlot(DrawingSurface& surface,
                       std::int32_t width,
                       std::int32_t height,
                       const StaircasePlot& plot) {
  const std::size_t n = std::min(plot.stress.size(), plot.marks.size());
  // A number's spacing of room at either end, so that the first and last markers clear the frame.
  Frame f{StaircasePlotArea(width, height), 0, static_cast<double>(n) + 1, 0, 1};
  StressRange(plot, f.yLower, f.yUpper);
  const double fontHeight = std::max(8.0, height * 0.035);
  const LogicalFont font{-Round(fontHeight), 0, 400, false, false, "Arial"};

  surface.Clear(plot.background);
  surface.SelectFont(font);
  surface.SetTextColor(kBlack);
  surface.TextOut({f.box.left, Round(height * kTopMargin / 2 - fontHeight / 2)}, plot.title,
                  TextAlign::Left);

  // Grid and labels: stresses at the left, specimen numbers below.
  const double yStep = NiceStep(f.yUpper - f.yLower, 8);
  surface.SelectPen({PenStyle::Solid, 1, kGridColour});
  for (double y = std::ceil(f.yLower / yStep) * yStep; y <= f.yUpper; y += yStep) {
    Line(surface, f.box.left, f.Y(y), f.box.right, f.Y(y));
    surface.TextOut({f.box.left - Round(fontHeight / 3), Round(f.Y(y) - fontHeight / 2)},
                    FormatGeneral(std::fabs(y) < yStep * 1e-9 ? 0 : y), TextAlign::Right);
  }
  const double xStep = std::max(1.0, NiceStep(static_cast<double>(n), 10));
  for (double x = xStep; x <= static_cast<double>(n); x += xStep) {
    Line(surface, f.X(x), f.box.bottom, f.X(x), f.box.bottom + fontHeight / 3);
    surface.TextOut({Round(f.X(x)), f.box.bottom + Round(fontHeight / 2)}, FormatGeneral(x),
                    TextAlign::Centre);
  }
  surface.TextOut({(f.box.left + f.box.right) / 2, f.box.bottom + Round(fontHeight * 1.8)},
                  "Specimen No. (test order)", TextAlign::Centre);
  surface.TextOut({Round(width * 0.01), Round(height * kTopMargin / 2 + fontHeight * 0.6)}, "MPa",
                  TextAlign::Left);
  surface.SelectPen({PenStyle::Solid, 1, kBlack});
  surface.SelectBrush({kWhite, true});
  surface.Rectangle({f.box.left, f.box.top, f.box.right + 1, f.box.bottom + 1});

  // The lines first, so that the markers stay readable on them; dashes for the probabilities.
  const double dash = std::max(4.0, width * 0.012);
  for (const StaircaseLine& l : plot.lines) {
    const double y = f.Y(l.stress);
    surface.SelectPen({PenStyle::Solid, l.median ? 2 : 1, plot.lineColour});
    if (l.median) {
      Line(surface, f.box.left, y, f.box.right, y);
    } else {
      for (double x = f.box.left; x < f.box.right; x += dash * 1.6) {
        Line(surface, x, y, std::min(x + dash, static_cast<double>(f.box.right)), y);
      }
    }
    surface.TextOut({f.box.right + Round(fontHeight / 3), Round(y - fontHeight / 2)}, l.label,
                    TextAlign::Left);
  }

  // A marker per specimen, as wide as a tenth of a number's spacing allows.
  const double half = std::clamp((f.X(2) - f.X(1)) * 0.35, 2.0, std::max(2.0, height * 0.018));
  const FigureBatch batch(surface);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = f.X(static_cast<double>(i + 1));
    const double y = f.Y(plot.stress[i]);
    switch (plot.marks[i]) {
      case StaircaseMark::Failure:
        surface.SelectPen({PenStyle::Solid, 2, plot.markerColour});
        Line(surface, x - half, y - half, x + half, y + half);
        Line(surface, x - half, y + half, x + half, y - half);
        break;
      case StaircaseMark::Survival:
        surface.SelectPen({PenStyle::Solid, 2, plot.markerColour});
        surface.SelectBrush({plot.markerFill, false});
        surface.Ellipse(
            {Round(x - half), Round(y - half), Round(x + half) + 1, Round(y + half) + 1});
        break;
      case StaircaseMark::Left:
        surface.SelectPen({PenStyle::Solid, 1, kGrey});
        surface.SelectBrush({kGrey, false});
        surface.Ellipse({Round(x - half / 2), Round(y - half / 2), Round(x + half / 2) + 1,
                         Round(y + half / 2) + 1});
        break;
    }
  }
}

}  // namespace sn
