// Benchmarks of the windows on a large data set: opening a file of specimens into the settings
// window's grid, and the Draw button and the redraw command with the result window painted; the
// longest wait of the window's event loop while Draw and ReDraw run on the worker thread, and the
// time a run takes to stop after Cancel.
#include <benchmark/benchmark.h>

#ifdef SN_BENCH_WIDGETS

#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/GuiApplication.h"
#include "bench/SyntheticData.h"
#include "gui/Application.h"
#include "gui/CommonDialog.h"
#include "gui/Controls.h"
#include "gui/MessageBox.h"
#include "gui/SettingsWindow.h"
#include "gui/SystemInfo.h"

namespace sn {
namespace {

constexpr std::uint64_t kSeed = 19930401u;

// Message boxes and dialogs answered at once, without a window.
class Answering final : public gui::MessagePort,
                        public gui::DialogPort,
                        public gui::SystemServices {
 public:
  MessageAnswer Show(
      QWidget*, const QString&, const QString&, MessageIcon, MessageButtons) override {
    ++shown;
    return MessageAnswer::Ok;
  }
  std::optional<QString> AskOpenFile(QWidget*, const gui::FileRequest&) override {
    return std::nullopt;
  }
  std::optional<QString> AskSaveFile(QWidget*, const gui::FileRequest&) override {
    return std::nullopt;
  }
  std::optional<Colour> AskColour(QWidget*, Colour) override { return std::nullopt; }
  std::optional<std::string> QueryLocalMachineValue(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  bool FileExists(const std::string&) override { return false; }
  bool StartProgram(const std::string&) override { return false; }
  std::int64_t shown{0};
};

// The program's windows with a file of n specimens written for them.
struct Program {
  explicit Program(std::int64_t n) {
    bench::EnsureGuiApplication();
    file = (std::filesystem::temp_directory_path() /
            ("sn_window_bench_" + std::to_string(::getpid()) + ".txt"))
               .string();
    bench::WriteSyntheticFile(file, n, kSeed);
    app = std::make_unique<gui::Application>(
        gui::AppServices{answers, answers, answers, QString(), [] {}});
    app->Start(std::nullopt);
    QCoreApplication::processEvents();
  }
  ~Program() {
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove(file);
  }
  gui::SettingsWindow& main() { return *app->frmMain(); }
  // A button of the settings window by its name.
  QAbstractButton* Button(const char* name) {
    return main().findChild<QAbstractButton*>(QString::fromLatin1(name));
  }

  Answering answers;
  std::string file;
  std::unique_ptr<gui::Application> app;
};

// Program start inside a running application: the settings window built, loaded with its
// defaults and painted (the process start and the shared libraries come on top).
void BM_WindowStartUp(benchmark::State& state) {
  bench::EnsureGuiApplication();
  Answering answers;
  for (auto _ : state) {
    auto app = std::make_unique<gui::Application>(
        gui::AppServices{answers, answers, answers, QString(), [] {}});
    app->Start(std::nullopt);
    QCoreApplication::processEvents();
    state.PauseTiming();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open: the reader, then the grid filled and painted.
void BM_WindowOpenIntoGrid(benchmark::State& state) {
  Program program(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    program.Button("cmdClear_Main")->click();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    program.main().OpenDataFile(program.file);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_WindowOpenIntoGrid)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Draw on the settings window, then the redraw command of the result window, each with the
// result window painted afterwards; the semi-logarithmic linear model with four P-S-N curves.
void BM_WindowDraw(benchmark::State& state, bool redraw) {
  Program program(state.range(0));
  program.main().OpenDataFile(program.file);
  program.Button("optSemiLog_Main")->click();
  program.Button("optLinear_Main")->click();
  program.Button("Check_PSN")->setChecked(true);
  QAbstractButton* draw = program.Button("cmdDraw_Main");
  program.app->DrawFromSettings();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (redraw) {
      program.app->RedrawDiagram();
    } else {
      draw->click();
    }
    QCoreApplication::processEvents();
  }
  state.counters["boxes"] = static_cast<double>(program.answers.shown);
}
BENCHMARK_CAPTURE(BM_WindowDraw, Draw, false)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowDraw, ReDraw, true)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The ticks of the window's event loop: a 5 ms timer that keeps the longest time between two
// ticks (or between Start, a tick and Stop), in milliseconds.
class LoopTicks {
 public:
  LoopTicks() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    clock_.start();
    last_ = 0;
    timer_.start();
  }
  void Stop() {
    Tick();
    timer_.stop();
  }
  double longestMs{0};

 private:
  void Tick() {
    const qint64 now = clock_.nsecsElapsed();
    longestMs = std::max(longestMs, static_cast<double>(now - last_) / 1e6);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_{0};
};

// Draw on the settings window, or the redraw command, of one model with four P-S-N curves, with
// the longest wait of the event loop during it as the counter longest_gap_ms (the goal: 50 ms).
void BM_WindowDrawEventGap(benchmark::State& state,
                           const char* axisButton,
                           const char* modelButton,
                           bool redraw) {
  Program program(state.range(0));
  program.main().OpenDataFile(program.file);
  program.Button(axisButton)->click();
  program.Button(modelButton)->click();
  program.Button("Check_PSN")->setChecked(true);
  QAbstractButton* draw = program.Button("cmdDraw_Main");
  program.app->DrawFromSettings();
  QCoreApplication::processEvents();
  LoopTicks ticks;
  for (auto _ : state) {
    ticks.Start();
    if (redraw) {
      program.app->RedrawDiagram();
    } else {
      draw->click();
    }
    QCoreApplication::processEvents();
    ticks.Stop();
  }
  state.counters["longest_gap_ms"] = ticks.longestMs;
  state.counters["completed"] = program.app->AnalysisCompleted() ? 1 : 0;
}
#define SN_GAP_BENCHMARK(name, axis, model)                                 \
  BENCHMARK_CAPTURE(BM_WindowDrawEventGap, name##Draw, axis, model, false)  \
      ->Arg(100000)                                                         \
      ->Unit(benchmark::kMillisecond)                                       \
      ->UseRealTime();                                                      \
  BENCHMARK_CAPTURE(BM_WindowDrawEventGap, name##ReDraw, axis, model, true) \
      ->Arg(100000)                                                         \
      ->Unit(benchmark::kMillisecond)                                       \
      ->UseRealTime()
SN_GAP_BENCHMARK(SemiLogLinear, "optSemiLog_Main", "optLinear_Main");
SN_GAP_BENCHMARK(DoubleLogLinear, "optDoubleLog_Main", "optLinear_Main");
SN_GAP_BENCHMARK(SemiLogBilinear, "optSemiLog_Main", "optBiLinear_Main");
SN_GAP_BENCHMARK(DoubleLogBilinear, "optDoubleLog_Main", "optBiLinear_Main");
SN_GAP_BENCHMARK(SemiLogCurve, "optSemiLog_Main", "optCurve_Main");
SN_GAP_BENCHMARK(DoubleLogCurve, "optDoubleLog_Main", "optCurve_Main");
SN_GAP_BENCHMARK(SemiLogHyperbola, "optSemiLog_Main", "optHyperbola_Main");
SN_GAP_BENCHMARK(DoubleLogHyperbola, "optDoubleLog_Main", "optHyperbola_Main");

// Cancel of a run of the curve model, pressed when the run has worked for 300 ms: the time from
// Cancel until the Draw command has returned and the windows take input again (the goal: 200 ms).
void BM_WindowCancel(benchmark::State& state, const char* axisButton) {
  Program program(state.range(0));
  program.main().OpenDataFile(program.file);
  program.Button(axisButton)->click();
  program.Button("optCurve_Main")->click();
  program.Button("Check_PSN")->setChecked(true);
  QAbstractButton* draw = program.Button("cmdDraw_Main");
  double longestMs = 0;
  for (auto _ : state) {
    QElapsedTimer sinceCancel;
    QTimer::singleShot(300, [&] {
      sinceCancel.start();
      program.app->CancelRun();
    });
    draw->click();
    const double ms =
        sinceCancel.isValid() ? static_cast<double>(sinceCancel.nsecsElapsed()) / 1e6 : 0.0;
    state.SetIterationTime(ms / 1e3);
    longestMs = std::max(longestMs, ms);
    QCoreApplication::processEvents();
  }
  state.counters["longest_cancel_ms"] = longestMs;
}
BENCHMARK_CAPTURE(BM_WindowCancel, DoubleLogCurve, "optDoubleLog_Main")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_WindowCancel, SemiLogCurve, "optSemiLog_Main")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The large diagram window painted once at its opening size (778 x 634): the recorded picture
// replayed through the anti-aliasing painter.
void BM_LargeDiagramPaint(benchmark::State& state) {
  Program program(state.range(0));
  program.main().OpenDataFile(program.file);
  program.Button("optSemiLog_Main")->click();
  program.Button("optLinear_Main")->click();
  program.app->DrawFromSettings();
  program.app->ShowLargeDiagram();
  QCoreApplication::processEvents();
  QWidget* window = program.app->largeDiagram();
  for (auto _ : state) {
    benchmark::DoNotOptimize(window->grab());
  }
}
BENCHMARK(BM_LargeDiagramPaint)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sn

#endif  // SN_BENCH_WIDGETS
