// The analysis run: preconditions of the standard, the fit, the S-N diagram and the result fields.
#include "analysis/RunAnalysis.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/RunMessages.h"
#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "core/NumberText.h"
#include "regression/Engine.h"
#include "regression/FitRules.h"
#include "render/Diagram.h"
#include "render/ScreenCanvas.h"

namespace sn {
namespace {

// Runs one step of the run. An arithmetic fault (overflow, division by zero, invalid operation)
// ends that step only: its target keeps what it had, and the run goes on with its next step.
template <class StepBody>
void Step(StepBody&& body) {
  try {
    body();
  } catch (const ArithmeticFault&) {
  }
}

class Run {
 public:
  Run(Session& session, ScreenCanvas& canvas, UserInterface& ui, RunObserver* observer)
      : s_(session), ui_(ui, *this), observer_(observer), diagram_{canvas,
                                                                   session.data,
                                                                   session.settings,
                                                                   session.drawing,
                                                                   session.result,
                                                                   session.scale,
                                                                   session.trace} {}

  // Runs the steps; the data points owed are drawn however the run ends, unless the user
  // cancelled it: then nothing more is drawn.
  bool Execute() {
    bool completed = false;
    try {
      completed = Steps();
    } catch (const RunCancelled&) {
      throw;
    } catch (...) {
      DrawOwedPoints();
      throw;
    }
    DrawOwedPoints();
    return completed;
  }

 private:
  // The data points are drawn before the fit so that the user sees them with the questions and
  // messages of the run; a run that goes on to the fit clears the canvas for the frame again,
  // and the points drawn before it are painted over unseen. So they are owed until something is
  // shown, asked or ended, and dropped unpainted at the frame: the picture is the same, and a
  // large data set is not drawn twice.
  class PointsFirstInterface final : public UserInterface {
   public:
    PointsFirstInterface(UserInterface& ui, Run& run) : ui_(ui), run_(run) {}
    MessageAnswer ShowMessage(std::string_view text,
                              MessageIcon icon,
                              MessageButtons buttons) override {
      run_.DrawOwedPoints();
      return ui_.ShowMessage(text, icon, buttons);
    }
    void SelectSettingsTab(SettingsTab tab) override {
      run_.DrawOwedPoints();
      ui_.SelectSettingsTab(tab);
    }
    void ChooseFatigueLimitKnown() override {
      run_.DrawOwedPoints();
      ui_.ChooseFatigueLimitKnown();
    }
    void FocusFatigueLimitBox() override {
      run_.DrawOwedPoints();
      ui_.FocusFatigueLimitBox();
    }
    void ShowSettingsWindow() override {
      run_.DrawOwedPoints();
      ui_.ShowSettingsWindow();
    }
    void ShowResultWindow() override {
      run_.DrawOwedPoints();
      ui_.ShowResultWindow();
    }
    bool CancelRequested() const override { return ui_.CancelRequested(); }

   private:
    UserInterface& ui_;
    Run& run_;
  };

  void DrawOwedPoints() {
    if (!pointsOwed_) return;
    pointsOwed_ = false;
    Step([&] { DrawDataPoints(diagram_); });
  }
  // The canvas about to be cleared: the points owed are left undrawn, the canvas set as drawing
  // them leaves it.
  void DropOwedPoints() {
    if (!pointsOwed_) return;
    pointsOwed_ = false;
    Step([&] { LeaveDataPointsUndrawn(diagram_); });
  }

  bool Steps();
  // Ends the run by RunCancelled when the user has cancelled it; between the steps that take
  // time on a large data set (the fit, each drawing of the curves and of the points).
  void StopIfCancelled() const {
    if (ui_.CancelRequested()) throw RunCancelled{};
  }
  void Message(std::string_view text, MessageIcon icon = MessageIcon::None) {
    ui_.ShowMessage(text, icon, MessageButtons::Ok);
  }
  bool Ask(std::string_view text) {
    return ui_.ShowMessage(text, MessageIcon::Warning, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
  }
  void ReportFitFailure(const std::string& calcMessage);
  bool StressRangeAllows();
  bool DataCountAllows();
  bool Fit();
  void DrawPsnCurves();
  void DrawOnePsnCurve();
  void FillResultFields();

  Session& s_;
  PointsFirstInterface ui_;
  RunObserver* observer_;
  Diagram diagram_;
  bool pointsOwed_{false};
};

// Shows why the fit failed (the engine's message, or that it was interrupted), then the result
// window and the settings window; the run ends.
void Run::ReportFitFailure(const std::string& calcMessage) {
  Message(FitFailureMessage(calcMessage));
  ui_.ShowResultWindow();
  ui_.ShowSettingsWindow();
}

// The stress-range precondition: the highest stress must reach 1.2 times the lowest broken
// stress, so that the broken specimens span enough of the S-N curve to fit its slope.
bool Run::StressRangeAllows() {
  auto& settings = s_.settings;
  if (settings.ignoreStressRange) {
    Message(StressRangeOverridden(), MessageIcon::Warning);
    s_.result.remark = kRemarkNarrowRange;
    return true;
  }
  if (!StressRangeSuffices(s_.data)) {
    if (Ask(StressRangeQuestion())) ui_.SelectSettingsTab(SettingsTab::AnalysisOptions);
    ui_.ShowSettingsWindow();
    return false;
  }
  return true;
}

// The data-count precondition: at least r broken specimens for the model (its parameter count
// plus two); overriding it still needs r - 2 of them.
bool Run::DataCountAllows() {
  auto& settings = s_.settings;
  const std::int32_t nb = s_.data.brokenCount;
  const std::int32_t r = RequiredBrokenCount(settings.modelName);
  if (nb >= r) settings.ignoreDataCount = false;
  if (settings.ignoreDataCount) {
    if (nb < r - 2) {
      Message(TooFewForParameters(r - 2), MessageIcon::Warning);
      return false;
    }
    Message(DataCountOverridden(), MessageIcon::Warning);
    s_.result.remark = kRemarkFewData;
    return true;
  }
  if (nb < r) {
    if (Ask(DataCountQuestion(r))) ui_.SelectSettingsTab(SettingsTab::AnalysisOptions);
    ui_.ShowSettingsWindow();
    return false;
  }
  return true;
}

// Starting values, the engine call, the failure test and the hyperbola knee. Returns false
// when the failure report ended the run.
bool Run::Fit() {
  auto& result = s_.result;
  const std::string& modelName = s_.settings.modelName;
  Engine engine(ui_, result.remark);
  FitStatus status = FitStatus::ArithmeticFault;
  try {
    status = FitModel(engine, s_.data, s_.settings, result);
  } catch (const ArithmeticFault&) {
    status = FitStatus::ArithmeticFault;
  }
  if (status == FitStatus::Fitted) return true;
  if (status == FitStatus::Failed) {
    ReportFitFailure(engine.calcMessage);
    return false;
  }
  // The fit ended early on an arithmetic fault: judge what it left as a finished fit would be.
  if (FitLeftFailed(ParseModelName(modelName), result, engine.calcMessage)) {
    ReportFitFailure(engine.calcMessage);
    return false;
  }
  if (MatchModelName(modelName).hyperbola) {
    Step([&] { result.kneeLogCycles = Checked(HyperbolaKnee(result)); });
  }
  return true;
}

// One P-S-N curve for the coefficient settings.psnCoefficient holds now.
void Run::DrawOnePsnCurve() {
  Step([&] {
    if (observer_ != nullptr) observer_->PsnCurveDrawn(s_.settings.psnCoefficient);
    DrawPsnCurve(diagram_);
  });
}

// The P-S-N curves of the chosen option; none chosen draws the curves of option 1. Options 4
// and 5 leave psnCoefficient as the boxes set it; options 1 to 3 leave the magnitude of the last
// coefficient drawn. An arithmetic fault in the quantile of option 4 draws the one curve with
// psnCoefficient as it stands.
void Run::DrawPsnCurves() {
  auto& settings = s_.settings;
  const double remembered = settings.psnCoefficient;
  std::vector<double> coefficients{remembered};
  Step([&] { coefficients = PsnCoefficients(settings); });
  s_.result.psnCoefficients = coefficients;
  for (const double z : coefficients) {
    StopIfCancelled();
    settings.psnCoefficient = z;
    DrawOnePsnCurve();
  }
  if (settings.psnSet == 4 || settings.psnSet == 5) {
    settings.psnCoefficient = remembered;
  } else {
    settings.psnCoefficient = std::fabs(settings.psnCoefficient);
  }
}

void Run::FillResultFields() {
  auto& fields = s_.fields;
  auto& result = s_.result;
  const auto& settings = s_.settings;
  fields.Text1 = settings.modelName;
  fields.Text2 = result.equationText;
  fields.TreatFile = s_.data.fileTitle;
  fields.Text3 = MatchModelName(settings.modelName).fatigueLimitModel
                     ? FormatGeneral(settings.fatigueLimit)
                     : "";
  Step([&] { fields.Text4 = FormatScientific4(Checked(result.res)); });
  Step([&] { fields.Text5 = FormatScientific4(Checked(result.res / result.fitCount)); });
  Step([&] { fields.Text6 = FormatScientific4(Checked(result.standardDeviation)); });
  fields.Text7.clear();
  if (result.kneeLogCycles != 0.0) {
    Step([&] {
      const double knee = Checked(std::pow(10.0, result.kneeLogCycles));
      fields.Text7 =
          s_.drawing.exponentLifeDisplay ? FormatScientific4(knee) : FormatWholeNumber(knee);
    });
    result.shownKneeLogCycles = result.kneeLogCycles;
    result.kneeLogCycles = 0.0;
  }
  fields.Text8 = result.remark;
}

bool Run::Steps() {
  auto& data = s_.data;
  auto& settings = s_.settings;
  auto& drawing = s_.drawing;
  auto& result = s_.result;
  auto& fields = s_.fields;

  // 1. Reset.
  result.kneeLogCycles = 0.0;
  result.psnCoefficients.clear();
  result.remark.clear();
  Step([&] { diagram_.canvas.Clear(); });
  fields.Text1 = settings.modelName;
  for (std::string* field : {&fields.Text2, &fields.Text3, &fields.Text4, &fields.Text5,
                             &fields.Text6, &fields.Text7, &fields.Text8}) {
    field->clear();
  }

  // 2. Nothing loaded.
  if (data.brokenCount == 0) {
    Message(kMsgEnterData);
    return false;
  }

  // 3. The frame; a rejected scale sends the user to the display tab.
  Step([&] { DrawFrame(diagram_); });
  if (drawing.scaleState == "bad") {
    Message(kMsgBadScale);
    ui_.SelectSettingsTab(SettingsTab::Display);
    ui_.ShowSettingsWindow();
    drawing.scaleState = "good";
    return false;
  }

  // 4. The data points (owed: see PointsFirstInterface).
  pointsOwed_ = true;

  // 5, 6. The standard's preconditions.
  if (!StressRangeAllows()) return false;
  if (!DataCountAllows()) return false;

  // 7. RES starts at 0.
  result.res = 0.0;

  // 8. A model must be chosen.
  if (settings.modelName.empty()) {
    Message(kMsgNoModel);
    ui_.SelectSettingsTab(SettingsTab::ModelSelection);
    return false;
  }

  // 9. The fatigue-limit models need a fatigue limit.
  if (LacksFatigueLimit(settings.modelName, settings.fatigueLimit)) {
    Message(kMsgNoFatigueLimit);
    ui_.SelectSettingsTab(SettingsTab::FatigueLimit);
    ui_.ChooseFatigueLimitKnown();
    ui_.FocusFatigueLimitBox();
    return false;
  }

  // 10 to 12. Starting values, the fit, the failure test and the hyperbola knee.
  StopIfCancelled();
  if (!Fit()) return false;

  // 13. The frame again, then the fitted curve and its equation.
  StopIfCancelled();
  DropOwedPoints();
  Step([&] { DrawFrame(diagram_); });
  Step([&] { DrawRegressionCurve(diagram_); });
  StopIfCancelled();

  // 14, 15. Standard deviation, then the P-S-N curves.
  bool drawPsn = false;
  Step([&] {
    double deviation = 0.0;
    if (FitStandardDeviation(result, settings.modelName, deviation)) {
      result.standardDeviation = deviation;
      drawPsn = settings.psnEnabled;
    } else {
      result.standardDeviation = 0.0;
      Message(kMsgNoVariance);
    }
  });
  if (drawPsn) DrawPsnCurves();

  // 16. The data points again, on top of the curves.
  StopIfCancelled();
  Step([&] { DrawDataPoints(diagram_); });
  StopIfCancelled();

  // 17, 18. The result fields, then the result window.
  FillResultFields();
  ui_.ShowResultWindow();
  return true;
}

}  // namespace

bool RunAnalysis(Session& session, ScreenCanvas& canvas, UserInterface& ui) {
  return RunAnalysis(session, canvas, ui, nullptr);
}

bool RunAnalysis(Session& session, ScreenCanvas& canvas, UserInterface& ui, RunObserver* observer) {
  try {
    return Run(session, canvas, ui, observer).Execute();
  } catch (const LogDomainError&) {
    // A logarithm of a value below 1e-255: the run ends as failed; the program goes on.
    ui.ShowMessage(kLogDomainMessage, MessageIcon::None, MessageButtons::Ok);
    return false;
  } catch (const RunCancelled&) {
    // The user cancelled the run: it ends as stopped, without a message.
    return false;
  }
}

void ReapplyPsnChoices(const AnalysisSettings& settings, FitResult& result) {
  if (!ParseModelName(settings.modelName)) return;  // the metafile draws no curve then
  result.psnCoefficients.clear();
  double deviation = 0.0;
  if (!FitStandardDeviation(result, settings.modelName, deviation)) return;
  result.standardDeviation = deviation;
  if (settings.psnEnabled) result.psnCoefficients = PsnCoefficients(settings);
}

}  // namespace sn
