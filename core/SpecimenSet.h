// Steps 4 to 13 of a load: the staged specimens sorted, their logarithms and extremes, the
// fatigue-limit estimate and the long run-outs appended to the analysis data.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <string>
#include <string_view>

#include "core/Records.h"

namespace sn {

// Steps 4 to 13 on the staged copy of the data set, whose new specimens step 3 has appended
// after entries nb and nr and counted. False with failure set when the load fails; throws
// LogDomainError or ArithmeticFault from the logarithms and the estimate.
bool FillRecords(TestDataSet& d,
                 std::string_view knownLimitText,
                 double& fatigueLimit,
                 std::string& failure);

// Step 11: the fatigue limit estimated from the run-outs at or below the lowest broken stress
// sigma_b, 0 when they give none. Keeps the run-out it took as reference in the data set.
double EstimateFatigueLimit(TestDataSet& d);

}  // namespace sn
