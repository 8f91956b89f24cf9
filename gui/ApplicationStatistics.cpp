// The program's side of the statistics window: opening it, choosing a model from its comparison,
// taking its fatigue strength over as the known fatigue limit, and drawing its overlays on the
// canvas after the standard's drawing.
#include <optional>

#include "core/ModelName.h"
#include "gui/Application.h"
#include "gui/ProgramIcon.h"
#include "render/StatisticsOverlay.h"

namespace sn::gui {

void Application::ShowStatistics() {
  if (frmStatistics_ == nullptr) {
    frmStatistics_ = new StatisticsWindow(session_, *this, ui_, frmDraw_);
    frmStatistics_->setWindowIcon(ProgramIcon());
    frmStatistics_->Refresh();
  }
  frmStatistics_->show();
  frmStatistics_->raise();
  frmStatistics_->activateWindow();
}

void Application::ChooseModel(const std::string& modelName) {
  SettingsWindow& settings = LoadSettingsWindow();
  const std::optional<ModelIdentity> model = ParseModelName(modelName);
  if (!model) return;
  settings.ChooseModel(*model);
  RunAnalysisCommand();
}

// As the user would type the value and press Draw: the run reads the box at Draw.
void Application::UseFatigueLimit(const std::string& text) {
  SettingsWindow& settings = LoadSettingsWindow();
  settings.UseKnownFatigueLimit(text);
  RunAnalysisCommand();
}

void Application::KeepStandardDrawing() {
  standardImage_ = surface_.Image().copy();
  standardCalls_ = recorder_.CallCount();
}

// The standard's drawing is put back first, in the image and in the recorded calls the exports
// and the large window draw from, so switching the overlays off leaves exactly it. The overlays
// follow the run: a run that stopped drew no fit, and no overlay goes over what it left.
void Application::OverlaysChanged() {
  // The canvas is the run's while one works; the run's end refreshes the statistics window.
  if (run_ != nullptr) return;
  if (frmStatistics_ == nullptr || standardImage_.size() != surface_.Image().size()) return;
  recorder_.KeepFirst(standardCalls_);
  surface_.Image() = standardImage_.copy();
  if (exports_.LastRunCompleted()) {
    DrawStatisticsOverlay(
        canvas_, session_.drawing, frmStatistics_->OverlayCurves(),
        DiagramContentOf(session_.data, session_.settings, session_.drawing, session_.result));
  }
  RefreshResultWindow();
}

FileChoice Application::AskSave(CommonDialog& dialog, SaveKind kind) {
  return exports_.AskSave(dialog, kind);
}

}  // namespace sn::gui
