// The program's windows together: the one session of records, the screen canvas, the settings
// window, the result window with its menu commands, help and the version dialog, and the user
// interface that the analysis run talks to.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/HandOverInterface.h"
#include "analysis/Session.h"
#include "core/UserInterface.h"
#include "gui/CommonDialog.h"
#include "gui/DiagramWindow.h"
#include "gui/ExportCommands.h"
#include "gui/HelpViewer.h"
#include "gui/MessageBox.h"
#include "gui/ResultWindow.h"
#include "gui/SettingsWindow.h"
#include "gui/StatisticsWindow.h"
#include "gui/SystemInfo.h"
#include "render/CanvasRecorder.h"
#include "render/QImageSurface_qt.h"
#include "render/ScreenCanvas.h"

namespace sn::gui {

// The services of the system the windows use: message boxes, file and colour dialogs, the
// system-information tool, the help file fixed at build time, and the end of the program.
struct AppServices {
  MessagePort& messages;
  DialogPort& dialogs;
  SystemServices& system;
  QString helpFile;            // empty: no help is associated with the program
  std::function<void()> quit;  // ends the event loop
};

class Application;

// The analysis run's user interface: message boxes headed by the application's title, and the
// window changes a run asks for.
class WindowInterface final : public UserInterface {
 public:
  explicit WindowInterface(Application& app) : app_(app) {}
  MessageAnswer ShowMessage(std::string_view text,
                            MessageIcon icon,
                            MessageButtons buttons) override;
  void SelectSettingsTab(SettingsTab tab) override;
  void ChooseFatigueLimitKnown() override;
  void FocusFatigueLimitBox() override;
  void ShowSettingsWindow() override;
  void ShowResultWindow() override;

 private:
  Application& app_;
};

// While a run works on the worker thread, the windows take no input but the progress indicator's
// (Esc cancels the run): every command would read or change the records and the canvas the run is
// working on. The windows still paint and move; the large diagram window, which draws from the
// canvas's recorded calls, keeps its picture until the run ends. The result window's close box
// ends the program once the run has stopped.
class RunInputGuard final : public QObject {
 public:
  explicit RunInputGuard(Application& app) : app_(app) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  Application& app_;
};

// How long a run works before its progress indicator appears, in milliseconds: a run that ends
// sooner shows none.
inline constexpr int kRunProgressDelayMs = 200;

// Messages of the menu commands.
inline constexpr std::string_view kMsgEnd = "プログラムを終了します。";
inline constexpr std::string_view kMsgNoHelp =
    "ﾍﾙﾌﾟを表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。";

class Application final : public SettingsCommands, public ResultCommands, public StatisticsHost {
 public:
  explicit Application(AppServices services);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Program start: loads and shows the settings window; a data file named on the command line
  // is opened as the Open button opens one.
  void Start(const std::optional<std::string>& dataFile);

  Session& session() { return session_; }
  UserInterface& ui() { return ui_; }
  QImageSurface& surface() { return surface_; }
  ScreenCanvas& canvas() { return canvas_; }
  // The settings window while it is loaded, else null.
  SettingsWindow* frmMain() const { return frmMain_; }
  // The result window once it has been created, else null.
  ResultWindow* frmDraw() const { return frmDraw_; }
  HelpWindow* helpWindow() const { return helpWindow_; }
  // True once an analysis run has completed; the image saves are refused before.
  bool AnalysisCompleted() const { return analysisCompleted_; }

  // The loaded settings window, loading it (hidden, at its design defaults) if it is not.
  SettingsWindow& LoadSettingsWindow();
  // The result window, creating it (hidden) the first time.
  ResultWindow& LoadResultWindow();
  void ShowSettingsWindow();
  void ShowResultWindow();
  MessageAnswer Message(std::string_view text, MessageIcon icon, MessageButtons buttons);

  // The analysis run behind the Draw button and the redraw command. The run works on a worker
  // thread while the windows' events go on; this returns when it has ended. Refused (nothing
  // happens) while a run works.
  void RunAnalysisCommand();
  // True while a run works on the worker thread.
  bool RunInProgress() const { return run_ != nullptr; }
  // The Cancel button and Esc: the run in progress stops at its next check.
  void CancelRun() override;

  // SettingsCommands.
  void DrawFromSettings() override;
  void BackFromSettings() override;
  void SettingsClosed() override;
  void EndFromSettings() override;
  void HelpFromSettings() override;
  // ResultCommands.
  void CallMainMenu() override;
  void SaveResults() override;
  void SaveMetafile() override;
  void SaveBitmap() override;
  void EndProgram() override;
  void DeleteDiagram() override;
  void RedrawDiagram() override;
  void StatusBarShown(bool shown) override;
  void ShowHelp() override;  // on the standard's caption
  void ShowVersion() override;
  void OpenFromResults() override;
  void SaveSvg() override;
  void SavePdf() override;
  void SavePng() override;
  void SaveCurvePoints() override;
  void SaveReport() override;
  void ShowLargeDiagram() override;
  void DataFileLoaded(const std::string& path,
                      std::int32_t specimens,
                      const InputDigest& digest) override;
  void DataCleared() override;

  // The large diagram window once it has been opened, else null.
  DiagramWindow* largeDiagram() const { return largeDiagram_; }
  const ExportCommands& exports() const { return exports_; }
  void ShowStatistics() override;
  // StatisticsHost.
  void ChooseModel(const std::string& modelName) override;
  void OverlaysChanged() override;
  FileChoice AskSave(CommonDialog& dialog, SaveKind kind) override;
  void UseFatigueLimit(const std::string& text) override;
  // The statistics window once it has been opened, else null.
  StatisticsWindow* frmStatistics() const { return frmStatistics_; }

 private:
  friend class RunInputGuard;
  struct WorkerRun;

  // Copies the run's fields into the result window and repaints the canvas.
  void RefreshResultWindow();
  QWidget* MessageOwner() const;
  // The run on the worker thread, the windows' events served meanwhile; returns whether it
  // completed. A cancelled run leaves the diagram empty.
  bool RunOnWorker();
  // Makes a call the run handed over, on this thread while the worker waits: the progress
  // indicator goes meanwhile, and the picture box shows the canvas as the run has drawn it so far.
  MessageAnswer HandedOver(const std::function<MessageAnswer()>& call);
  // Whether the guard lets event through to receiver while a run works.
  bool AcceptedDuringRun(QObject* receiver, QEvent* event);

  AppServices services_;
  Session session_;
  WindowInterface ui_;
  QImageSurface surface_;
  CanvasRecorder recorder_;  // keeps the canvas's picture for the exports and the large window
  ScreenCanvas canvas_;
  ExportCommands exports_;
  DiagramWindow* largeDiagram_{nullptr};
  SettingsWindow* frmMain_{nullptr};
  ResultWindow* frmDraw_{nullptr};
  HelpWindow* helpWindow_{nullptr};
  bool settingsShownBefore_{false};
  bool analysisCompleted_{false};
  bool ending_{false};
  QPointer<StatisticsWindow> frmStatistics_;  // deleted with the result window
  RunInputGuard inputGuard_;
  QObject runContext_;       // the worker's queued calls arrive through it
  WorkerRun* run_{nullptr};  // the run on the worker thread while one works
  QImage shownCanvas_;       // what the picture box shows while the run draws on the canvas
  bool endAfterRun_{false};  // the program was ended during a run: it ends once the run stops
  // The canvas as the standard's drawing left it, under the overlays, and how many of the
  // recorded calls are that drawing's (the overlays' calls follow them).
  QImage standardImage_;
  std::size_t standardCalls_{0};
  void KeepStandardDrawing();
};

}  // namespace sn::gui
