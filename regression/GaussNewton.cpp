// The convergence report, the fallback remark and the simpler-model report of the damped
// Gauss-Newton fits.
#include "regression/GaussNewton.h"

namespace sn {

void ReportFitConvergence(Engine& eng, double res) {
  if (res == 0) {
    eng.calcMessage.clear();
    return;
  }
  eng.state.convergenceDigits =
      static_cast<std::int16_t>(FloorLog10(res) - FloorLog10(eng.state.resTolerance));
  ReportConvergence(eng);
}

void AppendRemark(Engine& eng, std::string_view sentence) {
  if (!eng.remark.empty()) eng.remark += "\t\t";
  eng.remark += sentence;
}

void ReportSimplerModel(Engine& eng, std::string_view message, std::string_view sentence) {
  eng.calcMessage = message;
  eng.ui.ShowMessage(message, MessageIcon::None, MessageButtons::Ok);
  AppendRemark(eng, sentence);
}

}  // namespace sn
