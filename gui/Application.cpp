// The program's windows together, and the menu commands of the result window.
#include "gui/Application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <exception>
#include <thread>

#include "analysis/RunAnalysis.h"
#include "gui/FileDrop.h"
#include "gui/ProgramIcon.h"
#include "gui/StatisticsWindow.h"
#include "gui/VersionDialog.h"
#include "output/BitmapFile.h"
#include "output/CurvePoints.h"
#include "output/MetafileExport.h"
#include "output/ResultsFile.h"
#include "regression/FitRules.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"

namespace sn::gui {
namespace {

void CentreOn(QWidget& window, const QRect& area) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  window.move(frame.topLeft());
}

}  // namespace

MessageAnswer WindowInterface::ShowMessage(std::string_view text,
                                           MessageIcon icon,
                                           MessageButtons buttons) {
  return app_.Message(text, icon, buttons);
}

void WindowInterface::SelectSettingsTab(SettingsTab tab) {
  app_.LoadSettingsWindow().TurnToTab(tab);
}

void WindowInterface::ChooseFatigueLimitKnown() {
  app_.LoadSettingsWindow().ChooseFatigueLimitKnown();
}

void WindowInterface::FocusFatigueLimitBox() { app_.LoadSettingsWindow().FocusFatigueLimitBox(); }

void WindowInterface::ShowSettingsWindow() { app_.ShowSettingsWindow(); }

void WindowInterface::ShowResultWindow() { app_.ShowResultWindow(); }

bool RunInputGuard::eventFilter(QObject* receiver, QEvent* event) {
  return !app_.AcceptedDuringRun(receiver, event);
}

// A run on the worker thread: its hand-over of the windows' calls, the thread, and the local
// event loop the window thread serves meanwhile.
struct Application::WorkerRun {
  explicit WorkerRun(Application& app)
      : handOver(
            app.ui_,
            [&app](std::function<void()> task) {
              QMetaObject::invokeMethod(&app.runContext_, std::move(task), Qt::QueuedConnection);
            },
            [&app](const std::function<MessageAnswer()>& call) { return app.HandedOver(call); }) {}
  HandOverInterface handOver;
  std::thread worker;
  QEventLoop loop;
  QTimer progressDelay;     // shows the progress indicator when it runs out
  bool ended{false};        // the worker has said that the run ended
  bool handingOver{false};  // a call of the run is being made on the window thread
  bool completed{false};
  std::exception_ptr fault;  // what the run threw, rethrown on the window thread
};

Application::Application(AppServices services)
    : services_(std::move(services)),
      ui_(*this),
      surface_(ScreenCanvas::kWidth, ScreenCanvas::kHeight),
      recorder_(&surface_),
      canvas_(recorder_, ScreenCanvas::kWidth, ScreenCanvas::kHeight),
      exports_(session_, recorder_, canvas_, ui_),
      inputGuard_(*this) {}

// A run still working (the event loop was left under it) is cancelled and waited for first.
Application::~Application() {
  if (run_ != nullptr) {
    run_->handOver.Cancel();
    if (run_->worker.joinable()) run_->worker.join();
  }
  delete largeDiagram_;
  delete helpWindow_;
  delete frmMain_;
  delete frmDraw_;
}

void Application::Start(const std::optional<std::string>& dataFile) {
  ShowSettingsWindow();
  if (dataFile) frmMain_->OpenDataFile(*dataFile);
}

SettingsWindow& Application::LoadSettingsWindow() {
  if (frmMain_ == nullptr) {
    frmMain_ = new SettingsWindow(session_, *this, services_.dialogs, ui_);
    frmMain_->setWindowIcon(ProgramIcon());
    AcceptFileDrops(frmMain_, [this](const std::vector<std::string>& paths) {
      for (const std::string& path : paths) frmMain_->OpenDataFile(path);
    });
  }
  return *frmMain_;
}

ResultWindow& Application::LoadResultWindow() {
  if (frmDraw_ == nullptr) {
    frmDraw_ = new ResultWindow(*this, services_.dialogs);
    frmDraw_->setWindowIcon(ProgramIcon());
    frmDraw_->ShowCanvasImage(&surface_.Image());
    // Files dropped on the result window open in the settings window, which shows them.
    AcceptFileDrops(frmDraw_, [this](const std::vector<std::string>& paths) {
      ShowSettingsWindow();
      for (const std::string& path : paths) frmMain_->OpenDataFile(path);
    });
    RefreshResultWindow();
  }
  return *frmDraw_;
}

// A freshly loaded settings window is centred on the screen the first time and on the result
// window afterwards; a hidden one comes back where it was.
void Application::ShowSettingsWindow() {
  const bool fresh = frmMain_ == nullptr || !frmMain_->property("placed").toBool();
  SettingsWindow& window = LoadSettingsWindow();
  if (fresh) {
    if (settingsShownBefore_ && frmDraw_ != nullptr && frmDraw_->isVisible()) {
      CentreOn(window, frmDraw_->frameGeometry());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      CentreOn(window, screen->availableGeometry());
    }
    window.setProperty("placed", true);
    settingsShownBefore_ = true;
  }
  window.show();
  window.raise();
  window.activateWindow();
}

void Application::ShowResultWindow() {
  ResultWindow& window = LoadResultWindow();
  RefreshResultWindow();
  window.show();
  window.raise();
  window.activateWindow();
}

// During a run this is called only while the worker waits for a call it handed over.
void Application::RefreshResultWindow() {
  if (frmDraw_ == nullptr) return;
  if (run_ != nullptr) shownCanvas_ = surface_.Image().copy();
  frmDraw_->ShowFields(session_.fields);
  frmDraw_->ShowDiagnostics(exports_.LastRun().diagnostics);
  frmDraw_->RepaintCanvas();
  if (largeDiagram_ != nullptr) largeDiagram_->Redraw();
}

QWidget* Application::MessageOwner() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (frmMain_ != nullptr && frmMain_->isVisible()) return frmMain_;
  if (frmDraw_ != nullptr && frmDraw_->isVisible()) return frmDraw_;
  return nullptr;
}

MessageAnswer Application::Message(std::string_view text,
                                   MessageIcon icon,
                                   MessageButtons buttons) {
  // What the run has drawn and written so far shows behind its message.
  RefreshResultWindow();
  exports_.RunMessage(text);
  return services_.messages.Show(MessageOwner(), kApplicationTitle, MessageText(text), icon,
                                 buttons);
}

void Application::RunAnalysisCommand() {
  if (run_ != nullptr) return;
  LoadResultWindow();
  if (!LoadSettingsWindow().AcceptTypedValues()) return;
  LoadSettingsWindow().StoreControlSettings();
  exports_.RunStarts();
  const bool completed = RunOnWorker();
  if (frmMain_ != nullptr) frmMain_->RecallRunChanges();
  if (completed) analysisCompleted_ = true;
  RefreshResultWindow();
  if (frmStatistics_ != nullptr) frmStatistics_->Refresh();
  if (endAfterRun_) {
    endAfterRun_ = false;
    EndProgram();
  }
}

// The worker draws on the canvas and keeps the standard's drawing and the run's record for the
// exports (KeepStandardDrawing, ExportCommands::RunEnds) when the run has ended; the picture box
// shows a copy of the canvas, taken now and again at each call the run hands over (when the
// worker waits), until the run has ended. The worker's last act is a queued call that leaves the
// local loop; a loop left otherwise (the program's exit) cancels the run and waits for it.
bool Application::RunOnWorker() {
  WorkerRun run(*this);
  shownCanvas_ = surface_.Image().copy();
  frmDraw_->ShowCanvasImage(&shownCanvas_);
  run.progressDelay.setSingleShot(true);
  run.progressDelay.setInterval(kRunProgressDelayMs);
  QObject::connect(&run.progressDelay, &QTimer::timeout, &runContext_,
                   [this] { frmDraw_->ShowRunProgress(true); });
  run_ = &run;
  qApp->installEventFilter(&inputGuard_);
  run.progressDelay.start();
  run.worker = std::thread([this, &run] {
    try {
      run.completed = RunAnalysis(session_, canvas_, run.handOver, &exports_);
      // A cancelled run ends as stopped, with nothing half-drawn or half-fitted to save: the
      // diagram is left empty and the result carries the failure mark, as after a failed fit.
      if (!run.completed && run.handOver.CancelRequested()) {
        canvas_.Clear();
        session_.result.coefB = 0;
        session_.result.coefA = 0;
      }
      // What follows a run, here too, so that a large data set's copy for the exports and the
      // fit's diagnostics keep the window thread free.
      KeepStandardDrawing();
      exports_.RunEnds(run.completed);
    } catch (...) {
      run.fault = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &runContext_,
        [&run] {
          run.ended = true;
          run.loop.quit();
        },
        Qt::QueuedConnection);
  });
  if (!run.ended) run.loop.exec();
  if (!run.ended) run.handOver.Cancel();
  run.worker.join();
  QCoreApplication::removePostedEvents(&runContext_);
  qApp->removeEventFilter(&inputGuard_);
  run.progressDelay.stop();
  run_ = nullptr;
  frmDraw_->ShowRunProgress(false);
  frmDraw_->ShowCanvasImage(&surface_.Image());
  if (run.fault) std::rethrow_exception(run.fault);
  return run.completed;
}

MessageAnswer Application::HandedOver(const std::function<MessageAnswer()>& call) {
  WorkerRun* run = run_;
  if (run == nullptr) return call();
  run->progressDelay.stop();
  frmDraw_->ShowRunProgress(false);
  shownCanvas_ = surface_.Image().copy();
  frmDraw_->RepaintCanvas();
  run->handingOver = true;
  struct Resume {
    WorkerRun& run;
    ~Resume() {
      run.handingOver = false;
      run.progressDelay.start();
    }
  } resume{*run};
  return call();
}

void Application::CancelRun() {
  if (run_ == nullptr) return;
  run_->handOver.Cancel();
  if (frmDraw_ != nullptr) frmDraw_->ShowRunStopping();
}

// Input is taken at the widgets (a window's own events pass to reach them) and the shortcuts,
// whose receivers are actions and shortcut objects.
bool Application::AcceptedDuringRun(QObject* receiver, QEvent* event) {
  if (run_ == nullptr || run_->handingOver) return true;
  if (event->type() == QEvent::Shortcut) return false;
  if (!receiver->isWidgetType()) return true;
  auto* widget = static_cast<QWidget*>(receiver);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CancelRun();
        return false;
      }
      [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return frmDraw_ != nullptr && frmDraw_->IsRunProgressControl(widget);
    case QEvent::Close:
      // The result window's close box ends the program (after the run); the others wait.
      if (widget == frmDraw_) return true;
      event->ignore();
      return false;
    case QEvent::Paint:
      return widget != largeDiagram_;
    default:
      return true;
  }
}

void Application::DrawFromSettings() { RunAnalysisCommand(); }

void Application::BackFromSettings() {
  if (frmMain_ != nullptr) frmMain_->hide();
  ShowResultWindow();
}

// The close box unloads the settings window; its records stay. Showing it again loads it anew.
void Application::SettingsClosed() {
  ShowResultWindow();
  if (frmMain_ != nullptr) {
    frmMain_->deleteLater();
    frmMain_ = nullptr;
  }
}

void Application::EndFromSettings() { EndProgram(); }

void Application::HelpFromSettings() { ShowHelp(); }

void Application::OpenFromResults() {
  ShowSettingsWindow();
  frmMain_->OpenWithDialog();
}

void Application::CallMainMenu() { ShowSettingsWindow(); }

void Application::SaveResults() {
  ResultWindow& window = LoadResultWindow();
  const FileChoice choice = exports_.AskSave(window.FileDialog(), SaveKind::Results);
  if (choice.path.empty()) return;
  session_.data.filePath = choice.path;
  session_.data.fileTitle = choice.title;
  SaveResultsFile(choice.path, session_.data, session_.settings, session_.result, ui_);
}

// The metafile is drawn anew from the records and the last drawing's scale. Before the first
// completed analysis, or after a failed fit, there is nothing to export.
void Application::SaveMetafile() {
  const FitResult& result = session_.result;
  if (!analysisCompleted_ || !HasFit(result)) {
    Message(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    return;
  }
  ResultWindow& window = LoadResultWindow();
  const FileChoice choice = exports_.AskSave(window.FileDialog(), SaveKind::Metafile);
  if (choice.path.empty()) return;
  session_.data.filePath = choice.path;
  session_.data.fileTitle = choice.title;
  // The P-S-N choices count as they stand now, not as the diagram on screen was drawn.
  LoadSettingsWindow().StoreControlSettings();
  ReapplyPsnChoices(session_.settings, session_.result);
  ExportMetafile(choice.path, session_.data, session_.settings, session_.drawing, session_.result,
                 session_.scale, ui_);
}

// The bitmap is the canvas as it stands, whatever it shows.
void Application::SaveBitmap() {
  if (!analysisCompleted_) {
    Message(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    return;
  }
  ResultWindow& window = LoadResultWindow();
  const FileChoice choice = exports_.AskSave(window.FileDialog(), SaveKind::Bitmap);
  if (choice.path.empty()) return;
  session_.data.filePath = choice.path;
  session_.data.fileTitle = choice.title;
  const QImage image = surface_.Image().convertToFormat(QImage::Format_RGB32);
  const PixelView pixels{image.width(), image.height(),
                         static_cast<std::int32_t>(image.bytesPerLine() / 4),
                         reinterpret_cast<const std::uint32_t*>(image.constBits())};
  WriteBitmapFile(choice.path, pixels, ui_);
}

// The closing message, then the end: every window goes and nothing is saved or asked.
void Application::EndProgram() {
  if (run_ != nullptr) {
    endAfterRun_ = true;
    CancelRun();
    return;
  }
  if (ending_) return;
  ending_ = true;
  Message(kMsgEnd, MessageIcon::None, MessageButtons::Ok);
  if (helpWindow_ != nullptr) helpWindow_->hide();
  if (largeDiagram_ != nullptr) largeDiagram_->hide();
  if (frmMain_ != nullptr) frmMain_->hide();
  if (frmDraw_ != nullptr) frmDraw_->hide();
  if (services_.quit) services_.quit();
}

void Application::DeleteDiagram() {
  canvas_.Clear();
  standardImage_ = QImage();  // no overlays on a deleted diagram
  RefreshResultWindow();
}

void Application::RedrawDiagram() { RunAnalysisCommand(); }

// The canvas grows by the status bar's height when the bar is hidden, and the axis titles move
// down with it at the next drawing.
void Application::StatusBarShown(bool shown) {
  const int height = shown ? ScreenCanvas::kHeight : ScreenCanvas::kHeightNoStatusBar;
  surface_.Resize(ScreenCanvas::kWidth, height);
  canvas_.Resize(ScreenCanvas::kWidth, height);
  SetTitleRows(session_.scale, shown);
  if (frmDraw_ != nullptr) frmDraw_->ShowCanvasImage(&surface_.Image());
}

void Application::ShowHelp() {
  ResultWindow& window = LoadResultWindow();
  if (services_.helpFile.isEmpty()) {
    services_.messages.Show(&window, kResultWindowCaption, MessageText(kMsgNoHelp),
                            MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow;
  helpWindow_->Open(services_.helpFile, services_.messages, &window);
}

void Application::SaveSvg() {
  exports_.SaveSvg(LoadResultWindow().FileDialog(), analysisCompleted_);
}

void Application::SavePdf() {
  exports_.SavePdf(LoadResultWindow().FileDialog(), analysisCompleted_);
}

void Application::SavePng() {
  exports_.SavePng(LoadResultWindow().FileDialog(), analysisCompleted_);
}

// The statistics overlays on the diagram follow the curves as further columns.
void Application::SaveCurvePoints() {
  std::vector<ExtraCurveColumn> overlays;
  if (frmStatistics_ != nullptr) {
    overlays = OverlayCurveColumns(frmStatistics_->OverlayCurves(),
                                   IsDoubleLog(session_.settings.axisName));
  }
  exports_.SaveCurvePoints(LoadResultWindow().FileDialog(), analysisCompleted_, overlays);
}

// The statistics window's figures go into the report.
void Application::SaveReport() {
  ReportStatistics statistics;
  if (frmStatistics_ != nullptr && !frmStatistics_->Busy()) {
    statistics.computed = true;
    statistics.request = frmStatistics_->ShownRequest();
    statistics.report = frmStatistics_->ShownReport();
    // The fatigue strength as the window shows it, with its staircase plot.
    if (statistics.report.strengthAsked) {
      statistics.strength = statistics.report.strength;
      statistics.staircasePlot = StaircaseReportPicture(frmStatistics_->StaircasePicture());
    }
  }
  exports_.SaveReport(LoadResultWindow().FileDialog(), analysisCompleted_, statistics);
}

// The large diagram window follows every drawing of the canvas until the program ends.
void Application::ShowLargeDiagram() {
  if (largeDiagram_ == nullptr) {
    largeDiagram_ = new DiagramWindow(recorder_, canvas_, nullptr);
    largeDiagram_->setWindowIcon(ProgramIcon());
  }
  largeDiagram_->show();
  largeDiagram_->raise();
  largeDiagram_->activateWindow();
}

void Application::DataFileLoaded(const std::string& path,
                                 std::int32_t specimens,
                                 const InputDigest& digest) {
  exports_.FileLoaded(path, specimens, digest);
}

void Application::DataCleared() { exports_.DataCleared(); }

void Application::ShowVersion() {
  VersionDialog dialog(&LoadResultWindow(), services_.messages, services_.system);
  dialog.exec();
}

}  // namespace sn::gui
