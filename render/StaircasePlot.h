// The staircase plot of a fatigue-strength test: each specimen's stress against its number in
// the order tested, failures and survivals at the limit life marked apart, and the evaluated
// median and probability stresses as horizontal lines. Standard library and core only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"
#include "render/DrawingSurface.h"

namespace sn {

// A specimen's mark: what it did at the limit life.
enum class StaircaseMark {
  Failure,   // broken within the limit life: a cross
  Survival,  // outlived the limit life: a circle
  Left       // a run-out stopped before the limit life, left out of the evaluation: a grey dot
};

// One horizontal line of the evaluation.
struct StaircaseLine {
  double stress{0};    // MPa
  std::string label;   // drawn at its right end, e.g. "50% 282.0"
  bool median{false};  // solid; the other lines are dashed
};

// What the plot shows.
struct StaircasePlot {
  std::vector<double> stress;        // MPa of each specimen, in the order tested
  std::vector<StaircaseMark> marks;  // the mark of each, same order
  std::vector<StaircaseLine> lines;  // the chosen method's median and probability lines
  std::string title;                 // above the plotting area
  Colour background{kWhite};         // the whole picture
  Colour markerColour{kBlack};       // crosses and circles, as the diagram's marker outline
  Colour markerFill{kWhite};         // inside of the circles, as the diagram's marker fill
  Colour lineColour{kBlack};         // the median and probability lines
};

// The plotting area of a picture of width x height units: the axes' box, inside the margins
// that hold the labels.
Box StaircasePlotArea(std::int32_t width, std::int32_t height);

// Draws plot on surface over width x height units (origin top-left, y downwards): the frame,
// specimen numbers along the bottom, stresses at the left, a marker per specimen (a cross for a
// failure, a circle for a survival, a small grey circle for a specimen left out), then the lines
// clipped to the frame, each labelled at the right. With no specimen it draws the frame and the
// title only.
void DrawStaircasePlot(DrawingSurface& surface,
                       std::int32_t width,
                       std::int32_t height,
                       const StaircasePlot& plot);

}  // namespace sn
