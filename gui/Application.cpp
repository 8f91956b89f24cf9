// The program's windows together, and the menu commands of the result window.
#include "gui/Application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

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

Application::Application(AppServices services)
    : services_(std::move(services)),
      ui_(*this),
      surface_(ScreenCanvas::kWidth, ScreenCanvas::kHeight),
      recorder_(&surface_),
      canvas_(recorder_, ScreenCanvas::kWidth, ScreenCanvas::kHeight),
      exports_(session_, recorder_, canvas_, ui_) {}

Application::~Application() {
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

void Application::RefreshResultWindow() {
  if (frmDraw_ == nullptr) return;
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
  LoadResultWindow();
  if (!LoadSettingsWindow().AcceptTypedValues()) return;
  LoadSettingsWindow().StoreControlSettings();
  exports_.RunStarts();
  const bool completed = RunAnalysis(session_, canvas_, ui_, &exports_);
  KeepStandardDrawing();
  exports_.RunEnds(completed);
  if (frmMain_ != nullptr) frmMain_->RecallRunChanges();
  if (completed) analysisCompleted_ = true;
  RefreshResultWindow();
  if (frmStatistics_ != nullptr) frmStatistics_->Refresh();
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
    services_.messages.Show(&window, window.windowTitle(), MessageText(kMsgNoHelp),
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
