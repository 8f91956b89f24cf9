// A diagram on a recording surface, with the records of one analysis, for the renderer's tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/Records.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"

namespace sn::test {

struct DiagramFixture {
  RecordingSurface surface;
  ScreenCanvas canvas{surface};
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  DiagramScale scale;
  CurveTrace trace;
  Diagram diagram{canvas, data, settings, drawing, result, scale, trace};

  // Extremes of a data set: the frame reads only these.
  void Extremes(double minCycles, double maxCycles, double minStress, double maxStress) {
    data.minCycles = minCycles;
    data.maxCycles = maxCycles;
    data.minStress = minStress;
    data.maxStress = maxStress;
    data.minBrokenStress = minStress;
  }

  void Axis(const std::string& axisName, const std::string& modelWord = "linear model") {
    settings.axisName = axisName;
    settings.modelWord = modelWord;
    settings.modelName = axisName + " " + modelWord;
  }

  // The standard scene: cycles 12,000 to 3,000,000 and stress 150 to 420 MPa on semi-logarithmic
  // axes, which gives the limits 10^3 to 10^7 and 100 to 500 MPa.
  void StandardSemiLog() {
    Extremes(12000, 3e6, 150, 420);
    Axis("Semi-logarithmic");
  }

  std::vector<std::string> TextsOf(const std::string& text) const {
    std::vector<std::string> found;
    for (const RecordedText& t : surface.Texts()) {
      if (t.text == text) found.push_back(t.text);
    }
    return found;
  }

  // The recorded texts in drawing order.
  std::vector<std::string> AllTexts() const {
    std::vector<std::string> texts;
    for (const RecordedText& t : surface.Texts()) texts.push_back(t.text);
    return texts;
  }

  std::size_t CountOf(SurfaceOp op) const {
    return static_cast<std::size_t>(
        std::count_if(surface.Calls().begin(), surface.Calls().end(),
                      [op](const SurfaceCall& c) { return c.op == op; }));
  }

  // Nothing but clearing and selecting: the canvas was cleared and nothing drawn.
  bool OnlyCleared() const {
    return CountOf(SurfaceOp::Clear) == 1 && CountOf(SurfaceOp::LineTo) == 0 &&
           CountOf(SurfaceOp::Polygon) == 0 && CountOf(SurfaceOp::Rectangle) == 0 &&
           CountOf(SurfaceOp::Ellipse) == 0 && CountOf(SurfaceOp::TextOut) == 0;
  }
};

// The curve drawers' inputs of the standard scene: lives 10^3 to 10^7, 100 to 500 MPa, data from
// 150 to 420 MPa, so the ceiling is 441 MPa and the floor 142.5 MPa; the line or curve is given
// by A and B.
inline CurveInputs SemiLogInputs(double A, double B) {
  CurveInputs in;
  in.lifeAxisLower = 3;
  in.lifeAxisUpper = 7;
  in.stressAxisLower = 100;
  in.stressAxisUpper = 500;
  in.maxStress = 420;
  in.minStress = 150;
  in.A = A;
  in.B = B;
  return in;
}

}  // namespace sn::test
