// Several series in snfit (--series, --series-name): each series' specimens, their censored ML
// lines and the comparison of the series, computed from the loaded data before the standard's
// run of the first series.
#pragma once

#include <string>
#include <vector>

#include "analysis/Session.h"
#include "core/Records.h"
#include "statistics/SeriesComparison.h"

namespace sn::cli {

struct SnfitOptions;

// One series as loaded: its name, its files (names without folder) and its specimens.
struct LoadedSeries {
  std::string name;
  std::vector<std::string> files;
  TestDataSet data;
};

// The series of one snfit run and their comparison.
struct SnfitSeries {
  bool asked{false};  // --series was given
  bool ok{true};      // nothing was refused
  stats::SeriesComparisonResult result;
  std::vector<LoadedSeries> series;  // in order: the first (positional) series, then --series
};

// The name of the i-th series (0: the positional files): the i-th --series-name, else its first
// file's name without folder.
std::string SeriesName(const SnfitOptions& options, std::size_t index);

// Compares the series (the first one's data is the loaded session's) on the axis of --axis at
// the level of --confidence and prints each message to standard error. Without --axis nothing is
// fitted and a message says why.
SnfitSeries CompareSnfitSeries(const SnfitOptions& options,
                               const TestDataSet& first,
                               std::vector<TestDataSet> others);

}  // namespace sn::cli
