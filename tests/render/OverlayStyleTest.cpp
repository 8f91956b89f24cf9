// The overlay palette stays apart in a grey print, and the polylines of the overlays reach every
// surface: whole pixels on the canvas, the points as given in the recording and its replay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/CanvasRecorder.h"
#include "render/OverlayStyle.h"
#include "render/RecordingSurface.h"

namespace sn {
namespace {

struct Styled {
  std::string name;
  OverlayStyle style;
};

// Every line that can be drawn at once: six probabilities of the ML and of the fatigue-strength
// overlays, the three bands and the least-squares line.
std::vector<Styled> OverlayLines() {
  std::vector<Styled> lines;
  for (std::size_t m = 0; m < kDashPatternCount; ++m) {
    lines.push_back({"ML " + std::to_string(m), StyleOf(OverlayKind::MlCurve, m)});
    lines.push_back({"strength " + std::to_string(m), StyleOf(OverlayKind::FatigueStrength, m)});
  }
  lines.push_back({"confidence", StyleOf(OverlayKind::ConfidenceBound, 0)});
  lines.push_back({"prediction", StyleOf(OverlayKind::PredictionBound, 0)});
  lines.push_back({"tolerance", StyleOf(OverlayKind::ToleranceBound, 0)});
  lines.push_back({"least squares", StyleOf(OverlayKind::LeastSquares, 0)});
  return lines;
}

std::vector<Styled> SeriesLines() {
  std::vector<Styled> lines;
  for (std::size_t k = 0; k < kSeriesColourCount; ++k) {
    lines.push_back({"series " + std::to_string(k), StyleOf(OverlayKind::Series, k)});
  }
  return lines;
}

// Two lines tell apart in grey when their grey levels lie 25 steps apart or their dashes differ;
// no line takes the dots that mark extrapolation.
TEST(OverlayStyle, EveryPairStaysApartInGrey) {
  for (const auto& lines : {OverlayLines(), SeriesLines()}) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NE(lines[i].style.dash, ExtrapolationDash()) << lines[i].name;
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const Styled& a = lines[i];
        const Styled& b = lines[j];
        const double grey = std::abs(GreyLevel(a.style.colour) - GreyLevel(b.style.colour));
        EXPECT_TRUE(grey >= 25 || !(a.style.dash == b.style.dash)) << a.name << " / " << b.name;
      }
    }
  }
}

// The members' patterns differ from one another, each with an even count of positive lengths;
// the grey level follows the print's weights (white 255, black 0, pure green the heaviest).
TEST(OverlayStyle, PatternsAndGreyLevels) {
  for (std::size_t a = 0; a < kDashPatternCount; ++a) {
    const DashPattern dash = MemberDash(a);
    EXPECT_EQ(dash.count % 2, 0u);
    for (const double length : dash.Lengths()) EXPECT_GT(length, 0);
    for (std::size_t b = a + 1; b < kDashPatternCount; ++b) EXPECT_NE(dash, MemberDash(b));
  }
  EXPECT_DOUBLE_EQ(GreyLevel(kWhite), 255);
  EXPECT_DOUBLE_EQ(GreyLevel(kBlack), 0);
  EXPECT_GT(GreyLevel(0x00FF00), GreyLevel(0x0000FF));
  EXPECT_GT(GreyLevel(0x0000FF), GreyLevel(0xFF0000));
  // A producer's own colour is kept for the lines of no kind.
  EXPECT_EQ(StyleOf(OverlayKind::Other, 0, 0x123456).colour, 0x123456u);
}

// On a surface of whole pixels a polyline is MoveTo and LineTo of the nearest pixels, and a dot
// that rounds to one pixel still draws that pixel.
TEST(OverlayStyle, PolylineOnWholePixels) {
  // The default of DrawingSurface, as a surface of whole pixels keeps it.
  RecordingSurface recording;
  const std::vector<PointF> line = {{1.4, 2.6}, {5.5, 2.5}, {8.2, 7.9}};
  recording.DrawingSurface::Polyline(line);
  const std::vector<PointF> dot = {{10.2, 3.1}, {10.4, 3.3}};
  recording.DrawingSurface::Polyline(dot);
  const auto lines = recording.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].from, (Point{1, 3}));
  EXPECT_EQ(lines[0].to, (Point{6, 2}));  // 5.5 and 2.5 to even
  EXPECT_EQ(lines[1].to, (Point{8, 8}));
  EXPECT_EQ(lines[2].from, (Point{10, 3}));
  EXPECT_EQ(lines[2].to, (Point{11, 3}));
}

// The canvas recorder keeps a polyline's points as given, replays them so, and forgets them with
// the calls after a kept count.
TEST(OverlayStyle, RecorderKeepsAndDropsPolylines) {
  RecordingSurface behind;
  CanvasRecorder recorder(&behind);
  recorder.Clear(kWhite);
  recorder.SelectPen(Pen{PenStyle::Solid, 1, 0x0000FF});
  const std::size_t standard = recorder.CallCount();
  const std::vector<PointF> line = {{1.25, 2.5}, {3.75, 4.125}};
  recorder.Polyline(line);
  ASSERT_EQ(behind.Polylines().size(), 1u);
  EXPECT_EQ(behind.Polylines()[0].points, line);
  RecordingSurface replay;
  recorder.ReplayOn(replay);
  ASSERT_EQ(replay.Polylines().size(), 1u);
  EXPECT_EQ(replay.Polylines()[0].points, line);
  EXPECT_EQ(replay.Polylines()[0].pen.colour, 0x0000FFu);
  const std::vector<SurfaceCall> calls = recorder.Calls();
  RecordingSurface again;
  Replay(calls, again);
  EXPECT_EQ(again.Calls(), replay.Calls());
  EXPECT_EQ(RecordingSurface::Describe(calls.back()), "Polyline 1.25 2.5 3.75 4.125");
  recorder.KeepFirst(standard);
  RecordingSurface kept;
  recorder.ReplayOn(kept);
  EXPECT_TRUE(kept.Polylines().empty());
  recorder.Polyline(line);
  EXPECT_EQ(recorder.CallCount(), standard + 1);
}

}  // namespace
}  // namespace sn
