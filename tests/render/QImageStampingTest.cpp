// Tests that the QImage canvas's stamped figures set exactly the pixels that painting every
// figure with QPainter sets: random figures anywhere on the image, and whole diagrams of the
// test-result fixtures with each marker shape, run-out arrows and both frames.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/TestFile.h"
#include "render/Diagram.h"
#include "render/QImageSurface_qt.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"

namespace sn {
namespace {

// Fonts need a GUI application; the offscreen platform serves without a display.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "render_QImageStampingTest";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

// The first pixel where two images differ, as "x,y", or "" when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "size";
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// Both surfaces receive the same calls.
class Twin {
 public:
  Twin(int width, int height)
      : stamped(width, height, FigurePainting::Stamped),
        direct(width, height, FigurePainting::Direct) {}
  template <class Call>
  void Do(Call call) {
    call(static_cast<DrawingSurface&>(stamped));
    call(static_cast<DrawingSurface&>(direct));
  }
  QImageSurface stamped;
  QImageSurface direct;
};

// Thousands of small lines, polygons, boxes and ellipses with every kind of pen and brush, many
// repeated in place, some across the image's edges, land on the same pixels either way.
TEST(QImageStamping, RandomFiguresMatchDirectPainting) {
  EnsureApplication();
  std::mt19937 random(1234);
  const auto uniform = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  const std::array<Colour, 4> colours{kBlack, 0x0000FF, 0xFF0000, 0x00FFFF};
  Twin twin(120, 90);
  twin.Do([](DrawingSurface& s) { s.Clear(0xE0FFFF); });
  for (int i = 0; i < 6000; ++i) {
    const Pen pen{uniform(0, 9) == 0 ? PenStyle::Null : PenStyle::Solid, uniform(0, 4),
                  colours[uniform(0, 3)]};
    const Brush brush{colours[uniform(0, 3)], uniform(0, 3) == 0};
    const Point at{uniform(-10, 130), uniform(-10, 100)};
    const int kind = uniform(0, 3);
    const int w = uniform(1, 22);
    const int h = uniform(1, 22);
    std::vector<Point> corners{at};
    for (int k = uniform(2, 3); k > 0; --k) {
      corners.push_back(Point{at.x + uniform(-8, 8), at.y + uniform(-8, 8)});
    }
    const Point to{at.x + uniform(-30, 30), at.y + uniform(-30, 30)};
    const int repeats = uniform(0, 2) == 0 ? 2 : 1;
    for (int r = 0; r < repeats; ++r) {
      twin.Do([&](DrawingSurface& s) {
        s.SelectPen(pen);
        s.SelectBrush(brush);
        switch (kind) {
          case 0:
            s.MoveTo(at);
            s.LineTo(to);
            break;
          case 1:
            s.Polygon(corners);
            break;
          case 2:
            s.Rectangle(Box{at.x, at.y, at.x + w, at.y + h});
            break;
          default:
            s.Ellipse(Box{at.x, at.y, at.x + w, at.y + h});
            break;
        }
      });
    }
    if (i % 500 == 499) {
      ASSERT_EQ(FirstDifference(twin.stamped.Image(), twin.direct.Image()), "") << "figure " << i;
    }
  }
}

// Within figure batches the stamped surface holds its copies back and makes only the last of
// several at one place. Figures from a few places and tools overlap each other in every order,
// with figures across the edge and texts inside and between the batches; the picture at the end
// of each batch is the one painting every figure makes.
TEST(QImageStamping, BatchesMatchDirectPainting) {
  EnsureApplication();
  std::mt19937 random(4321);
  const auto uniform = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  const std::array<Colour, 3> colours{kBlack, 0x0000FF, 0xFF0000};
  std::vector<Point> places;
  places.reserve(14);
  for (int k = 0; k < 12; ++k) places.push_back(Point{uniform(12, 80), uniform(12, 50)});
  places.push_back(Point{-3, 30});  // figures here are clipped at the edge and painted directly
  places.push_back(Point{60, 66});
  Twin twin(100, 70);
  twin.Do([](DrawingSurface& s) { s.Clear(0xE0FFFF); });
  for (int batch = 0; batch < 60; ++batch) {
    twin.Do([](DrawingSurface& s) { s.BeginFigureBatch(); });
    const int figures = uniform(1, 400);
    for (int i = 0; i < figures; ++i) {
      const Pen pen{PenStyle::Solid, uniform(1, 2), colours[uniform(0, 1)]};
      const Brush brush{colours[uniform(1, 2)], false};
      const Point at = places[uniform(0, 99) == 0 ? uniform(12, 13) : uniform(0, 11)];
      const int kind = uniform(0, 300);
      twin.Do([&](DrawingSurface& s) {
        s.SelectPen(pen);
        s.SelectBrush(brush);
        if (kind == 0) {
          s.SetTextColor(pen.colour);
          s.TextOut(at, "Ab", TextAlign::Left);
        } else if (kind < 100) {
          s.MoveTo(at);
          s.LineTo(Point{at.x + 9, at.y - 3});
        } else if (kind < 200) {
          s.Ellipse(Box{at.x, at.y, at.x + 8, at.y + 8});
        } else {
          const std::array<Point, 3> corners{at, Point{at.x - 5, at.y + 9},
                                             Point{at.x + 5, at.y + 9}};
          s.Polygon(corners);
        }
      });
    }
    twin.Do([](DrawingSurface& s) { s.EndFigureBatch(); });
    ASSERT_EQ(FirstDifference(twin.stamped.Image(), twin.direct.Image()), "") << "batch " << batch;
  }
}

struct DiagramCase {
  const char* file;  // under tests/data
  const char* axisName;
  const char* modelWord;
  std::int32_t markerShape;
  FrameType frame;
  double lineWidth;
};

// The diagram as the analysis run draws it: frame, data points, the fitted curve of made-up
// coefficients with four P-S-N curves, and the data points again on top.
void DrawDiagram(const DiagramCase& c, DrawingSurface& surface) {
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  DiagramScale scale;
  CurveTrace trace;
  test::RecordingUserInterface ui;
  ASSERT_TRUE(
      LoadTestFile(data, settings, std::string(SN_TEST_DATA_DIR) + "/" + c.file, "250", ui));
  settings.axisName = c.axisName;
  settings.modelWord = c.modelWord;
  settings.modelName = settings.axisName + " " + settings.modelWord;
  const bool doubleLog = settings.axisName == "Double logarithmic";
  drawing.markerShape = c.markerShape;
  drawing.frameType = c.frame;
  drawing.lineWidth = c.lineWidth;
  drawing.markerFillColour = 0x00FFFF;
  drawing.markerBorderColour = 0xFF0000;
  drawing.lineColour = 0x0000FF;
  result.coefB = doubleLog ? 0.08 : 40;
  result.coefA = doubleLog ? 2.9 : 560;
  result.levelE = doubleLog ? std::log10(250.0) : 250;
  result.offsetD = doubleLog ? 150 : 0.3;
  result.shapeC = 0.01;
  result.standardDeviation = doubleLog ? 0.02 : 12;
  ScreenCanvas canvas(surface);
  Diagram d{canvas, data, settings, drawing, result, scale, trace};
  DrawFrame(d);
  DrawDataPoints(d);
  DrawFrame(d);
  DrawRegressionCurve(d);
  for (const double z :
       {1.28155079437419, -1.28155079437419, 2.32634192798286, -2.32634192798286}) {
    settings.psnCoefficient = z;
    DrawPsnCurve(d);
  }
  DrawDataPoints(d);
}

class DiagramStamping : public ::testing::TestWithParam<DiagramCase> {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_P(DiagramStamping, MatchesDirectPainting) {
  Twin twin(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  DrawDiagram(GetParam(), twin.stamped);
  DrawDiagram(GetParam(), twin.direct);
  EXPECT_EQ(FirstDifference(twin.stamped.Image(), twin.direct.Image()), "");
}

std::vector<DiagramCase> DiagramCases() {
  const char* const files[] = {"analysis/bilinear.dat", "analysis/curve.dat",
                               "analysis/hyperbola.dat", "reader/example.txt", "gui/specimens.txt"};
  const char* const models[] = {"linear model", "curve model", "hyperbola model"};
  std::vector<DiagramCase> cases;
  int i = 0;
  for (const char* file : files) {
    for (const char* axis : {"Semi-logarithmic", "Double logarithmic"}) {
      for (std::int32_t marker = 0; marker <= 4; ++marker, ++i) {
        cases.push_back(DiagramCase{file, axis, models[i % 3], marker,
                                    i % 2 == 0 ? FrameType::FT1 : FrameType::FT2,
                                    i % 4 == 0 ? 2.5 : 1.0});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Fixtures,
                         DiagramStamping,
                         ::testing::ValuesIn(DiagramCases()),
                         [](const auto& param) {
                           std::string name = std::to_string(param.index) + "_" + param.param.file;
                           for (char& ch : name) {
                             if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
                           }
                           return name + "_marker" + std::to_string(param.param.markerShape);
                         });

}  // namespace
}  // namespace sn
