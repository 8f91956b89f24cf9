// Benchmarks of one analysis's fit for each of the eight models on synthetic S-N data sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "regression/Engine.h"

namespace sn {
namespace {

// A fatigue limit near 207 MPa: what the bilinear and hyperbola models are given.
constexpr double kFatigueLimit = 207.5;

// Answers every message box of the engine (convergence warnings, model fallbacks) at once.
class SilentUi : public UserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view, MessageIcon, MessageButtons) override {
    ++shown;
    return MessageAnswer::Ok;
  }
  std::int64_t shown{0};
};

struct Specimen {
  double stress;  // MPa
  double cycles;
  bool broken;
};

// n specimens of a steel around sigma = 3170 N^-0.3 + 200 MPa with a log-normal life scatter
// (standard deviation 0.15 decades); about a tenth are tested near or below the fatigue limit
// and run out at 1e7 cycles, as are the few whose scattered life would pass 1e7.
TestDataSet SyntheticDataSet(std::int64_t n) {
  std::mt19937_64 random(20240611u + static_cast<std::uint64_t>(n));
  std::uniform_real_distribution<double> stressAbove(215.0, 400.0);
  std::uniform_real_distribution<double> stressNear(195.0, 214.0);
  std::normal_distribution<double> scatter(0.0, 0.15);
  std::vector<Specimen> specimens;
  specimens.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    if (i % 10 == 9) {
      specimens.push_back({std::round(stressNear(random)), 1e7, false});
      continue;
    }
    const double stress = std::round(stressAbove(random) * 10) / 10;
    const double life = std::pow((stress - 200.0) / 3170.0, -1 / 0.3);
    const double cycles = std::round(life * std::pow(10.0, scatter(random)));
    if (cycles >= 1e7) {
      specimens.push_back({stress, 1e7, false});
    } else {
      specimens.push_back({stress, cycles, true});
    }
  }
  // The reader's order: stress descending, cycles ascending.
  std::sort(specimens.begin(), specimens.end(), [](const Specimen& a, const Specimen& b) {
    return a.stress != b.stress ? a.stress > b.stress : a.cycles < b.cycles;
  });

  TestDataSet d;
  std::vector<Specimen> runOuts;
  const auto append = [&d](const Specimen& s) {
    d.brokenStress.push_back(s.stress);
    d.brokenCycles.push_back(s.cycles);
    d.brokenStressLog.push_back(SafeLog10(s.stress));
    d.brokenCyclesLog.push_back(SafeLog10(s.cycles));
  };
  d.maxCycles = d.minCycles = specimens.front().cycles;
  d.maxStress = specimens.front().stress;
  d.minStress = specimens.back().stress;
  for (const Specimen& s : specimens) {
    d.maxCycles = std::max(d.maxCycles, s.cycles);
    d.minCycles = std::min(d.minCycles, s.cycles);
    if (s.broken) {
      append(s);
      ++d.brokenCount;
      d.minBrokenStress = s.stress;
      d.lowestLevelCycles = s.cycles;
    } else {
      runOuts.push_back(s);
    }
  }
  d.analysisCount = d.brokenCount;
  for (const Specimen& s : runOuts) {
    d.runOutStress.push_back(s.stress);
    d.runOutCycles.push_back(s.cycles);
    d.runOutStressLog.push_back(SafeLog10(s.stress));
    d.runOutCyclesLog.push_back(SafeLog10(s.cycles));
    ++d.runOutCount;
    if (s.cycles >= 1e6) {
      append(s);
      ++d.analysisCount;
    }
  }
  return d;
}

// The data sets are made once per size, outside the timed loop.
const TestDataSet& DataSet(std::int64_t n) {
  static std::map<std::int64_t, TestDataSet> cache;
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, SyntheticDataSet(n)).first;
  return it->second;
}

void BM_FitModel(benchmark::State& state, const char* modelName) {
  const TestDataSet& data = DataSet(state.range(0));
  AnalysisSettings settings;
  settings.modelName = modelName;
  settings.fatigueLimit = kFatigueLimit;
  SilentUi ui;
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
