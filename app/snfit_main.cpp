// snfit: the batch command line. Loads test-result files, runs the S-N analysis on an offscreen
// canvas and writes the summary, the diagram images and the results file.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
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
#include "output/MetafileExport.h"
#include "output/ResultsFile.h"
#include "render/BlankSurface.h"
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

// Whether the run must paint the diagram's pixels: true when an image of the diagram is asked
// for. Every other output reads only the records, which a run on the blank surface sets alike,
// so such a run starts no GUI application, loads no fonts and paints nothing.
bool NeedsRasterDrawing(const SnfitOptions& options) {
  return !options.pngPath.empty() || !options.bmpPath.empty() || !options.emfPath.empty();
}

// The canvas needs fonts, hence a GUI application, but never a display.
std::unique_ptr<QGuiApplication> StartGuiApplication(char* argv0) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qtArgc = 1;  // the command line is snfit's own, not Qt's
  static char* qtArgv[] = {argv0, nullptr};
  auto application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
  // The application takes the environment's locale; numbers are written and read with a point
  // whether or not the run paints.
  std::setlocale(LC_NUMERIC, "C");
  return application;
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
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    ui.ShowMessage(std::string(kMsgImageNotCreated) + std::string(kLineBreak) + path,
                   MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  return true;
}

// The outputs asked for, each written after the run; returns false if any failed.
bool WriteOutputs(const SnfitOptions& options,
                  Session& session,
                  const QImage& image,
                  UserInterface& ui) {
  bool ok = true;
  if (!options.pngPath.empty() && !image.save(QString::fromStdString(options.pngPath), "PNG")) {
    ui.ShowMessage(std::string(kMsgImageNotCreated) + std::string(kLineBreak) + options.pngPath,
                   MessageIcon::None, MessageButtons::Ok);
    ok = false;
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

int main(int argc, char* argv[]) {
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

  qInstallMessageHandler(QtMessages);
  ConsoleInterface ui(std::cerr, options.answer);
  Session session;
  ApplySnfitOptions(options, session);
  if (!LoadAll(options, session, ui)) return kExitUsage;

  std::unique_ptr<QGuiApplication> application;
  std::optional<QImageSurface> image;
  BlankSurface blank;
  DrawingSurface* surface = &blank;
  if (NeedsRasterDrawing(options)) {
    application = StartGuiApplication(argv[0]);
    surface = &image.emplace(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  }
  LabelTap tap(*surface);
  ScreenCanvas canvas(tap);
  PsnRecorder psn;
  const bool completed = RunAnalysis(session, canvas, ui, &psn);

  DrawnContent drawn;
  drawn.stressStep = session.scale.stressStep;
  drawn.stressIntervals = session.scale.stressIntervals;
  drawn.stressLabels = tap.StressLabels(canvas, session.drawing);
  drawn.psnCoefficients = psn.drawn;

  const QImage unpainted;
  bool written = WriteOutputs(options, session, image ? image->Image() : unpainted, ui);
  if (!options.jsonPath.empty()) {
    written =
        WriteText(options.jsonPath, SummaryJson(session, drawn, ui.Messages(), completed), ui) &&
        written;
  }
  return completed && written ? kExitCompleted : kExitStopped;
}
