// One run of snfit from its command line to its exit status: what the program's main does.
#include "cli/Run.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "cli/ConsoleInterface.h"
#include "cli/Each.h"
#include "cli/Exports.h"
#include "cli/Import.h"
#include "cli/Labels.h"
#include "cli/Options.h"
#include "cli/Series.h"
#include "cli/Summary.h"
#include "cli/Table.h"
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
    StandardError() << "snfit: " << text.toStdString() << '\n';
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
        loaded = ImportFile(path, options.importer, session, knownLimitText, fileUi,
                            StandardError(), imports.emplace_back(), wanted);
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

// The row of --table for a run whose files loaded: the figures of the records, as the summary
// has them, and the statistics headline figures.
TableRow AnalysedRow(const SnfitOptions& options,
                     const Session& session,
                     const SnfitStatistics& statistics,
                     const SnfitStrength& strength) {
  TableRow row;
  row.analysed = true;
  row.modelName = session.settings.modelName;
  row.brokenCount = session.data.brokenCount;
  row.runOutCount = session.data.runOutCount;
  const FitResult& result = session.result;
  row.fitCount = result.fitCount;
  row.coefB = result.coefB;
  row.coefA = result.coefA;
  row.levelE = result.levelE;
  row.offsetD = result.offsetD;
  row.shapeC = result.shapeC;
  row.standardDeviation = result.standardDeviation;
  if (result.kneeLogCycles != 0) row.kneeLife = std::pow(10.0, result.kneeLogCycles);
  if (options.statistics.request.ml) {
    const stats::CensoredFit& ml = statistics.report.ml;
    for (const double figure : {ml.a, ml.b, ml.sigma}) {
      row.statistics.push_back(ml.ok ? std::optional<double>(figure) : std::nullopt);
    }
  }
  for (const stats::StrengthMethod method : StrengthMethodsAsked(options.statistics)) {
    row.statistics.push_back(strength.asked ? strength.result.MedianStress(method) : std::nullopt);
  }
  return row;
}

// The JSON line of --table FILE.jsonl: the file, its exit status and the members of its summary.
std::string SummaryLine(const std::string& file, int status, const Json& summary) {
  Json line;
  line["file"] = file;
  line["exitStatus"] = status;
  line.update(summary);
  return JsonText(line);
}

// Loads options.files into a fresh session, runs the analysis and writes the outputs, printing
// through StandardError(); returns the exit status. startPainting is called before a run that
// paints; it starts the GUI application unless one runs. row, when given, receives the run's
// row of the table. Out of memory or any other failure ends the run with a message.
int AnalyseAndWrite(const SnfitOptions& options,
                    const std::function<void()>& startPainting,
                    TableRow* row) try {
  ConsoleInterface ui(StandardError(), options.answer);
  Session session;
  ApplySnfitOptions(options, session);
  std::vector<ImportRecord> imports;
  std::vector<InputFileRecord> inputs;
  if (!LoadAll(options, session, ui, imports, inputs)) {
    if (row != nullptr) {
      row->exitStatus = kExitUsage;
      if (!ui.Messages().empty()) row->message = ui.Messages().front().text;
      const Json summary = SummaryJson(session, {}, ui.Messages(), false, {});
      row->summaryLine = SummaryLine(options.files.front(), kExitUsage,
                                     {{"completed", false}, {"messages", summary["messages"]}});
    }
    return kExitUsage;
  }
  // Each --series file in a session of its own, loaded as the first series' files are.
  std::vector<TestDataSet> otherSeries;
  for (const std::string& file : options.seriesFiles) {
    SnfitOptions one = options;
    one.files = {file};
    one.reportPath.clear();
    Session seriesSession;
    ApplySnfitOptions(one, seriesSession);
    std::vector<ImportRecord> seriesImports;
    std::vector<InputFileRecord> seriesInputs;
    if (!LoadAll(one, seriesSession, ui, seriesImports, seriesInputs)) return kExitUsage;
    otherSeries.push_back(std::move(seriesSession.data));
  }
  const SnfitSeries series = CompareSnfitSeries(options, session.data, std::move(otherSeries));
  const SnfitStrength strength = TakeSnfitStrength(options.statistics, session);
  const SnfitKnee knee = TakeSnfitKnee(options.statistics, session);

  std::optional<QImageSurface> image;
  BlankSurface blank;
  DrawingSurface* surface = &blank;
  if (NeedsRasterDrawing(options)) {
    startPainting();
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

  // With the table on standard output the comparison table goes to standard error, as with the
  // summary there.
  const bool standardOutputTaken = options.jsonPath == "-" || options.tablePath == "-";
  const SnfitStatistics statistics =
      RunSnfitStatistics(options.statistics, session, canvas, standardOutputTaken, ui);
  const CanvasPicture picture = recorder.Picture(canvas.Width(), canvas.Height());
  const QImage unpainted;
  bool written = WriteOutputs(options, session, image ? image->Image() : unpainted, picture, ui);
  for (const ShownMessage& message : ui.Messages()) run.messages.push_back(message.text);
  run.psnCurves = psn.columns;
  written = WriteSnfitExports(options, session, picture, run, inputs, statistics, strength,
                              completed, ui) &&
            written;
  std::optional<Json> summary;
  if (!options.jsonPath.empty() || row != nullptr) {
    summary = SummaryJson(session, drawn, ui.Messages(), completed, run.diagnostics);
    if (options.importer.enabled) (*summary)["import"] = ImportJson(imports);
    if (statistics.asked || strength.asked || knee.asked) {
      summary->update(StatisticsJson(options.statistics.request, statistics.report,
                                     strength.asked ? &strength.result : nullptr,
                                     knee.asked ? &knee.result : nullptr));
    }
    if (series.asked) {
      summary->update(SeriesJson(series));
      Json& messages = (*summary)["statisticsMessages"];
      if (messages.is_null()) messages = Json::array();
      for (const std::string& message : series.result.messages) messages.push_back(message);
    }
  }
  if (!options.jsonPath.empty()) {
    written = WriteText(options.jsonPath, JsonText(*summary), ui) && written;
  }
  written = statistics.written && written;
  const int status = completed && written && statistics.ok && strength.ok && knee.ok && series.ok
                         ? kExitCompleted
                         : kExitStopped;
  if (row != nullptr) {
    *row = AnalysedRow(options, session, statistics, strength);
    row->completed = completed;
    row->exitStatus = status;
    if (!ui.Messages().empty()) row->message = ui.Messages().front().text;
    row->summaryLine = SummaryLine(options.files.front(), status, *summary);
  }
  return status;
} catch (const std::bad_alloc&) {
  StandardError() << "snfit: メモリが不足したため、処理を中止しました。\n";
  if (row != nullptr) row->exitStatus = kExitStopped;
  return kExitStopped;
} catch (const std::exception& e) {
  StandardError() << "snfit: 予期しないエラーのため、処理を中止しました。(" << e.what() << ")\n";
  if (row != nullptr) row->exitStatus = kExitStopped;
  return kExitStopped;
}

// Each line of a file's standard error named by the file, unless it names it already.
std::string NamedLines(const std::string& text, const std::string& file) {
  const std::string prefix = file + ": ";
  std::string named;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + start, next - start);
    if (!line.starts_with(prefix)) named += prefix;
    named += line;
    start = next;
  }
  if (!named.empty() && named.back() != '\n') named += '\n';
  return named;
}

// Runs of --each at a time per core. Every output is written safely, its data and its folder's
// entry flushed to the disk before the next step, so a run with outputs waits on the disk for
// much of its time (about 1 to 10 ms per file written here); more runs than cores keep the
// cores busy meanwhile and let the disk take several flushes at once.
constexpr unsigned kRunsPerCore = 4;

// What one file of --each printed and gave, kept until the files before it are reported.
struct EachFile {
  std::string error;   // its standard error
  std::string output;  // its standard output (the comparison table)
  TableRow row;
};

// snfit --each: every file's run on the machine's cores, each file's printed text in the order
// of the files, then the table. Threads rather than processes: the runs share the program's one
// start-up (the GUI application and its fonts), which is most of a small file's cost, and
// everything a run uses is its own but for locked caches (the metafile's glyph advances) and
// Qt's font database, which Qt locks. Returns 0 when every file's run completed and every output
// was written, else 1.
int RunEach(const SnfitOptions& options, const std::vector<SnfitOptions>& perFile, char* argv0) {
  std::unique_ptr<QGuiApplication> application;
  if (NeedsRasterDrawing(options)) application = StartGuiApplication(argv0);
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  ConsoleInterface ui(std::cerr, options.answer);
  std::vector<EachFile> files(perFile.size());
  bool ok = true;
  const auto run = [&](std::size_t i) {
    const ConsoleCapture capture;
    const int status = AnalyseAndWrite(
        perFile[i], [] {}, &files[i].row);
    files[i].row.file = perFile[i].files.front();
    files[i].row.exitStatus = status;
    files[i].error = capture.Error();
    files[i].output = capture.Output();
  };
  const auto done = [&](std::size_t i) {
    EachFile& file = files[i];
    if (!file.error.empty()) {
      if (terminal) std::cerr << "\r\033[K";
      std::cerr << NamedLines(file.error, file.row.file) << std::flush;
    }
    if (!file.output.empty()) ok = WriteToStandardOutput(file.output, ui) && ok;
    ok = file.row.exitStatus == kExitCompleted && ok;
    file.error.clear();
    file.error.shrink_to_fit();
    file.output.clear();
    file.output.shrink_to_fit();
  };
  const auto tick = [&](std::size_t finished, std::chrono::duration<double> elapsed) {
    if (terminal) std::cerr << '\r' << ProgressLine(finished, files.size(), elapsed) << std::flush;
  };
  RunSideBySide(files.size(), kRunsPerCore * std::max(1u, std::thread::hardware_concurrency()), run,
                done, tick, std::chrono::milliseconds(100));
  if (terminal) std::cerr << '\n';
  if (options.tablePath.empty()) return ok ? kExitCompleted : kExitStopped;
  std::string table;
  if (TableIsJsonLines(options.tablePath)) {
    for (const EachFile& file : files) table += file.row.summaryLine;
  } else {
    table = TableCsvHeader(options.statistics);
    for (const EachFile& file : files) table += TableCsvRow(file.row);
  }
  ok = WriteText(options.tablePath, table, ui) && ok;
  return ok ? kExitCompleted : kExitStopped;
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
  std::vector<SnfitOptions> perFile;
  if (!options.help && (!EachFileOptions(options, perFile, error) ||
                        (!options.each && !CheckOutputPaths(options, error)))) {
    std::cerr << "snfit: " << error << '\n';
    return kExitUsage;
  }
  if (options.help) {
    ConsoleInterface ui(std::cerr, options.answer);
    return WriteToStandardOutput(SnfitUsage(), ui) ? kExitCompleted : kExitUsage;
  }

  qInstallMessageHandler(QtMessages);
  {
    Session session;
    ApplySnfitOptions(options, session);
    // A value the windows refuse at Draw is refused before anything is loaded or written.
    if (const std::optional<std::string> refusal = RefuseTypedOptions(options, session)) {
      std::cerr << "snfit: " << *refusal << '\n';
      return kExitUsage;
    }
  }
  if (options.each) return RunEach(options, perFile, argv[0]);
  std::unique_ptr<QGuiApplication> application;
  return AnalyseAndWrite(
      options, [&application, argv] { application = StartGuiApplication(argv[0]); }, nullptr);
} catch (const std::bad_alloc&) {
  std::cerr << "snfit: メモリが不足したため、処理を中止しました。\n";
  return kExitStopped;
} catch (const std::exception& e) {
  std::cerr << "snfit: 予期しないエラーのため、処理を中止しました。(" << e.what() << ")\n";
  return kExitStopped;
}

}  // namespace sn::cli
