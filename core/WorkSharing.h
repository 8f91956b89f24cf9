// Work shared between this thread and a second one: the one primitive every two-thread job of
// the program is built on, and the two forms of job built on it.
// This header has no dependencies beyond the C++ standard library.
//
// Which code may run on which thread:
// - The windows, the batch command, the analysis run, the diagram and every export (analysis/,
//   render/, output/, gui/, cli/) run on one thread at a time, one command after the other (the
//   program's main thread, but for the windows' run below), and their static state relies on
//   that; render/GlyphMetrics's cache of font faces takes a lock all the same.
// - The windows' analysis run (Draw and ReDraw) works on one worker thread of its own, on the
//   session's records and the screen canvas, while the main thread serves the windows' events and
//   takes no command but Cancel. Each call the run makes through the user-interface port is made
//   on the main thread while the worker waits for it (analysis/HandOverInterface.h); the main
//   thread reads the canvas and the records only then and once the worker has ended.
// - The statistics window computes its report (statistics/) on one worker thread of its own,
//   from copies of the records, and hands the report back to the main thread.
// - Below that, a job shares its work with one second thread through WithSecondThread where it
//   is large enough to be worth a thread: the reader, the sort and the per-level sort of a load
//   (core/: pieces of the file and of the specimen set, from sizes fixed there), the
//   per-specimen passes of a fit and the two neighbour points of the three-point search
//   (regression/: from Engine::twoThreadSpecimens specimens on, which the caller sets), and the
//   eight fits of the model comparison (statistics/: always). A job's two threads write disjoint
//   memory and have both ended when the job returns or throws; results are the same to the bit
//   as on one thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace sn {

// From this many specimens on, a fit computes its per-specimen values on two threads; below
// it, starting a thread costs more than it saves. The default of the fits' threshold: the
// callers pass it on (Engine, CompareModels), and tests and benchmarks pass their own.
inline constexpr std::int32_t kTwoThreadSpecimens = 4096;

// Runs other() on a second thread while this thread runs own(), and returns what own returned
// once other has ended as well. other is copied for the second thread, so that it reads nothing
// of this thread's stack but what it holds references to. When the system has no second thread
// to give, other runs on this thread after own has returned. An exception of own is rethrown
// once other has ended (one of other is then dropped); an exception of other alone is rethrown
// after own has returned.
template <class Own, class Other>
std::invoke_result_t<const Own&> WithSecondThread(const Own& own, const Other& other) {
  using Result = std::invoke_result_t<const Own&>;
  std::future<void> second;
  try {
    second = std::async(std::launch::async, other);
  } catch (const std::system_error&) {
    // No second thread to be had: both on this one, own first.
  }
  if (!second.valid()) {
    if constexpr (std::is_void_v<Result>) {
      own();
      other();
      return;
    } else {
      Result result = own();
      other();
      return result;
    }
  }
  // Leaving own by an exception still waits for the second thread: it may work on own's data.
  struct Join {
    std::future<void>& second;
    ~Join() {
      if (second.valid()) second.wait();
    }
  } join{second};
  if constexpr (std::is_void_v<Result>) {
    own();
    second.get();
  } else {
    Result result = own();
    second.get();
    return result;
  }
}

// Runs work(k) for the pieces k = 0..pieces-1 of a job on this thread and a second one, each
// taking the next piece that neither has taken yet, so that a second thread that gets no
// processor on a busy machine delays the job by one piece at most. Returns when every piece is
// done; the pieces must not write the same memory. An exception of a piece ends its thread's
// share (the other thread takes the pieces left) and is rethrown when both have ended.
template <typename Work>
void ShareOutPieces(std::int32_t pieces, const Work& work) {
  std::atomic<std::int32_t> next{0};
  const auto takePieces = [&next, pieces, &work] {
    for (std::int32_t k = next.fetch_add(1); k < pieces; k = next.fetch_add(1)) work(k);
  };
  if (pieces > 1) {
    WithSecondThread(takePieces, takePieces);
  } else {
    takePieces();
  }
}

// Where the values of a range of specimens stopped: the first specimen whose value failed (one
// past the range when none did), with its failure text or the exception it threw.
struct RangeStop {
  std::int32_t at;
  std::string_view failure;
  std::exception_ptr fault;
};

// value(i, valueSlots[i]) for i = from..to, up to the first failure or exception, a repeating
// specimen copying the slot before it.
template <class Slot, class Value, class Repeats>
RangeStop FillRange(std::int32_t from,
                    std::int32_t to,
                    Slot* valueSlots,
                    const Value& value,
                    const Repeats& repeats) {
  std::int32_t i = from;
  try {
    for (; i <= to; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (i > from && repeats(i)) {
        valueSlots[k] = valueSlots[k - 1];
        continue;
      }
      const std::string_view failure = value(i, valueSlots[k]);
      if (!failure.empty()) return {i, failure, nullptr};
    }
  } catch (...) {
    return {i, {}, std::current_exception()};
  }
  return {i, {}, nullptr};
}

// The failure of a stopped range as the one-thread loop would have met it.
inline std::string_view ReplayStop(const RangeStop& stop) {
  if (stop.fault) std::rethrow_exception(stop.fault);
  return stop.failure;
}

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
// valueSlots (resized to n + 1), while this thread also forms the sums, chunk after chunk in index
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
                                 std::vector<Slot>& valueSlots,
                                 const Value& value,
                                 const Repeats& repeats,
                                 const Accumulate& accumulate) {
  if (n < threshold || n < 2) {
    Slot slot{};
    for (std::int32_t i = 1; i <= n; ++i) {
      if (i == 1 || !repeats(i)) {
        const std::string_view failure = value(i, slot);
        if (!failure.empty()) return failure;
      }
      accumulate(i, static_cast<const Slot&>(slot));
    }
    return {};
  }

  const std::int32_t chunk = threshold / 4 > 1 ? threshold / 4 : 1;
  const std::int32_t chunks = (n - 1) / chunk + 1;
  // The last specimen of chunk c.
  const auto last = [chunks, chunk, n](std::int32_t c) {
    return c < chunks - 1 ? (c + 1) * chunk : n;
  };
  valueSlots.resize(static_cast<std::size_t>(n) + 1);
  std::vector<RangeStop> stops(static_cast<std::size_t>(chunks));
  const auto ready = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(chunks));
  std::atomic<std::int32_t> next{0};
  std::atomic<bool> cancel{false};
  // Takes the next chunk not yet taken and computes it with value and repeats; false when none
  // is left.
  Slot* const slotData = valueSlots.data();
  const auto takeChunk = [&next, &stops, &ready, chunks, chunk, last, slotData](
                             const Value& valueOf, const Repeats& repeatsOf) {
    const std::int32_t c = next.fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks) return false;
    const auto k = static_cast<std::size_t>(c);
    stops[k] = FillRange(c * chunk + 1, last(c), slotData, valueOf, repeatsOf);
    ready[k].store(true, std::memory_order_release);
    ready[k].notify_one();
    return true;
  };

  // The sums, chunk after chunk in order, taking a chunk itself while the next is not ready.
  // Leaving early (a failure or an exception) tells the second thread to stop, since it works on
  // valueSlots and on the caller's model.
  const auto sumInOrder = [&]() -> std::string_view {
    struct Cancel {
      std::atomic<bool>& cancel;
      ~Cancel() { cancel.store(true, std::memory_order_relaxed); }
    } stopSecond{cancel};
    for (std::int32_t c = 0; c < chunks; ++c) {
      const auto k = static_cast<std::size_t>(c);
      while (!ready[k].load(std::memory_order_acquire)) {
        if (!takeChunk(value, repeats)) ready[k].wait(false, std::memory_order_acquire);
      }
      const RangeStop& stop = stops[k];
      for (std::int32_t i = c * chunk + 1; i < stop.at; ++i) {
        accumulate(i, static_cast<const Slot&>(valueSlots[static_cast<std::size_t>(i)]));
      }
      if (stop.at <= last(c)) return ReplayStop(stop);
    }
    return {};
  };
  // The second thread works from its own copies of value and repeats, so that at each specimen
  // it reads nothing from this thread's stack, where the sums change all the time.
  return WithSecondThread(sumInOrder, [&cancel, takeChunk, value, repeats] {
    while (!cancel.load(std::memory_order_relaxed) && takeChunk(value, repeats)) {
    }
  });
}

// For passes whose specimens never repeat one another.
inline bool NoRepeats(std::int32_t /*i*/) { return false; }

}  // namespace sn
