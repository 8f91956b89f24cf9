// The analysis run behind the Draw button and the redraw command.
#pragma once

#include "analysis/Session.h"
#include "core/UserInterface.h"

namespace sn {

class ScreenCanvas;  // render/ScreenCanvas.h: the persistent screen canvas with its scaled
                     // operations

// Takes the loaded data and the settings through the standard's preconditions, fits the chosen
// model, computes the standard deviation, draws the whole S-N diagram on canvas and fills
// session.fields. Every stop is a message through ui. Returns true when the run completed. A run
// that ui.CancelRequested() cancels ends as stopped (false), without a message, where it looks:
// once an iteration of the fit and between the drawing steps; what it had drawn and written stays.
bool RunAnalysis(Session& session, ScreenCanvas& canvas, UserInterface& ui);

// What a run reports while it draws, for callers that record the diagram's content (the batch
// command's summary, the tests).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Called just before the P-S-N curve for this coefficient is drawn.
  virtual void PsnCurveDrawn(double /*coefficient*/) {}
};

// The same run, reporting to observer (may be null).
bool RunAnalysis(Session& session, ScreenCanvas& canvas, UserInterface& ui, RunObserver* observer);

// The P-S-N curves of the last fit for the choices as they stand now, for a metafile saved after
// the settings window changed them: for one of the eight model names with a standard deviation
// (fitCount - k - 1 > 0), result.standardDeviation anew and in result.psnCoefficients the curves
// of the chosen option (none when psnEnabled is false); without a standard deviation no curves and
// the standard deviation as it was. ArithmeticFault from the option's quantile propagates.
void ReapplyPsnChoices(const AnalysisSettings& settings, FitResult& result);

}  // namespace sn
