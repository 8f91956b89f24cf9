// Synthetic S-N data sets for the benchmarks, laid out as the reader lays out a loaded file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Arithmetic.h"
#include "core/Records.h"

namespace sn::bench {

struct SyntheticSpecimen {
  double stress;  // MPa
  double cycles;
  bool broken;
};

// The specimens of SyntheticDataSet(n, seed) in the order they were tested.
inline std::vector<SyntheticSpecimen> SyntheticSpecimens(std::int64_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed + static_cast<std::uint64_t>(n));
  std::uniform_real_distribution<double> stressAbove(215.0, 400.0);
  std::uniform_real_distribution<double> stressNear(195.0, 214.0);
  std::normal_distribution<double> scatter(0.0, 0.15);
  std::vector<SyntheticSpecimen> specimens;
  specimens.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    if (i % 10 == 9) {
      specimens.push_back({std::round(stressNear(random)), 1e7, false});
      continue;
    }
    const double stress = std::round(stressAbove(random) * 10) / 10;
    const double life = std::pow((stress - 200.0) / 3170.0, -1 / 0.3);
    const double cycles = std::round(life * std::pow(10.0, scatter(random)));
    specimens.push_back({stress, std::min(cycles, 1e7), cycles < 1e7});
  }
  return specimens;
}

// n specimens of a steel around sigma = 3170 N^-0.3 + 200 MPa with a log-normal life scatter
// (standard deviation 0.15 decades); every tenth is tested near or below the fatigue limit and
// runs out at 1e7 cycles, as do the few whose scattered life would pass 1e7. The seed is added to
// n, so each size has its own specimens.
inline TestDataSet SyntheticDataSet(std::int64_t n, std::uint64_t seed) {
  using Specimen = SyntheticSpecimen;
  std::vector<Specimen> specimens = SyntheticSpecimens(n, seed);
  // The reader's order: stress descending, cycles ascending.
  std::sort(specimens.begin(), specimens.end(), [](const Specimen& a, const Specimen& b) {
    return a.stress != b.stress ? a.stress > b.stress : a.cycles < b.cycles;
  });

  TestDataSet d;
  const auto append = [&d](const Specimen& s) {
    d.brokenStress.push_back(s.stress);
    d.brokenCycles.push_back(s.cycles);
    d.brokenStressLog.push_back(SafeLog10(s.stress));
    d.brokenCyclesLog.push_back(SafeLog10(s.cycles));
  };
  d.maxCycles = d.minCycles = specimens.front().cycles;
  d.maxStress = specimens.front().stress;
  d.minStress = specimens.back().stress;
  std::vector<Specimen> runOuts;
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

// The specimens of SyntheticDataSet(n, seed) as a test-result file at path, in test order, one
// line each ("stress, cycles", ", R" after a run-out); false if it could not be written.
inline bool WriteSyntheticFile(const std::string& path, std::int64_t n, std::uint64_t seed) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fputs("S(MPa), N(cycles)\r\n", file);
  for (const SyntheticSpecimen& s : SyntheticSpecimens(n, seed)) {
    std::fprintf(file, "%.1f, %.0f%s\r\n", s.stress, s.cycles, s.broken ? "" : ", R");
  }
  return std::fclose(file) == 0;
}

// The data set of SyntheticDataSet(n, seed), made once and kept, so that a benchmark makes it
// outside its timed loop.
inline const TestDataSet& CachedSyntheticDataSet(std::int64_t n, std::uint64_t seed) {
  static std::map<std::pair<std::int64_t, std::uint64_t>, TestDataSet> cache;
  auto it = cache.find({n, seed});
  if (it == cache.end()) it = cache.emplace(std::pair{n, seed}, SyntheticDataSet(n, seed)).first;
  return it->second;
}

}  // namespace sn::bench
