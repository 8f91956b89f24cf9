// Tests of the rounding to device coordinates on both back ends of the diagram: positions far
// outside the diagram are held within the device range on the screen canvas and in the metafile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/CurveSampling.h"
#include "render/Diagram.h"
#include "render/MetafileDiagram.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

// Every coordinate the surface was handed, points and box corners alike.
std::vector<std::int32_t> Coordinates(const RecordingSurface& surface) {
  std::vector<std::int32_t> values;
  for (const SurfaceCall& call : surface.Calls()) {
    for (const Point& p : call.points) {
      values.push_back(p.x);
      values.push_back(p.y);
    }
    if (call.op == SurfaceOp::Rectangle || call.op == SurfaceOp::Ellipse) {
      values.insert(values.end(), {call.box.left, call.box.top, call.box.right, call.box.bottom});
    }
  }
  return values;
}

// A specimen at 10^30 cycles and manual life limits 10^6 to 1,000,000.1 cycles put the plotting
// positions about 10^11 units away; the screen canvas and the metafile both hand the surface
// coordinates within the device range, and the far items still lie off the plotting area.
TEST(DeviceCoordinates, FarOffSpecimenAndExtremeLimitsOnBothSurfaces) {
  TestDataSet data = test::MakeDataSet({{400, 1e4}, {300, 1e5}, {200, 1e30}}, {{150, 1e6}});
  AnalysisSettings settings;
  settings.axisName = "Semi-logarithmic";
  settings.modelWord = "linear model";
  settings.modelName = "Semi-logarithmic linear model";
  DrawingSettings drawing;
  drawing.manualScale = true;
  drawing.lifeLowerText = "1e6";
  drawing.lifeUpperText = "1000000.1";
  FitResult result;
  result.coefB = 100;
  result.coefA = 800;
  result.res = 50;
  result.fitCount = 4;
  DiagramScale scale;
  CurveTrace trace;

  RecordingSurface screen;
  ScreenCanvas canvas(screen);
  Diagram diagram{canvas, data, settings, drawing, result, scale, trace};
  DrawFrame(diagram);
  ASSERT_NE(drawing.scaleState, "bad");
  DrawDataPoints(diagram);
  DrawRegressionCurve(diagram);

  RecordingSurface metafile;
  DrawMetafileDiagram(metafile, data, settings, drawing, result, scale);

  // Held at +-2^28, give or take the few units a box edge or marker adds to a clamped position.
  constexpr std::int64_t kBound = (std::int64_t{1} << 28) + 1000;
  for (const RecordingSurface* surface : {&screen, &metafile}) {
    const auto values = Coordinates(*surface);
    ASSERT_FALSE(values.empty());
    for (const std::int32_t v : values) EXPECT_LE(std::abs(static_cast<std::int64_t>(v)), kBound);
  }
  // The specimen at 10^30 cycles lies far right of the metafile's plotting area.
  bool farMarker = false;
  for (const RecordedFigure& f : metafile.Figures()) {
    if (f.op == SurfaceOp::Ellipse && f.box.left == 1 << 28) farMarker = true;
  }
  EXPECT_TRUE(farMarker);
}

}  // namespace
}  // namespace sn
