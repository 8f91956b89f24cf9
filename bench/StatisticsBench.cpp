// Benchmarks of the statistics beyond the standard: the comparison of the eight models and the
// censored maximum-likelihood fit on synthetic S-N data sets, the fatigue strength of a long
// synthetic staircase, and the whole S-N curve with its knee and the pearl chain.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/SyntheticData.h"
#include "statistics/Bounds.h"
#include "statistics/CensoredFit.h"
#include "statistics/FatigueStrength.h"
#include "statistics/KneeCurve.h"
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
// The fits run on threads of their own: the CPU column counts all of them.
BENCHMARK(BM_CompareModels)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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

// A staircase of count specimens on 10 MPa steps about a normal fatigue strength of mean 250 MPa
// and SD 15 MPa: a failure (1e6 cycles) steps down, a run-out (1e7) steps up.
std::vector<stats::StrengthSpecimen> SyntheticStaircase(std::int64_t count) {
  std::mt19937_64 random(kSeed);
  std::normal_distribution<double> strength(250, 15);
  std::vector<stats::StrengthSpecimen> specimens;
  double stress = 250;
  for (std::int64_t i = 0; i < count; ++i) {
    const bool broken = stress > strength(random);
    specimens.push_back({stress, broken ? 1e6 : 1e7, !broken});
    stress += broken ? -10 : 10;
  }
  return specimens;
}

// Dixon-Mood, the ML fit with its 95 % profile interval and the probit evaluation together;
// 10,000 specimens should take under 20 ms.
void BM_FatigueStrength(benchmark::State& state) {
  const std::vector<stats::StrengthSpecimen> specimens = SyntheticStaircase(state.range(0));
  stats::StrengthSettings settings;
  settings.methods = {stats::StrengthMethod::DixonMood, stats::StrengthMethod::MaximumLikelihood,
                      stats::StrengthMethod::Probit};
  std::size_t levels = 0;
  for (auto _ : state) {
    const stats::FatigueStrength s = stats::EvaluateFatigueStrength(specimens, settings);
    if (s.Refused() || !s.ml->meanLower || !s.ml->meanUpper) {
      state.SkipWithError("a method was refused");
    }
    levels = s.levels.size();
    benchmark::DoNotOptimize(s.ml->mean);
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_FatigueStrength)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The synthetic S-N data set as the specimens of the knee's evaluation.
std::vector<stats::StrengthSpecimen> SyntheticKneeSpecimens(std::int64_t count) {
  std::vector<stats::StrengthSpecimen> specimens;
  for (const bench::SyntheticSpecimen& s : bench::SyntheticSpecimens(count, kSeed)) {
    specimens.push_back({s.stress, s.cycles, !s.broken});
  }
  return specimens;
}

// The five figures by maximum likelihood (argument 1) or the pearl chain (0), all figures free;
// 10,000 specimens should take under 10 ms each.
void BM_KneeCurve(benchmark::State& state) {
  const std::vector<stats::StrengthSpecimen> specimens = SyntheticKneeSpecimens(state.range(0));
  stats::KneeSettings settings;
  settings.ml = state.range(1) != 0;
  settings.pearlChain = !settings.ml;
  std::int32_t finite = 0;
  for (auto _ : state) {
    const stats::KneeCurve c = stats::EvaluateKneeCurve(specimens, settings);
    if (c.Refused()) state.SkipWithError("refused");
    finite = c.finiteSpecimens;
    benchmark::DoNotOptimize(c.ml ? c.ml->sd : c.pearlChain->tn);
  }
  state.counters["finite"] = finite;
}
BENCHMARK(BM_KneeCurve)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sn
