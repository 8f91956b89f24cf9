// Benchmarks of the windows on a large data set: opening a file of specimens into the settings
// window's grid, and the Draw button and the redraw command with the result window painted, each
// the work of one user event, during which the program does not answer.
#include <benchmark/benchmark.h>

#ifdef SN_BENCH_WIDGETS

#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QString>
#include <QWidget>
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
BENCHMARK(BM_WindowOpenIntoGrid)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
