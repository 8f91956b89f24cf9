// The S-N diagram on the screen canvas: the frame with its axis limits, the data points, the
// fitted curve with its equation and the P-S-N curves. Standard library and core only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"
#include "render/CurveSampling.h"
#include "render/ScreenCanvas.h"

namespace sn {

// A pair of manual axis limits as parsed from the settings window's text boxes.
struct LimitPair {
  double lower{0};
  double upper{0};
};

// The frame's scale, set by every drawing of the frame and read by the data points, the curves
// and the metafile back end.
struct DiagramScale {
  double lifeSpan{0};               // decades: lifeAxisUpper - lifeAxisLower
  double stressSpan{0};             // stressAxisUpper - stressAxisLower (MPa, or decades of MPa)
  double pxPerLife{0};              // 301 / lifeSpan: pixels per decade of cycles
  double pxPerStress{0};            // 253 / stressSpan: pixels per unit of the stress coordinate
  std::int32_t stressStep{0};       // MPa, tick step of the linear stress axis, a multiple of 50
  std::int32_t stressIntervals{0};  // whole steps in the stress span (semi-logarithmic axes)
  LimitPair lifeLimitValues;        // cycles, manual life limits as parsed (set when read)
  LimitPair stressLimitValues;      // MPa, manual stress limits as parsed (set when read)
  std::int16_t lifeTitleTop{295};   // pixel row of the life-axis title's top: 295, or 310
                                    // while the result window's status bar is hidden
  std::int16_t stressTitleCentre{140};  // pixel row of the stress-axis title's centre: 140/150
};

// Title rows of the status-bar command: 295 and 140 with the status bar, 310 and 150 without.
void SetTitleRows(DiagramScale& scale, bool statusBarVisible);

// One drawing of the diagram: the canvas and the records the drawers read and write.
struct Diagram {
  ScreenCanvas& canvas;
  const TestDataSet& data;
  AnalysisSettings& settings;
  DrawingSettings& drawing;
  FitResult& result;
  DiagramScale& scale;
  CurveTrace& trace;
};

// Clears the canvas, chooses the axis limits (automatic, or the manual texts), writes
// drawing.lifeAxis* and stressAxis*, fixes the scale and draws the plotting area, emblem, ticks,
// labels, designation, watermark and axis titles. A manual limit of 0 or less on a logarithmic
// axis, a life or stress span of 0 or less, or limits that AxisLimitsDrawable refuses set
// drawing.scaleState to "bad" and leave the canvas cleared and nothing more.
void DrawFrame(Diagram& d);

// One marker per broken specimen and an arrow with a marker per run-out, at the present limits.
void DrawDataPoints(Diagram& d);
// Leaves the canvas's settings as DrawDataPoints leaves them, without drawing a marker: for
// points that a clear of the canvas would paint over at once.
void LeaveDataPointsUndrawn(Diagram& d);

// The fitted curve of settings.modelName's family in lineColour, nearest(lineWidth) pixels wide;
// writes trace and result.equationText. Nothing for an unknown model name.
void DrawRegressionCurve(Diagram& d);
void DrawLineCurve(Diagram& d);
void DrawCurveCurve(Diagram& d);
void DrawHyperbolaCurve(Diagram& d);

// One P-S-N curve of the model's family for settings.psnCoefficient and
// result.standardDeviation, in the foreground colour (black). With drawing.psnLabels (beyond the
// standard) its failure probability follows at its right end, inside the plotting area and off
// the labels of the curves drawn before it since the fitted curve.
void DrawPsnCurve(Diagram& d);
void DrawLinePsnCurve(Diagram& d);
void DrawCurvePsnCurve(Diagram& d);
void DrawHyperbolaPsnCurve(Diagram& d);

// The failure probability in percent of the P-S-N curve for coefficient: with the
// single-probability option the probability as typed, otherwise 100 x Phi(coefficient) to four
// significant digits (+1.28155 gives "90", -3.090232306 gives "0.1").
std::string PsnProbabilityText(double coefficient, const AnalysisSettings& settings);

// ---- Axis helpers shared with the metafile back end ----

// A manual life limit as typed: after the first "^", or else "e", or else "E", the rest is the
// decimal exponent of 10 and what stands before is ignored ("2e6" gives 1e6); otherwise the whole
// text is a decimal number. nullopt when the text cannot be read as a number.
std::optional<double> ParseLifeLimitText(std::string_view text);

// A manual stress limit as typed: an ordinary decimal number with optional sign, fraction and
// exponent, blanks around it allowed; nullopt otherwise.
std::optional<double> ParseStressLimitText(std::string_view text);

// The most ticks or labels one axis may carry; limits that would need more are a bad scale.
inline constexpr double kMaxAxisTicks = 1000;

// The ticks of a linear stress axis from first every step MPa while at most last:
// floor((last - first) / step) + 1, or 0 when last is below first or step is not positive.
double StressTickCount(double first, double last, double step);

// True when the axis limits in drawing can be drawn: all four finite, at most kMaxAxisTicks
// decades on the life axis, and on the stress axis a tick step that fits a 32-bit stressStep with
// at most kMaxAxisTicks ticks (semi-logarithmic) or labels within the whole numbers of 64 bits
// (double-logarithmic).
bool AxisLimitsDrawable(const DrawingSettings& drawing, bool doubleLog);

// The labelled values of a double-logarithmic stress axis, in drawing order.
enum class StressLabelKind {
  Top,   // the value at the upper limit: label only, no tick
  Tick,  // a tick and a label
  Extra  // the extra value after a single step below the top: tick and label
};
struct StressLabel {
  std::int64_t value{0};  // MPa, a whole number
  StressLabelKind kind{StressLabelKind::Tick};
  friend bool operator==(const StressLabel&, const StressLabel&) = default;
};
std::vector<StressLabel> DoubleLogStressLabels(const DrawingSettings& drawing,
                                               const DiagramScale& scale);

// Pixel geometry of the plotting area on the canvas.
inline constexpr std::int32_t kPlotLeft = 61;
inline constexpr std::int32_t kPlotTop = 13;
inline constexpr std::int32_t kPlotWidth = 301;
inline constexpr std::int32_t kPlotHeight = 253;

}  // namespace sn
