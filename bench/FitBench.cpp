// Benchmarks of one analysis's fit for each of the eight models on synthetic S-N data sets.
// CPU time is that of the whole process, so that it counts the second thread of the fits on
// large data sets as well.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "bench/CountingUserInterface.h"
#include "bench/SyntheticData.h"
#include "core/WorkSharing.h"
#include "regression/Engine.h"

namespace sn {
namespace {

// A fatigue limit near 207 MPa: what the bilinear and hyperbola models are given.
constexpr double kFatigueLimit = 207.5;

// The seed of the fit benchmarks' data sets.
constexpr std::uint64_t kSeed = 20240611u;

// threshold: the number of specimens from which the fit uses two threads.
void BM_FitModel(benchmark::State& state, const char* modelName, std::int32_t threshold) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  AnalysisSettings settings;
  settings.modelName = modelName;
  settings.fatigueLimit = kFatigueLimit;
  bench::CountingUserInterface ui;
  FitStatus status = FitStatus::Fitted;
  for (auto _ : state) {
    FitResult result;
    Engine eng(ui, result.remark, threshold);
    status = FitModel(eng, data, settings, result);
    benchmark::DoNotOptimize(result.res);
  }
  if (status != FitStatus::Fitted) state.SkipWithError("the fit did not stand");
  state.SetComplexityN(state.range(0));
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(ui.shown), benchmark::Counter::kAvgIterations);
}

#define SN_FIT_BENCHMARK(label, name)                              \
  BENCHMARK_CAPTURE(BM_FitModel, label, name, kTwoThreadSpecimens) \
      ->RangeMultiplier(100)                                       \
      ->Range(100, 1000000)                                        \
      ->Arg(100000)                                                \
      ->Unit(benchmark::kMillisecond)                              \
      ->MeasureProcessCPUTime()                                    \
      ->UseRealTime()                                              \
      ->Complexity(benchmark::oN)

// The same fit kept on one thread whatever the size, for comparison on a large data set.
#define SN_FIT_ONE_THREAD_BENCHMARK(label, name)                                                   \
  BENCHMARK_CAPTURE(BM_FitModel, label##OneThread, name, std::numeric_limits<std::int32_t>::max()) \
      ->Arg(100000)                                                                                \
      ->Unit(benchmark::kMillisecond)                                                              \
      ->MeasureProcessCPUTime()                                                                    \
      ->UseRealTime()

SN_FIT_BENCHMARK(SemiLogLinear, "Semi-logarithmic linear model");
SN_FIT_BENCHMARK(DoubleLogLinear, "Double logarithmic linear model");
SN_FIT_BENCHMARK(SemiLogBilinear, "Semi-logarithmic bilinear model");
SN_FIT_BENCHMARK(DoubleLogBilinear, "Double logarithmic bilinear model");
SN_FIT_BENCHMARK(SemiLogCurve, "Semi-logarithmic curve model");
SN_FIT_BENCHMARK(DoubleLogCurve, "Double logarithmic curve model");
SN_FIT_BENCHMARK(SemiLogHyperbola, "Semi-logarithmic hyperbola model");
SN_FIT_BENCHMARK(DoubleLogHyperbola, "Double logarithmic hyperbola model");

SN_FIT_ONE_THREAD_BENCHMARK(SemiLogCurve, "Semi-logarithmic curve model");
SN_FIT_ONE_THREAD_BENCHMARK(DoubleLogCurve, "Double logarithmic curve model");
SN_FIT_ONE_THREAD_BENCHMARK(SemiLogHyperbola, "Semi-logarithmic hyperbola model");
SN_FIT_ONE_THREAD_BENCHMARK(DoubleLogHyperbola, "Double logarithmic hyperbola model");

}  // namespace
}  // namespace sn
