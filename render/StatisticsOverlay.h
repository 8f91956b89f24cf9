// Optional overlays beyond the standard's diagram: curves in diagram coordinates drawn dashed
// after the standard's drawing, each kind in its colour and each probability or series in its
// dash pattern, dotted where they leave the tested life range, with a compact legend in the
// emptiest corner of the plotting area. Standard library and core only.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/Records.h"
#include "render/CurveSampling.h"
#include "render/OverlayStyle.h"
#include "render/ScreenCanvas.h"

namespace sn {

// One overlay curve: a polyline in diagram coordinates (life = log10 cycles; stress = MPa on
// semi-logarithmic axes, log10 MPa on double-logarithmic axes).
struct OverlayCurve {
  std::string label;           // legend text (English, as the diagram's own labels)
  Colour colour{kBlack};       // 0x00BBGGRR; used for OverlayKind::Other only
  std::vector<double> life;    // log10 cycles, ascending
  std::vector<double> stress;  // stress coordinate at each life
  double testedLifeLower{0};   // log10 cycles: shortest life of the specimens behind the curve
  double testedLifeUpper{0};   // log10 cycles: longest life; outside them the line is dotted
  bool inLegend{true};         // false for the second line of a pair (a band's other side)
  OverlayKind kind{OverlayKind::Other};  // fixes the colour; Other: `colour`, an entry of its own
  double probability{std::numeric_limits<double>::quiet_NaN()};  // percent, for a curve of one
                                                                 // failure probability
  std::string group{};  // legend entry of curves of one kind with probabilities ("ML"); each is
                        // listed there by its probability. Empty: the entry is the label
  int member{-1};       // series number for OverlayKind::Series; -1: the dash follows the order in
                        // which the group's probabilities come
};

// A point of the diagram in diagram coordinates.
struct DiagramPoint {
  double life{0};    // log10 cycles
  double stress{0};  // stress coordinate
};

// What the standard's drawing put in the plotting area, for placing the legend clear of it.
struct DiagramContent {
  std::vector<DiagramPoint> markers;  // every specimen
  std::vector<CurveSegment> curves;   // the fitted curve and the P-S-N curves drawn
};

// The specimens and the curves the last run drew (the P-S-N curves of result.psnCoefficients
// when settings.psnEnabled), at the axis limits in drawing.
DiagramContent DiagramContentOf(const TestDataSet& data,
                                const AnalysisSettings& settings,
                                const DrawingSettings& drawing,
                                const FitResult& result);

// Draws the curves on the canvas, clipped to the plotting area of the present axis limits in
// drawing, then the legend of the curves marked for it in the corner of the plotting area that
// holds the fewest markers and curve points (of content and of the curves). Lines go to the
// surface as polylines between pixels, so that a scaled replay draws them smooth. Pens and fonts
// are the canvas's device operations; the canvas's own state is left as it was.
void DrawStatisticsOverlay(ScreenCanvas& canvas,
                           const DrawingSettings& drawing,
                           const std::vector<OverlayCurve>& curves,
                           const DiagramContent& content = {});

// ---- Parts of the layout, for the tests ----

// One legend entry: a kind (or a curve of its own) with its members, the probabilities of a
// group from the lowest up.
struct LegendEntry {
  std::string text;                   // the group or label
  std::vector<OverlayStyle> styles;   // one per member, in order
  std::vector<std::string> members;   // probability texts ("10%") for a group; empty otherwise
  std::vector<double> probabilities;  // percent, per member
};
std::vector<LegendEntry> LegendEntries(const std::vector<OverlayCurve>& curves);

// Corners of the plotting area.
enum class Corner { LowerLeft, LowerRight, UpperLeft, UpperRight };

// The corner where a legend of width x height pixels covers the fewest markers and curve points
// (a marker counts as 50 pixels of line; the emblem as full); ties go in the order of Corner.
Corner LegendCorner(const ScreenCanvas& canvas,
                    const DrawingSettings& drawing,
                    const std::vector<OverlayCurve>& curves,
                    const DiagramContent& content,
                    std::int32_t width,
                    std::int32_t height);

}  // namespace sn
