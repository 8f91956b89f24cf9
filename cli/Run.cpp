// One run of snfit from its command line to its exit status: what the program's main does.
#include "cli/Run.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "cli/ConsoleInterface.h"
#include "cli/Exports.h"
#include "cli/Import.h"
#include "cli/Labels.h"
#include "cli/Options.h"
#include "cli/Summary.h"
#include "core/Arithmetic.h"
#include "core/TestFile.h"
#include "output/BitmapFile.h"
#include "output/FileReplace.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"
#include "output/ReportPdf_qt.h"
#include "output/ResultsFile.h"
#include "render/BlankSurface.h"
#include "render/QImageSurface_qt.h"
#include "render/ScreenCanvas.h"

namespace sn::cli {
namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;
constexpr int kExitUsage = 2;

class PsnRecorder : public RunObserver {
 public:
  explicit PsnRecorder(const Session& session) : session_(session) {}
  std::vector<double> drawn;
  std::vector<PsnCurveColumn> columns;  // with the names of the curve points' columns
  void PsnCurveDrawn(double coefficient) override {
    drawn.push_back(coefficient);
    columns.push_back({coefficient, PsnColumnName(coefficient, session_.settings)});
  }

 private:
  const Session& session_;
};

// The messages of one file's load, each naming the file first unless it names it already (at
// its end, as a failure to open or read does): with several input files a line number or a
// content fault alone does not say which one.
class FileMessages final : public UserInterface {
 public:
  FileMessages(const std::string& path, UserInterface& ui) : path_(path), ui_(ui) {}
  MessageAnswer ShowMessage(std::string_view text,
                            MessageIcon icon,
                            MessageButtons buttons) override {
    const std::string named = std::string(kLineBreak) + path_;
    if (text.ends_with(named)) return ui_.ShowMessage(text, icon, buttons);
    return ui_.ShowMessage(path_ + ": " + std::string(text), icon, buttons);
  }

 private:
  const std::string& path_;
  UserInterface& ui_;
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
  return !options.pngPath.empty() || !options.bmpPath.empty() || !options.emfPath.empty() ||
         SnfitNeedsPicture(options);
}

// The canvas needs fonts, hence a GUI application, but never a display.
std::unique_ptr<QGuiApplication> StartGuiApplication(char* argv0) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qtArgc = 1;  // the command line is snfit's own, not Qt's
  // The application keeps these for its lifetime; argv0 is this run's own, so it is set at every
  // start (a run in the same process, as the tests make, must not see an earlier run's).
  static char* qtArgv[] = {nullptr, nullptr};
  qtArgv[0] = argv0;
  auto application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
  // The application takes the environment's locale; numbers are written and read with a point
  // whether or not the run paints.
  std::setlocale(LC_NUMERIC, "C");
  return application;
}

bool LoadAll(const SnfitOptions& options,
             Session& session,
             UserInterface& ui,
             std::vector<ImportRecord>& imports,
             std::vector<InputFileRecord>& inputs) {
  const std::string knownLimitText = options.fatigueLimitText.value_or("");
  // The report records each input as the load read it: hashed on that one read.
  const bool describe = !options.reportPath.empty();
  for (const auto& path : options.files) {
    const std::int32_t before = session.data.brokenCount + session.data.runOutCount;
    bool loaded = false;
    std::optional<InputDigest> digest;
    if (describe) digest.emplace();
    InputDigest* const wanted = digest ? &*digest : nullptr;
    FileMessages fileUi(path, ui);
    try {
      if (options.importer.enabled) {
        loaded = ImportFile(path, options.importer, session, knownLimitText, fileUi, std::cerr,
                            imports.emplace_back(), wanted);
      } else {
        loaded = LoadTestFile(session.data, session.settings, path, knownLimitText, fileUi, wanted);
      }
    } catch (const LogDomainError&) {
      fileUi.ShowMessage(kLogDomainMessage, MessageIcon::None, MessageButtons::Ok);
    }
    if (!loaded) return false;
    if (!describe) continue;
    const std::int32_t added = session.data.brokenCount + session.data.runOutCount - before;
    inputs.push_back(InputFileRecordOf(path, *digest, added));
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text, UserInterface& ui) {
  if (path == "-") return WriteToStandardOutput(text, ui);
  return SaveFileContents(path, text, kMsgImageNotCreated, ui);
}

// The outputs asked for, each written after the run; returns false if any failed.
bool WriteOutputs(const SnfitOptions& options,
                  Session& session,
                  const QImage& image,
                  const CanvasPicture& picture,
                  UserInterface& ui) {
  bool ok = true;
  if (!options.pngPath.empty()) ok = WriteSnfitPng(options, image, picture, ui);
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
int RunSnfit(int argc, char* argv[]) try {
  SnfitOptions options;
  std::string error;
  if (!ParseSnfitArguments(argc, argv, options, error)) {
    std::cerr << "snfit: " << error << '\n' << SnfitUsage();
    return kExitUsage;
  }
  if (!options.help && !CheckOutputPaths(options, error)) {
    std::cerr << "snfit: " << error << '\n';
    return kExitUsage;
  }
  if (options.help) {
    ConsoleInterface ui(std::cerr, options.answer);
    return WriteToStandardOutput(SnfitUsage(), ui) ? kExitCompleted : kExitUsage;
  }

  qInstallMessageHandler(QtMessages);
  ConsoleInterface ui(std::cerr, options.answer);
  Session session;
  ApplySnfitOptions(options, session);
  // A value the windows refuse at Draw is refused before anything is loaded or written.
  if (const std::optional<std::string> refusal = RefuseTypedOptions(options, session)) {
    std::cerr << "snfit: " << *refusal << '\n';
    return kExitUsage;
  }
  std::vector<ImportRecord> imports;
  std::vector<InputFileRecord> inputs;
  if (!LoadAll(options, session, ui, imports, inputs)) return kExitUsage;
  const SnfitStrength strength = TakeSnfitStrength(options.statistics, session);

  std::unique_ptr<QGuiApplication> application;
  std::optional<QImageSurface> image;
  BlankSurface blank;
  DrawingSurface* surface = &blank;
  if (NeedsRasterDrawing(options)) {
    application = StartGuiApplication(argv[0]);
    surface = &image.emplace(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  }
  LabelTap tap(*surface);
  CanvasRecorder recorder(&tap);
  ScreenCanvas canvas(SnfitNeedsPicture(options) ? static_cast<DrawingSurface&>(recorder) : tap);
  PsnRecorder psn(session);
  const bool completed = RunAnalysis(session, canvas, ui, &psn);
  RunRecord run;
  if (completed) {
    std::vector<std::string> runMessages;
    for (const ShownMessage& message : ui.Messages()) runMessages.push_back(message.text);
    run.diagnostics = DiagnoseFit(session, runMessages);
  }

  DrawnContent drawn;
  drawn.stressStep = session.scale.stressStep;
  drawn.stressIntervals = session.scale.stressIntervals;
  drawn.stressLabels = tap.StressLabels(canvas, session.drawing);
  drawn.psnCoefficients = psn.drawn;

  const SnfitStatistics statistics =
      RunSnfitStatistics(options.statistics, session, canvas, options.jsonPath == "-", ui);
  const CanvasPicture picture = recorder.Picture(canvas.Width(), canvas.Height());
  const QImage unpainted;
  bool written = WriteOutputs(options, session, image ? image->Image() : unpainted, picture, ui);
  for (const ShownMessage& message : ui.Messages()) run.messages.push_back(message.text);
  run.psnCurves = psn.columns;
  written = WriteSnfitExports(options, session, picture, run, inputs, statistics, strength,
                              completed, ui) &&
            written;
  if (!options.jsonPath.empty()) {
    Json summary = SummaryJson(session, drawn, ui.Messages(), completed, run.diagnostics);
    if (options.importer.enabled) summary["import"] = ImportJson(imports);
    if (statistics.asked || strength.asked) {
      summary.update(StatisticsJson(options.statistics.request, statistics.report,
                                    strength.asked ? &strength.result : nullptr));
    }
    written = WriteText(options.jsonPath, JsonText(summary), ui) && written;
  }
  written = statistics.written && written;
  return completed && written && statistics.ok && strength.ok ? kExitCompleted : kExitStopped;
} catch (const std::bad_alloc&) {
  std::cerr << "snfit: メモリが不足したため、処理を中止しました。\n";
  return kExitStopped;
} catch (const std::exception& e) {
  std::cerr << "snfit: 予期しないエラーのため、処理を中止しました。(" << e.what() << ")\n";
  return kExitStopped;
}

}  // namespace sn::cli
