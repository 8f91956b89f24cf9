// The statistics overlays on the screen canvas: dashed inside the tested lives, dotted outside,
// clipped to the plotting area, drawn as polylines between pixels, with a compact legend in the
// emptiest corner; nothing at all without curves.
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

double Length(const RecordedPolyline& line) {
  double length = 0;
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    length += std::hypot(line.points[i].x - line.points[i - 1].x,
                         line.points[i].y - line.points[i - 1].y);
  }
  return length;
}

// The legend's box: the one rectangle the overlay draws.
Box LegendBoxOf(const RecordingSurface& surface) {
  for (const RecordedFigure& f : surface.Figures()) {
    if (f.op == SurfaceOp::Rectangle) return f.box;
  }
  ADD_FAILURE() << "no legend box";
  return {};
}

bool Inside(const PointF& p, const Box& box) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

TEST(StatisticsOverlay, NoCurvesDrawNothing) {
  OverlayScene s;
  DrawStatisticsOverlay(s.canvas, s.drawing, {});
  EXPECT_TRUE(s.surface.Calls().empty());
}

// A falling line from 10^3 to 10^9 cycles, tested between 10^5 and 10^7: inside the tested
// lives it is dashed (pieces of 6 pixels), outside dotted (pieces of 1 pixel), nothing lies
// outside the plotting area, and every piece lies on the line itself, not on the pixels next to
// it (a replay at a larger scale draws it straight, without steps).
TEST(StatisticsOverlay, DashedInsideTheTestedLivesDottedOutsideOnTheLine) {
  OverlayScene s;
  const OverlayCurve curve{"ML 50%", 0x0000C0, {3, 9}, {560, 140}, 5, 7, true};
  DrawStatisticsOverlay(s.canvas, s.drawing, {curve});
  const Box legend = LegendBoxOf(s.surface);
  const double left = s.canvas.PixelX(4), right = s.canvas.PixelX(8);
  const double top = s.canvas.PixelY(500), bottom = s.canvas.PixelY(200);
  const double tested5 = s.canvas.PixelX(5), tested7 = s.canvas.PixelX(7);
  // The line in pixels: y = y0 + slope (x - x0).
  const double x0 = s.canvas.PixelX(3), y0 = s.canvas.PixelY(560);
  const double slope = (s.canvas.PixelY(140) - y0) / (s.canvas.PixelX(9) - x0);
  int dashes = 0, dots = 0;
  bool fractional = false;
  for (const RecordedPolyline& l : s.surface.Polylines()) {
    if (Inside(l.points.front(), legend)) continue;
    for (const PointF& p : l.points) {
      EXPECT_GE(p.x, left - 1e-9);
      EXPECT_LE(p.x, right + 1e-9);
      EXPECT_GE(p.y, top - 1e-9);
      EXPECT_LE(p.y, bottom + 1e-9);
      EXPECT_NEAR(p.y, y0 + slope * (p.x - x0), 1e-9);
      fractional = fractional || p.x != std::round(p.x) || p.y != std::round(p.y);
    }
    const double middle = (l.points.front().x + l.points.back().x) / 2;
    if (middle > tested5 + 1 && middle < tested7 - 1) {
      EXPECT_NEAR(Length(l), 6, 1e-9) << "inside the tested lives at x " << middle;
      ++dashes;
    } else if (middle < tested5 - 1 || middle > tested7 + 1) {
      EXPECT_LE(Length(l), 1 + 1e-9) << "outside the tested lives at x " << middle;
      ++dots;
    }
  }
  EXPECT_TRUE(fractional);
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
  const Box legend = LegendBoxOf(s.surface);
  for (const RecordedPolyline& l : s.surface.Polylines()) {
    if (l.pen.colour == 0xFF0000) {
      EXPECT_TRUE(Inside(l.points.front(), legend));
    }
  }
  const auto texts = s.surface.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "95% conf.");
  EXPECT_EQ(texts[1].text, "far");
}

// A falling ML curve of each probability, in the order a report lists them (the median first).
OverlayCurve MlCurve(double probability, double offset) {
  OverlayCurve c{"ML", kBlack, {4, 8}, {450 + offset, 250 + offset}, 4, 8, true};
  c.kind = OverlayKind::MlCurve;
  c.probability = probability;
  c.group = "ML";
  return c;
}

// The ML curves share one entry that lists their probabilities from the lowest up, each with
// the dash of its own line; the kinds keep the palette's colours, not the producer's.
TEST(StatisticsOverlay, OneEntryPerKindWithItsProbabilities) {
  OverlayCurve lsq{"LSQ N|S broken", 0x123456, {4, 8}, {480, 230}, 4, 8, true};
  lsq.kind = OverlayKind::LeastSquares;
  OverlayCurve band{"95% conf.", 0x123456, {4, 8}, {400, 250}, 4, 8, true};
  band.kind = OverlayKind::ConfidenceBound;
  OverlayCurve other = band;
  other.inLegend = false;
  const std::vector<OverlayCurve> curves = {
      MlCurve(50, 0), MlCurve(10, -20), MlCurve(90, 20), lsq, band, other};
  const std::vector<LegendEntry> entries = LegendEntries(curves);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "ML");
  EXPECT_EQ(entries[0].members, (std::vector<std::string>{"10%", "50%", "90%"}));
  // The median came first and keeps the first pattern; 10 % the second, 90 % the third.
  EXPECT_EQ(entries[0].styles[1].dash, MemberDash(0));
  EXPECT_EQ(entries[0].styles[0].dash, MemberDash(1));
  EXPECT_EQ(entries[0].styles[2].dash, MemberDash(2));
  EXPECT_EQ(entries[1].text, "LSQ N|S broken");
  EXPECT_EQ(entries[2].text, "95% conf.");
  EXPECT_EQ(entries[2].styles.front().colour, StyleOf(OverlayKind::ConfidenceBound, 0).colour);
  EXPECT_NE(entries[2].styles.front().colour, 0x123456u);

  OverlayScene s;
  DrawStatisticsOverlay(s.canvas, s.drawing, curves);
  std::vector<std::string> texts;
  for (const RecordedText& t : s.surface.Texts()) texts.push_back(t.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"ML", "10%", "50%", "90%", "LSQ N|S broken", "95% conf."}));
}

// The nine probabilities of the widest P-S-N option each keep a pattern of their own, and their
// entry wraps onto further lines rather than leave the plotting area.
TEST(StatisticsOverlay, ManyProbabilitiesWrapInsideThePlot) {
  std::vector<OverlayCurve> curves;
  for (const double p : {50.0, 0.01, 0.1, 1.0, 10.0, 90.0, 99.0, 99.9, 99.99}) {
    curves.push_back(MlCurve(p, p - 50));
  }
  const std::vector<LegendEntry> entries = LegendEntries(curves);
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(entries[0].styles.size(), 9u);
  for (std::size_t a = 0; a < 9; ++a) {
    for (std::size_t b = a + 1; b < 9; ++b) {
      EXPECT_NE(entries[0].styles[a].dash, entries[0].styles[b].dash) << a << " " << b;
    }
  }
  OverlayScene s;
  DrawStatisticsOverlay(s.canvas, s.drawing, curves);
  const Box box = LegendBoxOf(s.surface);
  EXPECT_GE(box.left, s.canvas.PixelX(4));
  EXPECT_LE(box.right, s.canvas.PixelX(8));
  EXPECT_GE(box.bottom - box.top, 2 * 11);  // more than one line
  for (const RecordedText& t : s.surface.Texts()) {
    EXPECT_GE(t.at.y, box.top);
    EXPECT_LT(t.at.y, box.bottom);
    EXPECT_LT(t.at.x, box.right);
  }
}

// With data in three corners of the plotting area the legend goes to the fourth; the corner of
// the emblem is never taken, even when it is empty.
TEST(StatisticsOverlay, LegendInTheEmptiestCorner) {
  struct Case {
    Corner empty;
    std::vector<DiagramPoint> data;  // a cluster in each other corner
  };
  const DiagramPoint lowerLeft{4.3, 230}, lowerRight{7.7, 230}, upperLeft{4.3, 470},
      upperRight{7.7, 470};
  const Case cases[] = {
      {Corner::LowerLeft, {lowerRight, upperLeft, upperRight}},
      {Corner::LowerRight, {lowerLeft, upperLeft, upperRight}},
      {Corner::UpperLeft, {lowerLeft, lowerRight, upperRight}},
      {Corner::LowerLeft, {lowerRight, upperLeft}},  // the emblem's corner left empty
  };
  for (const Case& c : cases) {
    OverlayScene s;
    DiagramContent content;
    for (const DiagramPoint& p : c.data) {
      for (int k = 0; k < 5; ++k) content.markers.push_back({p.life + 0.05 * k, p.stress - 3 * k});
    }
    // A curve across the middle, from the upper left to the lower right corner's edge.
    const OverlayCurve curve{"ML 50%", 0x0000C0, {4, 8}, {380, 320}, 4, 8, true};
    EXPECT_EQ(LegendCorner(s.canvas, s.drawing, {curve}, content, 80, 30), c.empty)
        << static_cast<int>(c.empty);
    DrawStatisticsOverlay(s.canvas, s.drawing, {curve}, content);
    const Box box = LegendBoxOf(s.surface);
    for (const DiagramPoint& m : content.markers) {
      const PointF p{s.canvas.PixelX(m.life), s.canvas.PixelY(m.stress)};
      EXPECT_FALSE(Inside(p, box)) << m.life << " " << m.stress;
    }
  }
}

// The standard's curves count as well as its markers: a fitted line through the lower left and
// upper right corners (the emblem's) sends the legend to the lower right.
TEST(StatisticsOverlay, LegendKeepsClearOfTheStandardsCurves) {
  OverlayScene s;
  DiagramContent content;
  content.curves.push_back({4, 210, 5, 210, SegmentKind::Stretch});
  content.curves.push_back({4, 490, 5, 490, SegmentKind::Stretch});
  const OverlayCurve curve{"ML 50%", 0x0000C0, {4, 8}, {300, 300}, 4, 8, true};
  EXPECT_EQ(LegendCorner(s.canvas, s.drawing, {curve}, content, 80, 30), Corner::LowerRight);
}

}  // namespace
}  // namespace sn
