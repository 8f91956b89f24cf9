// The fitted S-N curve and the P-S-N curves as polylines in diagram coordinates, shared by the
// screen drawers and the metafile back end so that both draw through the same points.
// Standard library, core and the fit's rules only.
//
// Diagram coordinates: life is log10 of cycles; stress is MPa on semi-logarithmic axes and
// log10 of MPa on double-logarithmic axes. A back end maps each segment end with its own
// mapping (screen pixels, metafile units) and draws every segment as a separate line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ModelName.h"
#include "core/Records.h"

namespace sn {

// One P-S-N curve of a run: its coefficient z (multiple of the standard deviation) and the
// name of its column, "S" and its failure probability in percent ("S90", "S0.1").
struct PsnCurveColumn {
  double coefficient{0};
  std::string name;
};

// The three curve families of the eight models: the line (linear and bilinear models), the
// curve model and the hyperbola model.
enum class CurveFamily { None, Line, Curve, Hyperbola };

// Family of the model modelName names (ParseModelName); None for any other text.
CurveFamily CurveFamilyOf(std::string_view modelName);

// What the fitted curve's drawer leaves for the P-S-N drawers, in diagram coordinates.
struct CurveTrace {
  double pointLife{0};    // line: life of the inclined line's upper end; traces: current point
  double pointStress{0};  // line: stress of the upper end; traces: current point
  double nextLife{0};     // line: life of the inclined line's lower end; traces: next point
  double nextStress{0};   // line: stress of the lower end; traces: next point
  double startLife{0};    // curve and hyperbola: first point of the fitted trace
  double startStress{0};
  double endLife{0};  // curve and hyperbola: last point of the fitted trace
  double endStress{0};
  double kneeLife{0};    // line: life at which the inclined line meets E (set when drawn)
  bool hasCurve{false};  // the last fitted-curve drawer found its first point; without it the
                         // P-S-N drawers have nothing to move and draw nothing
  // Pixel boxes (left, top, right, bottom) of the probability labels of the P-S-N curves drawn
  // since the fitted curve, so that the next label keeps clear of them.
  std::vector<std::array<std::int32_t, 4>> psnLabels;
};

// How a segment belongs to the curve: the inclined part of a line, a horizontal piece at the
// fatigue-limit level (which the metafile ends at its own right limit), or one stretch of a
// sampled curve or hyperbola (0.005 decade of life at most).
enum class SegmentKind { Inclined, Level, Stretch };

struct CurveSegment {
  double fromLife{0};
  double fromStress{0};
  double toLife{0};
  double toStress{0};
  SegmentKind kind{SegmentKind::Stretch};
  friend bool operator==(const CurveSegment&, const CurveSegment&) = default;
};

// Everything the curve drawers read, gathered from the records.
struct CurveInputs {
  bool doubleLog{false};      // axisName is "Double logarithmic"
  double lifeAxisLower{0};    // log10 cycles
  double lifeAxisUpper{0};    // log10 cycles
  double stressAxisLower{0};  // stress coordinate
  double stressAxisUpper{0};  // stress coordinate
  double maxStress{0};        // MPa, highest stress of the data
  double minStress{0};        // MPa, lowest stress of the data
  double A{0};                // coefA
  double B{0};                // coefB (the exponent p of the curve model)
  double C{0};                // shapeC
  double D{0};                // offsetD, MPa
  double E{0};                // levelE, stress coordinate
};

CurveInputs CurveInputsOf(const TestDataSet& data,
                          const AnalysisSettings& settings,
                          const DrawingSettings& drawing,
                          const FitResult& result);

// The fitted curves. Each sets the CurveTrace fields its family owns and returns the segments
// in drawing order:
// - line: the inclined line from its upper end (clipped at 1.05 x maxStress and the top of the
//   plotting area) to its lower end (0.95 x minStress, the bottom or the right edge), and at a
//   fatigue-limit level E inside the stress limits the knee and a Level piece to the right edge;
// - curve: stretches of 0.005 decade from the upper end, each at the stress of its start life;
// - hyperbola: stretches of 0.005 decade, each at the stress of its end life.
// A logarithm of a value below 1e-255 or an arithmetic fault while sampling ends the trace at
// the last point reached: the segments so far are returned and the trace ends there.
std::vector<CurveSegment> SampleLineCurve(const CurveInputs& in, CurveTrace& trace);
std::vector<CurveSegment> SampleCurveCurve(const CurveInputs& in, CurveTrace& trace);
std::vector<CurveSegment> SampleHyperbolaCurve(const CurveInputs& in, CurveTrace& trace);

// The P-S-N curves: the fitted curve moved along the stress coordinate by delta (standard
// deviation x coefficient), starting from what the fitted curve's drawer left in trace. The line
// family restores the trace's four point fields afterwards; the curve and hyperbola families
// leave their last point in them and keep the start and end lives. Nothing is returned when
// trace.hasCurve is false.
std::vector<CurveSegment> SampleLinePsnCurve(const CurveInputs& in,
                                             double delta,
                                             CurveTrace& trace);
std::vector<CurveSegment> SampleCurvePsnCurve(const CurveInputs& in,
                                              double delta,
                                              CurveTrace& trace);
std::vector<CurveSegment> SampleHyperbolaPsnCurve(const CurveInputs& in,
                                                  double delta,
                                                  CurveTrace& trace);

// The model function f of family at life x (log10 cycles), in the stress coordinate of the axes:
// what the drawers sample, without their clipping. Throws ArithmeticFault or LogDomainError
// where the function cannot be evaluated.
double ModelCurveStress(CurveFamily family, const CurveInputs& in, double life);

// The fitted curve of settings.modelName's family; empty for an unknown model name.
std::vector<CurveSegment> SampleRegressionCurve(const TestDataSet& data,
                                                const AnalysisSettings& settings,
                                                const DrawingSettings& drawing,
                                                const FitResult& result,
                                                CurveTrace& trace);

// One P-S-N curve of the model's family for delta = result.standardDeviation x
// settings.psnCoefficient; empty for an unknown model name.
std::vector<CurveSegment> SamplePsnCurve(const TestDataSet& data,
                                         const AnalysisSettings& settings,
                                         const DrawingSettings& drawing,
                                         const FitResult& result,
                                         CurveTrace& trace);

// The regression equation as the curve drawers write it into equationText, every number in the
// form "0.0000E+0". For example a semi-logarithmic line with B = 123.45 and A = 987.65 gives
// "σ =  - 1.2345E+2 * log(N) + 9.8765E+2". Empty for CurveFamily::None.
std::string EquationText(CurveFamily family, bool doubleLog, const FitResult& result);
// The same for settings.modelName's family and settings.axisName; empty for an unknown model.
std::string EquationText(const AnalysisSettings& settings, const FitResult& result);

}  // namespace sn
