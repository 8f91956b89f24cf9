// Sharing the per-specimen work of a fit between two threads on large data sets, with every sum
// still formed one specimen after the other in index order, so that the result is the same to
// the bit as on one thread, failures and arithmetic faults included.
// This code has no dependencies beyond the C++ standard library.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <string_view>
#include <system_error>
#include <vector>

namespace sn {

// From this many specimens on, the fits compute their per-specimen values on two threads; below
// it, starting a thread costs more than it saves.
inline constexpr std::int32_t kTwoThreadSpecimens = 4096;

// The number of specimens from which the fits use two threads: kTwoThreadSpecimens unless a
// ScopedTwoThreadSpecimens has changed it.
std::int32_t TwoThreadSpecimens();

// Moves the two-thread threshold for as long as it lives, so that a test can run the two-thread
// path on a small data set and compare it with the one-thread path. Not for concurrent fits.
class ScopedTwoThreadSpecimens {
 public:
  explicit ScopedTwoThreadSpecimens(std::int32_t from);
  ~ScopedTwoThreadSpecimens();
  ScopedTwoThreadSpecimens(const ScopedTwoThreadSpecimens&) = delete;
  ScopedTwoThreadSpecimens& operator=(const ScopedTwoThreadSpecimens&) = delete;

 private:
  std::int32_t previous_;
};

namespace two_threads {

// Where the values of a range of specimens stopped: the first specimen whose value failed (one
// past the range when none did), with its failure text or the exception it threw.
struct RangeStop {
  std::int32_t at;
  std::string_view failure;
  std::exception_ptr fault;
};

// value(i, slots[i]) for i = from..to, up to the first failure or exception; a set cancel stops
// the range early (its stop is then of no interest).
template <class Slot, class Value>
RangeStop FillRange(std::int32_t from,
                    std::int32_t to,
                    std::vector<Slot>& slots,
                    const Value& value,
                    const std::atomic<bool>* cancel) {
  std::int32_t i = from;
  try {
    for (; i <= to; ++i) {
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) break;
      const std::string_view failure = value(i, slots[static_cast<std::size_t>(i)]);
      if (!failure.empty()) return {i, failure, nullptr};
    }
  } catch (...) {
    return {i, {}, std::current_exception()};
  }
  return {i, {}, nullptr};
}

// The failure of a stopped range as the one-thread loop would have met it.
inline std::string_view Replay(const RangeStop& stop) {
  if (stop.fault) std::rethrow_exception(stop.fault);
  return stop.failure;
}

}  // namespace two_threads

// One pass over specimens 1..n: value(i, slot) computes what specimen i contributes into a slot
// and returns a failure text (empty when the specimen is fine); accumulate(i, slot) adds it to
// the pass's sums. The pass stops at the first failing specimen in index order and returns its
// text; an exception from value or accumulate leaves the pass as it would leave the loop
//   for i = 1..n: if (failure = value(i, slot)) return failure; accumulate(i, slot);
// which is exactly what runs below threshold specimens. From threshold on, the values of the
// upper half are computed on a second thread while this thread computes the lower half, into
// slots (resized to n + 1); the sums are then formed in index order on this thread, and a
// failure or exception of a value is replayed only when the accumulation reaches its specimen,
// so the outcome is the same to the bit. value is called concurrently for distinct specimens and
// must not write shared state; accumulate runs on this thread only. The second thread has always
// ended when this returns or throws.
template <class Slot, class Value, class Accumulate>
std::string_view EvaluateInOrder(std::int32_t n,
                                 std::int32_t threshold,
                                 std::vector<Slot>& slots,
                                 const Value& value,
                                 const Accumulate& accumulate) {
  const auto oneThread = [&]() -> std::string_view {
    Slot slot{};
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::string_view failure = value(i, slot);
      if (!failure.empty()) return failure;
      accumulate(i, static_cast<const Slot&>(slot));
    }
    return {};
  };
  if (n < threshold || n < 2) return oneThread();

  slots.resize(static_cast<std::size_t>(n) + 1);
  const std::int32_t half = n / 2;
  std::atomic<bool> cancel{false};
  std::future<two_threads::RangeStop> upper;
  try {
    upper = std::async(std::launch::async,
                       [&] { return two_threads::FillRange(half + 1, n, slots, value, &cancel); });
  } catch (const std::system_error&) {
    return oneThread();  // no second thread to be had: the same pass on this one
  }
  // Leaving early (a failure or an exception in the lower half) stops the upper half and waits
  // for it, since it works on slots and on the model.
  struct Join {
    std::atomic<bool>& cancel;
    std::future<two_threads::RangeStop>& upper;
    ~Join() {
      if (upper.valid()) {
        cancel.store(true, std::memory_order_relaxed);
        upper.wait();
      }
    }
  } join{cancel, upper};

  const two_threads::RangeStop lower = two_threads::FillRange(1, half, slots, value, nullptr);
  for (std::int32_t i = 1; i < lower.at; ++i) {
    accumulate(i, static_cast<const Slot&>(slots[static_cast<std::size_t>(i)]));
  }
  if (lower.at <= half) return two_threads::Replay(lower);
  const two_threads::RangeStop rest = upper.get();
  for (std::int32_t i = half + 1; i < rest.at; ++i) {
    accumulate(i, static_cast<const Slot&>(slots[static_cast<std::size_t>(i)]));
  }
  if (rest.at <= n) return two_threads::Replay(rest);
  return {};
}

// work(from, to) over specimens 1..n, on two threads (the halves) from threshold specimens on.
// work must write nothing but its own range's entries. An exception of the lower half is
// rethrown before one of the upper half, as a loop over 1..n would meet them; both halves have
// ended when this returns or throws.
template <class Work>
void SplitInTwo(std::int32_t n, std::int32_t threshold, const Work& work) {
  if (n < threshold || n < 2) {
    work(1, n);
    return;
  }
  const std::int32_t half = n / 2;
  std::future<void> upper;
  try {
    upper = std::async(std::launch::async, [&] { work(half + 1, n); });
  } catch (const std::system_error&) {
    work(1, n);
    return;
  }
  try {
    work(1, half);
  } catch (...) {
    upper.wait();
    throw;
  }
  upper.get();
}

}  // namespace sn
