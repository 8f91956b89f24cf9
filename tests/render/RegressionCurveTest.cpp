// Tests of the fitted S-N curves: the line drawer's clipping, the sampled curve and hyperbola
// traces, the equation texts, the line widths, and traces ended by a logarithm fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DiagramFixture.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"

namespace sn {
namespace {

using test::DiagramFixture;
using test::SemiLogInputs;

// Coordinates computed through 1.05 x maxStress and g(y) carry rounding of a few ulps.
constexpr double kTol = 1e-9;

void ExpectSegment(
    const CurveSegment& s, double x0, double y0, double x1, double y1, SegmentKind kind) {
  EXPECT_NEAR(s.fromLife, x0, kTol);
  EXPECT_NEAR(s.fromStress, y0, kTol);
  EXPECT_NEAR(s.toLife, x1, kTol);
  EXPECT_NEAR(s.toStress, y1, kTol);
  EXPECT_EQ(s.kind, kind);
}

struct LineCase {
  const char* name;
  double A, B, E;
  double stressLower, stressUpper;  // the plotting area's stress limits
  std::vector<CurveSegment> segments;
};

class LineDrawer : public ::testing::TestWithParam<LineCase> {};

// The line from its upper end (clipped at 1.05 x maxStress and the top edge) to where it meets
// 0.95 x minStress, the bottom edge or the right edge, and the fatigue-limit level E.
TEST_P(LineDrawer, Clipping) {
  const LineCase& c = GetParam();
  CurveInputs in = SemiLogInputs(c.A, c.B);
  in.E = c.E;
  in.stressAxisLower = c.stressLower;
  in.stressAxisUpper = c.stressUpper;
  CurveTrace trace;
  const auto segments = SampleLineCurve(in, trace);
  ASSERT_EQ(segments.size(), c.segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const CurveSegment& e = c.segments[i];
    ExpectSegment(segments[i], e.fromLife, e.fromStress, e.toLife, e.toStress, e.kind);
  }
  EXPECT_TRUE(trace.hasCurve);
}

using K = SegmentKind;
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LineDrawer,
    ::testing::Values(
        // sigma = 700 - 80 log N: from the ceiling 441 MPa down to the floor 142.5 MPa.
        LineCase{
            "CeilingToFloor", 700, 80, 0, 100, 500, {{3.2375, 441, 6.96875, 142.5, K::Inclined}}},
        // A top edge at 400 MPa lies below the ceiling.
        LineCase{"TopEdge", 700, 80, 0, 100, 400, {{3.75, 400, 6.96875, 142.5, K::Inclined}}},
        // A bottom edge at 150 MPa comes before the floor.
        LineCase{"BottomEdge", 700, 80, 0, 150, 500, {{3.2375, 441, 6.875, 150, K::Inclined}}},
        // A shallow line leaves through the right edge.
        LineCase{"RightEdge", 500, 30, 0, 100, 500, {{3, 410, 7, 290, K::Inclined}}},
        // The bilinear model: the inclined part ends at the knee, the level runs to the edge.
        LineCase{"Knee",
                 700,
                 80,
                 300,
                 100,
                 500,
                 {{3.2375, 441, 5, 300, K::Inclined}, {5, 300, 7, 300, K::Level}}},
        // A level below the stress limits leaves a plain inclined line.
        LineCase{"LevelBelowLimits",
                 700,
                 80,
                 80,
                 100,
                 500,
                 {{3.2375, 441, 6.96875, 142.5, K::Inclined}}},
        // A level above the line's upper end: one horizontal line from the upper end's life.
        LineCase{"LevelAboveUpperEnd", 700, 80, 460, 100, 500, {{3.2375, 460, 7, 460, K::Level}}}),
    [](const auto& param) { return std::string(param.param.name); });

// The line drawer leaves its end points and the knee for the P-S-N drawer.
TEST(LineDrawer, Trace) {
  CurveInputs in = SemiLogInputs(700, 80);
  in.E = 300;
  CurveTrace trace;
  SampleLineCurve(in, trace);
  EXPECT_NEAR(trace.pointLife, 3.2375, kTol);
  EXPECT_NEAR(trace.pointStress, 441, kTol);
  EXPECT_NEAR(trace.nextLife, 6.96875, kTol);
  EXPECT_NEAR(trace.nextStress, 142.5, kTol);
  EXPECT_NEAR(trace.kneeLife, 5, kTol);
}

// On double-logarithmic axes the bounds are the logs of 1.05 x maxStress and 0.95 x minStress.
TEST(LineDrawer, DoubleLogBounds) {
  CurveInputs in = SemiLogInputs(3.5, 0.2);
  in.doubleLog = true;
  in.stressAxisLower = 2;
  in.stressAxisUpper = std::log10(500);
  CurveTrace trace;
  const auto segments = SampleLineCurve(in, trace);
  ASSERT_EQ(segments.size(), 1u);
  const double ceiling = std::log10(441.0);
  const double floor = std::log10(142.5);
  ExpectSegment(segments[0], (3.5 - ceiling) / 0.2, ceiling, (3.5 - floor) / 0.2, floor,
                K::Inclined);
}

double CurveF(double A, double B, double D, double x) {
  return std::pow(10.0, A) * std::pow(10.0, -B * x) + D;
}

// Consecutive stretches join and advance by 0.005 decade, the last one perhaps shorter.
void ExpectJoinedSteps(const std::vector<CurveSegment>& segments) {
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].kind, K::Stretch);
    EXPECT_LE(segments[i].toLife - segments[i].fromLife, 0.005 + 1e-12);
    EXPECT_GT(segments[i].toLife, segments[i].fromLife);
    if (i > 0) {
      EXPECT_EQ(segments[i].fromLife, segments[i - 1].toLife);
      EXPECT_EQ(segments[i].fromStress, segments[i - 1].toStress);
    }
  }
}

// The curve trace takes each stretch's stress at its start life, so its first stretch is level
// and the trace runs one step behind the model; it ends at the right edge here.
TEST(CurveDrawer, TraceRunsOneStepBehind) {
  CurveInputs in = SemiLogInputs(4, 0.4);
  in.D = 200;
  CurveTrace trace;
  const auto segments = SampleCurveCurve(in, trace);
  ASSERT_GT(segments.size(), 500u);
  ExpectJoinedSteps(segments);
  const double x0 = (4 - std::log10(241.0)) / 0.4;  // the ceiling 441 MPa
  ExpectSegment(segments.front(), x0, 441, x0 + 0.005, 441, K::Stretch);
  for (const CurveSegment& s : segments) {
    EXPECT_NEAR(s.toStress, CurveF(4, 0.4, 200, s.fromLife), kTol);
  }
  EXPECT_EQ(segments.back().toLife, 7);
  EXPECT_EQ(trace.startLife, segments.front().fromLife);
  EXPECT_EQ(trace.startStress, segments.front().fromStress);
  EXPECT_EQ(trace.endLife, 7);
  EXPECT_EQ(trace.endStress, segments.back().toStress);
  // At most 200 stretches per decade.
  EXPECT_EQ(segments.size(), static_cast<std::size_t>(std::ceil((7 - x0) / 0.005)));
}

// Absurd coefficients can put the start of the trace billions of decades left of the diagram;
// such a trace is not drawn instead of stalling the program.
TEST(CurveDrawer, TraceFarOutsideTheDiagramIsNotDrawn) {
  CurveInputs in = SemiLogInputs(3, -1e-12);  // rising: the ceiling lies far left
  CurveTrace trace;
  EXPECT_TRUE(SampleCurveCurve(in, trace).empty());
  EXPECT_FALSE(trace.hasCurve);
  EXPECT_TRUE(SampleCurvePsnCurve(in, 1.0, trace).empty());
}

// Stopping rules: the trace ends at the first stress at or below 0.95 x minStress, or on the
// bottom edge when that comes first.
TEST(CurveDrawer, StopsAtFloorOrBottom) {
  {
    CurveInputs in = SemiLogInputs(4, 0.4);
    CurveTrace trace;
    const auto segments = SampleCurveCurve(in, trace);
    ASSERT_GE(segments.size(), 2u);
    EXPECT_LE(segments.back().toStress, 142.5);
    EXPECT_GT(segments[segments.size() - 2].toStress, 142.5);
    EXPECT_LT(trace.endLife, 7);
  }
  {
    CurveInputs in = SemiLogInputs(4, 0.4);
    in.stressAxisLower = 150;  // above the floor 142.5
    CurveTrace trace;
    const auto segments = SampleCurveCurve(in, trace);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back().toStress, 150);
    EXPECT_EQ(trace.endStress, 150);
  }
}

double HyperbolaF(const CurveInputs& in, double x) {
  const double u = in.B * x - in.A + in.E;
  return (std::sqrt(u * u + 4 * in.C) - (in.B * x - in.A - in.E)) / 2;
}

// The hyperbola trace takes each stretch's stress at its end life, and runs to the right edge
// above its asymptote E.
TEST(HyperbolaDrawer, TraceAtEndLife) {
  CurveInputs in = SemiLogInputs(1000, 130);
  in.E = 235;
  in.C = 300;
  in.minStress = 230;  // the floor 218.5 lies below the asymptote
  CurveTrace trace;
  const auto segments = SampleHyperbolaCurve(in, trace);
  ASSERT_FALSE(segments.empty());
  ExpectJoinedSteps(segments);
  for (const CurveSegment& s : segments) EXPECT_NEAR(s.toStress, HyperbolaF(in, s.toLife), kTol);
  EXPECT_NEAR(segments.front().fromStress, 441, kTol);
  EXPECT_EQ(segments.back().toLife, 7);
}

// With C = 0 the hyperbola is the line A - B x above E joined to the level E.
TEST(HyperbolaDrawer, ZeroShapeIsTheBilinearShape) {
  CurveInputs in = SemiLogInputs(1000, 130);
  in.E = 235;
  in.C = 0;
  in.minStress = 200;
  CurveTrace trace;
  const auto segments = SampleHyperbolaCurve(in, trace);
  ASSERT_FALSE(segments.empty());
  for (const CurveSegment& s : segments) {
    EXPECT_NEAR(s.toStress, std::max(1000 - 130 * s.toLife, 235.0), kTol);
  }
}

struct EquationCase {
  const char* modelName;
  double B, A, D, C, E;
  const char* text;
};

// The equation texts, every number as "0.0000E+0", with the two blanks after "=" of the line.
TEST(EquationText, PerFamilyAndAxis) {
  const EquationCase cases[] = {
      {"Semi-logarithmic linear model", 123.45, 987.65, 0, 0, 0,
       "σ =  - 1.2345E+2 * log(N) + 9.8765E+2"},
      {"Double logarithmic bilinear model", 0.1, 3.5, 0, 0, 2.3,
       "log(σ) =  - 1.0000E-1 * log(N) + 3.5000E+0"},
      {"Semi-logarithmic linear model", 80, -1, 0, 0, 0, "σ =  - 8.0000E+1 * log(N) + -1.0000E+0"},
      {"Semi-logarithmic curve model", 0.25, 3.1, 50, 0, 0,
       "log(σ - 5.0000E+1) = - 2.5000E-1 * log(N) + 3.1000E+0"},
      {"Double logarithmic curve model", 0.25, 3.1, -50, 0, 0,
       "log(σ - 5.0000E+1) = - 2.5000E-1 * log(N) + 3.1000E+0"},
      {"Semi-logarithmic hyperbola model", 10, 500, 0, 0.01, 200,
       "(σ - 2.0000E+2) * (SD + 1.0000E+1 * log(N) - 5.0000E+2) = 1.0000E-2"},
      {"Double logarithmic hyperbola model", 0.1, 3, 0, 0.001, 2.3,
       "(log(σ) - 2.3000E+0) * (log(SD) + 1.0000E-1 * log(N) - 3.0000E+0) = 1.0000E-3"},
      {"Semi-logarithmic spline model", 1, 1, 1, 1, 1, ""},
  };
  for (const EquationCase& c : cases) {
    AnalysisSettings settings;
    settings.modelName = c.modelName;
    settings.axisName =
        std::string(c.modelName).starts_with("Double") ? "Double logarithmic" : "Semi-logarithmic";
    FitResult r;
    r.coefB = c.B;
    r.coefA = c.A;
    r.offsetD = c.D;
    r.shapeC = c.C;
    r.levelE = c.E;
    EXPECT_EQ(EquationText(settings, r), c.text) << c.modelName;
  }
}

// The drawers on the canvas: the fitted line nearest(lineWidth) pixels wide in lineColour,
// halves to even, and the width back to one pixel afterwards.
TEST(RegressionCurve, LineWidthsAndColour) {
  const double widths[] = {1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
  const std::int32_t pixels[] = {1, 2, 2, 2, 3, 4, 4};
  for (std::size_t i = 0; i < std::size(widths); ++i) {
    DiagramFixture f;
    f.StandardSemiLog();
    DrawFrame(f.diagram);
    f.surface.Reset();
    f.drawing.lineWidth = widths[i];
    f.drawing.lineColour = 0x0000FF;
    f.result.coefA = 700;
    f.result.coefB = 80;
    DrawRegressionCurve(f.diagram);
    const auto lines = f.surface.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen, (Pen{PenStyle::Solid, pixels[i], 0x0000FF})) << widths[i];
    // (3.2375, 441) and (6.96875, 142.5) through the canvas's scale.
    EXPECT_EQ(lines[0].from, (Point{79, 50}));
    EXPECT_EQ(lines[0].to, (Point{360, 239}));
    EXPECT_EQ(f.canvas.DrawWidth(), 1);
    EXPECT_EQ(f.result.equationText, "σ =  - 8.0000E+1 * log(N) + 7.0000E+2");
  }
}

// The drawer follows the model name: curve and hyperbola models draw their traces, an unknown
// model draws nothing and leaves the equation.
TEST(RegressionCurve, ChosenByModelName) {
  struct Case {
    const char* model;
    bool many;
  };
  for (const Case c : {Case{"curve model", true}, Case{"hyperbola model", true},
                       Case{"linear model", false}, Case{"spline model", false}}) {
    DiagramFixture f;
    f.StandardSemiLog();
    f.Axis("Semi-logarithmic", c.model);
    DrawFrame(f.diagram);
    f.surface.Reset();
    f.result = FitResult{};
    f.result.coefA = std::string(c.model) == "curve model" ? 4 : 1000;
    f.result.coefB = std::string(c.model) == "curve model" ? 0.4 : 130;
    f.result.offsetD = 200;
    f.result.levelE = 235;
    f.result.shapeC = 300;
    f.result.equationText = "before";
    DrawRegressionCurve(f.diagram);
    if (std::string(c.model) == "spline model") {
      EXPECT_EQ(f.CountOf(SurfaceOp::LineTo), 0u);
      EXPECT_EQ(f.result.equationText, "before");
    } else {
      EXPECT_EQ(f.CountOf(SurfaceOp::LineTo) > 100, c.many) << c.model;
      EXPECT_NE(f.result.equationText, "before");
    }
  }
}

// A curve whose start stress lies at or below D (a manual top edge under the offset) reaches the
// logarithm of a value at or below zero: the trace ends before it starts, the equation is
// still written, and the P-S-N curves that would follow it draw nothing.
TEST(LogarithmFault, StartAtOrBelowOffsetEndsTheTrace) {
  for (const bool doubleLog : {false, true}) {
    DiagramFixture f;
    f.StandardSemiLog();
    f.Axis(doubleLog ? "Double logarithmic" : "Semi-logarithmic", "curve model");
    DrawFrame(f.diagram);
    f.surface.Reset();
    f.drawing.stressAxisUpper = doubleLog ? std::log10(180.0) : 180;
    f.result.coefA = 4;
    f.result.coefB = 0.4;
    f.result.offsetD = 200;
    f.result.standardDeviation = 10;
    f.settings.psnCoefficient = -1.28155079437419;
    ASSERT_NO_THROW(DrawRegressionCurve(f.diagram));
    EXPECT_FALSE(f.trace.hasCurve);
    EXPECT_EQ(f.CountOf(SurfaceOp::LineTo), 0u);
    EXPECT_EQ(f.result.equationText, "log(σ - 2.0000E+2) = - 4.0000E-1 * log(N) + 4.0000E+0");
    ASSERT_NO_THROW(DrawPsnCurve(f.diagram));
    EXPECT_EQ(f.CountOf(SurfaceOp::LineTo), 0u);
    EXPECT_EQ(f.canvas.DrawWidth(), 1);
  }
}

// A steep double-logarithmic curve without offset falls 5 decades of stress per stretch, so one
// stretch can jump from above the floor (log 0.95e-253) to 10^A x 10^(-B x) below 1e-255: the
// stretches drawn so far stay and the trace ends at the last point reached.
TEST(LogarithmFault, MidTraceValueBelowFloorEndsTheTrace) {
  CurveInputs in;
  in.doubleLog = true;
  in.lifeAxisLower = 0;
  in.lifeAxisUpper = 10;
  in.stressAxisLower = -300;
  in.stressAxisUpper = 3;
  in.maxStress = 1000;
  in.minStress = 1e-253;
  in.A = 3;
  in.B = 1000;
  CurveTrace trace;
  std::vector<CurveSegment> segments;
  ASSERT_NO_THROW(segments = SampleCurveCurve(in, trace));
  // Stretch k ends at 3 - 5k; stretch 52 would need the logarithm of 1e-257.
  ASSERT_EQ(segments.size(), 52u);
  EXPECT_NEAR(segments.back().toStress, -252, 1e-6);
  EXPECT_GT(segments.back().toStress, std::log10(0.95e-253));
  EXPECT_TRUE(trace.hasCurve);
  EXPECT_EQ(trace.endLife, segments.back().toLife);
  EXPECT_EQ(trace.endStress, segments.back().toStress);
}

// A slope of 0 leaves the life of a stress undefined: the line is not drawn and nothing throws.
TEST(LogarithmFault, ZeroSlopeDrawsNothing) {
  CurveInputs in = SemiLogInputs(300, 0);
  CurveTrace trace;
  std::vector<CurveSegment> segments;
  ASSERT_NO_THROW(segments = SampleLineCurve(in, trace));
  EXPECT_TRUE(segments.empty());
  EXPECT_FALSE(trace.hasCurve);
}

}  // namespace
}  // namespace sn
