// Two real-looking S-N data sets with run-outs for the statistics tests, shared with
// tests/statistics/reference_values.py, which computes their reference figures independently.
#pragma once

#include "core/Records.h"
#include "tests/support/SpecimenData.h"

namespace sn::test {

// A steel on semi-logarithmic axes: ten failures from 380 to 280 MPa, four run-outs, one of
// them (300 MPa, 5e6) above two failures.
inline TestDataSet SteelData() {
  return MakeDataSet({{380, 5.2e4},
                      {380, 8.1e4},
                      {350, 1.15e5},
                      {350, 1.9e5},
                      {320, 3.1e5},
                      {320, 4.6e5},
                      {300, 7.5e5},
                      {300, 1.3e6},
                      {280, 2.2e6},
                      {280, 3.9e6}},
                     {{280, 1e7}, {260, 1e7}, {260, 1e7}, {300, 5e6}});
}

// An aluminium alloy on double-logarithmic axes: nine failures, three run-outs at 2e7 cycles.
inline TestDataSet AluminiumData() {
  return MakeDataSet({{220, 3.0e4},
                      {200, 6.5e4},
                      {180, 1.4e5},
                      {180, 2.2e5},
                      {160, 4.1e5},
                      {150, 9.0e5},
                      {140, 1.6e6},
                      {130, 3.5e6},
                      {130, 6.0e6}},
                     {{120, 2e7}, {120, 2e7}, {130, 2e7}});
}

}  // namespace sn::test
