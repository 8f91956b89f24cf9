// snfit: the batch command line. Loads test-result files, runs the S-N analysis on an offscreen
// canvas and writes the summary, the diagram images and the results file.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "app/ConsoleInterface.h"
#include "app/ConsoleLabels.h"
#include "app/ConsoleOptions.h"
#include "app/ConsoleSummary.h"
#include "core/Arithmetic.h"
#include "core/TestFile.h"
#include "output/BitmapFile.h"
#include "output/FileReplace.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"
#include "output/ResultsFile.h"
#include "render/QImageSurface_qt.h"
#include "render/ScreenCanvas.h"

namespace {

using namespace sn;

constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;
constexpr int kExitUsage = 2;

class PsnRecorder : public RunObserver {
 public:
  std::vector<double> drawn;
  void PsnCurveDrawn(double coefficient) override { drawn.push_back(coefficient); }
};

// Standard error carries the message boxes, one line each; Qt's own notes stay out of it
// unless they are errors.
void QtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << "snfit: " << text.toStdString() << '\n';
  }
}

bool LoadAll(const SnfitOptions& options, Session& session, UserInterface& ui) {
  const std::string knownLimitText = options.fatigueLimitText.value_or("");
  for (const auto& path : options.files) {
    bool loaded = false;
    try {
      loaded = LoadTestFile(session.data, session.settings, path, knownLimitText, ui);
    } catch (const LogDomainError&) {
      ui.ShowMessage(kLogDomainMessage, MessageIcon::None, MessageButtons::Ok);
    }
    if (!loaded) return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text, UserInterface& ui) {
  if (path == "-") {
    std::cout << std::flush;
    std::string reason;
    if (out::WriteStandardOutput(text, reason)) return true;
    out::ReportWriteFailure(kMsgImageNotCreated, "標準出力", reason, ui);
    return false;
  }
  return out::SaveFileContents(path, text, kMsgImageNotCreated, ui);
}

// The outputs asked for, each written after the run; returns false if any failed.
bool WriteOutputs(const SnfitOptions& options,
                  Session& session,
                  const QImage& image,
                  UserInterface& ui) {
  bool ok = true;
  if (!options.pngPath.empty()) {
    ok = out::SaveImageFile(options.pngPath, image, "PNG", kMsgImageNotCreated, ui);
  }
  if (!options.bmpPath.empty()) {
    const PixelView view{image.width(), image.height(),
                         static_cast<std::int32_t>(image.bytesPerLine() / 4),
                         reinterpret_cast<const std::uint32_t*>(image.constBits())};
    ok = WriteBitmapFile(options.bmpPath, view, ui) && ok;
  }
  if (!options.resultsPath.empty()) {
    ok = SaveResultsFile(options.resultsPath, session.data, session.settings, session.result, ui) &&
         ok;
  }
  if (!options.emfPath.empty()) {
    ok = ExportMetafile(options.emfPath, session.data, session.settings, session.drawing,
                        session.result, session.scale, ui) &&
         ok;
  }
  return ok;
}

}  // namespace

// Out of memory or any other failure ends the run with a message, never uncaught.
int main(int argc, char* argv[]) try {
  SnfitOptions options;
  std::string error;
  if (!ParseSnfitArguments(argc, argv, options, error)) {
    std::cerr << "snfit: " << error << '\n' << SnfitUsage();
    return kExitUsage;
  }
  if (options.help) {
    std::cout << SnfitUsage();
    return kExitCompleted;
  }

  // The canvas needs fonts, hence a GUI application, but never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
  int qtArgc = 1;  // the command line is snfit's own, not Qt's
  QGuiApplication application(qtArgc, argv);

  ConsoleInterface ui(std::cerr, options.answer);
  Session session;
  ApplySnfitOptions(options, session);
  if (!LoadAll(options, session, ui)) return kExitUsage;

  QImageSurface surface(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  LabelTap tap(surface);
  ScreenCanvas canvas(tap);
  PsnRecorder psn;
  const bool completed = RunAnalysis(session, canvas, ui, &psn);

  DrawnContent drawn;
  drawn.stressStep = session.scale.stressStep;
  drawn.stressIntervals = session.scale.stressIntervals;
  drawn.stressLabels = tap.StressLabels(canvas, session.drawing);
  drawn.psnCoefficients = psn.drawn;

  bool written = WriteOutputs(options, session, surface.Image(), ui);
  if (!options.jsonPath.empty()) {
    written =
        WriteText(options.jsonPath, SummaryJson(session, drawn, ui.Messages(), completed), ui) &&
        written;
  }
  return completed && written ? kExitCompleted : kExitStopped;
} catch (const std::bad_alloc&) {
  std::cerr << "snfit: メモリが不足したため、処理を中止しました。\n";
  return kExitStopped;
} catch (const std::exception& e) {
  std::cerr << "snfit: 予期しないエラーのため、処理を中止しました。(" << e.what() << ")\n";
  return kExitStopped;
}
