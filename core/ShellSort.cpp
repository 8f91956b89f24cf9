// The Shell sorts, whose passes of large strides on many entries run on two threads.
#include "core/ShellSort.h"

#include <algorithm>
#include <cassert>

#include "core/WorkSharing.h"

namespace sn {
namespace {

// From this many entries on, the strided passes of a Shell sort are shared between two threads.
constexpr std::int64_t kTwoThreadSortEntries = std::int64_t{1} << 16;
// The smallest stride whose pass is shared: the two threads then work on blocks of at least half
// this many neighbouring entries.
constexpr std::int64_t kTwoThreadStride = 100;
// A pass on two threads is shared out in pieces of at least this many chains, up to
// kMostSortPieces pieces.
constexpr std::int64_t kStridePiece = 256;
constexpr std::int64_t kMostSortPieces = 16;

// The entries i in h+1..count with (i - 1) mod h in [from, to) of the straight insertion pass with
// stride h. The pass is h independent chains of entries h apart; each chain is walked in index
// order, so any split of the chains between callers gives the same moves.
template <typename Before>
void InsertionPassChains(SortEntry* e,
                         std::int64_t count,
                         std::int64_t h,
                         std::int64_t from,
                         std::int64_t to,
                         Before before) {
  for (std::int64_t base = h + 1; base <= count; base += h) {
    const std::int64_t last = base + to <= count + 1 ? base + to : count + 1;
    for (std::int64_t i = base + from; i < last; ++i) {
      if (!before(e[i].key, e[i - h].key)) continue;  // already in place
      const SortEntry x = e[i];
      std::int64_t j = i;
      do {
        e[j] = e[j - h];
        j -= h;
      } while (j > h && before(x.key, e[j - h].key));
      e[j] = x;
    }
  }
}

// One straight insertion pass per increment of the sequence 1, 4, 13, ... (h = 3h + 1), largest
// first, over entries 1..count (entry 0 is not touched). An entry moves past another only where
// their keys differ. `before` tells whether key a belongs strictly before b. The passes of large
// strides on many entries run on two threads, each taking pieces of the chains: the moves, and so
// the order of equal keys, are the same as on one.
template <typename Before>
void ShellSortEntries(SortEntry* e, std::int64_t count, Before before) {
  if (count < 2) return;
  std::int64_t h = 1;
  while (h < count) h = 3 * h + 1;
  while (h > 1) {
    h = (h - 1) / 3;
    if (count >= kTwoThreadSortEntries && h >= kTwoThreadStride) {
      // Pieces of neighbouring chains, at least kStridePiece of them where there are enough.
      const auto pieces =
          static_cast<std::int32_t>(std::clamp<std::int64_t>(h / kStridePiece, 2, kMostSortPieces));
      ShareOutPieces(pieces, [e, count, h, pieces, before](std::int32_t k) {
        InsertionPassChains(e, count, h, h * k / pieces, h * (k + 1) / pieces, before);
      });
    } else {
      InsertionPassChains(e, count, h, 0, h, before);
    }
  }
}

// Orders as function objects, so that each sort is compiled with its comparison inline.
struct Descending {
  bool operator()(double a, double b) const { return a > b; }
};
struct Ascending {
  bool operator()(double a, double b) const { return a < b; }
};

template <typename Before>
void ShellSortRangeBy(double* key,
                      double* carried,
                      std::int32_t count,
                      Before before,
                      std::vector<SortEntry>& scratch) {
  if (count < 2) return;
  scratch.resize(static_cast<std::size_t>(count) + 1);
  SortEntry* const e = scratch.data();
  for (std::int32_t i = 1; i <= count; ++i) e[i] = {key[i], carried[i]};
  ShellSortEntries(e, count, before);
  for (std::int32_t i = 1; i <= count; ++i) {
    key[i] = e[i].key;
    carried[i] = e[i].carried;
  }
}

}  // namespace

void ShellSortRange(double* key,
                    double* carried,
                    std::int32_t count,
                    SortOrder order,
                    std::vector<SortEntry>& scratch) {
  if (order == SortOrder::Descending) {
    ShellSortRangeBy(key, carried, count, Descending{}, scratch);
  } else {
    ShellSortRangeBy(key, carried, count, Ascending{}, scratch);
  }
}

void ShellSortDescending(Seq& carried, Seq& key, std::int32_t count) {
  if (count < 2) return;
  assert(key.size() > static_cast<std::size_t>(count) &&
         carried.size() > static_cast<std::size_t>(count));
  std::vector<SortEntry> scratch;
  ShellSortRange(key.data(), carried.data(), count, SortOrder::Descending, scratch);
}

void ShellSortAscending(Seq& key, Seq& carried, std::int32_t count) {
  if (count < 2) return;
  assert(key.size() > static_cast<std::size_t>(count) &&
         carried.size() > static_cast<std::size_t>(count));
  std::vector<SortEntry> scratch;
  ShellSortRange(key.data(), carried.data(), count, SortOrder::Ascending, scratch);
}

}  // namespace sn
