// The fitted S-N curve and the P-S-N curves drawn on the screen canvas from their sampled
// segments, with the P-S-N curves' probabilities at their right ends when asked for.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "render/DeviceCoordinate.h"
#include "render/Diagram.h"
#include "render/OverlayStyle.h"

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

constexpr std::int32_t kLabelHeight = 9;  // pixels, the labels' text
using LabelBox = std::array<std::int32_t, 4>;

bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// The right end of the curve in pixels: the end of a segment at the longest life that lies
// within the axis limits.
std::optional<PointF> RightEnd(const Diagram& d, const std::vector<CurveSegment>& segments) {
  const DrawingSettings& g = d.drawing;
  const auto inside = [&g](double life, double stress) {
    return life >= std::min(g.lifeAxisLower, g.lifeAxisUpper) - 1e-9 &&
           life <= std::max(g.lifeAxisLower, g.lifeAxisUpper) + 1e-9 &&
           stress >= std::min(g.stressAxisLower, g.stressAxisUpper) - 1e-9 &&
           stress <= std::max(g.stressAxisLower, g.stressAxisUpper) + 1e-9;
  };
  std::optional<std::pair<double, double>> end;
  for (const CurveSegment& s : segments) {
    for (const auto& [life, stress] :
         {std::pair{s.fromLife, s.fromStress}, std::pair{s.toLife, s.toStress}}) {
      if (std::isfinite(life + stress) && inside(life, stress) && (!end || life >= end->first)) {
        end = std::pair{life, stress};
      }
    }
  }
  if (!end) return std::nullopt;
  return PointF{d.canvas.PixelX(end->first), d.canvas.PixelY(end->second)};
}

// The label's box near the right end (ex, ey) of its curve: right of the end where it fits
// inside the plotting area, else below and left of it (clear of a curve that falls to the
// right), else above and left; moved down or up, a line at a time, off the labels drawn before.
LabelBox PlaceLabel(const Diagram& d, double ex, double ey, std::int32_t width) {
  const double left = d.canvas.PixelX(std::min(d.drawing.lifeAxisLower, d.drawing.lifeAxisUpper));
  const double right = d.canvas.PixelX(std::max(d.drawing.lifeAxisLower, d.drawing.lifeAxisUpper));
  const double top =
      d.canvas.PixelY(std::max(d.drawing.stressAxisLower, d.drawing.stressAxisUpper));
  const double bottom =
      d.canvas.PixelY(std::min(d.drawing.stressAxisLower, d.drawing.stressAxisUpper));
  const std::int32_t h = kLabelHeight + 1;
  const auto box = [&](double x, double y) {
    return LabelBox{Nearest(x), Nearest(y), Nearest(x) + width, Nearest(y) + h};
  };
  const auto fits = [&](const LabelBox& b) {
    return b[0] >= left && b[2] <= right + 1 && b[1] >= top && b[3] <= bottom + 1;
  };
  const auto clear = [&](const LabelBox& b) {
    return std::none_of(d.trace.psnLabels.begin(), d.trace.psnLabels.end(),
                        [&b](const LabelBox& o) { return Overlap(b, o); });
  };
  const LabelBox candidates[] = {box(ex + 3, ey - h / 2.0), box(ex - 2 - width, ey + 2),
                                 box(ex - 2 - width, ey - 2 - h)};
  std::optional<LabelBox> first;
  for (const LabelBox& b : candidates) {
    if (!fits(b)) continue;
    if (clear(b)) return b;
    if (!first) first = b;
  }
  LabelBox chosen = first.value_or(candidates[1]);
  for (int step = 1; step <= 8; ++step) {
    for (const int sign : {1, -1}) {
      LabelBox moved = chosen;
      moved[1] += sign * step * h;
      moved[3] += sign * step * h;
      if (fits(moved) && clear(moved)) return moved;
    }
  }
  return chosen;
}

// The probability of the P-S-N curve just drawn (segments) at its right end, in the curve's
// colour, when the display option asks for it.
void LabelPsnCurve(Diagram& d, const std::vector<CurveSegment>& segments) {
  if (!d.drawing.psnLabels) return;
  const std::optional<PointF> end = RightEnd(d, segments);
  if (!end) return;
  const std::string text = PsnProbabilityText(d.settings.psnCoefficient, d.settings) + "%";
  const auto width = static_cast<std::int32_t>(std::ceil(LabelTextWidth(text, kLabelHeight)));
  const LabelBox box = PlaceLabel(d, end->x, end->y, width);
  d.trace.psnLabels.push_back(box);
  DrawingSurface& device = d.canvas.Device();
  LogicalFont font;
  font.height = -kLabelHeight;
  font.faceName = std::string(ScreenCanvas::kPrintFace);
  device.SelectFont(font);
  device.SetTextColor(d.canvas.ForeColour());
  device.TextOut({box[0], box[1]}, text, TextAlign::Left);
}

// The fitted curve: nearest(lineWidth) pixels wide (2.5 gives 2, 3.5 gives 4) in lineColour;
// the width returns to one pixel afterwards.
void DrawFitted(Diagram& d, CurveFamily family, Sampler sample) {
  d.result.equationText = EquationText(family, IsDoubleLog(d.settings.axisName), d.result);
  d.canvas.SetDrawWidth(Nearest(d.drawing.lineWidth));
  d.trace.psnLabels.clear();
  DrawSegments(d.canvas, sample(InputsOf(d), d.trace), d.drawing.lineColour);
  d.canvas.SetDrawWidth(1);
}

// One P-S-N curve in the foreground colour, moved by standard deviation x coefficient.
void DrawPsn(Diagram& d, PsnSampler sample, std::int32_t width) {
  const double delta = d.result.standardDeviation * d.settings.psnCoefficient;
  d.canvas.SetDrawWidth(width);
  const std::vector<CurveSegment> segments = sample(InputsOf(d), delta, d.trace);
  DrawSegments(d.canvas, segments, d.canvas.ForeColour());
  d.canvas.SetDrawWidth(1);
  LabelPsnCurve(d, segments);
}

}  // namespace

std::string PsnProbabilityText(double coefficient, const AnalysisSettings& settings) {
  if (settings.psnSet == 4) return FormatShortest(settings.psnProbability);
  return FormatSignificant(50.0 * std::erfc(-coefficient / std::sqrt(2.0)), 4);
}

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
