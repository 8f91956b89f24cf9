// Data sets made from lists of specimens, laid out as the test-result reader lays them out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Arithmetic.h"
#include "core/Records.h"

namespace sn::test {

struct Specimen {
  double stress;  // MPa
  double cycles;
};

// The records after loading these specimens: broken ones by stress descending and cycles
// ascending, run-outs likewise, the run-outs of at least 1e6 cycles appended to the broken
// sequences for the fit, logarithms entry by entry, and the extremes over all specimens.
inline TestDataSet MakeDataSet(std::vector<Specimen> broken, std::vector<Specimen> runOuts = {}) {
  const auto order = [](const Specimen& a, const Specimen& b) {
    return a.stress != b.stress ? a.stress > b.stress : a.cycles < b.cycles;
  };
  std::sort(broken.begin(), broken.end(), order);
  std::sort(runOuts.begin(), runOuts.end(), order);
  TestDataSet d;
  d.brokenCount = static_cast<std::int32_t>(broken.size());
  d.runOutCount = static_cast<std::int32_t>(runOuts.size());
  const auto push = [&d](const Specimen& s, bool broke) {
    (broke ? d.brokenStress : d.runOutStress).push_back(s.stress);
    (broke ? d.brokenCycles : d.runOutCycles).push_back(s.cycles);
    (broke ? d.brokenStressLog : d.runOutStressLog).push_back(SafeLog10(s.stress));
    (broke ? d.brokenCyclesLog : d.runOutCyclesLog).push_back(SafeLog10(s.cycles));
  };
  for (const Specimen& s : broken) push(s, true);
  for (const Specimen& s : runOuts) push(s, false);
  d.analysisCount = d.brokenCount;
  for (const Specimen& s : runOuts) {
    if (s.cycles >= 1e6) {
      push(s, true);
      ++d.analysisCount;
    }
  }
  if (!broken.empty()) {
    d.maxStress = d.minStress = broken.front().stress;
    d.maxCycles = d.minCycles = broken.front().cycles;
    d.minBrokenStress = broken.back().stress;
    d.lowestLevelCycles = broken.back().cycles;
  }
  for (const auto& list : {broken, runOuts}) {
    for (const Specimen& s : list) {
      d.maxStress = std::max(d.maxStress, s.stress);
      d.minStress = std::min(d.minStress, s.stress);
      d.maxCycles = std::max(d.maxCycles, s.cycles);
      d.minCycles = std::min(d.minCycles, s.cycles);
    }
  }
  return d;
}

}  // namespace sn::test
