// Sharing the per-specimen work of a fit between two threads on large data sets, with every sum
// still formed one specimen after the other in index order, so that the result is the same to
// the bit as on one thread, failures and arithmetic faults included.
// This code has no dependencies beyond the C++ standard library.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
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

// value(i, slots[i]) for i = from..to, up to the first failure or exception, a repeating
// specimen copying the slot before it.
template <class Slot, class Value, class Repeats>
RangeStop FillRange(
    std::int32_t from, std::int32_t to, Slot* slots, const Value& value, const Repeats& repeats) {
  std::int32_t i = from;
  try {
    for (; i <= to; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (i > from && repeats(i)) {
        slots[k] = slots[k - 1];
        continue;
      }
      const std::string_view failure = value(i, slots[k]);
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
// which is exactly what runs below threshold specimens. repeats(i) tells that specimen i has
// exactly the inputs of specimen i - 1 (run-outs at one life, say): value is then not called
// again and the slot keeps what it was given for i - 1, which value must make a pure function of
// the specimen's inputs for this to hold.
//
// From threshold on, the specimens are shared out in chunks of a quarter of the threshold: a
// second thread and this one each take the next chunk not yet taken and compute its values into
// slots (resized to n + 1), while this thread also forms the sums, chunk after chunk in index
// order, as soon as a chunk is ready. A failure or exception of a value is replayed only when the
// sums reach its specimen, so the outcome is the same to the bit. Since this thread takes chunks
// itself whenever the next one in order is not ready, a second thread that gets no processor
// (a busy machine) delays the pass by one chunk at most.
//
// value is called concurrently for distinct specimens and must not write shared state;
// accumulate runs on this thread only. The second thread has always ended when this returns or
// throws.
template <class Slot, class Value, class Repeats, class Accumulate>
std::string_view EvaluateInOrder(std::int32_t n,
                                 std::int32_t threshold,
                                 std::vector<Slot>& slots,
                                 const Value& value,
                                 const Repeats& repeats,
                                 const Accumulate& accumulate) {
  const auto oneThread = [&]() -> std::string_view {
    Slot slot{};
    for (std::int32_t i = 1; i <= n; ++i) {
      if (i == 1 || !repeats(i)) {
        const std::string_view failure = value(i, slot);
        if (!failure.empty()) return failure;
      }
      accumulate(i, static_cast<const Slot&>(slot));
    }
    return {};
  };
  if (n < threshold || n < 2) return oneThread();

  const std::int32_t chunk = threshold / 4 > 1 ? threshold / 4 : 1;
  const std::int32_t chunks = (n - 1) / chunk + 1;
  // The last specimen of chunk c.
  const auto last = [chunks, chunk, n](std::int32_t c) {
    return c < chunks - 1 ? (c + 1) * chunk : n;
  };
  slots.resize(static_cast<std::size_t>(n) + 1);
  std::vector<two_threads::RangeStop> stops(static_cast<std::size_t>(chunks));
  const auto ready = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(chunks));
  std::atomic<std::int32_t> next{0};
  std::atomic<bool> cancel{false};
  // Takes the next chunk not yet taken and computes it with value and repeats; false when none
  // is left.
  Slot* const slotData = slots.data();
  const auto takeChunk = [&next, &stops, &ready, chunks, chunk, last, slotData](
                             const Value& valueOf, const Repeats& repeatsOf) {
    const std::int32_t c = next.fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks) return false;
    const auto k = static_cast<std::size_t>(c);
    stops[k] = two_threads::FillRange(c * chunk + 1, last(c), slotData, valueOf, repeatsOf);
    ready[k].store(true, std::memory_order_release);
    ready[k].notify_one();
    return true;
  };

  // The second thread works from its own copies of value and repeats, so that at each specimen
  // it reads nothing from this thread's stack, where the sums change all the time.
  std::future<void> helper;
  try {
    helper = std::async(std::launch::async, [&cancel, takeChunk, value, repeats] {
      while (!cancel.load(std::memory_order_relaxed) && takeChunk(value, repeats)) {
      }
    });
  } catch (const std::system_error&) {
    return oneThread();  // no second thread to be had: the same pass on this one
  }
  // Leaving early (a failure or an exception) stops the second thread and waits for it, since it
  // works on slots and on the caller's model.
  struct Join {
    std::atomic<bool>& cancel;
    std::future<void>& helper;
    ~Join() {
      cancel.store(true, std::memory_order_relaxed);
      helper.wait();
    }
  } join{cancel, helper};

  for (std::int32_t c = 0; c < chunks; ++c) {
    const auto k = static_cast<std::size_t>(c);
    while (!ready[k].load(std::memory_order_acquire)) {
      if (!takeChunk(value, repeats)) ready[k].wait(false, std::memory_order_acquire);
    }
    const two_threads::RangeStop& stop = stops[k];
    for (std::int32_t i = c * chunk + 1; i < stop.at; ++i) {
      accumulate(i, static_cast<const Slot&>(slots[static_cast<std::size_t>(i)]));
    }
    if (stop.at <= last(c)) return two_threads::Replay(stop);
  }
  return {};
}

// For passes whose specimens never repeat one another.
inline bool NoRepeats(std::int32_t /*i*/) { return false; }

}  // namespace sn
