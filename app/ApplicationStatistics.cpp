// The program's side of the statistics window: opening it, choosing a model from its comparison,
// and drawing its overlays on the canvas after the standard's drawing.
#include "app/Application.h"
#include "app/ProgramIcon.h"
#include "render/StatisticsOverlay.h"

namespace sn::app {

void Application::ShowStatistics() {
  if (frmStatistics_ == nullptr) {
    frmStatistics_ = new StatisticsWindow(session_, *this, frmDraw_);
    frmStatistics_->setWindowIcon(ProgramIcon());
    frmStatistics_->Refresh();
  }
  frmStatistics_->show();
  frmStatistics_->raise();
  frmStatistics_->activateWindow();
}

void Application::ChooseModel(const std::string& modelName) {
  SettingsWindow& settings = LoadSettingsWindow();
  const bool doubleLog = modelName.starts_with("Double");
  (doubleLog ? settings.optDoubleLog_Main : settings.optSemiLog_Main)->click();
  if (modelName.find("bilinear") != std::string::npos) {
    settings.optBiLinear_Main->click();
  } else if (modelName.find("linear") != std::string::npos) {
    settings.optLinear_Main->click();
  } else if (modelName.find("curve") != std::string::npos) {
    settings.optCurve_Main->click();
  } else {
    settings.optHyperbola_Main->click();
  }
  RunAnalysisCommand();
}

// The standard's drawing is put back first, so switching the overlays off leaves exactly it.
void Application::OverlaysChanged() {
  if (frmStatistics_ == nullptr || standardImage_.size() != surface_.Image().size()) return;
  surface_.Image() = standardImage_.copy();
  DrawStatisticsOverlay(canvas_, session_.drawing, frmStatistics_->OverlayCurves());
  RefreshResultWindow();
}

}  // namespace sn::app
