// The comparison of several series: per-series ML lines, three nested fits, the tests and the
// life factors, on synthetic series of equal size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/SyntheticData.h"
#include "statistics/SeriesComparison.h"

namespace {

// Eight series of the given size each, on double-logarithmic axes.
void BM_CompareSeries(benchmark::State& state) {
  std::vector<sn::TestDataSet> data;
  for (std::uint64_t j = 0; j < 8; ++j)
    data.push_back(sn::bench::SyntheticDataSet(state.range(0), 11 + j));
  std::vector<sn::stats::SeriesInput> series;
  for (std::size_t j = 0; j < data.size(); ++j) {
    series.push_back({"series " + std::to_string(j + 1), &data[j]});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(sn::stats::CompareSeries(series, true, 95));
  }
}
BENCHMARK(BM_CompareSeries)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
