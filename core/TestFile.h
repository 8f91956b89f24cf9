// The load of a test-result file, or of specimens another reader read, into the data set.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/InputFile.h"
#include "core/Records.h"
#include "core/UserInterface.h"

namespace sn {

// Appends the specimens of the file at path to data: sorts them, takes their logarithms, computes
// the extremes, estimates the fatigue limit from the run-outs (or takes knownLimitText, the text
// of the known-value box, when it is not empty) and appends the run-outs of at least 1e6 cycles
// to the analysis data. Sets data.filePath, data.fileTitle and settings.fatigueLimit = 0 before
// it reads. On failure it shows the reason through ui (OK button, no icon), returns false and
// leaves counts, sequences, extremes and analysisCount exactly as they were. With digest, a
// successful load sets it to the size and SHA-256 of the bytes it read (the file is read once).
bool LoadTestFile(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::string_view knownLimitText,
                  UserInterface& ui,
                  InputDigest* digest = nullptr);

// One specimen read by another reader than LoadTestFile: stress amplitude in MPa (> 0), cycles
// reached (> 0), and whether it ran out unbroken.
struct Specimen {
  double stress{0};    // stress amplitude, MPa
  double cycles{0};    // cycles reached
  bool runOut{false};  // true: stopped unbroken
};

// Adds specimens that another reader has read, in their order, exactly as LoadTestFile adds the
// records of a file: the same sort, logarithms, extremes, fatigue-limit estimate (or the known
// value) and appended long run-outs, appending to the specimens already loaded. path names the
// file they came from and becomes data.filePath and data.fileTitle. Fails, and reports, as
// LoadTestFile does, leaving the data set as it was.
bool AddSpecimens(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::span<const Specimen> specimens,
                  std::string_view knownLimitText,
                  UserInterface& ui);

// The fatigue limit estimated from the loaded run-outs by the rule of the load: 0 when nothing
// is loaded, when the run-outs give no estimate, or when its arithmetic overflows. Updates the
// estimate's reference run-out in data as the load does.
double EstimatedFatigueLimit(TestDataSet& data);

// Raises max to any larger and lowers min to any smaller of entries 1..count.
void MaxMinOf(const Seq& values, std::int32_t count, double& max, double& min);

}  // namespace sn
