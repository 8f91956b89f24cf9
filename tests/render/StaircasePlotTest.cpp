// The staircase plot: a marker per specimen in the order tested, in the shape of its outcome, at
// its stress, and the evaluation's lines, on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/RecordingSurface.h"
#include "render/StaircasePlot.h"

namespace sn {
namespace {

constexpr std::int32_t kWidth = 552;
constexpr std::int32_t kHeight = 400;
constexpr Colour kMarker = 0x00FF00;  // green, told apart from the frame's black and the grey
constexpr Colour kLine = 0xFF0000;
constexpr Colour kGrey = 0x909090;

// A marker read back from the calls: where it is and what it is.
struct Marker {
  double x{0};
  double y{0};
  StaircaseMark mark{StaircaseMark::Failure};
};

// The markers in the order drawn: a cross is two diagonal lines of the marker colour, a circle an
// ellipse of the marker colour, a specimen left out a grey ellipse.
std::vector<Marker> Markers(const RecordingSurface& surface) {
  std::vector<Marker> markers;
  const std::vector<RecordedLine> lines = surface.Lines();
  std::vector<RecordedLine> diagonals;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(diagonals),
               [](const RecordedLine& l) {
                 return l.pen.colour == kMarker && l.from.x != l.to.x && l.from.y != l.to.y;
               });
  EXPECT_EQ(diagonals.size() % 2, 0u);
  std::size_t nextCross = 0;
  // Crosses and circles interleave in the calls; walk them in call order.
  std::size_t lineIndex = 0;
  Pen pen;
  for (const SurfaceCall& call : surface.Calls()) {
    if (call.op == SurfaceOp::SelectPen) pen = call.pen;
    if (call.op == SurfaceOp::LineTo) {
      const RecordedLine& l = lines[lineIndex++];
      if (nextCross < diagonals.size() && l == diagonals[nextCross]) {
        if (nextCross % 2 == 0) {
          markers.push_back(
              {(l.from.x + l.to.x) / 2.0, (l.from.y + l.to.y) / 2.0, StaircaseMark::Failure});
        }
        ++nextCross;
      }
    }
    if (call.op == SurfaceOp::Ellipse && (pen.colour == kMarker || pen.colour == kGrey)) {
      markers.push_back({(call.box.left + call.box.right - 1) / 2.0,
                         (call.box.top + call.box.bottom - 1) / 2.0,
                         pen.colour == kMarker ? StaircaseMark::Survival : StaircaseMark::Left});
    }
  }
  return markers;
}

StaircasePlot Plot(std::vector<double> stress, std::vector<StaircaseMark> marks) {
  StaircasePlot plot;
  plot.stress = std::move(stress);
  plot.marks = std::move(marks);
  plot.markerColour = kMarker;
  plot.lineColour = kLine;
  plot.title = "x failure, o survival";
  return plot;
}

using M = StaircaseMark;

struct PlotCase {
  const char* name;
  std::vector<double> stress;
  std::vector<StaircaseMark> marks;
};

class StaircasePlotCases : public ::testing::TestWithParam<PlotCase> {};

// One marker per specimen in its outcome's shape, left to right in the order tested, higher
// stresses higher up, all inside the plotting area.
TEST_P(StaircasePlotCases, OneMarkerPerSpecimenInItsShape) {
  const PlotCase& c = GetParam();
  RecordingSurface surface;
  DrawStaircasePlot(surface, kWidth, kHeight, Plot(c.stress, c.marks));
  const std::vector<Marker> markers = Markers(surface);
  ASSERT_EQ(markers.size(), c.stress.size());
  const Box area = StaircasePlotArea(kWidth, kHeight);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(markers[i].mark, c.marks[i]);
    EXPECT_GT(markers[i].x, area.left);
    EXPECT_LT(markers[i].x, area.right);
    EXPECT_GT(markers[i].y, area.top);
    EXPECT_LT(markers[i].y, area.bottom);
    if (i == 0) continue;
    EXPECT_GT(markers[i].x, markers[i - 1].x);
    if (c.stress[i] > c.stress[i - 1]) {
      EXPECT_LT(markers[i].y, markers[i - 1].y);
    } else if (c.stress[i] < c.stress[i - 1]) {
      EXPECT_GT(markers[i].y, markers[i - 1].y);
    } else {
      EXPECT_NEAR(markers[i].y, markers[i - 1].y, 1.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences,
    StaircasePlotCases,
    ::testing::Values(
        // An up-and-down sequence at 20 MPa steps: a failure steps down, a survival up.
        PlotCase{"staircase",
                 {300, 280, 260, 280, 300, 280, 260, 280, 260, 280, 300, 280},
                 {M::Failure, M::Failure, M::Survival, M::Survival, M::Failure, M::Failure,
                  M::Survival, M::Failure, M::Survival, M::Survival, M::Failure, M::Survival}},
        // A run-out stopped before the limit life is shown, apart, and no stress range at all.
        PlotCase{"one level", {250, 250, 250}, {M::Failure, M::Left, M::Survival}},
        PlotCase{"one specimen", {180}, {M::Survival}},
        PlotCase{"none", {}, {}}),
    [](const ::testing::TestParamInfo<PlotCase>& param) {
      std::string name = param.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The median is one solid line across the plotting area at its stress, the probability lines are
// dashed at theirs, each labelled at its right end; a higher stress lies higher.
TEST(StaircasePlot, MedianSolidProbabilitiesDashed) {
  StaircasePlot plot =
      Plot({300, 280, 260, 280}, {M::Failure, M::Failure, M::Survival, M::Survival});
  plot.lines = {{282, "50% 282.0", true}, {268.4, "10% 268.4", false}, {295.6, "90% 295.6", false}};
  RecordingSurface surface;
  DrawStaircasePlot(surface, kWidth, kHeight, plot);
  const Box area = StaircasePlotArea(kWidth, kHeight);
  std::vector<RecordedLine> median;
  std::vector<std::vector<RecordedLine>> dashed(2);
  std::vector<std::int32_t> dashY;
  for (const RecordedLine& l : surface.Lines()) {
    if (l.pen.colour != kLine) continue;
    ASSERT_EQ(l.from.y, l.to.y);  // horizontal
    if (l.pen.width == 2) {
      median.push_back(l);
      continue;
    }
    if (std::find(dashY.begin(), dashY.end(), l.from.y) == dashY.end()) dashY.push_back(l.from.y);
    ASSERT_LE(dashY.size(), 2u);
    dashed[std::find(dashY.begin(), dashY.end(), l.from.y) - dashY.begin()].push_back(l);
  }
  ASSERT_EQ(median.size(), 1u);
  EXPECT_EQ(median[0].from.x, area.left);
  EXPECT_EQ(median[0].to.x, area.right);
  ASSERT_EQ(dashY.size(), 2u);
  EXPECT_GT(dashY[0], median[0].from.y);  // 10 % lies below the median
  EXPECT_LT(dashY[1], median[0].from.y);  // 90 % above it
  for (const auto& dashes : dashed) {
    EXPECT_GT(dashes.size(), 10u);
    for (const RecordedLine& d : dashes) {
      EXPECT_GE(d.from.x, area.left);
      EXPECT_LE(d.to.x, area.right);
    }
  }
  std::vector<std::string> texts;
  for (const RecordedText& t : surface.Texts()) texts.push_back(t.text);
  for (const char* label : {"50% 282.0", "10% 268.4", "90% 295.6", "x failure, o survival"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
}

}  // namespace
}  // namespace sn
