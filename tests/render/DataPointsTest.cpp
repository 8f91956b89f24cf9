// Tests of the data points: marker geometry of the five shapes and the run-out arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DiagramFixture.h"
#include "render/Diagram.h"

namespace sn {
namespace {

using test::DiagramFixture;

constexpr Colour kFill = 0x00FFFF;
constexpr Colour kBorder = 0x0000FF;

// The standard frame (lives 10^3 to 10^7, 100 to 500 MPa) with the recording cleared after it.
// A specimen at 10^5 cycles and 300 MPa has its centre at X0 = 211.5, Y0 = 139.5: halves that
// show the rounding to even.
struct PointsFixture : DiagramFixture {
  PointsFixture() {
    StandardSemiLog();
    drawing.markerFillColour = kFill;
    drawing.markerBorderColour = kBorder;
    DrawFrame(diagram);
    surface.Reset();
  }

  void AddBroken(double cycles, double stress) {
    data.brokenCount += 1;
    data.brokenCycles.push_back(cycles);
    data.brokenCyclesLog.push_back(std::log10(cycles));
    data.brokenStress.push_back(stress);
    data.brokenStressLog.push_back(std::log10(stress));
  }

  void AddRunOut(double cycles, double stress) {
    data.runOutCount += 1;
    data.runOutCycles.push_back(cycles);
    data.runOutCyclesLog.push_back(std::log10(cycles));
    data.runOutStress.push_back(stress);
    data.runOutStressLog.push_back(std::log10(stress));
  }
};

struct MarkerCase {
  const char* name;
  std::int32_t shape;
  RecordedFigure figure;
};

class Markers : public ::testing::TestWithParam<MarkerCase> {};

// Each shape at the centre (211.5, 139.5): polygons in pixels from X0 and Y0, the circle and the
// square as scaled figures, all outlined in the border colour and filled with the fill colour.
TEST_P(Markers, Geometry) {
  const MarkerCase& c = GetParam();
  PointsFixture f;
  f.drawing.markerShape = c.shape;
  f.AddBroken(1e5, 300);
  DrawDataPoints(f.diagram);
  const auto figures = f.surface.Figures();
  ASSERT_EQ(figures.size(), 1u) << f.surface.Dump();
  EXPECT_EQ(figures[0].op, c.figure.op);
  EXPECT_EQ(figures[0].points, c.figure.points);
  EXPECT_EQ(figures[0].box, c.figure.box);
  EXPECT_EQ(figures[0].pen, (Pen{PenStyle::Solid, 1, kBorder}));
  EXPECT_EQ(figures[0].brush, (Brush{kFill, false}));
  EXPECT_EQ(f.canvas.GetFillStyle(), FillStyle::Transparent);
}

INSTANTIATE_TEST_SUITE_P(
    FiveShapes,
    Markers,
    ::testing::Values(
        // Radius 0.015 x 4 decades = 4.51 pixels about (211.43, 139.48) on the scaled canvas.
        MarkerCase{"Circle", 0, {SurfaceOp::Ellipse, {}, Box{207, 135, 217, 145}, {}, {}}},
        MarkerCase{
            "Diamond",
            1,
            {SurfaceOp::Polygon, {{212, 134}, {206, 140}, {212, 144}, {216, 140}}, {}, {}, {}}},
        // 0.1 decade wide and 10 / 0.78 MPa high, both corners on the outline.
        MarkerCase{"Square", 2, {SurfaceOp::Rectangle, {}, Box{208, 135, 216, 145}, {}, {}}},
        MarkerCase{"TriangleUp",
                   3,
                   {SurfaceOp::Polygon, {{212, 134}, {206, 144}, {216, 144}}, {}, {}, {}}},
        MarkerCase{"TriangleDown",
                   4,
                   {SurfaceOp::Polygon, {{206, 134}, {216, 134}, {212, 144}}, {}, {}, {}}}),
    [](const auto& param) { return std::string(param.param.name); });

// A run-out: an arrow 19 pixels to the right with two 7 x 4 barbs, then its marker on top.
TEST(DataPoints, RunOutArrowUnderItsMarker) {
  PointsFixture f;
  f.drawing.markerShape = 1;
  f.AddRunOut(1e5, 300);
  DrawDataPoints(f.diagram);
  const Pen pen{PenStyle::Solid, 1, kBorder};
  EXPECT_EQ(f.surface.Lines(), (std::vector<RecordedLine>{{{212, 140}, {230, 140}, pen},
                                                          {{230, 140}, {224, 136}, pen},
                                                          {{230, 140}, {224, 144}, pen}}));
  ASSERT_EQ(f.surface.Figures().size(), 1u);
  const auto& calls = f.surface.Calls();
  EXPECT_EQ(calls.back().op, SurfaceOp::Polygon) << "the marker comes after the arrow";
}

// After a scaled circle the arrow of the next run-out is drawn with the marker pen again.
TEST(DataPoints, ArrowPenAfterScaledMarker) {
  PointsFixture f;
  f.drawing.markerShape = 0;
  f.drawing.markerBorderColour = 0x112233;
  f.AddRunOut(1e5, 300);
  f.AddRunOut(1e6, 200);
  DrawDataPoints(f.diagram);
  const auto lines = f.surface.Lines();
  ASSERT_EQ(lines.size(), 6u);
  for (const RecordedLine& l : lines) EXPECT_EQ(l.pen, (Pen{PenStyle::Solid, 1, 0x112233}));
  EXPECT_EQ(f.CountOf(SurfaceOp::Ellipse), 2u);
}

// Only entries 1..brokenCount are broken specimens: the long run-outs appended for the fit are
// not drawn twice. Specimens outside the limits are drawn where the mapping puts them.
TEST(DataPoints, CountsAndPlacement) {
  PointsFixture f;
  f.drawing.markerShape = 3;
  f.AddBroken(1e5, 300);
  f.AddBroken(1e9, 50);  // beyond the right and bottom limits
  f.AddBroken(2e6, 250);
  f.data.brokenCount = 2;  // the third entry is an appended run-out
  DrawDataPoints(f.diagram);
  const auto figures = f.surface.Figures();
  ASSERT_EQ(figures.size(), 2u);
  // X0 = (9 - 3) * 75.25 + 61 = 512.5, Y0 = 450 * 0.6325 + 13 = 297.625.
  EXPECT_EQ(figures[1].points,
            (std::vector<Point>{{512, 292}, {508, 302}, {518, 302}}));  // apex at Y0 - 5.5
}

// No specimens draw nothing; a shape outside 0..4 draws no marker but still the arrows.
TEST(DataPoints, NothingOrArrowsOnly) {
  {
    PointsFixture f;
    DrawDataPoints(f.diagram);
    EXPECT_EQ(f.CountOf(SurfaceOp::LineTo) + f.CountOf(SurfaceOp::Polygon) +
                  f.CountOf(SurfaceOp::Ellipse) + f.CountOf(SurfaceOp::Rectangle),
              0u);
  }
  {
    PointsFixture f;
    f.drawing.markerShape = 5;
    f.AddBroken(1e5, 300);
    f.AddRunOut(1e6, 200);
    DrawDataPoints(f.diagram);
    EXPECT_TRUE(f.surface.Figures().empty());
    EXPECT_EQ(f.surface.Lines().size(), 3u);
  }
}

// On double-logarithmic axes the markers stand at the log of the stress.
TEST(DataPoints, DoubleLogStress) {
  DiagramFixture f;
  f.Extremes(12000, 3e6, 150, 420);
  f.Axis("Double logarithmic");
  DrawFrame(f.diagram);
  f.surface.Reset();
  f.drawing.markerShape = 1;
  f.data.brokenCount = 1;
  f.data.brokenCyclesLog = {0, 5};
  f.data.brokenStress = {0, 200};
  f.data.brokenStressLog = {0, std::log10(200)};
  DrawDataPoints(f.diagram);
  // Y0 = (log 500 - log 200) * 253 / log 5 + 13 = 13 + 253 * 0.5693 = 157.04.
  ASSERT_EQ(f.surface.Figures().size(), 1u);
  EXPECT_EQ(f.surface.Figures()[0].points[1], (Point{206, 157}));
}

// A surface that keeps no figures (a batch run without an image) gets no markers at all, and the
// canvas is left with the fill settings a drawing of the markers leaves, so that whatever is
// drawn after the points is drawn as before.
TEST(DataPoints, SurfaceKeepingNoFiguresGetsNoMarkers) {
  struct Figureless : RecordingSurface {
    bool KeepsFigures() const override { return false; }
  };
  PointsFixture drawn;
  drawn.AddBroken(1e5, 300);
  drawn.AddRunOut(1e7, 200);
  DrawDataPoints(drawn.diagram);
  ASSERT_FALSE(drawn.surface.Figures().empty());

  Figureless surface;
  ScreenCanvas canvas(surface);
  PointsFixture left;
  Diagram d{canvas, left.data, left.settings, left.drawing, left.result, left.scale, left.trace};
  left.AddBroken(1e5, 300);
  left.AddRunOut(1e7, 200);
  DrawDataPoints(d);
  EXPECT_TRUE(surface.Figures().empty());
  EXPECT_TRUE(surface.Lines().empty());
  EXPECT_EQ(canvas.GetFillStyle(), drawn.canvas.GetFillStyle());
  EXPECT_EQ(canvas.FillColour(), drawn.canvas.FillColour());
}

}  // namespace
}  // namespace sn
