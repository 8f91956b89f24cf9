// Tests of the QImage drawing surface: the pixels of the device operations, and the same scenes
// drawn on the recording surface and on the image, whose pixels must be where the log says.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "render/Diagram.h"
#include "render/QImageSurface_qt.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"

namespace sn {
namespace {

// Fonts need a GUI application; the offscreen platform serves without a display.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "render_QImageSurfaceTest";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

class QImageSurfaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

Colour PixelAt(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return static_cast<Colour>(qRed(rgb)) | static_cast<Colour>(qGreen(rgb)) << 8 |
         static_cast<Colour>(qBlue(rgb)) << 16;
}

constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kYellow = 0x00FFFF;

// Widths 0 and 1 draw one pixel; a line leaves out its last pixel; a null pen draws nothing.
TEST_F(QImageSurfaceTest, LinesExcludeTheirLastPixel) {
  QImageSurface surface(40, 40);
  for (const std::int32_t width : {0, 1}) {
    surface.Clear(kWhite);
    surface.SelectPen(Pen{PenStyle::Solid, width, kBlack});
    surface.MoveTo(Point{10, 10});
    surface.LineTo(Point{20, 10});
    surface.LineTo(Point{20, 30});
    const QImage& image = surface.Image();
    for (int x = 10; x < 20; ++x) EXPECT_EQ(PixelAt(image, x, 10), kBlack) << x;
    for (int y = 10; y < 30; ++y) EXPECT_EQ(PixelAt(image, 20, y), kBlack) << y;
    EXPECT_EQ(PixelAt(image, 20, 30), kWhite);
    EXPECT_EQ(PixelAt(image, 20, 9), kWhite);
    EXPECT_EQ(PixelAt(image, 10, 11), kWhite) << "one pixel wide";
  }
  // The same holds for lines running left, up and diagonally: the first pixel is drawn, the
  // last is not.
  struct Run {
    Point from, to;
  };
  for (const Run r : {Run{{30, 5}, {5, 5}}, Run{{5, 35}, {5, 8}}, Run{{20, 20}, {13, 16}},
                      Run{{20, 20}, {13, 24}}, Run{{5, 30}, {12, 34}}}) {
    surface.Clear(kWhite);
    surface.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
    surface.MoveTo(r.from);
    surface.LineTo(r.to);
    const QImage& image = surface.Image();
    EXPECT_EQ(PixelAt(image, r.from.x, r.from.y), kBlack) << r.from.x << "," << r.from.y;
    EXPECT_EQ(PixelAt(image, r.to.x, r.to.y), kWhite) << r.to.x << "," << r.to.y;
    int drawn = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) drawn += PixelAt(image, x, y) == kBlack ? 1 : 0;
    }
    EXPECT_EQ(drawn, std::max(std::abs(r.to.x - r.from.x), std::abs(r.to.y - r.from.y)));
  }
  surface.Clear(kWhite);
  surface.SelectPen(Pen{PenStyle::Null, 1, kBlack});
  surface.MoveTo(Point{5, 5});
  surface.LineTo(Point{35, 5});
  EXPECT_EQ(PixelAt(surface.Image(), 20, 5), kWhite);
}

// A wider pen draws a line of its width.
TEST_F(QImageSurfaceTest, WidePen) {
  QImageSurface surface(40, 40);
  surface.SelectPen(Pen{PenStyle::Solid, 3, kRed});
  surface.MoveTo(Point{5, 20});
  surface.LineTo(Point{35, 20});
  const QImage& image = surface.Image();
  int covered = 0;
  for (int y = 15; y < 26; ++y) covered += PixelAt(image, 20, y) == kRed ? 1 : 0;
  EXPECT_EQ(covered, 3);
}

// Rectangles and ellipses lie inside their box with the right and bottom edges excluded;
// without an outline the fill is one pixel smaller.
TEST_F(QImageSurfaceTest, FiguresInsideTheirBox) {
  QImageSurface surface(40, 40);
  surface.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
  surface.SelectBrush(Brush{kRed, false});
  surface.Rectangle(Box{10, 10, 20, 20});
  const QImage& image = surface.Image();
  EXPECT_EQ(PixelAt(image, 10, 10), kBlack);
  EXPECT_EQ(PixelAt(image, 19, 19), kBlack);
  EXPECT_EQ(PixelAt(image, 15, 15), kRed);
  EXPECT_EQ(PixelAt(image, 20, 15), kWhite);
  EXPECT_EQ(PixelAt(image, 15, 20), kWhite);

  surface.Clear(kWhite);
  surface.SelectPen(Pen{PenStyle::Null, 1, kBlack});
  surface.Rectangle(Box{10, 10, 20, 20});
  EXPECT_EQ(PixelAt(surface.Image(), 10, 10), kRed);
  EXPECT_EQ(PixelAt(surface.Image(), 18, 18), kRed);
  EXPECT_EQ(PixelAt(surface.Image(), 19, 19), kWhite);

  surface.Clear(kWhite);
  surface.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
  surface.SelectBrush(Brush{kRed, true});  // hollow
  surface.Ellipse(Box{10, 10, 21, 21});
  EXPECT_EQ(PixelAt(surface.Image(), 15, 10), kBlack);
  EXPECT_EQ(PixelAt(surface.Image(), 15, 20), kBlack);
  EXPECT_EQ(PixelAt(surface.Image(), 15, 15), kWhite);
  EXPECT_EQ(PixelAt(surface.Image(), 21, 15), kWhite);
  EXPECT_EQ(PixelAt(surface.Image(), 15, 21), kWhite);
}

// Text keeps the background around its glyphs, is drawn crisp in the text colour, and stands
// right of, left of or around its point per the alignment, below the point's row; a text turned
// by 90 degrees reads upwards to the right of its point.
TEST_F(QImageSurfaceTest, TextAlignmentAndEscapement) {
  struct Case {
    TextAlign align;
    std::int32_t escapement;
  };
  for (const Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Right, 0},
                       Case{TextAlign::Centre, 0}, Case{TextAlign::Centre, 900}}) {
    QImageSurface surface(200, 200);
    surface.Clear(kYellow);
    LogicalFont font;
    font.height = -12;
    font.weight = 500;
    font.faceName = "Arial";
    font.escapement = c.escapement;
    surface.SelectFont(font);
    surface.SetTextColor(kBlue);
    surface.TextOut(Point{100, 100}, "Number of cycles", c.align);
    int minX = 200, maxX = -1, minY = 200, maxY = -1;
    const QImage& image = surface.Image();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const Colour colour = PixelAt(image, x, y);
        ASSERT_TRUE(colour == kYellow || colour == kBlue) << "anti-aliased at " << x << "," << y;
        if (colour != kBlue) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    ASSERT_GE(maxX, 0) << "no text drawn";
    if (c.escapement == 900) {
      EXPECT_GE(minX, 100);
      EXPECT_LT(minY, 80);
      EXPECT_GT(maxY, 120);
      EXPECT_GT(maxY - minY, 3 * (maxX - minX));
      continue;
    }
    EXPECT_GE(minY, 100);
    EXPECT_LE(maxY, 100 + 16);
    if (c.align == TextAlign::Left) {
      EXPECT_GE(minX, 100);
    }
    if (c.align == TextAlign::Right) {
      EXPECT_LE(maxX, 100);
    }
    if (c.align == TextAlign::Centre) {
      EXPECT_LT(minX, 80);
      EXPECT_GT(maxX, 120);
    }
  }
}

// A taller canvas keeps the picture and adds white below it.
TEST_F(QImageSurfaceTest, ResizeKeepsThePicture) {
  QImageSurface surface;
  EXPECT_EQ(surface.Image().size(), QSize(389, 317));
  EXPECT_EQ(surface.Image().format(), QImage::Format_RGB32);
  surface.Clear(kRed);
  surface.Resize(389, 334);
  EXPECT_EQ(surface.Image().size(), QSize(389, 334));
  EXPECT_EQ(PixelAt(surface.Image(), 200, 316), kRed);
  EXPECT_EQ(PixelAt(surface.Image(), 200, 333), kWhite);
}

// ---- One scene, two surfaces ----

// The records of one diagram drawn on a given surface.
struct Scene {
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  DiagramScale scale;
  CurveTrace trace;

  void AddSpecimen(bool broken, double cycles, double stress) {
    if (broken) {
      data.brokenCount += 1;
      data.brokenCyclesLog.push_back(std::log10(cycles));
      data.brokenStress.push_back(stress);
      data.brokenStressLog.push_back(std::log10(stress));
    } else {
      data.runOutCount += 1;
      data.runOutCyclesLog.push_back(std::log10(cycles));
      data.runOutStress.push_back(stress);
      data.runOutStressLog.push_back(std::log10(stress));
    }
  }
};

struct SceneCase {
  const char* name;
  std::function<void(Scene&)> setUp;
  bool dataPoints;
  Colour lineColour;  // the fitted curve's colour, which nothing in the scene draws over
};

void DrawScene(const SceneCase& c, DrawingSurface& surface) {
  Scene s;
  s.data.minCycles = 2e4;
  s.data.maxCycles = 1e7;
  s.data.minStress = 230;
  s.data.maxStress = 420;
  s.drawing.backgroundColour = 0xE0FFFF;
  c.setUp(s);
  ScreenCanvas canvas(surface);
  Diagram d{canvas, s.data, s.settings, s.drawing, s.result, s.scale, s.trace};
  DrawFrame(d);
  DrawRegressionCurve(d);
  if (c.dataPoints) DrawDataPoints(d);
}

class SameScene : public ::testing::TestWithParam<SceneCase> {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

// The scene's plotting area, fitted curve and markers stand on the image where the recording
// surface logged them, and the image holds no colour the scene did not use.
TEST_P(SameScene, ImagePixelsWhereTheLogSays) {
  RecordingSurface log;
  QImageSurface image;
  DrawScene(GetParam(), log);
  DrawScene(GetParam(), image);
  const QImage& picture = image.Image();

  const auto figures = log.Figures();
  ASSERT_FALSE(figures.empty());
  const RecordedFigure& area = figures.front();
  ASSERT_EQ(area.points.size(), 4u);
  for (const Point& corner : area.points) {
    EXPECT_EQ(PixelAt(picture, corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(PixelAt(picture, 100, 200), 0xE0FFFFu) << "inside the plotting area";
  EXPECT_EQ(PixelAt(picture, 380, 5), kWhite) << "outside it";

  std::set<Colour> used{kWhite, kBlack, 0xE0FFFF, 0xE6E6E6};
  std::size_t curveLines = 0;
  for (const RecordedLine& line : log.Lines()) {
    used.insert(line.pen.colour);
    if (line.pen.colour != GetParam().lineColour) continue;
    ++curveLines;
    EXPECT_EQ(PixelAt(picture, line.from.x, line.from.y), line.pen.colour)
        << line.from.x << "," << line.from.y;
  }
  EXPECT_GT(curveLines, 0u);
  for (const RecordedFigure& figure : figures) {
    used.insert(figure.pen.colour);
    used.insert(figure.brush.colour);
    if (figure.op == SurfaceOp::Polygon && figure.pen.colour == kBlue) {
      const Point apex = figure.points.front();
      EXPECT_EQ(PixelAt(picture, apex.x, apex.y), kBlue) << apex.x << "," << apex.y;
    }
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      ASSERT_TRUE(used.contains(PixelAt(picture, x, y))) << "stray colour at " << x << "," << y;
    }
  }
}

void SemiLogBilinear(Scene& s) {
  s.settings.axisName = "Semi-logarithmic";
  s.settings.modelName = "Semi-logarithmic bilinear model";
  s.result.coefA = 1000;
  s.result.coefB = 130;
  s.result.levelE = 235;
  s.drawing.lineColour = kRed;
}

void DoubleLogHyperbolaOnGrid(Scene& s) {
  s.settings.axisName = "Double logarithmic";
  s.settings.modelName = "Double logarithmic hyperbola model";
  s.settings.ignoreDataCount = true;
  s.drawing.frameType = FrameType::FT2;
  s.result.coefA = 3.5;
  s.result.coefB = 0.2;
  s.result.levelE = std::log10(235.0);
  s.result.shapeC = 0.002;
  s.drawing.lineColour = kBlue;
  s.drawing.lineWidth = 3;
}

void MarkersOverCurve(Scene& s) {
  s.settings.axisName = "Semi-logarithmic";
  s.settings.modelName = "Semi-logarithmic curve model";
  s.result.coefA = 4;
  s.result.coefB = 0.4;
  s.result.offsetD = 200;
  s.drawing.lineColour = kRed;
  s.drawing.markerShape = 3;
  s.drawing.markerBorderColour = kBlue;
  s.drawing.markerFillColour = kYellow;
  s.AddSpecimen(true, 3e4, 400);
  s.AddSpecimen(true, 3e5, 300);
  s.AddSpecimen(false, 1e7, 240);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes,
    SameScene,
    ::testing::Values(SceneCase{"SemiLogBilinear", SemiLogBilinear, false, kRed},
                      SceneCase{"DoubleLogHyperbolaOnGrid", DoubleLogHyperbolaOnGrid, false, kBlue},
                      SceneCase{"MarkersOverCurve", MarkersOverCurve, true, kRed}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sn
