// The fitted S-N curve and the P-S-N curves drawn on the screen canvas from their sampled
// segments.
#include <vector>

#include "render/Diagram.h"

namespace sn {

namespace {

using Sampler = std::vector<CurveSegment> (*)(const CurveInputs&, CurveTrace&);
using PsnSampler = std::vector<CurveSegment> (*)(const CurveInputs&, double, CurveTrace&);

CurveInputs InputsOf(const Diagram& d) {
  return CurveInputsOf(d.data, d.settings, d.drawing, d.result);
}

void DrawSegments(ScreenCanvas& canvas, const std::vector<CurveSegment>& segments, Colour colour) {
  for (const CurveSegment& s : segments) {
    canvas.Line(s.fromLife, s.fromStress, s.toLife, s.toStress, colour);
  }
}

// The fitted curve: nearest(lineWidth) pixels wide (2.5 gives 2, 3.5 gives 4) in lineColour;
// the width returns to one pixel afterwards.
void DrawFitted(Diagram& d, CurveFamily family, Sampler sample) {
  d.result.equationText = EquationText(family, IsDoubleLog(d.settings.axisName), d.result);
  d.canvas.SetDrawWidth(Nearest(d.drawing.lineWidth));
  DrawSegments(d.canvas, sample(InputsOf(d), d.trace), d.drawing.lineColour);
  d.canvas.SetDrawWidth(1);
}

// One P-S-N curve in the foreground colour, moved by standard deviation x coefficient.
void DrawPsn(Diagram& d, PsnSampler sample, std::int32_t width) {
  const double delta = d.result.standardDeviation * d.settings.psnCoefficient;
  d.canvas.SetDrawWidth(width);
  DrawSegments(d.canvas, sample(InputsOf(d), delta, d.trace), d.canvas.ForeColour());
  d.canvas.SetDrawWidth(1);
}

}  // namespace

void DrawLineCurve(Diagram& d) { DrawFitted(d, CurveFamily::Line, SampleLineCurve); }

void DrawCurveCurve(Diagram& d) { DrawFitted(d, CurveFamily::Curve, SampleCurveCurve); }

void DrawHyperbolaCurve(Diagram& d) { DrawFitted(d, CurveFamily::Hyperbola, SampleHyperbolaCurve); }

void DrawRegressionCurve(Diagram& d) {
  switch (CurveFamilyOf(d.settings.modelName)) {
    case CurveFamily::Line:
      DrawLineCurve(d);
      break;
    case CurveFamily::Curve:
      DrawCurveCurve(d);
      break;
    case CurveFamily::Hyperbola:
      DrawHyperbolaCurve(d);
      break;
    case CurveFamily::None:
      break;
  }
}

// The line family's P-S-N curves take the regression line's width; the others one pixel.
void DrawLinePsnCurve(Diagram& d) { DrawPsn(d, SampleLinePsnCurve, Nearest(d.drawing.lineWidth)); }

void DrawCurvePsnCurve(Diagram& d) { DrawPsn(d, SampleCurvePsnCurve, 1); }

void DrawHyperbolaPsnCurve(Diagram& d) { DrawPsn(d, SampleHyperbolaPsnCurve, 1); }

void DrawPsnCurve(Diagram& d) {
  switch (CurveFamilyOf(d.settings.modelName)) {
    case CurveFamily::Line:
      DrawLinePsnCurve(d);
      break;
    case CurveFamily::Curve:
      DrawCurvePsnCurve(d);
      break;
    case CurveFamily::Hyperbola:
      DrawHyperbolaPsnCurve(d);
      break;
    case CurveFamily::None:
      break;
  }
}

}  // namespace sn
