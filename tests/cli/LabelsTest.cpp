// Tests of the stress-axis labels the batch command reads off the drawn frame.
#include <gtest/gtest.h>

#include <vector>

#include "cli/Labels.h"
#include "core/Records.h"
#include "render/Diagram.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"

namespace sn::test {
using namespace sn::cli;  // the batch command under test
namespace {

// The labels of the frame's own examples, as the frame draws them.
TEST(ConsoleLabels, StressLabelsAsDrawn) {
  struct Case {
    const char* axis;
    double minStress;
    double maxStress;
    std::vector<double> labels;
  };
  const Case cases[] = {
      {"Semi-logarithmic", 150, 420, {100, 200, 300, 400, 500}},
      {"Double logarithmic", 150, 420, {500, 400, 300, 200, 100}},
      {"Double logarithmic", 80, 350, {500, 400, 300, 200, 100, 90, 80, 70, 60}},
      {"Double logarithmic", 310, 370, {400, 300, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minStress);
    RecordingSurface recorder;
    LabelTap tap(recorder);
    ScreenCanvas canvas(tap);
    TestDataSet data;
    data.minCycles = 12000;
    data.maxCycles = 3e6;
    data.minStress = c.minStress;
    data.maxStress = c.maxStress;
    AnalysisSettings settings;
    settings.axisName = c.axis;
    DrawingSettings drawing;
    FitResult result;
    DiagramScale scale;
    CurveTrace trace;
    Diagram d{canvas, data, settings, drawing, result, scale, trace};
    DrawFrame(d);
    EXPECT_EQ(tap.StressLabels(canvas, drawing), c.labels);
    // The tap passes every call on.
    EXPECT_FALSE(recorder.Texts().empty());
  }
}

}  // namespace
}  // namespace sn::test
