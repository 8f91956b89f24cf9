// Benchmarks of the test-result reader on large synthetic result files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "bench/CountingUserInterface.h"
#include "core/ShellSort.h"
#include "core/TestFile.h"

namespace {

// A result file of `lines` specimens, written once per size and removed at exit: stress on
// 0.5-MPa steps between 150 and 450 MPa, lives from 1e4 to 1e7 cycles falling with stress, and
// one specimen in ten a run-out.
class SyntheticFiles {
 public:
  ~SyntheticFiles() {
    for (const auto& [lines, path] : paths_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }

  const std::string& PathFor(std::int64_t lines) {
    auto found = paths_.find(lines);
    if (found != paths_.end()) return found->second;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sn_load_bench_" + std::to_string(lines) + ".txt"))
                                 .string();
    std::mt19937_64 random(20240531);
    std::uniform_int_distribution<int> halfMpa(300, 900);
    std::uniform_real_distribution<double> scatter(-0.3, 0.3);
    std::uniform_int_distribution<int> tenth(0, 9);
    std::ofstream out(path, std::ios::binary);
    out << "S(MPa), N(cycles)\r\n";
    char line[64];
    for (std::int64_t i = 0; i < lines; ++i) {
      const double stress = halfMpa(random) / 2.0;
      const double logLife = 4.0 + 3.0 * (450.0 - stress) / 300.0 + scatter(random);
      const bool runOut = tenth(random) == 0;
      std::snprintf(line, sizeof line, "%.1f, %.4E%s\r\n", stress, std::pow(10.0, logLife),
                    runOut ? ", R" : "");
      out << line;
    }
    return paths_.emplace(lines, path).first->second;
  }

 private:
  std::map<std::int64_t, std::string> paths_;
};

SyntheticFiles& Files() {
  static SyntheticFiles files;
  return files;
}

// One whole load into an empty data set: read, sort, logarithms, extremes, estimate.
void BM_LoadTestFile(benchmark::State& state) {
  const std::string& path = Files().PathFor(state.range(0));
  sn::bench::CountingUserInterface ui;
  for (auto _ : state) {
    sn::TestDataSet data;
    sn::AnalysisSettings settings;
    if (!sn::LoadTestFile(data, settings, path, "", ui)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(data.analysisCount);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTestFile)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The stress sort of a load alone: `entries` stresses on 601 levels of 0.5 MPa, each carrying a
// life, sorted descending as the load sorts the broken specimens.
void BM_ShellSortDescending(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::mt19937_64 random(20240531);
  sn::Seq stress(static_cast<std::size_t>(n) + 1);
  sn::Seq cycles(stress.size());
  for (std::size_t i = 1; i < stress.size(); ++i) {
    stress[i] = static_cast<double>(300 + random() % 601) / 2.0;
    cycles[i] = static_cast<double>(random() % 10'000'000);
  }
  for (auto _ : state) {
    state.PauseTiming();
    sn::Seq key = stress;
    sn::Seq carried = cycles;
    state.ResumeTiming();
    sn::ShellSortDescending(carried, key, n);
    benchmark::DoNotOptimize(key.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShellSortDescending)->Arg(900'000)->Unit(benchmark::kMillisecond);

}  // namespace
