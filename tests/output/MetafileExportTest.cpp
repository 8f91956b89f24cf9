// Tests of the metafile diagram: the written file read back record by record and compared with
// the frame, labels, markers and curves in metafile units, and the export's refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Arithmetic.h"
#include "output/MetafileExport.h"
#include "render/EmfSurface.h"
#include "render/MetafileDiagram.h"
#include "render/RecordingSurface.h"
#include "render/UemfRecords.h"
#include "tests/render/EmfReading.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

namespace fs = std::filesystem;
using test::Drawing;
using test::DrawnLine;
using test::DrawnText;
using test::RecordingUserInterface;
using Type = EmrType;

constexpr Colour kRed = 0x0000FF;

// The records of one export and the limits of the screen drawing it follows.
struct Scene {
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  DiagramScale scale;
};

void SetLife(Scene& s, double lower, double upper) {
  s.drawing.lifeAxisLower = lower;
  s.drawing.lifeAxisUpper = upper;
  s.scale.lifeSpan = upper - lower;
}

void SetStress(Scene& s, double lower, double upper) {
  s.drawing.stressAxisLower = lower;
  s.drawing.stressAxisUpper = upper;
  s.scale.stressSpan = upper - lower;
}

void AddBroken(Scene& s, double logCycles, double stress) {
  auto& d = s.data;
  d.brokenCount = ++d.analysisCount;
  d.brokenCycles.push_back(std::pow(10.0, logCycles));
  d.brokenCyclesLog.push_back(logCycles);
  d.brokenStress.push_back(stress);
  d.brokenStressLog.push_back(std::log10(stress));
}

void AddRunOut(Scene& s, double logCycles, double stress) {
  auto& d = s.data;
  ++d.runOutCount;
  d.runOutCycles.push_back(std::pow(10.0, logCycles));
  d.runOutCyclesLog.push_back(logCycles);
  d.runOutStress.push_back(stress);
  d.runOutStressLog.push_back(std::log10(stress));
}

// Semi-logarithmic axes 10^3 to 10^7 cycles and 100 to 500 MPa in steps of 100, three broken
// specimens at 10^4, 10^5, 10^6 cycles and one run-out, the line sigma = 800 - 100 log N.
Scene SemiLogScene() {
  Scene s;
  s.settings.axisName = "Semi-logarithmic";
  s.settings.modelWord = "linear model";
  s.settings.modelName = "Semi-logarithmic linear model";
  SetLife(s, 3, 7);
  SetStress(s, 100, 500);
  s.scale.stressStep = 100;
  AddBroken(s, 4, 400);
  AddBroken(s, 5, 300);
  AddBroken(s, 6, 200);
  AddRunOut(s, 6.5, 150);
  s.data.maxStress = 400;
  s.data.minStress = 150;
  s.result.coefB = 100;
  s.result.coefA = 800;
  s.result.res = 50;
  s.result.fitCount = 6;
  s.drawing.lineColour = kRed;
  s.drawing.lineWidth = 1.5;
  s.drawing.backgroundColour = 0xEEFFFF;
  return s;
}

// The same specimens on double-logarithmic axes from 100 to 500 MPa.
Scene DoubleLogScene() {
  Scene s = SemiLogScene();
  s.settings.axisName = "Double logarithmic";
  s.settings.modelName = "Double logarithmic linear model";
  SetStress(s, SafeLog10(100.0), SafeLog10(500.0));
  s.scale.stressStep = 0;
  s.result.coefB = 0.1;
  s.result.coefA = SafeLog10(400.0) + 0.4;
  return s;
}

class MetafileExportTest : public ::testing::Test {
 protected:
  // Exports the scene to a file, reads the file back and replays what it draws.
  Drawing Export(Scene& s) {
    const fs::path path = folder_ / "diagram.emf";
    EXPECT_TRUE(
        ExportMetafile(path.string(), s.data, s.settings, s.drawing, s.result, s.scale, ui_));
    file_ = test::ReadBytes(path);
    records_ = test::ReadEmf(file_);
    return test::Replay(records_);
  }

  test::ScratchFolder folder_{"sn_metafile"};
  RecordingUserInterface ui_;
  std::string file_;
  std::vector<test::EmfRecord> records_;
};

bool HasLine(
    const Drawing& d, Point from, Point to, std::int32_t width = 35, Colour colour = kBlack) {
  return std::find(d.lines.begin(), d.lines.end(), DrawnLine{from, to, width, colour}) !=
         d.lines.end();
}

std::vector<DrawnLine> LinesAtY(const Drawing& d, std::int32_t y) {
  std::vector<DrawnLine> found;
  for (const auto& l : d.lines) {
    if (l.from.y == y && l.to.y == y && l.width == 35 && l.colour == kBlack) found.push_back(l);
  }
  return found;
}

std::vector<std::int32_t> VerticalLineXs(const Drawing& d) {
  std::vector<std::int32_t> xs;
  for (const auto& l : d.lines) {
    if (l.from.x == l.to.x && l.from.y == -400 && l.width == 35 && l.colour == kBlack) {
      xs.push_back(l.from.x);
    }
  }
  return xs;
}

const DrawnText* FindText(const Drawing& d, std::string_view text, std::size_t nth = 0) {
  for (const auto& t : d.texts) {
    if (t.text == text && nth-- == 0) return &t;
  }
  return nullptr;
}

// The stress labels in drawing order: right-aligned texts at x = 1911.
std::vector<std::pair<std::string, std::int32_t>> StressLabels(const Drawing& d) {
  std::vector<std::pair<std::string, std::int32_t>> labels;
  for (const auto& t : d.texts) {
    if (t.at.x == 1911 && t.align == 2) labels.emplace_back(t.text, t.at.y);
  }
  return labels;
}

// The file opens with its header and mapping, outlines and fills the plotting area
// (2123, -400)-(12738, -8400), is sound record by record and releases every object it creates.
TEST_F(MetafileExportTest, FileStructureAndPlottingArea) {
  Scene s = SemiLogScene();
  const Drawing d = Export(s);
  ASSERT_GT(records_.size(), 10u);
  EXPECT_EQ(records_[0].type, Type::Header);
  EXPECT_EQ(records_[0].box, (Box{0, 0, 13800, 10000}));
  EXPECT_EQ(test::U32(records_[0].raw, 48), file_.size());
  EXPECT_EQ(test::U32(records_[0].raw, 52), records_.size());
  EXPECT_EQ(records_[1].type, Type::SetMapMode);
  EXPECT_EQ(records_[1].value, 3u);
  EXPECT_EQ(records_.back().type, Type::Eof);
  for (const auto& r : records_) ASSERT_TRUE(EmrRecordIsSound(r.raw));

  ASSERT_FALSE(d.figures.empty());
  const auto& area = d.figures[0];
  EXPECT_EQ(area.type, Type::Rectangle);
  EXPECT_EQ(area.box, (Box{2123, -400, 12738, -8400}));
  EXPECT_EQ(area.penWidth, 35);
  EXPECT_EQ(area.penColour, kBlack);
  EXPECT_EQ(area.brushColour, 0xEEFFFFu);

  std::vector<std::uint32_t> created, deleted;
  for (const auto& r : records_) {
    if (r.type == Type::CreatePen || r.type == Type::CreateBrushIndirect ||
        r.type == Type::ExtCreateFontIndirectW) {
      created.push_back(r.handle);
    }
    if (r.type == Type::DeleteObject) deleted.push_back(r.handle);
  }
  EXPECT_EQ(created.size(), deleted.size());
  EXPECT_TRUE(ui_.messages.empty());
}

// Semi-logarithmic frame: decade ticks at 10^4..10^6, half-decade ticks, "10" and its raised
// exponent under every decade, stress labels 100 to 500 with tick pairs at 200, 300, 400 only.
TEST_F(MetafileExportTest, SemiLogFrameGeometry) {
  Scene s = SemiLogScene();
  const Drawing d = Export(s);
  // x = (j x 2500 + 2000) x 1.0615: 4776.75, 7430.500000000001 in doubles, 10084.25.
  for (std::int32_t x : {4777, 7431, 10084}) {
    EXPECT_TRUE(HasLine(d, {x, -400}, {x, -640})) << x;
    EXPECT_TRUE(HasLine(d, {x, -8380}, {x, -8160})) << x;
  }
  // Half decades at 5 x 10^3 .. 5 x 10^6: ((j - 0.30103) x 2500 + 2000) x 1.0615.
  for (std::int32_t x : {3978, 6632, 9285, 11939}) {
    EXPECT_TRUE(HasLine(d, {x, -400}, {x, -560})) << x;
    EXPECT_TRUE(HasLine(d, {x, -8380}, {x, -8240})) << x;
  }
  EXPECT_EQ(VerticalLineXs(d).size(), 3u + 4u);

  // Life labels at x = ((j - 3) x 2500 + 2200) x 1.0615, exponent 180 further right.
  const std::int32_t labelX[] = {2335, 4989, 7643, 10297, 12950};
  const std::int32_t exponentX[] = {2515, 5169, 7823, 10477, 13130};
  for (int j = 3; j <= 7; ++j) {
    const DrawnText* ten = FindText(d, "10", j - 3);
    const DrawnText* exponent = FindText(d, std::to_string(j));
    ASSERT_TRUE(ten && exponent) << j;
    EXPECT_EQ(ten->at, (Point{labelX[j - 3], -8570}));
    EXPECT_EQ(ten->font.height, -550);
    EXPECT_EQ(ten->font.faceName, "Times New Roman");
    EXPECT_EQ(ten->align, 2u);
    EXPECT_EQ(exponent->at, (Point{exponentX[j - 3], -8500}));
    EXPECT_EQ(exponent->font.height, -350);
  }

  // Stress labels from the lower to the upper limit, 262.5 above their level.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"100", -8138}, {"200", -6138}, {"300", -4138}, {"400", -2138}, {"500", -138}};
  EXPECT_EQ(StressLabels(d), expected);
  for (std::int32_t y : {-6400, -4400, -2400}) {
    EXPECT_EQ(LinesAtY(d, y), (std::vector<DrawnLine>{{{2123, y}, {2335, y}, 35, kBlack},
                                                      {{12706, y}, {12526, y}, 35, kBlack}}))
        << y;
  }
  EXPECT_TRUE(LinesAtY(d, -8400).empty());
  EXPECT_TRUE(LinesAtY(d, -400).empty());
}

// Double-logarithmic frame from 100 to 500 MPa: 500 at the top without a line, then 400, 300,
// 200 with lines, and 100 on the bottom edge without a line.
TEST_F(MetafileExportTest, DoubleLogStressLabels) {
  Scene s = DoubleLogScene();
  const Drawing d = Export(s);
  const auto labels = StressLabels(d);
  ASSERT_EQ(labels.size(), 5u);
  const char* values[] = {"500", "400", "300", "200", "100"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(labels[k].first, values[k]);
  EXPECT_EQ(labels[0].second, -200);
  const double uy = 8000 / (SafeLog10(500.0) - 2);
  for (int k = 1; k < 5; ++k) {
    const double y = -400 - (SafeLog10(500.0) - SafeLog10(std::stod(values[k]))) * uy;
    EXPECT_EQ(labels[k].second, std::nearbyint(y + 262.5)) << values[k];
    EXPECT_EQ(LinesAtY(d, static_cast<std::int32_t>(std::nearbyint(y))).size(), k < 4 ? 2u : 0u)
        << values[k];
  }
}

// The stress-axis title is composed of four pieces reading upwards, the life-axis title of three.
TEST_F(MetafileExportTest, ComposedAxisTitles) {
  Scene s = SemiLogScene();
  const Drawing d = Export(s);
  struct Piece {
    const char* text;
    Point at;
    std::uint32_t align;
    const char* face;
    std::int32_t height;
    std::int32_t escapement;
    bool italic;
  } pieces[] = {
      {"Stress amplitude,", {50, -3500}, 2, "Arial", -600, 2700, false},
      {"(MPa)", {50, -2500}, 0, "Arial", -600, 2700, false},
      {"a", {320, -2950}, 0, "Arial", -450, 2700, false},
      {"s", {-100, -3300}, 0, "Symbol", -650, 2700, true},
      {"Number of cycles to failure, ", {7000, -9200}, 6, "Times New Roman", -650, 0, false},
      {"N", {11500, -9200}, 2, "Times New Roman", -650, 0, true},
      {"f", {11690, -9460}, 2, "Times New Roman", -450, 0, false},
      {"RK-2-93", {12580, -1600}, 2, "Times New Roman", -310, 0, false},
  };
  for (const auto& p : pieces) {
    const DrawnText* t = FindText(d, p.text);
    ASSERT_NE(t, nullptr) << p.text;
    EXPECT_EQ(t->at, p.at) << p.text;
    EXPECT_EQ(t->align, p.align) << p.text;
    EXPECT_EQ(t->font.faceName, p.face) << p.text;
    EXPECT_EQ(t->font.height, p.height) << p.text;
    EXPECT_EQ(t->font.escapement, p.escapement) << p.text;
    EXPECT_EQ(t->font.italic, p.italic) << p.text;
    EXPECT_EQ(t->font.weight, 500) << p.text;
    EXPECT_EQ(t->colour, kBlack) << p.text;
  }
  EXPECT_EQ(FindText(d, "NOT SATISFIED"), nullptr);
}

// With an override ticked the grey watermark comes right after the plotting area, under every
// later line and text.
TEST_F(MetafileExportTest, WatermarkLiesUnderEverything) {
  Scene s = SemiLogScene();
  s.settings.ignoreStressRange = true;
  const Drawing d = Export(s);
  const DrawnText* mark = FindText(d, "NOT SATISFIED");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->at, (Point{6100, -4070}));
  EXPECT_EQ(mark->align, 6u);
  EXPECT_EQ(mark->colour, 0xC0C0C0u);
  EXPECT_EQ(mark->font.height, -1620);
  EXPECT_EQ(mark->font.escapement, -450);
  EXPECT_EQ(mark->font.faceName, "Times New Roman");
  EXPECT_GT(mark->record, d.figures[0].record);
  EXPECT_LT(mark->record, d.lineRecords.front());
  EXPECT_EQ(mark->record, d.texts.front().record);
  // The labels after it are black again.
  EXPECT_EQ(FindText(d, "10")->colour, kBlack);
}

// Edge cases of the life axis: a single decade has no decade line, one half-decade line and
// labels at both limits; a manual lower limit of 50,000 cycles (4.699) puts the decade lines at
// 5.699, 6.699 while the labels stand at the whole exponents from 5 on.
TEST_F(MetafileExportTest, LifeAxisEdgeCases) {
  {
    Scene s = SemiLogScene();
    SetLife(s, 5, 6);
    const Drawing d = Export(s);
    // The one half-decade line at 5.69897: ((0.69897 x 10000) + 2000) x 1.0615 = 9542.57.
    EXPECT_EQ(VerticalLineXs(d), (std::vector<std::int32_t>{9543}));
    EXPECT_NE(FindText(d, "5"), nullptr);
    EXPECT_NE(FindText(d, "6"), nullptr);
    EXPECT_EQ(FindText(d, "10", 2), nullptr);
  }
  {
    Scene s = SemiLogScene();
    SetLife(s, SafeLog10(50000.0), 8);
    s.drawing.manualScale = true;
    const Drawing d = Export(s);
    const double ux = 10000 / (8 - SafeLog10(50000.0));
    for (int j = 1; j <= 2; ++j) {
      const auto x = static_cast<std::int32_t>(std::nearbyint((j * ux + 2000) * 1.0615));
      EXPECT_TRUE(HasLine(d, {x, -400}, {x, -640})) << j;
    }
    EXPECT_EQ(FindText(d, "4"), nullptr);
    const DrawnText* five = FindText(d, "5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->at.x, std::nearbyint(((5 - SafeLog10(50000.0)) * ux + 2200) * 1.0615 + 180));
    EXPECT_NE(FindText(d, "8"), nullptr);
  }
}

// Stress-label edge cases: a manual lower limit of 120 with step 100 is labelled 120, 220, ...;
// the extra value of a double-logarithmic axis from 300 to 400 MPa stands 200 above its line,
// whose right-hand piece starts at the area's edge.
TEST_F(MetafileExportTest, StressAxisEdgeCases) {
  {
    Scene s = SemiLogScene();
    SetStress(s, 120, 500);
    s.drawing.manualScale = true;
    const Drawing d = Export(s);
    std::vector<std::string> texts;
    for (const auto& [text, y] : StressLabels(d)) texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"120", "220", "320", "420"}));
  }
  {
    Scene s = DoubleLogScene();
    SetStress(s, SafeLog10(300.0), SafeLog10(400.0));
    const Drawing d = Export(s);
    const auto labels = StressLabels(d);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], (std::pair<std::string, std::int32_t>{"400", -200}));
    EXPECT_EQ(labels[1].first, "300");
    EXPECT_EQ(labels[2].first, "350");
    const double y =
        -400 - (SafeLog10(400.0) - SafeLog10(350.0)) * 8000 / (SafeLog10(400.0) - SafeLog10(300.0));
    const auto iy = static_cast<std::int32_t>(std::nearbyint(y));
    EXPECT_EQ(labels[2].second, std::nearbyint(y + 200));
    // Left tick as usual, right-hand piece from 12738 to 12738 - 10615 x 0.02.
    EXPECT_EQ(LinesAtY(d, iy), (std::vector<DrawnLine>{{{2123, iy}, {2335, iy}, 35, kBlack},
                                                       {{12738, iy}, {12526, iy}, 35, kBlack}}));
  }
}

// The grid frame (FT2): lines right of x = 11100 or level with the emblem box stop at its edges,
// and the box (11100, -630)-(12570, -1900) blanks the corner in the background colour.
TEST_F(MetafileExportTest, GridStopsAtEmblemBox) {
  Scene s = SemiLogScene();
  s.drawing.frameType = FrameType::FT2;
  SetStress(s, 100, 150);  // labels every 5 MPa at y = -400 - (150 - v) x 160
  s.scale.stressStep = 5;
  const Drawing d = Export(s);
  // 10^6 at x = 10084 lies left of the box: a full-height grid line (drawn from both ends).
  EXPECT_TRUE(HasLine(d, {10084, -400}, {10084, -8360}));
  EXPECT_TRUE(HasLine(d, {10084, -8380}, {10084, -440}));
  // 5 x 10^6 at x = 11939 lies beside it: a stub above, a line from the bottom to the box.
  EXPECT_TRUE(HasLine(d, {11939, -400}, {11939, -630}));
  EXPECT_TRUE(HasLine(d, {11939, -8380}, {11939, -1900}));
  // 145 MPa at y = -1200 is level with the box; 130 MPa at y = -3600 is not.
  EXPECT_EQ(LinesAtY(d, -1200),
            (std::vector<DrawnLine>{{{2123, -1200}, {11100, -1200}, 35, kBlack},
                                    {{12570, -1200}, {12706, -1200}, 35, kBlack}}));
  EXPECT_EQ(LinesAtY(d, -3600),
            (std::vector<DrawnLine>{{{2123, -3600}, {12685, -3600}, 35, kBlack},
                                    {{12706, -3600}, {2176, -3600}, 35, kBlack}}));
  const auto box = std::find_if(d.figures.begin(), d.figures.end(), [](const auto& f) {
    return f.type == Type::Rectangle && f.box == Box{11100, -630, 12570, -1900};
  });
  ASSERT_NE(box, d.figures.end());
  EXPECT_EQ(box->brushColour, 0xEEFFFFu);
  EXPECT_EQ(box->penColour, 0xEEFFFFu);
  EXPECT_EQ(box->penWidth, 0);
}

// Markers: a box of 318.45 x 300 centred on the specimen; each shape's figure in it. The
// specimen at 10^4 cycles and 400 MPa lies at (4776.75, -2400): xm = 4617.525, ym = -2250.
TEST_F(MetafileExportTest, MarkerShapes) {
  struct ShapeCase {
    std::int32_t shape;
    Type type;
    Box box;
    std::vector<Point> points;
  } cases[] = {
      {0, Type::Ellipse, {4618, -2250, 4936, -2550}, {}},
      {1, Type::Polygon16, {}, {{4777, -2250}, {4618, -2400}, {4777, -2550}, {4936, -2400}}},
      {2, Type::Rectangle, {4633, -2265, 4904, -2520}, {}},
      {3, Type::Polygon16, {}, {{4777, -2245}, {4618, -2555}, {4936, -2555}}},
      {4, Type::Polygon16, {}, {{4618, -2255}, {4777, -2545}, {4936, -2250}}},
  };
  for (const auto& c : cases) {
    Scene s = SemiLogScene();
    s.drawing.markerShape = c.shape;
    s.drawing.markerFillColour = 0x00FF00;
    s.drawing.markerBorderColour = 0xFF0000;
    const Drawing d = Export(s);
    // Markers are the last four figures: three broken specimens, then the run-out.
    ASSERT_GE(d.figures.size(), 4u) << c.shape;
    const auto& first = d.figures[d.figures.size() - 4];
    EXPECT_EQ(first.type, c.type) << c.shape;
    if (c.points.empty()) {
      EXPECT_EQ(first.box, c.box) << c.shape;
    } else {
      EXPECT_EQ(first.points, c.points) << c.shape;
    }
    EXPECT_EQ(first.penWidth, 20);
    EXPECT_EQ(first.penColour, 0xFF0000u);
    EXPECT_EQ(first.brushColour, 0x00FF00u);
  }
}

// A run-out gets an unstretched arrow of 500 units before its marker; an unknown marker shape
// draws no marker but keeps the arrow. The run-out at 10^6.5 cycles and 150 MPa lies at
// x = (3.5 x 2500 + 2000) x 1.0615 = 11411.125, y = -7400: xm = 11251.9, ym = -7250.
TEST_F(MetafileExportTest, RunOutArrowAndUnknownShape) {
  Scene s = SemiLogScene();
  s.drawing.markerShape = 7;
  s.drawing.markerBorderColour = 0xFF0000;
  const Drawing d = Export(s);
  const std::vector<DrawnLine> arrow = {{{11402, -7400}, {11902, -7400}, 20, 0xFF0000},
                                        {{11902, -7400}, {11702, -7300}, 20, 0xFF0000},
                                        {{11902, -7400}, {11702, -7500}, 20, 0xFF0000}};
  ASSERT_GE(d.lines.size(), 3u);
  EXPECT_EQ(std::vector<DrawnLine>(d.lines.end() - 3, d.lines.end()), arrow);
  // The frame's figures only: plotting area, emblem box and the emblem's four pieces.
  EXPECT_EQ(d.figures.size(), 6u);
}

// The regression line runs from its upper end, clipped at 1.05 x 400 = 420 MPa (log N = 3.8),
// to its lower end at 0.95 x 150 = 142.5 MPa (log N = 6.575), with a pen of nearest(35 x 1.5)
// = 52 (halves to even) in the line colour; it is drawn after the frame and before the points.
TEST_F(MetafileExportTest, RegressionLineAndDrawingOrder) {
  Scene s = SemiLogScene();
  const Drawing d = Export(s);
  const DrawnLine curve{{4246, -2000}, {11610, -7550}, 52, kRed};
  const auto at = std::find(d.lines.begin(), d.lines.end(), curve);
  ASSERT_NE(at, d.lines.end());
  const std::size_t curveRecord = d.lineRecords[at - d.lines.begin()];
  EXPECT_GT(curveRecord, d.texts.back().record);  // after the frame's last text
  for (std::size_t k = d.figures.size() - 3; k < d.figures.size(); ++k) {
    EXPECT_GT(d.figures[k].record, curveRecord);  // markers on top
  }
  // After the curve a black pen of width 20 is selected.
  const auto next = std::find_if(records_.begin() + curveRecord, records_.end(),
                                 [](const auto& r) { return r.type == Type::CreatePen; });
  ASSERT_NE(next, records_.end());
  EXPECT_EQ(next->width, 20);
  EXPECT_EQ(next->colour, kBlack);
}

// A bilinear line with its level inside the limits: the inclined part ends at the knee and the
// horizontal piece at 12706 instead of the area's edge 12738. On double-logarithmic axes the same.
TEST_F(MetafileExportTest, LevelPieceEndsAtRightLimit) {
  for (Scene s : {SemiLogScene(), DoubleLogScene()}) {
    const bool semi = s.settings.axisName == "Semi-logarithmic";
    s.settings.modelWord = "bilinear model";
    s.settings.modelName = s.settings.axisName + " bilinear model";
    s.result.levelE = semi ? 250 : SafeLog10(250.0);
    const Drawing d = Export(s);
    std::vector<DrawnLine> curve;
    for (const auto& l : d.lines) {
      if (l.colour == kRed) curve.push_back(l);
    }
    ASSERT_EQ(curve.size(), 2u) << s.settings.axisName;
    EXPECT_EQ(curve[0].to, curve[1].from);
    EXPECT_EQ(curve[1].from.y, curve[1].to.y);
    EXPECT_EQ(curve[1].to.x, 12706);
  }
}

// A curve-model trace that reaches the right edge ends its last stretch at x = 12706; no stretch
// reaches beyond it, and every stretch is a line of its own.
TEST_F(MetafileExportTest, CurveTraceEndsAtRightLimit) {
  Scene s = SemiLogScene();
  s.settings.modelWord = "curve model";
  s.settings.modelName = "Semi-logarithmic curve model";
  s.result.coefB = 0.2;  // sigma = 10^A N^-0.2 + 100, 400 MPa at 10^4 cycles
  s.result.coefA = SafeLog10(300.0) + 0.8;
  s.result.offsetD = 100;
  const Drawing d = Export(s);
  std::vector<DrawnLine> curve;
  for (const auto& l : d.lines) {
    if (l.colour == kRed) curve.push_back(l);
  }
  ASSERT_GT(curve.size(), 100u);
  EXPECT_EQ(curve.back().to.x, 12706);
  // Only the ends are limited: the last stretches may start beyond it, up to the area's edge.
  for (const auto& l : curve) {
    EXPECT_LE(l.to.x, 12706);
    EXPECT_LE(l.from.x, 12738);
  }
  // Each stretch starts where the previous one ended, with a MoveTo of its own.
  std::size_t moves = 0;
  for (const auto& r : records_) moves += r.type == Type::MoveToEx;
  EXPECT_GE(moves, curve.size());
}

// The P-S-N curves are those the run drew, each with its own 35 pen in the line colour, moved by
// the run's standard deviation; the export writes nothing back into the records.
TEST_F(MetafileExportTest, PsnCurvesAreTheRunsCurves) {
  const std::vector<double> cases[] = {{}, {1.5, -1.5}, {1.28, -1.28, 2.33, -2.33}, {0.25}};
  for (const auto& coefficients : cases) {
    Scene s = SemiLogScene();
    s.result.psnCoefficients = coefficients;
    s.result.standardDeviation = 7;
    s.result.fitCount = 3;  // no degrees of freedom left: the run's curves are drawn all the same
    Export(s);
    const auto pens = std::count_if(records_.begin(), records_.end(), [](const auto& r) {
      return r.type == Type::CreatePen && r.width == 35 && r.colour == kRed;
    });
    EXPECT_EQ(static_cast<std::size_t>(pens), coefficients.size());
    EXPECT_EQ(s.result.standardDeviation, 7);
    EXPECT_EQ(s.result.psnCoefficients, coefficients);
  }
}

// A pair of coefficients moves the line symmetrically: at the same lives the +z and -z lines lie
// z x s above and below the fitted line (s = sqrt(50 / 3) MPa, 20 units per MPa).
TEST_F(MetafileExportTest, PsnLinesAreSymmetric) {
  Scene s = SemiLogScene();
  s.result.psnCoefficients = {1, -1};
  s.result.standardDeviation = std::sqrt(50.0 / 3);
  s.data.maxStress = 300;  // upper end at 315 MPa, far from the top
  const Drawing d = Export(s);
  std::vector<DrawnLine> red;
  for (const auto& l : d.lines) {
    if (l.colour == kRed) red.push_back(l);
  }
  ASSERT_EQ(red.size(), 3u);
  const double shift = std::sqrt(50.0 / 3) * 20;
  EXPECT_EQ(red[1].from.x, red[0].from.x);
  EXPECT_EQ(red[2].from.x, red[0].from.x);
  EXPECT_NEAR(red[1].from.y - red[0].from.y, shift, 1.0);
  EXPECT_NEAR(red[0].from.y - red[2].from.y, shift, 1.0);
}

// An unknown model name draws the frame and the points only, even with P-S-N curves recorded.
TEST_F(MetafileExportTest, NoCurveForUnknownModel) {
  Scene s = SemiLogScene();
  s.settings.modelName = "Semi-logarithmic spline model";
  s.result.psnCoefficients = {1.5, -1.5};
  const Drawing d = Export(s);
  EXPECT_EQ(
      std::count_if(d.lines.begin(), d.lines.end(), [](const auto& l) { return l.colour == kRed; }),
      0);
  EXPECT_EQ(d.figures.size(), 6u + 4u);  // the frame's figures and four markers
}

// The export is refused before any analysis, and a file that cannot be made is reported with
// "作成に失敗しました。", the path and the cause, while an existing file of that name stays as it
// was.
TEST_F(MetafileExportTest, RefusalAndFailedWrite) {
  Scene none = SemiLogScene();
  none.result.coefA = 0;
  none.result.coefB = 0;
  EXPECT_FALSE(ExportMetafile((folder_ / "a.emf").string(), none.data, none.settings, none.drawing,
                              none.result, none.scale, ui_));
  EXPECT_FALSE(fs::exists(folder_ / "a.emf"));

  Scene s = SemiLogScene();
  EXPECT_FALSE(ExportMetafile((folder_ / "missing" / "a.emf").string(), s.data, s.settings,
                              s.drawing, s.result, s.scale, ui_));
  EXPECT_FALSE(ExportMetafile("/dev/full", s.data, s.settings, s.drawing, s.result, s.scale, ui_));
  const std::string missing = (folder_ / "missing" / "a.emf").string();
  EXPECT_EQ(ui_.messages,
            (std::vector<std::string>{
                "解析後に実行してください．",
                "作成に失敗しました。\n\r" + missing + "\n\r保存先のフォルダが見つかりません｡",
                "作成に失敗しました。\n\r/dev/full\n\rディスクの空き容量が不足しています｡"}));
}

// The same picture drawn on the recording surface and recorded in the metafile: every line,
// text and figure comes back from the file as it was drawn, so the file surface does not drift.
TEST_F(MetafileExportTest, FileMatchesRecordingSurface) {
  Scene s = DoubleLogScene();
  s.drawing.frameType = FrameType::FT2;
  s.result.psnCoefficients = {1.5, -1.5};
  s.result.standardDeviation = 0.01;
  s.settings.ignoreDataCount = true;
  s.drawing.markerShape = 1;
  RecordingSurface recording;
  FitResult result = s.result;
  DrawMetafileDiagram(recording, s.data, s.settings, s.drawing, result, s.scale);
  const Drawing d = Export(s);

  const auto lines = recording.Lines();
  ASSERT_EQ(lines.size(), d.lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ((DrawnLine{lines[k].from, lines[k].to, lines[k].pen.width, lines[k].pen.colour}),
              d.lines[k])
        << k;
  }
  const auto texts = recording.Texts();
  ASSERT_EQ(texts.size(), d.texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(texts[k].at, d.texts[k].at) << k;
    EXPECT_EQ(texts[k].text, d.texts[k].text) << k;  // all ASCII: the same bytes in 932
    EXPECT_EQ(static_cast<std::uint32_t>(texts[k].align), d.texts[k].align) << k;
    EXPECT_EQ(texts[k].font, d.texts[k].font) << k;
    EXPECT_EQ(texts[k].colour, d.texts[k].colour) << k;
  }
  const auto figures = recording.Figures();
  ASSERT_EQ(figures.size(), d.figures.size());
  for (std::size_t k = 0; k < figures.size(); ++k) {
    EXPECT_EQ(figures[k].pen.width, d.figures[k].penWidth) << k;
    EXPECT_EQ(figures[k].brush.colour, d.figures[k].brushColour) << k;
    if (figures[k].op == SurfaceOp::Polygon) {
      EXPECT_EQ(figures[k].points, d.figures[k].points) << k;
    } else {
      EXPECT_EQ(figures[k].box, d.figures[k].box) << k;
    }
  }
}

}  // namespace
}  // namespace sn
