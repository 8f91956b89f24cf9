// Tests of the screen canvas: user-to-pixel mapping, rounding, scaled figures and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"

namespace sn {
namespace {

// Pixel coordinates go to the nearest integer, halves to even; values far off the canvas are
// held inside the device range and a not-a-number gives 0.
TEST(ScreenCanvas, NearestHalvesToEven) {
  EXPECT_EQ(Nearest(2.5), 2);
  EXPECT_EQ(Nearest(3.5), 4);
  EXPECT_EQ(Nearest(-2.5), -2);
  EXPECT_EQ(Nearest(2.4999), 2);
  EXPECT_EQ(Nearest(1e300), 1 << 28);
  EXPECT_EQ(Nearest(-std::numeric_limits<double>::infinity()), -(1 << 28));
  EXPECT_EQ(Nearest(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The rounding is the maths library's nearbyint to the bit: halves and their neighbours at every
// magnitude, the largest double below a half, values around 2^52 and 2^53, and random values.
TEST(ScreenCanvas, NearestIsTheLibraryRounding) {
  const auto library = [](double v) {
    return static_cast<std::int32_t>(
        std::clamp(std::nearbyint(v), -kDeviceCoordinateLimit, kDeviceCoordinateLimit));
  };
  std::vector<double> values{0.0,
                             -0.0,
                             0.49999999999999994,
                             -0.49999999999999994,
                             0.5000000000000001,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max()};
  for (int e = -3; e <= 60; ++e) {
    const double whole = std::ldexp(1.0, e);
    for (const double base : {whole, whole + 0.5, whole - 0.5, whole * 3 + 0.5}) {
      for (const double v : {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
  }
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> pixels(-2000.0, 2000.0);
  for (int i = 0; i < 20000; ++i) values.push_back(pixels(random));
  for (const double v : values) EXPECT_EQ(Nearest(v), library(v)) << v;
}

// (x1, y1) lies on the top-left corner, (x2, y2) on the bottom-right one; y grows upwards when
// y1 > y2; the mapping follows a new canvas size.
TEST(ScreenCanvas, ScaleMapsTheClientArea) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.SetScale(2, 10, 6, 0);
  EXPECT_EQ(canvas.ToPixel(2, 10), (Point{0, 0}));
  EXPECT_EQ(canvas.ToPixel(6, 0), (Point{389, 317}));
  EXPECT_EQ(canvas.ToPixel(4, 5), (Point{194, 158}));  // 194.5 and 158.5 to even
  canvas.Resize(ScreenCanvas::kWidth, ScreenCanvas::kHeightNoStatusBar);
  EXPECT_EQ(canvas.ToPixel(6, 0), (Point{389, 334}));
  EXPECT_EQ(canvas.ToPixel(4, 5), (Point{194, 167}));
}

// Lines use the draw width and the foreground colour unless a colour is given.
TEST(ScreenCanvas, LinePen) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.SetScale(0, 0, 389, 317);
  canvas.Line(10, 20, 30, 40);
  canvas.SetDrawWidth(3);
  canvas.Line(1, 2, 3, 4, 0x00FF00);
  EXPECT_EQ(surface.Lines(),
            (std::vector<RecordedLine>{{{10, 20}, {30, 40}, {PenStyle::Solid, 1, kBlack}},
                                       {{1, 2}, {3, 4}, {PenStyle::Solid, 3, 0x00FF00}}}));
}

// A box includes both corners, so its excluded right and bottom edges lie one pixel further;
// the fill style decides between a hollow and a solid brush.
TEST(ScreenCanvas, BoxAndFillStyle) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.SetScale(0, 0, 389, 317);
  canvas.Box(30, 40, 10, 20, 0x0000FF);
  canvas.SetFillStyle(FillStyle::Solid);
  canvas.SetFillColour(0x00FFFF);
  canvas.BoxStep(10, 20, 5, -5, kBlack);
  const auto figures = surface.Figures();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].box, (Box{10, 20, 31, 41}));
  EXPECT_EQ(figures[0].pen, (Pen{PenStyle::Solid, 1, 0x0000FF}));
  EXPECT_TRUE(figures[0].brush.hollow);
  EXPECT_EQ(figures[1].box, (Box{10, 15, 16, 21}));
  EXPECT_EQ(figures[1].brush, (Brush{0x00FFFF, false}));
}

// The radius counts in horizontal units and the circle stays round in pixels.
TEST(ScreenCanvas, CircleRadiusInHorizontalUnits) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.SetScale(0, 100, 38.9, 0);  // 10 pixels per x unit, 3.17 per y unit
  canvas.Circle(10, 40, 0.5, kBlack);
  ASSERT_EQ(surface.Figures().size(), 1u);
  // Centre (100, 190.2), radius 5 pixels.
  EXPECT_EQ(surface.Figures()[0].box, (Box{95, 185, 106, 196}));
}

// Printed numbers get a blank (or the minus sign) before and a blank after them; texts are
// printed as they are, top-left at the point, in the foreground colour and the point size.
TEST(ScreenCanvas, Print) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.SetScale(0, 0, 389, 317);
  canvas.PrintNumber(10, 20, 120);
  canvas.PrintNumber(10, 20, -3);
  canvas.PrintNumber(10, 20, 212.5);
  canvas.SetFontSize(8);
  canvas.PrintText(10, 20, "10");
  const auto texts = surface.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, " 120 ");
  EXPECT_EQ(texts[1].text, "-3 ");
  EXPECT_EQ(texts[2].text, " 212.5 ");
  EXPECT_EQ(texts[3].text, "10");
  EXPECT_EQ(texts[0].at, (Point{10, 20}));
  EXPECT_EQ(texts[0].align, TextAlign::Left);
  EXPECT_EQ(texts[0].colour, kBlack);
  EXPECT_EQ(texts[0].font.height, -13);  // 10 points at 96 pixels per inch
  EXPECT_EQ(texts[3].font.height, -11);  // 8 points
}

// Clear fills the whole surface with the background colour.
TEST(ScreenCanvas, ClearFillsWithBackground) {
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  canvas.Clear();
  ASSERT_EQ(surface.Calls().size(), 1u);
  EXPECT_EQ(surface.Calls()[0].op, SurfaceOp::Clear);
  EXPECT_EQ(surface.Calls()[0].colour, kWhite);
  EXPECT_EQ(surface.Dump(), "Clear #FFFFFF\n");
}

}  // namespace
}  // namespace sn
