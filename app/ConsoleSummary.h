// The JSON summary of one snfit run: data, settings, fit, axes, result fields and messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "app/ConsoleInterface.h"

namespace sn {

// What the run drew beyond the records.
struct DrawnContent {
  std::int32_t stressStep{0};           // tick step of the linear stress axis, MPa
  std::int32_t stressIntervals{0};      // whole steps in the stress span
  std::vector<double> stressLabels;     // stress-axis label values in drawing order, MPa
  std::vector<double> psnCoefficients;  // P-S-N coefficients in drawing order
};

// The summary as one JSON object (UTF-8, ending with a line feed). Numbers are written with 17
// significant digits so that they read back to the same double; non-finite numbers as null.
std::string SummaryJson(const Session& session,
                        const DrawnContent& drawn,
                        const std::vector<ShownMessage>& messages,
                        bool completed);

// A JSON string literal of text (UTF-8 passed through; quotes, backslashes and control
// characters escaped).
std::string JsonString(std::string_view text);

// A JSON number that reads back to value exactly; null when value is not finite.
std::string JsonNumber(double value);

}  // namespace sn
