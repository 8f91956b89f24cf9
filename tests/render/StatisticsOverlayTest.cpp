// The statistics overlays on the screen canvas: dashed inside the tested lives, dotted outside,
// clipped to the plotting area, with a legend; nothing at all without curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "render/StatisticsOverlay.h"

namespace sn {
namespace {

// A canvas scaled like a semi-logarithmic diagram: lives 10^4..10^8, 200..500 MPa.
struct OverlayScene {
  RecordingSurface surface;
  ScreenCanvas canvas{surface};
  DrawingSettings drawing;
  OverlayScene() {
    drawing.lifeAxisLower = 4;
    drawing.lifeAxisUpper = 8;
    drawing.stressAxisLower = 200;
    drawing.stressAxisUpper = 500;
    canvas.SetScale(4 - 61.0 * 4 / 301, 500 + 13.0 * 300 / 253, 4 + (389 - 61.0) * 4 / 301,
                    500 - (317 - 13.0) * 300 / 253);
  }
};

int Length(const RecordedLine& l) {
  return std::max(std::abs(l.to.x - l.from.x), std::abs(l.to.y - l.from.y));
}

TEST(StatisticsOverlay, NoCurvesDrawNothing) {
  OverlayScene s;
  DrawStatisticsOverlay(s.canvas, s.drawing, {});
  EXPECT_TRUE(s.surface.Calls().empty());
}

// A falling line from 10^3 to 10^9 cycles, tested between 10^5 and 10^7: inside the tested
// lives it is dashed (pieces of about 6 pixels), outside dotted (pieces of 1 or 2 pixels), and
// nothing lies outside the plotting area.
TEST(StatisticsOverlay, DashedInsideTheTestedLivesDottedOutside) {
  OverlayScene s;
  OverlayCurve curve{"ML 50%", 0x0000C0, {3, 9}, {560, 140}, 5, 7, true};
  DrawStatisticsOverlay(s.canvas, s.drawing, {curve});
  const Point topLeft = s.canvas.ToPixel(4, 500);
  const Point bottomRight = s.canvas.ToPixel(8, 200);
  const Point tested5 = s.canvas.ToPixel(5, 0);
  const Point tested7 = s.canvas.ToPixel(7, 0);
  int dashes = 0, dots = 0;
  for (const RecordedLine& l : s.surface.Lines()) {
    if (l.pen.colour != curve.colour || l.from.y > bottomRight.y - 15) continue;  // legend
    for (const Point& p : {l.from, l.to}) {
      EXPECT_GE(p.x, topLeft.x);
      EXPECT_LE(p.x, bottomRight.x + 1);
      EXPECT_GE(p.y, topLeft.y);
      EXPECT_LE(p.y, bottomRight.y);
    }
    const int middle = (l.from.x + l.to.x) / 2;
    if (middle > tested5.x + 1 && middle < tested7.x - 1 && l.from.y > topLeft.y + 20) {
      EXPECT_GE(Length(l), 3) << "a dot inside the tested lives at x " << middle;
      ++dashes;
    } else if (middle < tested5.x - 1 || middle > tested7.x + 1) {
      EXPECT_LE(Length(l), 2) << "a dash outside the tested lives at x " << middle;
      ++dots;
    }
  }
  EXPECT_GT(dashes, 5);
  EXPECT_GT(dots, 5);
  const auto texts = s.surface.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ML 50%");
  EXPECT_EQ(texts[0].colour, curve.colour);
}

// The second side of a band is drawn but not repeated in the legend; a curve wholly outside the
// plotting area draws no line.
TEST(StatisticsOverlay, LegendOncePerBandAndClippedCurvesVanish) {
  OverlayScene s;
  const OverlayCurve low{"95% conf.", 0x008000, {4, 8}, {400, 250}, 4, 8, true};
  const OverlayCurve high{"95% conf.", 0x008000, {4, 8}, {450, 300}, 4, 8, false};
  const OverlayCurve outside{"far", 0xFF0000, {4, 8}, {900, 800}, 4, 8, true};
  DrawStatisticsOverlay(s.canvas, s.drawing, {low, high, outside});
  // Only the legend's sample (at the left edge) is drawn in the colour of the far curve.
  const int legendRight = s.canvas.ToPixel(4, 0).x + 4 + 17;
  const auto lines = s.surface.Lines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
    return l.pen.colour == 0xFF0000 && l.to.x > legendRight;
  }));
  const auto texts = s.surface.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "95% conf.");
  EXPECT_EQ(texts[1].text, "far");
}

}  // namespace
}  // namespace sn
