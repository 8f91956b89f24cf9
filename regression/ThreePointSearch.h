// The derivative-free three-point search over one nonlinear parameter t of an S-N fit.
// This code has no dependencies beyond the C++ standard library and core/.
//
// Two fits have a single nonlinear parameter and, for each fixed value of it, a closed-form
// least-squares solution of the others: the bilinear model searches the knee abscissa
// xk = log10 of the knee life, the semi-logarithmic curve model searches the exponent p. Both
// compare RES at t - h, t and t + h, move towards the smallest RES and halve h when the centre
// is best, until h < 1e-8.
//
// How to call it:
//
//   ThreePointSettings settings;
//   settings.h0 = 0.1 * t;          // start step, as the model gives it
//   settings.clipLower = true;      // curve model: the lower point becomes t * 0.5 when t - h < 0
//   settings.iterationLimit = 0;    // 0 = none; the bilinear model uses 1000
//   const ThreePointOutcome out = ThreePointSearch(eng, t, settings, [&](SearchPoint& point) {
//     // Evaluate RES at point.t; store the closed-form side results in point.first/second.
//     // A failed evaluation sets point.res = kNoResult (and calcMessage) and zeroes its side
//     // results; it may also zero point.t (the curve model's candidate exponent).
//   });
//   if (out.end == SearchEnd::IterationLimit) { AbortFit(B, A); return; }  // message is set
//   ... take t (already written back), out.centre.first/second and out.centre.res ...
//   ReportSearchConvergence(eng, out.centre.res, out.plus.res, out.minus.res);
//
// Each iteration takes t + h, then t - h, then t, in that order. A point whose parameter equals
// exactly one of the previous iteration's is not evaluated again but given that evaluation's
// result (after a halving the centre repeats; after a move the new centre and often a neighbour
// do), so the evaluation must depend on point.t alone; the engine's calcMessage, which a failed
// evaluation sets and a successful one leaves alone, ends the same either way. The centre is
// taken on the caller's own t, so an evaluation that zeroes its abscissa zeroes the caller's t.
// The search never makes the convergence report itself, because the curve model's
// negative-offset rule reports from a fresh evaluation of the three points instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "regression/Engine.h"

namespace sn {

// One evaluated point of the search.
struct SearchPoint {
  double t{0};       // the parameter value evaluated (a failed curve evaluation zeroes it)
  double res{0};     // RES at t in the fit's y unit squared; kNoResult for a failed evaluation
  double first{0};   // first side result: B (bilinear) or log10 alpha (curve)
  double second{0};  // second side result: A (bilinear) or the offset D in MPa (curve)
};

// Evaluates RES and the side results at point.t. point.res and the side results start at 0.
using SearchEvaluation = std::function<void(SearchPoint& point)>;

// The same evaluation in a form that writes nothing but its point: it returns the failure text
// that the evaluation would put in calcMessage ("" when it succeeds).
using IndependentEvaluation = std::function<std::string(SearchPoint& point)>;

// How the search is set up for one model.
struct ThreePointSettings {
  double h0{0};                    // start step
  bool clipLower{false};           // lower point t * 0.5 instead of t - h when t - h < 0
  std::int32_t iterationLimit{0};  // fail once the counter exceeds it after a move or halving; 0 =
                                   // no limit
  double* resOut{nullptr};         // optional: zeroed at the start of every iteration and given the
                                   // centre's RES after its evaluation (the caller's RES argument)
  // Optional: when t + h and t - h are both new, t - h is evaluated by this on a second thread
  // while t + h is evaluated as usual; its failure text and any fault it threw are applied after
  // t + h's, so the search ends exactly as on one thread. Worth it on large data sets only.
  IndependentEvaluation independent;
};

// Why the search ended.
enum class SearchEnd {
  Converged,      // h fell below 1e-8 after a halving or a move
  CentreWorst,    // the centre's RES exceeded both neighbours'
  EqualRes,       // the centre's RES equalled a neighbour's
  IterationLimit  // the counter exceeded the limit: calcMessage holds kMsgIterationLimit
};

// The last iteration of the search.
struct ThreePointOutcome {
  SearchEnd end{SearchEnd::Converged};
  SearchPoint centre;  // the result: t, its side results and RES = R0
  SearchPoint plus;    // the point t + h of the last iteration (R+ = plus.res)
  SearchPoint minus;   // the point t - h (or clipped) of the last iteration (R- = minus.res)
  double h{0};         // the step after the last iteration (halved when it halved)
  std::int32_t iterations{0};   // iterations done
  std::int32_t evaluations{0};  // evaluations done (points taken again are not counted)
};

// Runs the search from the caller's t, writing t back whenever the search moves. Arithmetic
// faults of the evaluations propagate as ArithmeticFault.
ThreePointOutcome ThreePointSearch(Engine& eng,
                                   double& t,
                                   const ThreePointSettings& settings,
                                   const SearchEvaluation& evaluate);

// The convergence report at the end of a search: convergenceDigits := Int(log R0) -
// Int(log |R+ - R-|) (only Int(log R0) when R+ = R-), then ReportConvergence. Two outcomes are
// not reported, so that no logarithm of 0 is taken and no failure text is lost:
// - R0 = 0 exactly is an exact fit: the result stands, calcMessage is left empty.
// - R0 = kNoResult is a failed centre: calcMessage keeps the failed evaluation's message for the
//   caller's failure report.
void ReportSearchConvergence(Engine& eng, double r0, double rPlus, double rMinus);

}  // namespace sn
