// Step 3 of a load: the records of a test-result file read into the staged data set.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <string>

#include "core/InputFile.h"
#include "core/Records.h"

namespace sn {

// Reads the file's records into the staged set after its loaded entries (KeepLoadedEntries)
// and counts them. False with failure set when the file names a device, cannot be opened or read,
// or a line is too long or a data line cannot be read. With digest, a file read to its end sets
// it to the bytes that were read.
bool ReadSpecimens(const std::string& path,
                   TestDataSet& staged,
                   std::string& failure,
                   InputDigest* digest = nullptr);

// Cuts the stress and cycles sequences back to the specimens already loaded (entries 1..nb and
// 1..nr), so that step 3 appends the new ones after them in place of the long run-outs of the
// earlier load, which step 13 appends again.
void KeepLoadedEntries(TestDataSet& staged);

}  // namespace sn
