// One analysis drawn on every drawing surface: each must carry out the device operations the
// diagram sent, in their order and at their coordinates, so that no surface drifts from the
// others (the screen, the bitmap and the metafile show one diagram).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EmfReading.h"
#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "core/TestFile.h"
#include "render/EmfSurface.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"
#ifdef SN_WITH_QT
#include <QGuiApplication>
#include <cstdlib>

#include "render/QImageSurface_qt.h"
#endif

namespace sn {
namespace {

using test::EmfRecord;
using test::ReadEmf;
using test::Type;

std::string PointsText(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) text += " " + std::to_string(p.x) + " " + std::to_string(p.y);
  return text;
}

std::string BoxText(const Box& b) { return PointsText({{b.left, b.top}, {b.right, b.bottom}}); }

std::string PenText(std::uint32_t style, std::int32_t width, Colour colour) {
  return "pen " + std::to_string(style) + " " + std::to_string(width) + " " +
         std::to_string(colour);
}

std::string BrushText(bool hollow, Colour colour) {
  return hollow ? "brush hollow" : "brush " + std::to_string(colour);
}

// The operations that leave a mark or choose how the next one looks, as the diagram sent them.
std::vector<std::string> SentOperations(const RecordingSurface& surface) {
  std::vector<std::string> sent;
  for (const SurfaceCall& c : surface.Calls()) {
    switch (c.op) {
      case SurfaceOp::Clear:
        sent.push_back("clear " + std::to_string(c.colour));
        break;
      case SurfaceOp::SelectPen:
        sent.push_back(PenText(static_cast<std::uint32_t>(c.pen.style), c.pen.width, c.pen.colour));
        break;
      case SurfaceOp::SelectBrush:
        sent.push_back(BrushText(c.brush.hollow, c.brush.colour));
        break;
      case SurfaceOp::MoveTo:
        sent.push_back("move" + PointsText(c.points));
        break;
      case SurfaceOp::LineTo:
        sent.push_back("line" + PointsText(c.points));
        break;
      case SurfaceOp::Polygon:
        sent.push_back("polygon" + PointsText(c.points));
        break;
      case SurfaceOp::Polyline:  // the diagram itself draws none
        sent.push_back("polyline");
        break;
      case SurfaceOp::Rectangle:
        sent.push_back("rectangle" + BoxText(c.box));
        break;
      case SurfaceOp::Ellipse:
        sent.push_back("ellipse" + BoxText(c.box));
        break;
      case SurfaceOp::TextOut:
        sent.push_back("text" + PointsText(c.points) + " " +
                       std::to_string(static_cast<int>(c.align)));
        break;
      case SurfaceOp::SelectFont:
      case SurfaceOp::SetTextColor:
        break;
    }
  }
  return sent;
}

// The same operations read back from the metafile's records. A clear is its background box: a
// pen and a brush created and selected without selecting in between, then the box.
std::vector<std::string> RecordedOperations(const std::vector<EmfRecord>& records) {
  std::vector<std::string> done;
  std::uint32_t align = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const EmfRecord& r = records[i];
    switch (r.type) {
      case Type::CreatePen:
        if (i + 4 < records.size() && records[i + 1].type == Type::CreateBrushIndirect &&
            records[i + 4].type == Type::Rectangle) {
          done.push_back("clear " + std::to_string(records[i + 1].colour));
          i += 4;
        } else {
          done.push_back(PenText(r.value, r.width, r.colour));
        }
        break;
      case Type::CreateBrushIndirect:
        done.push_back(BrushText(r.value == kBrushNull, r.colour));
        break;
      case Type::MoveToEx:
        done.push_back("move" + PointsText(r.points));
        break;
      case Type::LineTo:
        done.push_back("line" + PointsText(r.points));
        break;
      case Type::Polygon16:
      case Type::Polygon:
        done.push_back("polygon" + PointsText(r.points));
        break;
      case Type::Rectangle:
        done.push_back("rectangle" + BoxText(r.box));
        break;
      case Type::Ellipse:
        done.push_back("ellipse" + BoxText(r.box));
        break;
      case Type::SetTextAlign:
        align = r.value;
        break;
      case Type::ExtTextOutA:
        done.push_back("text" + PointsText(r.points) + " " + std::to_string(align));
        break;
      default:
        break;
    }
  }
  return done;
}

// One complete analysis with P-S-N curves on a surface of the screen canvas's size.
void DrawAnalysis(DrawingSurface& surface) {
  Session session;
  test::RecordingUserInterface ui;
  ASSERT_TRUE(LoadTestFile(session.data, session.settings,
                           SN_TEST_DATA_DIR "/analysis/bilinear.dat", "", ui));
  session.settings.axisName = "Semi-logarithmic";
  session.settings.modelWord = "bilinear model";
  session.settings.modelName = "Semi-logarithmic bilinear model";
  session.settings.psnEnabled = true;
  session.settings.psnSet = 2;
  session.drawing.markerShape = 1;
  ScreenCanvas canvas(surface);
  ASSERT_TRUE(RunAnalysis(session, canvas, ui));
}

#ifdef SN_WITH_QT
// Fonts need a GUI application; the offscreen platform serves without a display.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "render_DrawingSurfacesTest";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}
#endif

enum class Kind { Recording, Metafile, QImage };

class DrawingSurfaces : public ::testing::TestWithParam<Kind> {};

// Every surface receives the same operations; the recording and the metafile show them as sent
// (pens, brushes, points, boxes, text positions and alignment), the QImage canvas shows every
// filled marker, drawn last, in its fill colour at its centre.
TEST_P(DrawingSurfaces, CarryOutTheOperationsSent) {
  RecordingSurface reference;
  DrawAnalysis(reference);
  const std::vector<std::string> sent = SentOperations(reference);
  ASSERT_GT(sent.size(), 100u);

  switch (GetParam()) {
    case Kind::Recording: {
      RecordingSurface surface;
      DrawAnalysis(surface);
      EXPECT_EQ(SentOperations(surface), sent);
      break;
    }
    case Kind::Metafile: {
      EmfSurface surface(Box{0, 0, ScreenCanvas::kWidth, ScreenCanvas::kHeight});
      DrawAnalysis(surface);
      const std::string file = surface.Finish();
      EXPECT_EQ(RecordedOperations(ReadEmf(file)), sent);
      break;
    }
    case Kind::QImage: {
#ifdef SN_WITH_QT
      EnsureApplication();
      QImageSurface surface(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
      DrawAnalysis(surface);
      const std::vector<RecordedFigure> figures = reference.Figures();
      std::size_t markers = 0;
      for (std::size_t k = 0; k < figures.size(); ++k) {
        const RecordedFigure& f = figures[k];
        if (f.op != SurfaceOp::Polygon || f.points.size() != 4 || f.brush.hollow) continue;
        // The diamond markers of the last pass over the data points.
        const Point centre{(f.points[0].x + f.points[2].x) / 2,
                           (f.points[1].y + f.points[3].y) / 2};
        bool covered = false;
        for (std::size_t later = k + 1; later < figures.size(); ++later) {
          for (const Point& p : figures[later].points) {
            covered = covered || (std::abs(p.x - centre.x) <= 8 && std::abs(p.y - centre.y) <= 8);
          }
        }
        if (covered) continue;
        ++markers;
        const QRgb pixel = surface.Image().pixel(centre.x, centre.y);
        EXPECT_EQ(static_cast<Colour>(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16),
                  f.brush.colour)
            << centre.x << " " << centre.y;
      }
      EXPECT_GT(markers, 0u);
#else
      GTEST_SKIP() << "built without Qt";
#endif
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EverySurface,
                         DrawingSurfaces,
                         ::testing::Values(Kind::Recording, Kind::Metafile, Kind::QImage),
                         [](const ::testing::TestParamInfo<Kind>& p) {
                           switch (p.param) {
                             case Kind::Recording:
                               return std::string("Recording");
                             case Kind::Metafile:
                               return std::string("Metafile");
                             case Kind::QImage:
                               return std::string("QImage");
                           }
                           return std::string();
                         });

// With every option beyond the standard off (no overlay, no P-S-N labels) the diagram makes the
// calls the standard's drawing has always made: their dump is pinned by its FNV-1a hash.
TEST(DrawingSurfaces, StandardDrawingUnchangedWithTheOptionsOff) {
  RecordingSurface surface;
  DrawAnalysis(surface);
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : surface.Dump()) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  EXPECT_EQ(hash, 7641297637016734666ULL);
  EXPECT_EQ(surface.Polylines().size(), 0u);
}

}  // namespace
}  // namespace sn
