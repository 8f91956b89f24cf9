// Benchmark of the results file: a fitted data set of up to a million specimens written to disk,
// converted to the Japanese code page and written line by line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/CountingUserInterface.h"
#include "bench/SyntheticData.h"
#include "output/ResultsFile.h"

namespace sn {
namespace {

constexpr std::uint64_t kSeed = 19930401u;

void BM_SaveResultsFile(benchmark::State& state) {
  const TestDataSet& data = bench::CachedSyntheticDataSet(state.range(0), kSeed);
  AnalysisSettings settings;
  settings.axisName = "Semi-logarithmic";
  settings.modelWord = "linear model";
  settings.modelName = "Semi-logarithmic linear model";
  FitResult result;
  result.coefB = 55.5;
  result.coefA = 712.25;
  result.equationText = "σ =  - 5.5500E+1 * log(N) + 7.1225E+2";
  result.res = 1234.5;
  result.fitCount = data.analysisCount;
  result.standardDeviation = 12.5;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("sn_results_bench_" + std::to_string(::getpid()) + ".dat"))
                               .string();
  bench::CountingUserInterface ui;
  bool written = true;
  for (auto _ : state) written = SaveResultsFile(path, data, settings, result, ui) && written;
  if (!written) state.SkipWithError("the results file could not be written");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}

BENCHMARK(BM_SaveResultsFile)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sn
