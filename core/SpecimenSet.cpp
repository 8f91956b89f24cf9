// The specimen set of a load: the sorts by stress and by cycles within each stress level, the
// logarithms, the extremes, the fatigue-limit estimate and the appended long run-outs.
#include "core/SpecimenSet.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "core/Arithmetic.h"
#include "core/NumberText.h"
#include "core/ShellSort.h"
#include "core/TestFile.h"
#include "core/WorkSharing.h"

namespace sn {
namespace {

// A run-out at or below the lowest broken stress supports a fatigue-limit estimate only when it
// lasted at least this many cycles.
constexpr double kEstimateRunOutCycles = 5e6;
// The estimate (sigma_r + sigma_b) / 2 stands only if 1.05 times it reaches sigma_b.
constexpr double kEstimateFactor = 1.05;

// Step 7 for the groups that start at entries first..last (first starts a group; last ends one):
// sorts each run of equal stress by cycles ascending and takes the logarithms of every entry.
void SortGroupsAndTakeLogs(Seq& stress,
                           Seq& cycles,
                           Seq& stressLog,
                           Seq& cyclesLog,
                           std::int32_t first,
                           std::int32_t lastEntry) {
  std::vector<SortEntry> scratch;
  while (first <= lastEntry) {
    std::int32_t last = first;
    while (last < lastEntry && stress[last + 1] == stress[first]) ++last;
    // The group's entries are entries 1..size seen from the entry before its first.
    ShellSortRange(cycles.data() + (first - 1), stress.data() + (first - 1), last - first + 1,
                   SortOrder::Ascending, scratch);
    for (std::int32_t i = first; i <= last; ++i) {
      // An entry with the same bits as the one before has its logarithm too.
      const bool sameStress = i > first && SameBits(stress[i], stress[i - 1]);
      stressLog[i] = sameStress ? stressLog[i - 1] : SafeLog10(stress[i]);
      const bool sameCycles = i > first && SameBits(cycles[i], cycles[i - 1]);
      cyclesLog[i] = sameCycles ? cyclesLog[i - 1] : SafeLog10(cycles[i]);
    }
    first = last + 1;
  }
}

// From this many entries on, the groups of equal stress are sorted on two threads, in up to
// kMostGroupPieces pieces of whole groups.
constexpr std::int32_t kTwoThreadGroupEntries = std::int32_t{1} << 15;
constexpr std::int32_t kMostGroupPieces = 8;

// Step 7 for one specimen group: sorts each run of equal stress by cycles ascending and takes
// the logarithms of every entry. On many entries the groups are done on two threads in pieces of
// whole groups; the groups are independent, and a failure (a logarithm out of range) is raised as
// the one-thread walk raises it: that of the first piece that fails.
void SortLevelsAndTakeLogs(
    Seq& stress, Seq& cycles, Seq& stressLog, Seq& cyclesLog, std::int32_t n) {
  stressLog.resize(stress.size());
  cyclesLog.resize(stress.size());
  if (n < kTwoThreadGroupEntries) {
    SortGroupsAndTakeLogs(stress, cycles, stressLog, cyclesLog, 1, n);
    return;
  }
  // The first entry of each piece, and one past the last. A run of equal stress never spans a
  // place where an entry does not compare equal to the one before it, and every such place
  // starts a run.
  std::vector<std::int32_t> starts{1};
  for (std::int32_t k = 1; k < kMostGroupPieces; ++k) {
    std::int32_t start = static_cast<std::int32_t>(std::int64_t{n} * k / kMostGroupPieces) + 1;
    start = std::max(start, starts.back() + 1);
    while (start <= n && stress[start] == stress[start - 1]) ++start;
    if (start > n) break;
    starts.push_back(start);
  }
  starts.push_back(n + 1);
  const auto pieces = static_cast<std::int32_t>(starts.size() - 1);
  std::vector<std::exception_ptr> faults(static_cast<std::size_t>(pieces));
  ShareOutPieces(pieces, [&](std::int32_t k) {
    const auto piece = static_cast<std::size_t>(k);
    try {
      SortGroupsAndTakeLogs(stress, cycles, stressLog, cyclesLog, starts[piece],
                            starts[piece + 1] - 1);
    } catch (...) {
      faults[piece] = std::current_exception();
    }
  });
  for (const std::exception_ptr& fault : faults) {
    if (fault) std::rethrow_exception(fault);
  }
}

}  // namespace

// Step 11: the fatigue limit estimated from the run-outs at or below the lowest broken stress
// sigma_b, 0 when they give none. Keeps the run-out it took as reference in the data set.
double EstimateFatigueLimit(TestDataSet& d) {
  const double lowestBroken = d.minBrokenStress;
  d.estimateRunOutStress = 0;
  d.estimateRunOutCycles = 0;
  const std::int32_t nr = d.runOutCount;
  std::int32_t first = 1;
  while (first <= nr && d.runOutStress[first] > lowestBroken) ++first;
  if (first > nr) return 0;
  // The run-outs are sorted by stress descending, so every one from `first` on lies at or below
  // sigma_b. The reference is the first strictly below, else the first at sigma_b.
  std::int32_t reference = first;
  while (reference <= nr && !(d.runOutStress[reference] < lowestBroken)) ++reference;
  if (reference > nr) reference = first;
  bool lastedLongEnough = false;
  for (std::int32_t j = first; j <= nr; ++j) {
    if (d.runOutCycles[j] >= kEstimateRunOutCycles) {
      lastedLongEnough = true;
      break;
    }
  }
  d.estimateRunOutStress = d.runOutStress[reference];
  d.estimateRunOutCycles = d.runOutCycles[reference];
  if (!lastedLongEnough) return 0;
  const double referenceStress = d.runOutStress[reference];
  const double estimate = Checked((referenceStress + lowestBroken) / 2, "fatigue-limit estimate");
  if (Checked(kEstimateFactor * estimate, "fatigue-limit estimate") < lowestBroken) return 0;
  return estimate;
}

// Steps 4 to 13 on the staged copy of the data set, whose new specimens step 3 has appended
// after entries nb and nr and counted. False with failure set when the load fails; throws
// LogDomainError or ArithmeticFault from the logarithms and the estimate.
bool FillRecords(TestDataSet& d,
                 std::string_view knownLimitText,
                 double& fatigueLimit,
                 std::string& failure) {
  const std::int32_t nb = d.brokenCount;
  const std::int32_t nr = d.runOutCount;
  if (nb == 0) {
    failure = "破断したデータがありません。";
    return false;
  }
  // Room for the long run-outs that step 13 appends after the broken specimens.
  const std::size_t room = static_cast<std::size_t>(nb) + static_cast<std::size_t>(nr) + 1;
  for (Seq* s : {&d.brokenStress, &d.brokenCycles, &d.brokenStressLog, &d.brokenCyclesLog}) {
    s->reserve(room);
  }
  std::vector<SortEntry> scratch;
  ShellSortRange(d.brokenStress.data(), d.brokenCycles.data(), nb, SortOrder::Descending, scratch);
  ShellSortRange(d.runOutStress.data(), d.runOutCycles.data(), nr, SortOrder::Descending, scratch);
  scratch = {};

  d.maxStress = d.brokenStress[1];
  d.minStress = d.brokenStress[nb];
  if (nr > 0) {
    if (d.runOutStress[1] > d.maxStress) d.maxStress = d.runOutStress[1];
    if (d.runOutStress[nr] < d.minStress) d.minStress = d.runOutStress[nr];
  }

  SortLevelsAndTakeLogs(d.brokenStress, d.brokenCycles, d.brokenStressLog, d.brokenCyclesLog, nb);
  SortLevelsAndTakeLogs(d.runOutStress, d.runOutCycles, d.runOutStressLog, d.runOutCyclesLog, nr);

  d.maxCycles = d.brokenCycles[nb];
  d.minCycles = d.brokenCycles[1];
  MaxMinOf(d.brokenCycles, nb, d.maxCycles, d.minCycles);
  if (nr > 0) MaxMinOf(d.runOutCycles, nr, d.maxCycles, d.minCycles);

  d.minBrokenStress = d.brokenStress[nb];
  d.lowestLevelCycles = d.brokenCycles[nb];

  fatigueLimit = EstimateFatigueLimit(d);
  if (!knownLimitText.empty()) fatigueLimit = NumericTextValue(knownLimitText);

  std::int32_t appended = 0;
  for (std::int32_t j = 1; j <= nr; ++j) {
    if (!IsLongRunOut(d.runOutCycles[j])) continue;
    ++appended;
    d.brokenStress.push_back(d.runOutStress[j]);
    d.brokenCycles.push_back(d.runOutCycles[j]);
    d.brokenStressLog.push_back(d.runOutStressLog[j]);
    d.brokenCyclesLog.push_back(d.runOutCyclesLog[j]);
  }
  d.analysisCount = nb + appended;
  return true;
}

void MaxMinOf(const Seq& values, std::int32_t count, double& max, double& min) {
  for (std::int32_t i = 1; i <= count; ++i) {
    if (values[i] > max) max = values[i];
    if (values[i] < min) min = values[i];
  }
}

}  // namespace sn
