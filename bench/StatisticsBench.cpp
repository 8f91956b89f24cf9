// Benchmarks of the statistics beyond the standard: the comparison of the eight models and the
// censored maximum-likelihood fit on synthetic S-N data sets.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/SyntheticData.h"
#include "statistics/Bounds.h"
#include "statistics/CensoredFit.h"
#include "statistics/ModelComparison.h"

namespace sn {
namespace {

constexpr std::uint64_t kSeed = 20240611u;

// All eight fits with their common figures; 10,000 specimens should take under 100 ms.
void BM_CompareModels(benchmark::State& state) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  AnalysisSettings settings;
  settings.fatigueLimit = 207.5;
  std::size_t ranked = 0;
  for (auto _ : state) {
    const auto rows = stats::CompareModels(data, settings);
    ranked = 0;
    for (const auto& row : rows) ranked += row.rank.has_value();
    benchmark::DoNotOptimize(ranked);
  }
  state.counters["ranked"] = static_cast<double>(ranked);
}
BENCHMARK(BM_CompareModels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The censored ML fit on both axis types; 100,000 specimens should take under 50 ms.
void BM_CensoredFit(benchmark::State& state) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  const bool doubleLog = state.range(1) != 0;
  std::int32_t iterations = 0;
  for (auto _ : state) {
    const stats::CensoredFit fit = stats::FitCensoredLife(data, doubleLog);
    if (!fit.ok) state.SkipWithError("the fit did not converge");
    iterations = fit.iterations;
    benchmark::DoNotOptimize(fit.a);
  }
  state.counters["newton"] = iterations;
}
BENCHMARK(BM_CensoredFit)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// The one-sided tolerance bound at two lives: two non-central t quantiles.
void BM_ToleranceBound(benchmark::State& state) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(1000, kSeed);
  AnalysisSettings settings;
  settings.modelName = "Semi-logarithmic linear model";
  const stats::LinearBasis basis = stats::LinearBoundsBasis(data, settings);
  for (auto _ : state) {
    const auto table =
        stats::BoundsAtLives(basis, stats::BoundKind::Tolerance, {}, stats::kDefaultLives);
    benchmark::DoNotOptimize(table.values.data());
  }
}
BENCHMARK(BM_ToleranceBound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sn
