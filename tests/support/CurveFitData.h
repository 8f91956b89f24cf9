// The analysed specimens as the run hands them to the curve fits, for the regression tests.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/Arithmetic.h"
#include "core/Records.h"

namespace sn::test {

// The analysed specimens as the run hands them to the curve fits, with the extremes that its
// start values use.
struct Specimens {
  Seq N{0.0};
  Seq sigma{0.0};
  Seq logN{0.0};
  Seq logSigma{0.0};
  std::int32_t n{0};
  double maxStress{0};
  double minStress{1e300};
  double minCycles{1e300};
};

// Appends one specimen (stress in MPa, cycles) and widens the extremes.
inline void Add(Specimens& s, double stress, double cycles) {
  s.N.push_back(cycles);
  s.sigma.push_back(stress);
  s.logN.push_back(SafeLog10(cycles));
  s.logSigma.push_back(SafeLog10(stress));
  ++s.n;
  s.maxStress = std::max(s.maxStress, stress);
  s.minStress = std::min(s.minStress, stress);
  s.minCycles = std::min(s.minCycles, cycles);
}

}  // namespace sn::test
