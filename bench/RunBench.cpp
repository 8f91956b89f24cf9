// Benchmarks of the whole analysis run (preconditions, fit, diagram with four P-S-N curves and
// result fields) drawn on the QImage canvas, for each of the eight models.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "bench/CountingUserInterface.h"
#include "bench/SyntheticData.h"
#include "render/ScreenCanvas.h"

#ifdef SN_WITH_QT
#include "bench/GuiApplication.h"
#include "render/QImageSurface_qt.h"
#endif

namespace sn {
namespace {

#ifdef SN_WITH_QT

// The seed of the run benchmarks' data sets.
constexpr std::uint64_t kSeed = 19930401u;

void BM_RunAnalysis(benchmark::State& state, const char* modelName) {
  bench::EnsureGuiApplication();
  Session session;
  session.data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  session.data.fileTitle = "bench.dat";
  session.settings.modelName = modelName;
  session.settings.fatigueLimit = 207.5;
  session.settings.psnEnabled = true;  // option 1: four P-S-N curves
  QImageSurface surface(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  ScreenCanvas canvas(surface);
  bench::CountingUserInterface ui;
  bool completed = true;
  for (auto _ : state) {
    completed = RunAnalysis(session, canvas, ui) && completed;
    benchmark::DoNotOptimize(surface.Image().constBits());
  }
  if (!completed) state.SkipWithError("the run stopped with a message");
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(ui.shown), benchmark::Counter::kAvgIterations);
}

#define SN_RUN_BENCHMARK(label, name)            \
  BENCHMARK_CAPTURE(BM_RunAnalysis, label, name) \
      ->Arg(1000)                                \
      ->Arg(100000)                              \
      ->Arg(1000000)                             \
      ->Unit(benchmark::kMillisecond)

SN_RUN_BENCHMARK(SemiLogLinear, "Semi-logarithmic linear model");
SN_RUN_BENCHMARK(DoubleLogLinear, "Double logarithmic linear model");
SN_RUN_BENCHMARK(SemiLogBilinear, "Semi-logarithmic bilinear model");
SN_RUN_BENCHMARK(DoubleLogBilinear, "Double logarithmic bilinear model");
SN_RUN_BENCHMARK(SemiLogCurve, "Semi-logarithmic curve model");
SN_RUN_BENCHMARK(DoubleLogCurve, "Double logarithmic curve model");
SN_RUN_BENCHMARK(SemiLogHyperbola, "Semi-logarithmic hyperbola model");
SN_RUN_BENCHMARK(DoubleLogHyperbola, "Double logarithmic hyperbola model");

#endif  // SN_WITH_QT

}  // namespace
}  // namespace sn
