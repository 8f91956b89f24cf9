// The two-thread threshold of the fits and its scoped override for tests.
#include "regression/TwoThreads.h"

namespace sn {

namespace {

std::atomic<std::int32_t> twoThreadSpecimens{kTwoThreadSpecimens};

}  // namespace

std::int32_t TwoThreadSpecimens() { return twoThreadSpecimens.load(std::memory_order_relaxed); }

ScopedTwoThreadSpecimens::ScopedTwoThreadSpecimens(std::int32_t from)
    : previous_(twoThreadSpecimens.exchange(from, std::memory_order_relaxed)) {}

ScopedTwoThreadSpecimens::~ScopedTwoThreadSpecimens() {
  twoThreadSpecimens.store(previous_, std::memory_order_relaxed);
}

}  // namespace sn
