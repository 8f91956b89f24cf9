// The settings window frmMain: the data grid and every analysis and drawing option on six tabs,
// with the Draw and Close buttons.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "analysis/Session.h"
#include "analysis/SettingsChoices.h"
#include "core/InputFile.h"
#include "core/ModelName.h"
#include "core/UserInterface.h"
#include "gui/CommonDialog.h"
#include "gui/Controls.h"
#include "gui/GridTableModel.h"

namespace sn::gui {

// What the settings window asks of the program.
class SettingsCommands {
 public:
  virtual ~SettingsCommands() = default;
  virtual void DrawFromSettings() = 0;  // cmdDraw_Main: the analysis run
  virtual void BackFromSettings() = 0;  // cmdBack_Main: hide the settings, show the results
  virtual void SettingsClosed() = 0;    // close box: show the results; the window is unloaded
  virtual void EndFromSettings() {}     // Ctrl+Q: end the program
  virtual void HelpFromSettings() {}    // F1: the manual
  // A data file was loaded and added specimens, from the bytes digest describes; the loaded data
  // were cleared.
  virtual void DataFileLoaded(const std::string& /*path*/,
                              std::int32_t /*specimens*/,
                              const InputDigest& /*digest*/) {}
  virtual void DataCleared() {}
};

// One loaded instance of the settings window. Its controls start at their design defaults and
// its load handler runs in the constructor; the session's records outlive it.
class SettingsWindow final : public QWidget {
  Q_OBJECT

 public:
  SettingsWindow(Session& session,
                 SettingsCommands& commands,
                 DialogPort& dialogs,
                 UserInterface& ui);

  // The choices the controls show now, every box's text included.
  SettingsChoices ShownChoices() const;
  // Copies what the controls hold into the records, for a command that reads them now.
  void StoreControlSettings();
  // Refuses, before a run, a typed fatigue limit or P-S-N value that the run must not use: shows
  // why, turns to the tab that holds the box and puts the cursor in it. False when refused; the
  // records are then as they were.
  bool AcceptTypedValues();
  // Takes back what the analysis run changed in a control's record field (Check2).
  void RecallRunChanges();
  // Loads the file at path as the Open button does after its dialog.
  void OpenDataFile(const std::string& path);
  // The Open button: its dialog, then the load.
  void OpenWithDialog();

  // What the analysis run and the other windows ask of this one.
  void TurnToTab(SettingsTab tab);
  void ChooseFatigueLimitKnown();                      // as a click on optFLKnown_Main
  void UseKnownFatigueLimit(const std::string& text);  // text in the box, "known" chosen
  void FocusFatigueLimitBox();
  // Marks the axis-type and model buttons of model as the user's clicks do.
  void ChooseModel(const ModelIdentity& model);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The event handlers of the controls, in the window's own words.
  void cmdOpen_Main_Click();
  void cmdClear_Main_Click();
  void optSemiLog_Main_Click();
  void optDoubleLog_Main_Click();
  void optLinear_Main_Click();
  void optCurve_Main_Click();
  void optBiLinear_Main_Click();
  void optHyperbola_Main_Click();
  void optFLUnknown_Main_Click();
  void optFLKnown_Main_Click();
  void Check_PSN_Click();
  void Option_PSN_Click(int number);  // Option_PSN_1 .. Option_PSN_5
  void back_color_Click();
  void color_set1_Click();
  void color_set2_Click();
  void Line_colorS_Click();
  void LineW_Click(int index);
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();

  // The hand-placed layout (SettingsWindowLayout.cpp): creates every control at its place with
  // its caption and design default.
  void BuildLayout();
  void BuildDataTab(QWidget* page);
  void BuildModelTab(QWidget* page);
  void BuildFatigueLimitTab(QWidget* page);
  void BuildPsnTab(QWidget* page);
  void BuildOptionsTab(QWidget* page);
  void BuildDisplayTab(QWidget* page);
  // The handlers' side (SettingsWindow.cpp).
  void Connect();
  void BuildShortcuts();
  void Load();
  void ChooseAxisButton(OptionButton* button, std::string_view axisName);
  void ChooseModelButton(OptionButton* button, std::string_view modelWord);
  void FillGrid();
  void FitGridColumns();
  std::array<OptionButton*, 5> PsnOptions() const;

  // Controls, named as the window names them (also their objectName).
  QLabel* Label1;
  QPushButton* cmdDraw_Main;
  QPushButton* cmdBack_Main;
  QTabWidget* SSTab1;
  TabRows* SSTab1_Rows;
  // Tab 0: getting the S-N data.
  QLabel* Label2;
  QTableView* MSFlexGrid1;
  QPushButton* cmdOpen_Main;
  QPushButton* cmdClear_Main;
  QToolButton* cmdRecent_Main;  // the five files opened last
  QGroupBox* Frame4;
  OptionButton* Option1;
  OptionButton* Option2;
  CommonDialog CommonDialog1_Main;
  // Tab 1: the regression model.
  QLabel* Label4;
  QGroupBox* Frame_SN_Axis;
  OptionButton* optSemiLog_Main;
  OptionButton* optDoubleLog_Main;
  QGroupBox* Frame_SN_Type;
  QGroupBox* Frame_SN_NonFatigueLimit;
  OptionButton* optLinear_Main;
  OptionButton* optCurve_Main;
  QGroupBox* Frame_SN_FatigueLimit;
  OptionButton* optBiLinear_Main;
  OptionButton* optHyperbola_Main;
  // Tab 2: the fatigue limit.
  QLabel* Label5;
  OptionButton* optFLUnknown_Main;
  OptionButton* optFLKnown_Main;
  QGroupBox* Frame_FatigueLimit;
  QLineEdit* txtFatigueLimit_Main;
  QLabel* Label2_Main;
  // Tab 3: P-S-N curves.
  QCheckBox* Check_PSN;
  QGroupBox* Frame_PSN;
  OptionButton* Option_PSN_1;
  OptionButton* Option_PSN_2;
  OptionButton* Option_PSN_3;
  OptionButton* Option_PSN_4;
  OptionButton* Option_PSN_5;
  QLabel* Labe_PSN1;
  QLineEdit* Text_PSN1;
  QLabel* Label13;
  QLineEdit* Text_PSN;
  // Tab 4: analysis options.
  QLabel* Label3;
  QLabel* Label6;
  QCheckBox* Check1;
  QCheckBox* Check2;
  // Tab 5: display properties.
  QGroupBox* Frame1;
  OptionButton* FT1;
  OptionButton* FT2;
  std::array<ShapeControl*, 26> Shape{};  // Shape[1] .. Shape[25]; Shape[0] unused
  QLabel* Label14;
  QPushButton* back_color;
  QGroupBox* Frame2;
  QComboBox* Mark;
  QLabel* Label11;
  ShapeControl* color1;
  ShapeControl* color2;
  QLabel* Label9;
  QPushButton* color_set1;
  QLabel* Label7;
  QPushButton* color_set2;
  QGroupBox* Frame3;
  QLabel* Label8;
  QComboBox* LineW;
  QLabel* Label10;
  QPushButton* Line_colorS;
  ShapeControl* AnaLine;
  QCheckBox* chkPsnLabels;  // beyond the standard: the P-S-N curves' probabilities drawn
  QGroupBox* Frame5;
  OptionButton* Option3;
  OptionButton* Option4;
  QLabel* Option_Life;
  QLabel* Option_Stress;
  QLabel* Option_Low;
  QLabel* Option_Up;
  QLineEdit* X_Low;
  QLineEdit* X_Up;
  QLineEdit* Y_Low;
  QLineEdit* Y_Up;

  Session& session_;
  SettingsCommands& commands_;
  UserInterface& ui_;
  GridTableModel* gridModel_;
};

}  // namespace sn::gui
