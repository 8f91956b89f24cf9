// Tests of the QPainter drawing surface and the recorded picture: the recorder leaves the screen
// canvas's pixels as they were, the picture replays to the same pixels, and drawn on a painter
// it is scaled as a whole with its texts turned as on screen.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdlib>
#include <string>

#include "render/CanvasRecorder.h"
#include "render/Diagram.h"
#include "render/PainterSurface_qt.h"
#include "render/QImageSurface_qt.h"
#include "render/ScreenCanvas.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "render_PainterSurfaceTest";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

// A bilinear fit with P-S-N curves over eight broken specimens and two run-outs; with an
// override ticked the watermark is drawn.
struct Scene {
  TestDataSet data = test::MakeDataSet({{420, 6e4},
                                        {400, 1.1e5},
                                        {380, 1.4e5},
                                        {350, 3.5e5},
                                        {330, 4.6e5},
                                        {300, 1.1e6},
                                        {280, 1.4e6},
                                        {260, 2.9e6}},
                                       {{250, 1e7}, {240, 1.2e7}});
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  DiagramScale scale;
  CurveTrace trace;

  Scene(bool doubleLog, bool watermark) {
    settings.axisName = doubleLog ? "Double logarithmic" : "Semi-logarithmic";
    settings.modelWord = "bilinear model";
    settings.modelName = settings.axisName + " " + settings.modelWord;
    settings.ignoreStressRange = watermark;
    drawing.backgroundColour = 0xE0FFFF;  // light yellow: the plotting area is seen
    result.coefB = doubleLog ? 0.1 : 100.0;
    result.coefA = doubleLog ? 3.3 : 900.0;
    result.levelE = doubleLog ? 2.4065 : 255.0;
    result.standardDeviation = doubleLog ? 0.01 : 5.0;
  }

  void Draw(DrawingSurface& device, bool frameOnly = false) {
    ScreenCanvas canvas(device);
    Diagram d{canvas, data, settings, drawing, result, scale, trace};
    DrawFrame(d);
    if (frameOnly) return;
    DrawDataPoints(d);
    DrawRegressionCurve(d);
    for (const double z : {1.28155079437419, -1.28155079437419}) {
      settings.psnCoefficient = z;
      DrawPsnCurve(d);
    }
    DrawDataPoints(d);
  }
};

// The recorded picture of a scene on a canvas of 389 x 317.
CanvasPicture PictureOf(Scene scene, bool frameOnly = false) {
  CanvasRecorder recorder;
  scene.Draw(recorder, frameOnly);
  return recorder.Picture(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
}

QImage Drawn(const CanvasPicture& picture, double scale) {
  QImage image(static_cast<int>(picture.width * scale), static_cast<int>(picture.height * scale),
               QImage::Format_RGB32);
  image.fill(Qt::red);  // whatever the drawing leaves uncovered shows
  QPainter painter(&image);
  DrawCanvasPicture(painter, QRectF(image.rect()), picture);
  painter.end();
  return image;
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The smallest rectangle holding the pixels inside area that pass test.
template <class Test>
QRect Extent(const QImage& image, const QRect& area, Test test) {
  QRect found;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (test(image.pixel(x, y))) found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

class PainterSurfaceTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

// The screen canvas drawn through the recorder has the same pixels as drawn directly (the
// bitmap export and the screen stay as they were), and the kept calls replayed on a fresh
// canvas give those pixels again: the picture holds the whole drawing.
TEST_P(PainterSurfaceTest, RecorderKeepsTheScreenAndTheWholePicture) {
  const bool doubleLog = GetParam();
  QImageSurface direct;
  Scene(doubleLog, true).Draw(direct);

  QImageSurface behind;
  CanvasRecorder recorder(&behind);
  Scene(doubleLog, true).Draw(recorder);
  EXPECT_TRUE(behind.Image() == direct.Image());

  QImageSurface replayed;
  Replay(recorder.Calls(), replayed);
  EXPECT_TRUE(replayed.Image() == direct.Image());
}

// Drawn larger, the plotting area, its fill and the axis title land where the canvas has them,
// multiplied by the scale: the drawing grows as a whole, texts included.
TEST_P(PainterSurfaceTest, ScalesTheDrawingAsAWhole) {
  const CanvasPicture picture = PictureOf(Scene(GetParam(), false), true);
  const QImage small = Drawn(picture, 1.0);
  const QRect titleArea(100, 290, 230, 20);
  const auto dark = [](QRgb p) { return qGray(p) < 128; };
  const QRect title = Extent(small, titleArea, dark);
  ASSERT_TRUE(title.isValid());
  for (const double s : {1.0, 2.5, 4.0}) {
    SCOPED_TRACE(s);
    const QImage image = Drawn(picture, s);
    const auto at = [s](double units) { return static_cast<int>(units * s); };
    // The left edge of the plotting area runs through the centres of canvas column 61.
    EXPECT_TRUE(Dark(image, at(61.5), at(150)));
    EXPECT_EQ(image.pixelColor(at(100), at(150)), QColor(0xFF, 0xFF, 0xE0));  // area fill
    EXPECT_EQ(image.pixelColor(at(380), at(150)), QColor(Qt::white));         // canvas margin
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    const QRect scaled = Extent(image, QRect(at(100), at(290), at(230), at(20)), dark);
    EXPECT_NEAR(scaled.width(), title.width() * s, 2 * s + 2);
    EXPECT_NEAR(scaled.center().x(), title.center().x() * s, 2 * s + 2);
    EXPECT_NEAR(scaled.height(), title.height() * s, 2 * s + 2);
  }
}

// The stress-axis title reads upwards (taller than wide, left of the labels) and the watermark
// rises to the right, as on screen.
TEST_P(PainterSurfaceTest, TurnsTheTitleUpAndTheWatermarkRising) {
  const double s = 3.0;
  const QImage image = Drawn(PictureOf(Scene(GetParam(), true)), s);
  const QRect title = Extent(image, QRect(0, 0, static_cast<int>(20 * s), image.height()),
                             [](QRgb p) { return qGray(p) < 128; });
  ASSERT_TRUE(title.isValid());
  EXPECT_GT(title.height(), 5 * title.width());
  EXPECT_NEAR(title.center().y(), 140 * s, 10 * s);

  // The watermark's grey, RGB(230, 230, 230): its pixels in the left half of the plotting area
  // lie lower, on average, than those in the right half.
  const auto meanRow = [&image](int left, int right) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = left; x < right; ++x) {
        if (image.pixel(x, y) == qRgb(230, 230, 230)) {
          sum += y;
          ++count;
        }
      }
    }
    return count > 0 ? sum / count : -1.0;
  };
  const double leftRow = meanRow(static_cast<int>(62 * s), static_cast<int>(180 * s));
  const double rightRow = meanRow(static_cast<int>(180 * s), static_cast<int>(362 * s));
  ASSERT_GT(leftRow, 0);
  ASSERT_GT(rightRow, 0);
  EXPECT_GT(leftRow, rightRow + 40 * s);
}

// The window's drawing stamps its markers: each lies within a quarter of a device pixel of the
// true ellipse, so the picture is the true one up to the anti-aliased rim of the markers.
TEST_P(PainterSurfaceTest, StampedMarkersMatchTheTrueEllipses) {
  CanvasRecorder recorder;
  Scene(GetParam(), false).Draw(recorder);
  const double scale = 2.5;
  QImage stamped(static_cast<int>(ScreenCanvas::kWidth * scale),
                 static_cast<int>(ScreenCanvas::kHeight * scale), QImage::Format_RGB32);
  stamped.fill(Qt::red);
  QPainter painter(&stamped);
  DrawCanvasPicture(painter, QRectF(stamped.rect()), recorder, ScreenCanvas::kWidth,
                    ScreenCanvas::kHeight);
  painter.end();
  const QImage direct = Drawn(recorder.Picture(ScreenCanvas::kWidth, ScreenCanvas::kHeight), scale);
  ASSERT_EQ(stamped.size(), direct.size());
  std::int64_t dark = 0;
  std::int64_t apart = 0;
  for (int y = 0; y < direct.height(); ++y) {
    for (int x = 0; x < direct.width(); ++x) {
      dark += Dark(direct, x, y) ? 1 : 0;
      apart += std::abs(qGray(direct.pixel(x, y)) - qGray(stamped.pixel(x, y))) > 100 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 1000);
  EXPECT_LT(apart, dark / 50) << apart << " of " << dark << " dark pixels";
}

INSTANTIATE_TEST_SUITE_P(Axes,
                         PainterSurfaceTest,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "DoubleLog" : "SemiLog");
                         });

}  // namespace
}  // namespace sn
