// Sampling of the fitted S-N curve and the P-S-N curves in diagram coordinates, and the
// regression equation text.
#include "render/CurveSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "core/NumberText.h"
#include "regression/FitRules.h"

namespace sn {

namespace {

// One step of a sampled trace: 0.005 decade of life, 200 stretches per decade.
constexpr double kTraceStep = 0.005;

// The model function f (stress coordinate at a life, regression/FitRules.h) and its inverse g
// (life at a stress coordinate) of one curve family. Every value passes through Checked, so an
// overflow, a division by zero or an invalid operation ends the trace where it happens, and
// every logarithm through SafeLog10, which refuses values below 1e-255.
class ModelCurve {
 public:
  ModelCurve(CurveFamily family, const CurveInputs& in) : family_(family), in_(in) {}

  double F(double x) const {
    const double A = in_.A, B = in_.B, C = in_.C, D = in_.D, E = in_.E;
    switch (family_) {
      case CurveFamily::Line:
        return Checked(LineValue(A, B, x), "line");
      case CurveFamily::Curve: {
        const double sigma = Checked(CurveMegapascal(A, B, D, x), "curve");
        return in_.doubleLog ? SafeLog10(sigma) : sigma;
      }
      case CurveFamily::Hyperbola:
        return Checked(HyperbolaValue(A, B, C, E, x), "hyperbola");
      case CurveFamily::None:
        break;
    }
    throw ArithmeticFault("no curve family");
  }

  double G(double y) const {
    const double A = in_.A, B = in_.B, C = in_.C, D = in_.D, E = in_.E;
    switch (family_) {
      case CurveFamily::Line:
        return Checked((A - y) / B, "line");
      case CurveFamily::Curve: {
        const double sigma = in_.doubleLog ? Checked(std::pow(10.0, y), "curve") : y;
        return Checked((A - SafeLog10(sigma - D)) / B, "curve");
      }
      case CurveFamily::Hyperbola:
        return Checked((Checked(C / (y - E), "hyperbola") - y + A) / B, "hyperbola");
      case CurveFamily::None:
        break;
    }
    throw ArithmeticFault("no curve family");
  }

 private:
  CurveFamily family_;
  const CurveInputs& in_;
};

// The stress bounds of the data: ceiling 1.05 x maxStress, floor 0.95 x minStress, in the
// stress coordinate of the axes.
double StressCoordinate(const CurveInputs& in, double mpa) {
  return in.doubleLog ? SafeLog10(mpa) : mpa;
}

void Add(std::vector<CurveSegment>& segments,
         double x0,
         double y0,
         double x1,
         double y1,
         SegmentKind kind) {
  segments.push_back(CurveSegment{x0, y0, x1, y1, kind});
}

// Whether a trace starting at life x reaches lastLife in a sane number of stretches. Absurd
// coefficients can put the start decades beyond any diagram (or make x + step equal x); such a
// trace would never be seen and would only stall the program, so it is not drawn.
bool TraceFits(double x, double lastLife) {
  constexpr double kMaxStretches = 1e6;
  return std::isfinite(x) && (lastLife - x) / kTraceStep < kMaxStretches;
}

// The fitted curve or hyperbola as a trace of short stretches. The curve takes each stretch's
// stress at its start life, so the trace runs one step behind the model; the hyperbola takes it
// at the end life.
std::vector<CurveSegment> SampleTrace(CurveFamily family,
                                      const CurveInputs& in,
                                      CurveTrace& trace) {
  const ModelCurve model(family, in);
  std::vector<CurveSegment> segments;
  trace.hasCurve = false;
  try {
    const double ceiling = StressCoordinate(in, 1.05 * in.maxStress);
    const double floor = StressCoordinate(in, 0.95 * in.minStress);
    double y = model.F(in.lifeAxisLower);
    if (y > ceiling) y = ceiling;
    if (y > in.stressAxisUpper) y = in.stressAxisUpper;
    double x = model.G(y);
    if (!TraceFits(x, in.lifeAxisUpper)) return segments;
    trace.startLife = trace.endLife = trace.pointLife = trace.nextLife = x;
    trace.startStress = trace.endStress = trace.pointStress = trace.nextStress = y;
    trace.hasCurve = true;
    for (;;) {
      const double xn = std::min(x + kTraceStep, in.lifeAxisUpper);
      double yn = model.F(family == CurveFamily::Curve ? x : xn);
      if (yn < in.stressAxisLower) yn = in.stressAxisLower;
      Add(segments, x, y, xn, yn, SegmentKind::Stretch);
      x = xn;
      y = yn;
      trace.pointLife = trace.nextLife = trace.endLife = x;
      trace.pointStress = trace.nextStress = trace.endStress = y;
      if (yn <= floor || yn <= in.stressAxisLower || xn >= in.lifeAxisUpper) break;
    }
  } catch (const LogDomainError&) {
  } catch (const ArithmeticFault&) {
  }
  return segments;
}

// A P-S-N trace of the curve or hyperbola family: the fitted trace moved by delta along the
// stress coordinate, from the fitted trace's start life.
std::vector<CurveSegment> SamplePsnTrace(CurveFamily family,
                                         const CurveInputs& in,
                                         double delta,
                                         CurveTrace& trace) {
  std::vector<CurveSegment> segments;
  if (!trace.hasCurve) return segments;
  const ModelCurve model(family, in);
  // The curve P-S-N curves end where the fitted curve ended; the hyperbola ones run on to the
  // right edge or the bottom.
  const double lastLife = family == CurveFamily::Curve ? trace.endLife : in.lifeAxisUpper;
  try {
    double y = Checked(model.F(trace.startLife) + delta, "P-S-N");
    if (y > in.stressAxisUpper) y = in.stressAxisUpper;
    double x = model.G(y - delta);
    if (!TraceFits(x, lastLife)) return segments;
    for (;;) {
      const double xn = std::min(x + kTraceStep, lastLife);
      double yn = Checked(model.F(family == CurveFamily::Curve ? x : xn) + delta, "P-S-N");
      if (yn < in.stressAxisLower) yn = in.stressAxisLower;
      Add(segments, x, y, xn, yn, SegmentKind::Stretch);
      x = xn;
      y = yn;
      trace.pointLife = trace.nextLife = x;
      trace.pointStress = trace.nextStress = y;
      if (yn <= in.stressAxisLower || xn >= lastLife) break;
    }
  } catch (const LogDomainError&) {
  } catch (const ArithmeticFault&) {
  }
  return segments;
}

std::string Number(double value) { return FormatScientific4(value); }

}  // namespace

CurveFamily CurveFamilyOf(std::string_view modelName) {
  const std::optional<ModelIdentity> model = ParseModelName(modelName);
  if (!model) return CurveFamily::None;
  switch (model->kind) {
    case ModelKind::Linear:
    case ModelKind::Bilinear:
      return CurveFamily::Line;
    case ModelKind::Curve:
      return CurveFamily::Curve;
    case ModelKind::Hyperbola:
      return CurveFamily::Hyperbola;
  }
  return CurveFamily::None;
}

CurveInputs CurveInputsOf(const TestDataSet& data,
                          const AnalysisSettings& settings,
                          const DrawingSettings& drawing,
                          const FitResult& result) {
  CurveInputs in;
  in.doubleLog = IsDoubleLog(settings.axisName);
  in.lifeAxisLower = drawing.lifeAxisLower;
  in.lifeAxisUpper = drawing.lifeAxisUpper;
  in.stressAxisLower = drawing.stressAxisLower;
  in.stressAxisUpper = drawing.stressAxisUpper;
  in.maxStress = data.maxStress;
  in.minStress = data.minStress;
  in.A = result.coefA;
  in.B = result.coefB;
  in.C = result.shapeC;
  in.D = result.offsetD;
  in.E = result.levelE;
  return in;
}

std::vector<CurveSegment> SampleLineCurve(const CurveInputs& in, CurveTrace& trace) {
  const ModelCurve model(CurveFamily::Line, in);
  std::vector<CurveSegment> segments;
  trace.hasCurve = false;
  try {
    const double ceiling = StressCoordinate(in, 1.05 * in.maxStress);
    const double floor = StressCoordinate(in, 0.95 * in.minStress);
    // Upper end: the line at the left edge, held below the data's ceiling and the top edge.
    double y0 = model.F(in.lifeAxisLower);
    if (y0 > ceiling) y0 = ceiling;
    if (y0 > in.stressAxisUpper) y0 = in.stressAxisUpper;
    const double x0 = model.G(y0);
    // Lower end: where the line reaches the data's floor or the bottom edge, at most the right
    // edge.
    double x1 = std::min(model.G(in.stressAxisLower), model.G(floor));
    if (x1 > in.lifeAxisUpper) x1 = in.lifeAxisUpper;
    double y1 = model.F(x1);
    if (y1 < in.stressAxisLower) {
      y1 = in.stressAxisLower;
      x1 = model.G(in.stressAxisLower);
    }
    trace.pointLife = x0;
    trace.pointStress = y0;
    trace.nextLife = x1;
    trace.nextStress = y1;
    trace.hasCurve = true;
    const double E = in.E;
    if (E > y0) {
      // The fatigue limit lies above the whole line: only the level remains.
      Add(segments, x0, E, in.lifeAxisUpper, E, SegmentKind::Level);
    } else if (E == 0 || E >= in.stressAxisUpper || E <= in.stressAxisLower) {
      Add(segments, x0, y0, x1, y1, SegmentKind::Inclined);
    } else {
      const double xk = model.G(E);
      trace.kneeLife = xk;
      Add(segments, x0, y0, xk, E, SegmentKind::Inclined);
      Add(segments, xk, E, in.lifeAxisUpper, E, SegmentKind::Level);
    }
  } catch (const LogDomainError&) {
  } catch (const ArithmeticFault&) {
  }
  return segments;
}

std::vector<CurveSegment> SampleCurveCurve(const CurveInputs& in, CurveTrace& trace) {
  return SampleTrace(CurveFamily::Curve, in, trace);
}

std::vector<CurveSegment> SampleHyperbolaCurve(const CurveInputs& in, CurveTrace& trace) {
  return SampleTrace(CurveFamily::Hyperbola, in, trace);
}

std::vector<CurveSegment> SampleLinePsnCurve(const CurveInputs& in,
                                             double delta,
                                             CurveTrace& trace) {
  std::vector<CurveSegment> segments;
  if (!trace.hasCurve) return segments;
  const ModelCurve model(CurveFamily::Line, in);
  const CurveTrace saved = trace;
  double x0 = trace.pointLife, y0 = trace.pointStress;
  double x1 = trace.nextLife, y1 = trace.nextStress;
  const double E = in.E;
  try {
    // Upper end: a line moved above the top edge starts on it, at a longer life.
    if (y0 + delta > in.stressAxisUpper) {
      y0 = E < y0 ? in.stressAxisUpper - delta : in.stressAxisUpper - E - delta;
      x0 = model.G(y0);
    }
    // Lower end: a line moved below the bottom edge ends on it.
    if (y1 + delta < in.stressAxisLower) {
      y1 = (E >= y1 && E <= 0) ? in.stressAxisLower - E - delta : in.stressAxisLower - delta;
      x1 = model.G(y1);
    }
    const double level = E + delta;
    if (E > y0) {
      Add(segments, x0, level, in.lifeAxisUpper, level, SegmentKind::Level);
    } else if (E == 0 || level >= in.stressAxisUpper || level <= in.stressAxisLower) {
      Add(segments, x0, y0 + delta, x1, y1 + delta, SegmentKind::Inclined);
    } else {
      // The knee keeps the fitted line's life; only its stress moves.
      const double xk = model.G(E);
      Add(segments, x0, y0 + delta, xk, level, SegmentKind::Inclined);
      Add(segments, xk, level, in.lifeAxisUpper, level, SegmentKind::Level);
    }
  } catch (const LogDomainError&) {
  } catch (const ArithmeticFault&) {
  }
  trace.pointLife = saved.pointLife;
  trace.pointStress = saved.pointStress;
  trace.nextLife = saved.nextLife;
  trace.nextStress = saved.nextStress;
  return segments;
}

std::vector<CurveSegment> SampleCurvePsnCurve(const CurveInputs& in,
                                              double delta,
                                              CurveTrace& trace) {
  return SamplePsnTrace(CurveFamily::Curve, in, delta, trace);
}

std::vector<CurveSegment> SampleHyperbolaPsnCurve(const CurveInputs& in,
                                                  double delta,
                                                  CurveTrace& trace) {
  return SamplePsnTrace(CurveFamily::Hyperbola, in, delta, trace);
}

double ModelCurveStress(CurveFamily family, const CurveInputs& in, double life) {
  return ModelCurve(family, in).F(life);
}

std::vector<CurveSegment> SampleRegressionCurve(const TestDataSet& data,
                                                const AnalysisSettings& settings,
                                                const DrawingSettings& drawing,
                                                const FitResult& result,
                                                CurveTrace& trace) {
  const CurveInputs in = CurveInputsOf(data, settings, drawing, result);
  switch (CurveFamilyOf(settings.modelName)) {
    case CurveFamily::Line:
      return SampleLineCurve(in, trace);
    case CurveFamily::Curve:
      return SampleCurveCurve(in, trace);
    case CurveFamily::Hyperbola:
      return SampleHyperbolaCurve(in, trace);
    case CurveFamily::None:
      break;
  }
  return {};
}

std::vector<CurveSegment> SamplePsnCurve(const TestDataSet& data,
                                         const AnalysisSettings& settings,
                                         const DrawingSettings& drawing,
                                         const FitResult& result,
                                         CurveTrace& trace) {
  const CurveInputs in = CurveInputsOf(data, settings, drawing, result);
  const double delta = result.standardDeviation * settings.psnCoefficient;
  switch (CurveFamilyOf(settings.modelName)) {
    case CurveFamily::Line:
      return SampleLinePsnCurve(in, delta, trace);
    case CurveFamily::Curve:
      return SampleCurvePsnCurve(in, delta, trace);
    case CurveFamily::Hyperbola:
      return SampleHyperbolaPsnCurve(in, delta, trace);
    case CurveFamily::None:
      break;
  }
  return {};
}

std::string EquationText(CurveFamily family, bool doubleLog, const FitResult& r) {
  switch (family) {
    case CurveFamily::Line:
      return std::string(doubleLog ? "log(σ) = " : "σ = ") + " - " + Number(r.coefB) + " * log(N)" +
             " + " + Number(r.coefA);
    case CurveFamily::Curve:
      return "log(σ - " + Number(std::abs(r.offsetD)) + ") = - " + Number(r.coefB) +
             " * log(N) + " + Number(r.coefA);
    case CurveFamily::Hyperbola:
      if (doubleLog) {
        return "(log(σ) - " + Number(r.levelE) + ") * (log(SD) + " + Number(r.coefB) +
               " * log(N) - " + Number(r.coefA) + ") = " + Number(r.shapeC);
      }
      return "(σ - " + Number(r.levelE) + ") * (SD + " + Number(r.coefB) + " * log(N) - " +
             Number(r.coefA) + ") = " + Number(r.shapeC);
    case CurveFamily::None:
      break;
  }
  return {};
}

std::string EquationText(const AnalysisSettings& settings, const FitResult& result) {
  return EquationText(CurveFamilyOf(settings.modelName), IsDoubleLog(settings.axisName), result);
}

}  // namespace sn
