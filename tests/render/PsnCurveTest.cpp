// Tests of the P-S-N curves: the fitted curve moved along the stress coordinate, one case per
// curve family, with their clipping and the trace they share with the fitted curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "DiagramFixture.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"
#include "render/OverlayStyle.h"

namespace sn {
namespace {

using test::DiagramFixture;
using test::SemiLogInputs;

constexpr double kTol = 1e-9;
constexpr double kZ90 = 1.28155079437419;
constexpr double kZ99 = 2.32634192798286;

// Line family: +z and -z give lines symmetric about the fitted line (from (3.2375, 441) to
// (6.96875, 142.5)) along the stress coordinate, over the same lives.
TEST(LinePsn, SymmetricPair) {
  const CurveInputs in = SemiLogInputs(700, 80);
  CurveTrace trace;
  SampleLineCurve(in, trace);
  const double delta = 10 * kZ90;
  const auto up = SampleLinePsnCurve(in, delta, trace);
  const auto down = SampleLinePsnCurve(in, -delta, trace);
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_NEAR(up[0].fromLife, 3.2375, kTol);
  EXPECT_NEAR(up[0].fromStress, 441 + delta, kTol);
  EXPECT_NEAR(up[0].toLife, 6.96875, kTol);
  EXPECT_NEAR(up[0].toStress, 142.5 + delta, kTol);
  EXPECT_EQ(down[0].fromLife, up[0].fromLife);
  EXPECT_NEAR(down[0].fromStress, 441 - delta, kTol);
  EXPECT_NEAR(down[0].toStress, 142.5 - delta, kTol);
  // Every coefficient starts from the fitted line's own end points.
  EXPECT_NEAR(trace.pointLife, 3.2375, kTol);
  EXPECT_NEAR(trace.nextStress, 142.5, kTol);
}

// A line moved above the top edge starts on it at a longer life; one moved below the bottom
// edge ends on it.
TEST(LinePsn, ClippedAtTopAndBottom) {
  const CurveInputs in = SemiLogInputs(700, 80);
  CurveTrace trace;
  SampleLineCurve(in, trace);
  const double delta = 30 * kZ99;  // 69.79 MPa
  const auto up = SampleLinePsnCurve(in, delta, trace);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_NEAR(up[0].fromStress, 500, kTol);
  EXPECT_NEAR(up[0].fromLife, (700 - (500 - delta)) / 80, kTol);
  EXPECT_GT(up[0].fromLife, 3.2375);
  const auto down = SampleLinePsnCurve(in, -delta, trace);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_NEAR(down[0].toStress, 100, kTol);
  EXPECT_NEAR(down[0].toLife, (700 - (100 + delta)) / 80, kTol);
}

// Bilinear: the P-S-N curves keep the fitted knee life; their levels lie at E +- delta.
TEST(LinePsn, BilinearSharesTheKnee) {
  CurveInputs in = SemiLogInputs(700, 80);
  in.E = 300;
  CurveTrace trace;
  SampleLineCurve(in, trace);
  for (const double delta : {12.5, -12.5}) {
    const auto segments = SampleLinePsnCurve(in, delta, trace);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].fromStress, 441 + delta, kTol);
    EXPECT_NEAR(segments[0].toLife, 5, kTol);
    EXPECT_NEAR(segments[0].toStress, 300 + delta, kTol);
    EXPECT_EQ(segments[1].kind, SegmentKind::Level);
    EXPECT_NEAR(segments[1].fromLife, 5, kTol);
    EXPECT_EQ(segments[1].toLife, 7);
    EXPECT_NEAR(segments[1].toStress, 300 + delta, kTol);
  }
}

// Curve family: each stretch at the model's stress at its start life plus delta; the curve ends
// at the life where the fitted curve ended (here at its floor, 142.5 MPa), also while it still
// lies above the bottom of the plotting area.
TEST(CurvePsn, EndsAtTheFittedCurvesLastLife) {
  const CurveInputs in = SemiLogInputs(4, 0.4);
  CurveTrace trace;
  SampleCurveCurve(in, trace);
  ASSERT_LT(trace.endLife, 7);
  const CurveTrace fitted = trace;
  const double delta = 20;
  const auto segments = SampleCurvePsnCurve(in, delta, trace);
  ASSERT_FALSE(segments.empty());
  EXPECT_NEAR(segments.front().fromStress,
              std::pow(10.0, 4) * std::pow(10.0, -0.4 * fitted.startLife) + delta, kTol);
  for (const CurveSegment& s : segments) {
    EXPECT_NEAR(s.toStress, std::pow(10.0, 4) * std::pow(10.0, -0.4 * s.fromLife) + delta, kTol);
  }
  EXPECT_EQ(segments.back().toLife, fitted.endLife);
  EXPECT_GT(segments.back().toStress, in.stressAxisLower);
  // The start and end lives stay; the current and next points hold the P-S-N curve's last point.
  EXPECT_EQ(trace.startLife, fitted.startLife);
  EXPECT_EQ(trace.endLife, fitted.endLife);
  EXPECT_EQ(trace.pointLife, segments.back().toLife);
  EXPECT_EQ(trace.nextStress, segments.back().toStress);
}

// Hyperbola family: each stretch at the model's stress at its end life plus delta, running to
// the right edge; a curve moved above the top edge starts on it at the life of the moved curve.
TEST(HyperbolaPsn, RunsToTheRightEdge) {
  CurveInputs in = SemiLogInputs(1000, 130);
  in.E = 235;
  in.C = 300;
  in.minStress = 230;
  CurveTrace trace;
  SampleHyperbolaCurve(in, trace);
  const auto f = [&in](double x) {
    const double u = in.B * x - in.A + in.E;
    return (std::sqrt(u * u + 4 * in.C) - (in.B * x - in.A - in.E)) / 2;
  };
  for (const double delta : {-30.0, 80.0}) {
    const auto segments = SampleHyperbolaPsnCurve(in, delta, trace);
    ASSERT_FALSE(segments.empty());
    for (const CurveSegment& s : segments) EXPECT_NEAR(s.toStress, f(s.toLife) + delta, kTol);
    EXPECT_EQ(segments.back().toLife, 7);
  }
  // 441 + 80 lies above 500: the curve starts on the top edge where f = 420.
  const auto high = SampleHyperbolaPsnCurve(in, 80, trace);
  EXPECT_NEAR(high.front().fromStress, 500, kTol);
  EXPECT_NEAR(f(high.front().fromLife), 420, 1e-6);
}

// On the canvas: P-S-N curves are black, not in lineColour; the line family's curves take the
// regression line's width, the curve and hyperbola families one pixel. Without a fitted trace
// nothing is drawn.
TEST(PsnCurve, PenOnTheCanvas) {
  struct Case {
    const char* model;
    std::int32_t width;
  };
  for (const Case c :
       {Case{"linear model", 3}, Case{"curve model", 1}, Case{"hyperbola model", 1}}) {
    DiagramFixture f;
    f.StandardSemiLog();
    f.Axis("Semi-logarithmic", c.model);
    DrawFrame(f.diagram);
    const bool curve = std::string(c.model) == "curve model";
    f.result.coefA = curve ? 4 : 1000;
    f.result.coefB = curve ? 0.4 : 130;
    f.result.offsetD = 200;
    f.result.levelE = std::string(c.model) == "hyperbola model" ? 235 : 0;
    f.result.shapeC = 300;
    f.result.standardDeviation = 10;
    f.drawing.lineColour = 0x0000FF;
    f.drawing.lineWidth = 3.0;
    f.settings.psnCoefficient = -kZ90;
    const std::size_t frameLines = f.surface.Lines().size();
    DrawPsnCurve(f.diagram);  // before any fitted curve: nothing
    EXPECT_EQ(f.surface.Lines().size(), frameLines) << c.model;
    DrawRegressionCurve(f.diagram);
    f.surface.Reset();
    DrawPsnCurve(f.diagram);
    const auto lines = f.surface.Lines();
    ASSERT_FALSE(lines.empty()) << c.model;
    for (const RecordedLine& l : lines) {
      EXPECT_EQ(l.pen, (Pen{PenStyle::Solid, c.width, kBlack})) << c.model;
    }
    EXPECT_EQ(f.canvas.DrawWidth(), 1);
  }
}

// The P-S-N drawers draw nothing while no fitted curve has been traced.
TEST(PsnCurve, NothingWithoutFittedCurve) {
  const CurveInputs in = SemiLogInputs(700, 80);
  CurveTrace trace;
  EXPECT_TRUE(SampleLinePsnCurve(in, 10, trace).empty());
  EXPECT_TRUE(SampleCurvePsnCurve(in, 10, trace).empty());
  EXPECT_TRUE(SampleHyperbolaPsnCurve(in, 10, trace).empty());
}

// A fitted curve of each family on the standard scene and its four P-S-N curves of option 1,
// with or without their labels: per curve the lines drawn and the texts written.
struct LabelledCurves {
  DiagramFixture f;
  std::vector<std::vector<RecordedLine>> lines;  // per curve
  std::vector<std::vector<RecordedText>> texts;  // per curve
  LabelledCurves(const std::string& model, bool labels, double sd, int psnSet = 1) {
    f.StandardSemiLog();
    f.Axis("Semi-logarithmic", model);
    DrawFrame(f.diagram);
    const bool curve = model == "curve model";
    f.result.coefA = curve ? 4 : 1000;
    f.result.coefB = curve ? 0.4 : 130;
    f.result.offsetD = 200;
    f.result.levelE = model == "hyperbola model" ? 235 : 0;
    f.result.shapeC = 300;
    f.result.standardDeviation = sd;
    f.drawing.psnLabels = labels;
    f.settings.psnSet = psnSet;
    f.settings.psnProbability = 12.5;
    DrawRegressionCurve(f.diagram);
    for (const double z : {kZ90, -kZ90, kZ99, -kZ99}) {
      f.settings.psnCoefficient = z;
      f.surface.Reset();
      DrawPsnCurve(f.diagram);
      lines.push_back(f.surface.Lines());
      texts.push_back(f.surface.Texts());
    }
  }
};

// Without the option a P-S-N curve writes nothing; with it each curve writes its probability
// once, and its lines are exactly those drawn without it.
TEST(PsnLabels, OnlyWithTheOptionAndLinesUnchanged) {
  for (const char* model : {"linear model", "curve model", "hyperbola model"}) {
    const LabelledCurves off(model, false, 10);
    const LabelledCurves on(model, true, 10);
    const char* expected[] = {"90%", "10%", "99%", "1%"};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(off.texts[k].empty()) << model;
      EXPECT_EQ(on.lines[k], off.lines[k]) << model;
      ASSERT_EQ(on.texts[k].size(), 1u) << model;
      EXPECT_EQ(on.texts[k][0].text, expected[k]) << model;
      EXPECT_EQ(on.texts[k][0].colour, kBlack);
    }
  }
  const LabelledCurves single("linear model", true, 10, 4);
  EXPECT_EQ(single.texts[0][0].text, "12.5%");
}

// Each label lies inside the plotting area next to the right end of its curve, and no two
// labels cover each other, also where the curves lie a few pixels apart (a small scatter).
TEST(PsnLabels, AtTheRightEndInsideAndApart) {
  for (const char* model : {"linear model", "curve model", "hyperbola model"}) {
    for (const double sd : {10.0, 2.0}) {
      const LabelledCurves c(model, true, sd);
      const Point topLeft = c.f.canvas.ToPixel(3, 500);
      const Point bottomRight = c.f.canvas.ToPixel(7, 100);
      std::vector<std::array<double, 4>> boxes;
      for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_FALSE(c.lines[k].empty());
        Point end = c.lines[k].front().from;
        for (const RecordedLine& l : c.lines[k]) {
          for (const Point& p : {l.from, l.to}) {
            if (p.x > end.x) end = p;
          }
        }
        const RecordedText& t = c.texts[k].at(0);
        const std::array<double, 4> box = {static_cast<double>(t.at.x), static_cast<double>(t.at.y),
                                           t.at.x + LabelTextWidth(t.text, 9), t.at.y + 10.0};
        EXPECT_GE(box[0], topLeft.x) << model << " " << t.text;
        EXPECT_LE(box[2], bottomRight.x + 1) << model << " " << t.text;
        EXPECT_GE(box[1], topLeft.y) << model << " " << t.text;
        EXPECT_LE(box[3], bottomRight.y + 1) << model << " " << t.text;
        // Distance from the curve's end to the box.
        const double dx = std::max({box[0] - end.x, 0.0, end.x - box[2]});
        const double dy = std::max({box[1] - end.y, 0.0, end.y - box[3]});
        // The first label sits at its curve's end; a later one may move off the labels before
        // it, a line (10 pixels) for each.
        EXPECT_LE(std::hypot(dx, dy), 6.0 + 11.0 * static_cast<double>(k))
            << model << " " << t.text << " sd " << sd << " end " << end.x << "," << end.y << " at "
            << t.at.x << "," << t.at.y;
        for (const auto& other : boxes) {
          EXPECT_FALSE(box[0] < other[2] && other[0] < box[2] && box[1] < other[3] &&
                       other[1] < box[3])
              << model << " " << t.text << " sd " << sd;
        }
        boxes.push_back(box);
      }
    }
  }
}

}  // namespace
}  // namespace sn
