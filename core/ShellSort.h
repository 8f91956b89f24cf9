// The Shell sorts of the reader: entries 1..count of a key sequence, carrying a second one.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Records.h"

namespace sn {

// Shell sorts (diminishing increments 1, 4, 13, ...) of entries 1..count of key, moving the
// carried sequence along. An entry moves past another only if their keys differ, but the
// strided passes can still reorder equal keys from five entries up: the reader therefore sorts
// each group of equal stress by cycles afterwards.
void ShellSortDescending(Seq& carried, Seq& key, std::int32_t count);
void ShellSortAscending(Seq& key, Seq& carried, std::int32_t count);

// A key and the carried value that moves with it, side by side, so that each move of the sort
// touches one place in memory instead of two.
struct SortEntry {
  double key;
  double carried;
};

enum class SortOrder { Descending, Ascending };

// The Shell sort of entries 1..count of key, carrying carried, laid side by side in scratch for
// the sort and written back after it.
void ShellSortRange(double* key,
                    double* carried,
                    std::int32_t count,
                    SortOrder order,
                    std::vector<SortEntry>& scratch);

}  // namespace sn
