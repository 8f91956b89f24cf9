// Optional overlays beyond the standard's diagram: curves in diagram coordinates drawn dashed in
// colours of their own after the standard's drawing, dotted where they leave the tested life
// range, with a small legend inside the plotting area. Standard library and core only.
#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "render/ScreenCanvas.h"

namespace sn {

// One overlay curve: a polyline in diagram coordinates (life = log10 cycles; stress = MPa on
// semi-logarithmic axes, log10 MPa on double-logarithmic axes).
struct OverlayCurve {
  std::string label;           // legend text (English, as the diagram's own labels)
  Colour colour{kBlack};       // 0x00BBGGRR
  std::vector<double> life;    // log10 cycles, ascending
  std::vector<double> stress;  // stress coordinate at each life
  double testedLifeLower{0};   // log10 cycles: shortest life of the specimens behind the curve
  double testedLifeUpper{0};   // log10 cycles: longest life; outside them the line is dotted
  bool inLegend{true};         // false for the second line of a pair (a band's other side)
};

// Draws the curves on the canvas, clipped to the plotting area of the present axis limits in
// drawing, then the legend of the curves marked for it at the plotting area's lower left. Pens
// and fonts are the canvas's device operations; the canvas's own state is left as it was.
void DrawStatisticsOverlay(ScreenCanvas& canvas,
                           const DrawingSettings& drawing,
                           const std::vector<OverlayCurve>& curves);

}  // namespace sn
