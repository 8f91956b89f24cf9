// Benchmarks of one analysis's fit for each of the eight models on synthetic S-N data sets.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/CountingUserInterface.h"
#include "bench/SyntheticData.h"
#include "regression/Engine.h"

namespace sn {
namespace {

// A fatigue limit near 207 MPa: what the bilinear and hyperbola models are given.
constexpr double kFatigueLimit = 207.5;

// The seed of the fit benchmarks' data sets.
constexpr std::uint64_t kSeed = 20240611u;

void BM_FitModel(benchmark::State& state, const char* modelName) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  AnalysisSettings settings;
  settings.modelName = modelName;
  settings.fatigueLimit = kFatigueLimit;
  bench::CountingUserInterface ui;
  FitStatus status = FitStatus::Fitted;
  for (auto _ : state) {
    FitResult result;
    Engine eng(ui, result.remark);
    status = FitModel(eng, data, settings, result);
    benchmark::DoNotOptimize(result.res);
  }
  if (status != FitStatus::Fitted) state.SkipWithError("the fit did not stand");
  state.SetComplexityN(state.range(0));
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(ui.shown), benchmark::Counter::kAvgIterations);
}

#define SN_FIT_BENCHMARK(label, name)         \
  BENCHMARK_CAPTURE(BM_FitModel, label, name) \
      ->RangeMultiplier(100)                  \
      ->Range(100, 1000000)                   \
      ->Unit(benchmark::kMillisecond)         \
      ->Complexity(benchmark::oN)

SN_FIT_BENCHMARK(SemiLogLinear, "Semi-logarithmic linear model");
SN_FIT_BENCHMARK(DoubleLogLinear, "Double logarithmic linear model");
SN_FIT_BENCHMARK(SemiLogBilinear, "Semi-logarithmic bilinear model");
SN_FIT_BENCHMARK(DoubleLogBilinear, "Double logarithmic bilinear model");
SN_FIT_BENCHMARK(SemiLogCurve, "Semi-logarithmic curve model");
SN_FIT_BENCHMARK(DoubleLogCurve, "Double logarithmic curve model");
SN_FIT_BENCHMARK(SemiLogHyperbola, "Semi-logarithmic hyperbola model");
SN_FIT_BENCHMARK(DoubleLogHyperbola, "Double logarithmic hyperbola model");

}  // namespace
}  // namespace sn
