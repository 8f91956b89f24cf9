// The statistics window: the all-model comparison, the censored maximum-likelihood fit, the
// confidence, prediction and tolerance bounds and the fatigue strength at the limit life of the
// loaded data, on four tabs, with their diagram overlays, CSV saves and the staircase plot. The
// figures are computed on a worker thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ReportContent_qt.h"
#include "analysis/Session.h"
#include "analysis/StatisticsRun.h"
#include "core/UserInterface.h"
#include "gui/CommonDialog.h"
#include "gui/SaveDialogs.h"
#include "render/CanvasRecorder.h"

namespace sn::gui {

// What the statistics window asks of the program.
class StatisticsHost {
 public:
  virtual ~StatisticsHost() = default;
  // Chooses the model in the settings window and redraws.
  virtual void ChooseModel(const std::string& modelName) = 0;
  // The overlay choices or their figures changed: the diagram is to be drawn again with them.
  virtual void OverlaysChanged() = 0;
  // A save's dialog and checks, as the result window's saves ask them; empty when cancelled.
  virtual FileChoice AskSave(CommonDialog& dialog, SaveKind kind) = 0;
  // Puts text into the settings window's known fatigue-limit box, chooses the known value and
  // redraws.
  virtual void UseFatigueLimit(const std::string& text) = 0;
};

// The size of the staircase plot in its own units, as the diagram's exports are proportioned
// (138 mm x 100 mm).
inline constexpr std::int32_t kStaircaseWidth = kStaircasePlotWidth;
inline constexpr std::int32_t kStaircaseHeight = kStaircasePlotHeight;

class StatisticsWindow final : public QWidget {
  Q_OBJECT

 public:
  // ui shows the messages of the CSV saves.
  StatisticsWindow(const Session& session,
                   StatisticsHost& host,
                   UserInterface& ui,
                   QWidget* parent = nullptr);
  ~StatisticsWindow() override;

  // Computes the figures of the current data and settings anew (after Draw or ReDraw, and when
  // an option of the window changes); the tables fill in when the worker is done. At most one
  // computation runs: refreshes asked for meanwhile make one more, from the state at its start.
  void Refresh();
  // True while a computation is running.
  bool Busy() const { return busy_; }

  // The request and the figures shown, for the report.
  const StatisticsRequest& ShownRequest() const { return request_; }
  const StatisticsReport& ShownReport() const { return report_; }

  // The overlay curves chosen by the check boxes on the present axis limits; empty when none.
  std::vector<OverlayCurve> OverlayCurves() const;

  // The staircase plot of the fatigue-strength tab with the chosen method's lines.
  CanvasPicture StaircasePicture() const;
  // Saves it as kind says (PNG at the diagram's resolution, SVG or PDF of 138 mm x 100 mm), as
  // the diagram's exports are saved; false when the file cannot be written.
  bool SaveStaircase(const QString& path, SaveKind kind) const;
  // The stress in MPa that the take-over button puts into the known fatigue-limit box: the
  // chosen method's median or its stress at the chosen probability; none when it stands not.
  std::optional<double> ChosenStrength() const;
  // The text of that stress for the box: the shortest that reads back as the same number.
  static std::string FatigueLimitText(double mpa);

  // The figures of a tab (0 comparison, 1 ML, 2 bounds, 3 fatigue strength) as CSV text (UTF-8,
  // header row), and
  // saving them as every output is saved (a complete file or none, a message on failure); false
  // when the file cannot be written.
  QString TabCsv(int tab) const;
  bool SaveTabCsv(int tab, const QString& path) const;

  QTabWidget* tabStatistics;
  QTableWidget* gridComparison;
  QPushButton* cmdCsvComparison;
  QLabel* lblMl;
  QTableWidget* gridMl;
  QLineEdit* txtLives;
  QLabel* lblLives;  // why the lives typed were refused; empty when they were read
  QCheckBox* chkOverlayMl;
  QPushButton* cmdCsvMl;
  QCheckBox* chkConfidence;
  QCheckBox* chkPrediction;
  QCheckBox* chkTolerance;
  QDoubleSpinBox* spnLevel;
  QDoubleSpinBox* spnReliability;
  QLabel* lblBounds;
  QTableWidget* gridBounds;
  QCheckBox* chkOverlayBounds;
  QPushButton* cmdCsvBounds;
  QLineEdit* txtLimitCycles;              // N_L; empty: the shortest run-out's cycles
  QComboBox* cboStrengthScale;            // normal, log-normal
  QLineEdit* txtStrengthProbabilities;    // failure probabilities in percent
  QDoubleSpinBox* spnStrengthConfidence;  // C of the ML interval
  QComboBox* cboStrengthMethod;           // the method of the plot, the overlay and the take-over
  QComboBox* cboStrengthValue;            // its median, or its stress at a probability
  QPushButton* cmdUseStrength;
  QCheckBox* chkOverlayStrength;
  QTableWidget* gridStrength;
  QWidget* picStaircase;
  QLabel* lblStrengthSummary;  // N_L, the zone's specimens and levels
  QLabel* lblStrength;  // the evaluation's refusals and notes, and settings that were refused
  QPushButton* cmdCsvStrength;
  QPushButton* cmdSaveStaircase;  // its menu: PNG, SVG, PDF
  QLabel* lblStatus;

 signals:
  // Emitted on the window's thread when a computation's figures are shown.
  void Computed();

 private:
  StatisticsRequest Request() const;
  // Reads the lives box into lives_, or keeps the lives read before and says why not.
  void ReadTypedLives();
  void StartWorker();
  // On the window's thread, with the figures of the computation that just ended.
  void WorkerDone(const StatisticsRequest& request, const StatisticsReport& report);
  void Show(const StatisticsReport& report);
  void FillComparison();
  void FillMl();
  void FillBounds();
  void FillStrength();
  stats::StrengthMethod ChosenMethod() const;
  // The plot and the take-over button follow the chosen method.
  void ShowChosenStrength();
  // The settings of the fatigue-strength tab; a text that cannot be read is said in
  // lblStrength and its setting keeps the value read before.
  stats::StrengthSettings ReadStrengthSettings();
  void AskCsv(int tab);
  void AskStaircase(SaveKind kind);

  const Session& session_;
  StatisticsHost& host_;
  UserInterface& ui_;
  std::vector<double> lives_;  // the lives last read from the box; empty: the default ones
  stats::StrengthSettings strengthSettings_;  // the fatigue-strength settings last read
  QString strengthNotes_;                     // why a setting typed was refused
  CanvasPicture staircase_;                   // the plot shown
  StatisticsRequest request_;                 // of the figures shown
  StatisticsReport report_;                   // the figures shown
  QThread* worker_{nullptr};                  // the computation running, if any
  bool pending_{false};                       // a refresh was asked for while it runs
  bool busy_{false};
};

}  // namespace sn::gui
