// Tests of the diagram frame: axis limits, labels, plotting area, titles and rejected scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DiagramFixture.h"
#include "core/Arithmetic.h"
#include "render/Diagram.h"

namespace sn {
namespace {

using test::DiagramFixture;

constexpr double kLog500 = 2.6989700043360187;  // SafeLog10(5) + 2, the limit 500 MPa

// The stress labels printed by the frame: the texts a number gets, in drawing order, between the
// life labels and the designation.
std::vector<std::string> StressLabels(const DiagramFixture& f) {
  std::vector<std::string> labels;
  bool designation = false;
  for (const RecordedText& t : f.surface.Texts()) {
    if (t.text == "RK-2-93") designation = true;
    // Stress labels stand left of the plotting area; life labels below it.
    if (!designation && t.at.x < 61 && t.text != "10") labels.push_back(t.text);
  }
  return labels;
}

// The stress ticks: lines that start on the left edge of the plotting area and run right.
std::vector<std::int32_t> LeftStressTickRows(const DiagramFixture& f) {
  std::vector<std::int32_t> rows;
  for (const RecordedLine& l : f.surface.Lines()) {
    if (l.from.x == 61 && l.to.x > 61 && l.from.y == l.to.y) rows.push_back(l.from.y);
  }
  return rows;
}

struct LimitCase {
  const char* name;
  const char* axis;
  double minCycles, maxCycles, minStress, maxStress;
  double lifeLower, lifeUpper, stressLower, stressUpper;
  std::vector<std::string> labels;
};

class FrameLimits : public ::testing::TestWithParam<LimitCase> {};

// Automatic limits and the labels of the stress axis for the data extremes.
TEST_P(FrameLimits, AutomaticLimitsAndStressLabels) {
  const LimitCase& c = GetParam();
  DiagramFixture f;
  f.Extremes(c.minCycles, c.maxCycles, c.minStress, c.maxStress);
  f.Axis(c.axis);
  DrawFrame(f.diagram);
  EXPECT_NE(f.drawing.scaleState, "bad");
  EXPECT_EQ(f.drawing.lifeAxisLower, c.lifeLower);
  EXPECT_EQ(f.drawing.lifeAxisUpper, c.lifeUpper);
  EXPECT_DOUBLE_EQ(f.drawing.stressAxisLower, c.stressLower);
  EXPECT_DOUBLE_EQ(f.drawing.stressAxisUpper, c.stressUpper);
  EXPECT_EQ(StressLabels(f), c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Examples,
    FrameLimits,
    ::testing::Values(
        // log10 12,000 lies within 0.24 decade of 4, so the lower decade moves down to 3.
        LimitCase{"SemiLog150To420",
                  "Semi-logarithmic",
                  12000,
                  3e6,
                  150,
                  420,
                  3,
                  7,
                  100,
                  500,
                  {" 100 ", " 200 ", " 300 ", " 400 ", " 500 "}},
        LimitCase{"DoubleLog150To420",
                  "Double logarithmic",
                  12000,
                  3e6,
                  150,
                  420,
                  3,
                  7,
                  2,
                  kLog500,
                  {" 500 ", " 400 ", " 300 ", " 200 ", " 100 "}},
        LimitCase{"DoubleLog80To350",
                  "Double logarithmic",
                  12000,
                  3e6,
                  80,
                  350,
                  3,
                  7,
                  1 + SafeLog10(6),
                  kLog500,
                  {" 500 ", " 400 ", " 300 ", " 200 ", " 100 ", " 90 ", " 80 ", " 70 ", " 60 "}},
        // A single step below the top gets the extra value 350.
        LimitCase{"DoubleLog310To370",
                  "Double logarithmic",
                  12000,
                  3e6,
                  310,
                  370,
                  3,
                  7,
                  2 + SafeLog10(3),
                  2 + SafeLog10(4),
                  {" 400 ", " 300 ", " 350 "}},
        // Narrow data: limits on the 50-MPa grid, step 50, one decade of life.
        LimitCase{"SemiLog210To240",
                  "Semi-logarithmic",
                  2e5,
                  6e5,
                  210,
                  240,
                  5,
                  6,
                  200,
                  250,
                  {" 200 ", " 250 "}}),
    [](const auto& param) { return std::string(param.param.name); });

// The semi-logarithmic 150 to 420 MPa case: span 350 widened to 400, step 100 in 4 intervals;
// every label has its tick, on the pixel rows the plotting area's mapping gives.
TEST(DiagramFrame, SemiLogStepsAndTickRows) {
  DiagramFixture f;
  f.StandardSemiLog();
  DrawFrame(f.diagram);
  EXPECT_EQ(f.scale.stressStep, 100);
  EXPECT_EQ(f.scale.stressIntervals, 4);
  EXPECT_EQ(f.scale.lifeSpan, 4);
  EXPECT_EQ(f.scale.stressSpan, 400);
  EXPECT_DOUBLE_EQ(f.scale.pxPerLife, 301.0 / 4);
  EXPECT_DOUBLE_EQ(f.scale.pxPerStress, 253.0 / 400);
  // v = 100, 200, ..., 500 through the canvas's scale: (v - 520) / -500 * 317.
  EXPECT_EQ(LeftStressTickRows(f), (std::vector<std::int32_t>{266, 203, 139, 76, 13}));
}

// The plotting area always lands on the same pixels, whatever the limits.
TEST(DiagramFrame, PlottingAreaCorners) {
  struct Case {
    const char* axis;
    double minCycles, maxCycles, minStress, maxStress;
  };
  const Case cases[] = {{"Semi-logarithmic", 12000, 3e6, 150, 420},
                        {"Double logarithmic", 12000, 3e6, 80, 350},
                        {"Semi-logarithmic", 150, 2e9, 1, 1000},
                        {"Double logarithmic", 2e5, 3e5, 310, 370}};
  for (const Case& c : cases) {
    DiagramFixture f;
    f.Extremes(c.minCycles, c.maxCycles, c.minStress, c.maxStress);
    f.Axis(c.axis);
    DrawFrame(f.diagram);
    const auto figures = f.surface.Figures();
    ASSERT_FALSE(figures.empty());
    const RecordedFigure& area = figures.front();
    EXPECT_EQ(area.op, SurfaceOp::Polygon);
    EXPECT_EQ(area.points, (std::vector<Point>{{61, 13}, {61, 266}, {362, 266}, {362, 13}}))
        << c.axis << " " << c.minStress;
    EXPECT_EQ(area.pen, (Pen{PenStyle::Solid, 1, kBlack}));
    EXPECT_EQ(area.brush, (Brush{f.drawing.backgroundColour, false}));
  }
}

// The life axis: a "10" and a raised exponent per decade, and a tick at each decade and at
// 5 x 10^(i-1); every scaled line of the frame is one black pixel wide.
TEST(DiagramFrame, LifeLabelsAndTicks) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.backgroundColour = 0xCCFFFF;
  DrawFrame(f.diagram);
  std::vector<std::pair<Point, std::string>> life;
  for (const RecordedText& t : f.surface.Texts()) {
    if (t.at.y >= 266 && t.at.y < 290) life.emplace_back(t.at, t.text);
  }
  ASSERT_EQ(life.size(), 10u);
  EXPECT_EQ(life[0], std::make_pair(Point{354, 270}, std::string("10")));
  EXPECT_EQ(life[1], std::make_pair(Point{366, 268}, std::string(" 7 ")));
  EXPECT_EQ(life[9], std::make_pair(Point{65, 268}, std::string(" 3 ")));
  // Decade ticks at the top edge, 0.03 of the stress span long (7.59 pixels).
  std::vector<std::int32_t> topTicks;
  for (const RecordedLine& l : f.surface.Lines()) {
    EXPECT_EQ(l.pen, (Pen{PenStyle::Solid, 1, kBlack}));
    if (l.from.y == 13 && l.to.y > 13 && l.from.x == l.to.x) topTicks.push_back(l.from.x);
  }
  // 3 to 7 at 61 + (i - 3) * 75.25, then the minor ticks at i - 0.30103 for i = 7 down to 4.
  EXPECT_EQ(topTicks, (std::vector<std::int32_t>{362, 287, 211, 136, 61, 339, 264, 189, 114}));
}

// FT2 draws grid lines over the whole plotting area in place of ticks.
TEST(DiagramFrame, GridFrame) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.frameType = FrameType::FT2;
  DrawFrame(f.diagram);
  std::size_t fullHeight = 0;
  std::size_t fullWidth = 0;
  for (const RecordedLine& l : f.surface.Lines()) {
    if (l.from.x == l.to.x && std::abs(l.from.y - l.to.y) == 253) ++fullHeight;
    if (l.from.y == l.to.y && std::abs(l.from.x - l.to.x) == 301) ++fullWidth;
  }
  // Five decades; four minor places, each drawn from the top and from the bottom edge.
  EXPECT_EQ(fullHeight, 5u + 8u);
  // Five stress values, each drawn from the right and from the left edge.
  EXPECT_EQ(fullWidth, 10u);
}

struct ManualLifeCase {
  const char* upperText;
  double upper;
};

// Manual life limits: "^", "e" or "E" introduce a decimal exponent of 10 and what stands before
// is ignored; the limit is SafeLog10 of the value, so 10^6 gives 5.999999999999999.
TEST(DiagramFrame, ManualLifeLimits) {
  const ManualLifeCase cases[] = {{"1e6", 5.999999999999999},
                                  {"10^6", 5.999999999999999},
                                  {"1E+06", 5.999999999999999},
                                  {"2e6", 5.999999999999999},
                                  {"100000000", 8},
                                  {"abc", 7},
                                  {"", 7},
                                  {"2e", 7}};
  for (const ManualLifeCase& c : cases) {
    DiagramFixture f;
    f.StandardSemiLog();
    f.drawing.manualScale = true;
    f.drawing.lifeUpperText = c.upperText;
    DrawFrame(f.diagram);
    EXPECT_EQ(f.drawing.lifeAxisUpper, c.upper) << c.upperText;
    EXPECT_EQ(f.drawing.lifeAxisLower, 3) << c.upperText;
    EXPECT_EQ(f.scale.lifeSpan, c.upper - 3) << c.upperText;
  }
}

// The parsed values are kept; a text that is no number leaves the value alone.
TEST(DiagramFrame, ManualLimitTextsParse) {
  EXPECT_EQ(ParseLifeLimitText("2e6"), 1e6);
  EXPECT_EQ(ParseLifeLimitText("x^3"), 1000);
  EXPECT_EQ(ParseLifeLimitText("50000"), 50000);
  EXPECT_EQ(ParseLifeLimitText(" 50000 "), 50000);
  EXPECT_EQ(ParseLifeLimitText("abc"), std::nullopt);
  EXPECT_EQ(ParseLifeLimitText("1,000"), std::nullopt);
  EXPECT_EQ(ParseStressLimitText("120"), 120);
  EXPECT_EQ(ParseStressLimitText("-5.5"), -5.5);
  EXPECT_EQ(ParseStressLimitText("+1.2E2"), 120);
  EXPECT_EQ(ParseStressLimitText("10^2"), std::nullopt);
  EXPECT_EQ(ParseStressLimitText("inf"), std::nullopt);
  EXPECT_EQ(ParseStressLimitText("."), std::nullopt);
}

// A manual lower life limit of 50,000 cycles: limit 4.699, decade ticks from 7 down to 5, and
// no label at the left edge.
TEST(DiagramFrame, ManualLowerLifeLimitOffTheDecade) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.manualScale = true;
  f.drawing.lifeLowerText = "50000";
  DrawFrame(f.diagram);
  EXPECT_DOUBLE_EQ(f.drawing.lifeAxisLower, SafeLog10(50000));
  EXPECT_EQ(f.scale.lifeLimitValues.lower, 50000);
  std::vector<std::string> exponents;
  for (const RecordedText& t : f.surface.Texts()) {
    if (t.at.y >= 266 && t.at.y < 290 && t.text != "10") exponents.push_back(t.text);
  }
  EXPECT_EQ(exponents, (std::vector<std::string>{" 7 ", " 6 ", " 5 "}));
  for (const RecordedText& t : f.surface.Texts()) {
    if (t.text == "10") {
      EXPECT_GT(t.at.x, 61) << "a label at the left edge";
    }
  }
}

// A manual lower stress limit of 120 on semi-logarithmic axes is labelled without a tick; the
// ticks start at 150.
TEST(DiagramFrame, ManualLowerStressLimitOffTheGrid) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.manualScale = true;
  f.drawing.stressLowerText = "120";
  DrawFrame(f.diagram);
  EXPECT_EQ(f.drawing.stressAxisLower, 120);
  EXPECT_EQ(f.scale.stressLimitValues.lower, 120);
  EXPECT_EQ(f.scale.stressStep, 100);  // 380 MPa: 50 x (380 div 300 + 1)
  const auto labels = StressLabels(f);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0], " 120 ");
  EXPECT_EQ(labels[1], " 150 ");
  EXPECT_EQ(labels.back(), " 500 ");
  // Ticks at 150, 250, 350, 450 only, at (v - 519) / -475 * 317; 120 stands on row 266.
  EXPECT_EQ(LeftStressTickRows(f), (std::vector<std::int32_t>{246, 180, 113, 46}));
}

// A manual double-logarithmic lower limit above the next value of the walk ends it there.
TEST(DiagramFrame, ManualDoubleLogLowerLimitEndsTheLabels) {
  DiagramFixture f;
  f.Extremes(12000, 3e6, 150, 420);
  f.Axis("Double logarithmic");
  f.drawing.manualScale = true;
  f.drawing.stressLowerText = "250";
  DrawFrame(f.diagram);
  EXPECT_EQ(StressLabels(f), (std::vector<std::string>{" 500 ", " 400 ", " 300 ", " 250 "}));
}

// The designation and titles: Arial without the watermark; with either override the watermark
// comes first and everything after it is set in Times New Roman.
TEST(DiagramFrame, TitlesAndWatermark) {
  for (int override = 0; override < 3; ++override) {
    DiagramFixture f;
    f.StandardSemiLog();
    f.settings.ignoreStressRange = override == 1;
    f.settings.ignoreDataCount = override == 2;
    DrawFrame(f.diagram);
    std::vector<RecordedText> pixelTexts;
    for (const RecordedText& t : f.surface.Texts()) {
      if (t.font.weight == 500) pixelTexts.push_back(t);
    }
    const std::string face = override == 0 ? "Arial" : "Times New Roman";
    ASSERT_EQ(pixelTexts.size(), override == 0 ? 3u : 4u);
    std::size_t i = 0;
    if (override != 0) {
      const RecordedText& w = pixelTexts[i++];
      EXPECT_EQ(w.text, "NOT SATISFIED");
      EXPECT_EQ(w.at, (Point{180, 120}));
      EXPECT_EQ(w.align, TextAlign::Centre);
      EXPECT_EQ(w.colour, 0xE6E6E6u);
      EXPECT_EQ(w.font.height, -50);
      EXPECT_EQ(w.font.escapement, 450);
      EXPECT_EQ(w.font.faceName, "Times New Roman");
    }
    const RecordedText& designation = pixelTexts[i++];
    EXPECT_EQ(designation.text, "RK-2-93");
    EXPECT_EQ(designation.at, (Point{317, 52}));
    EXPECT_EQ(designation.align, TextAlign::Left);
    EXPECT_EQ(designation.font.height, -10);
    EXPECT_EQ(designation.font.faceName, face);
    EXPECT_EQ(designation.colour, kBlack);
    const RecordedText& stress = pixelTexts[i++];
    EXPECT_EQ(stress.text, "Stress amplitude  σa (MPa)");
    EXPECT_EQ(stress.at, (Point{5, 140}));
    EXPECT_EQ(stress.font.escapement, 900);
    EXPECT_EQ(stress.font.height, -12);
    EXPECT_EQ(stress.font.faceName, face);
    const RecordedText& life = pixelTexts[i++];
    EXPECT_EQ(life.text, "Number of cycles to failure  Nf");
    EXPECT_EQ(life.at, (Point{212, 295}));
    EXPECT_EQ(life.align, TextAlign::Centre);
    EXPECT_EQ(life.font.escapement, 0);
    EXPECT_EQ(life.font.faceName, face);
  }
}

// The designation box is blanked in the background colour before the designation.
TEST(DiagramFrame, DesignationBox) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.backgroundColour = 0x123456;
  DrawFrame(f.diagram);
  bool found = false;
  for (const RecordedFigure& fig : f.surface.Figures()) {
    if (fig.op == SurfaceOp::Rectangle && fig.box == Box{312, 51, 358, 64}) {
      found = true;
      EXPECT_EQ(fig.pen, (Pen{PenStyle::Solid, 1, 0x123456}));
      EXPECT_EQ(fig.brush, (Brush{0x123456, false}));
    }
  }
  EXPECT_TRUE(found);
}

// With the status bar hidden the titles move down to 310 and 150 and the frame keeps them; the
// scaled items follow the taller canvas while the plotting area stays on its pixels.
TEST(DiagramFrame, StatusBarHidden) {
  DiagramFixture f;
  f.StandardSemiLog();
  SetTitleRows(f.scale, false);
  f.canvas.Resize(ScreenCanvas::kWidth, ScreenCanvas::kHeightNoStatusBar);
  DrawFrame(f.diagram);
  EXPECT_EQ(f.scale.lifeTitleTop, 310);
  EXPECT_EQ(f.scale.stressTitleCentre, 150);
  EXPECT_EQ(f.surface.Figures().front().points.back(), (Point{362, 13}));
  // The label 100 MPa: y = 110 at (110 - 520) / -500 * 334 = 273.88.
  const auto& texts = f.surface.Texts();
  const auto label = std::find_if(texts.begin(), texts.end(),
                                  [](const RecordedText& t) { return t.text == " 100 "; });
  ASSERT_NE(label, texts.end());
  EXPECT_EQ(label->at.y, 274);
  SetTitleRows(f.scale, true);
  DrawFrame(f.diagram);
  EXPECT_EQ(f.scale.lifeTitleTop, 295);
  EXPECT_EQ(f.scale.stressTitleCentre, 140);
}

struct BadScaleCase {
  const char* name;
  const char* axis;
  const char* lifeLower;
  const char* lifeUpper;
  const char* stressLower;
  const char* stressUpper;
};

// Limits that give no diagram (a logarithm of zero or a negative limit, a reversed or empty
// span) set the scale "bad" and leave nothing but the cleared canvas; the program goes on.
TEST(DiagramFrame, RejectedScales) {
  const BadScaleCase cases[] = {
      {"lower life 0", "Semi-logarithmic", "0", "", "", ""},
      {"upper life negative", "Semi-logarithmic", "", "-1e3", "", ""},
      {"life exponent underflows to 0", "Semi-logarithmic", "10^-400", "", "", ""},
      {"double-log stress 0", "Double logarithmic", "", "", "0", ""},
      {"double-log stress negative", "Double logarithmic", "", "", "", "-300"},
      {"stress reversed", "Semi-logarithmic", "", "", "400", "300"},
      {"stress span 0", "Semi-logarithmic", "", "", "300", "300"},
      {"life span 0", "Semi-logarithmic", "1e5", "1e5", "", ""},
      {"life reversed", "Double logarithmic", "1e7", "1e4", "", ""},
      {"upper life overflows", "Semi-logarithmic", "1e4", "1e400", "100", "500"},
      {"stress 0 to 1e20", "Semi-logarithmic", "", "", "0", "1e20"},
      {"stress -1e20 to 500", "Semi-logarithmic", "", "", "-1e20", "500"},
      {"stress 100 to 1e308", "Semi-logarithmic", "", "", "100", "1e308"},
      {"upper stress 1e30", "Semi-logarithmic", "", "", "", "1e30"},
      {"double-log upper stress 1e30", "Double logarithmic", "", "", "", "1e30"},
  };
  for (const BadScaleCase& c : cases) {
    DiagramFixture f;
    f.Extremes(12000, 3e6, 150, 420);
    f.Axis(c.axis);
    f.drawing.manualScale = true;
    f.drawing.lifeLowerText = c.lifeLower;
    f.drawing.lifeUpperText = c.lifeUpper;
    f.drawing.stressLowerText = c.stressLower;
    f.drawing.stressUpperText = c.stressUpper;
    ASSERT_NO_THROW(DrawFrame(f.diagram)) << c.name;
    EXPECT_EQ(f.drawing.scaleState, "bad") << c.name;
    EXPECT_TRUE(f.OnlyCleared()) << c.name << "\n" << f.surface.Dump();
  }
}

// Absurd data give automatic limits that cannot be drawn: a bad scale, at once, whatever the
// overrides.
TEST(DiagramFrame, AbsurdDataRejectTheScale) {
  const struct {
    const char* axis;
    double maxStress;
  } cases[] = {{"Semi-logarithmic", 1e14},
               {"Semi-logarithmic", 1e16},
               {"Semi-logarithmic", 1e300},
               {"Double logarithmic", 1e19},
               {"Double logarithmic", 1e300}};
  for (const auto& c : cases) {
    for (const bool overridden : {false, true}) {
      DiagramFixture f;
      f.Extremes(12000, 3e6, 150, c.maxStress);
      f.Axis(c.axis);
      f.settings.ignoreStressRange = overridden;
      f.settings.ignoreDataCount = overridden;
      DrawFrame(f.diagram);
      EXPECT_EQ(f.drawing.scaleState, "bad") << c.axis << " " << c.maxStress;
      EXPECT_TRUE(f.OnlyCleared()) << c.axis << " " << c.maxStress;
    }
  }
}

// Extreme limits that can still be drawn: a specimen at 1e17 MPa on double-logarithmic axes is
// labelled down from 4e18 by leading digits (no step wraps past the 64-bit range); a 32768 MPa
// span at 1e20 MPa, where a step is below the spacing of the doubles, ends after its six ticks.
TEST(DiagramFrame, ExtremeButDrawableLimits) {
  {
    DiagramFixture f;
    f.Extremes(12000, 3e6, 150, 1e17);
    f.Axis("Double logarithmic");
    DrawFrame(f.diagram);
    ASSERT_NE(f.drawing.scaleState, "bad");
    const auto labels = DoubleLogStressLabels(f.drawing, f.scale);
    ASSERT_GE(labels.size(), 6u);
    // The top is 10^upper as computed (4e18 give or take the doubles' spacing), then 4e18 on.
    EXPECT_NEAR(static_cast<double>(labels[0].value), 4e18, 4e3);
    EXPECT_EQ(labels[1].value, 4000000000000000000);
    EXPECT_EQ(labels[2].value, 3000000000000000000);
    EXPECT_EQ(labels[4].value, 1000000000000000000);
    EXPECT_EQ(labels[5].value, 900000000000000000);
    for (std::size_t k = 1; k < labels.size(); ++k) {
      EXPECT_GT(labels[k].value, 0);
      EXPECT_LT(labels[k].value, labels[k - 1].value);
    }
  }
  {
    DiagramFixture f;
    f.StandardSemiLog();
    f.drawing.manualScale = true;
    f.drawing.stressLowerText = "1e20";
    f.drawing.stressUpperText = "100000000000000032768";
    DrawFrame(f.diagram);
    ASSERT_NE(f.drawing.scaleState, "bad");
    EXPECT_EQ(f.scale.stressStep, 5500);
    EXPECT_EQ(LeftStressTickRows(f).size(), 6u);
  }
}

// A negative manual lower limit on the linear stress axis is a valid scale.
TEST(DiagramFrame, NegativeLinearStressLimitIsValid) {
  DiagramFixture f;
  f.StandardSemiLog();
  f.drawing.manualScale = true;
  f.drawing.stressLowerText = "-100";
  DrawFrame(f.diagram);
  EXPECT_NE(f.drawing.scaleState, "bad");
  EXPECT_EQ(f.drawing.stressAxisLower, -100);
  EXPECT_EQ(f.scale.stressStep, 150);  // 600 MPa: 50 x (600 div 300 + 1)
}

}  // namespace
}  // namespace sn
