// Tests of the work sharing between two threads: the primitive's order of exceptions and its
// wait for the second thread, the pieces, and the ordered pass with its replay of failures and
// faults.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/Arithmetic.h"
#include "core/WorkSharing.h"

namespace sn {
namespace {

// A threshold that keeps every pass on one thread, and ones that send every pass to two: the
// specimens then go out in chunks of one (threshold 2) or two (a quarter of 8).
constexpr std::int32_t kOneThread = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSingleChunks = 2;
constexpr std::int32_t kChunksOfTwo = 8;

// Long enough that a join that does not wait lets the caller see the second thread unfinished.
constexpr auto kSlow = std::chrono::milliseconds(50);

// --- the primitive -------------------------------------------------------------------------------

// own's result comes back once other has ended, whichever finishes first.
TEST(WithSecondThread, ReturnsOwnResultAfterOtherHasEnded) {
  std::atomic<bool> otherDone{false};
  const int result = WithSecondThread([] { return 42; },
                                      [&otherDone] {
                                        std::this_thread::sleep_for(kSlow);
                                        otherDone = true;
                                      });
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(otherDone);
}

// An exception of own still waits for the second thread, which may work on own's data; one of
// other alone reaches the caller after own has run.
TEST(WithSecondThread, ExceptionsComeAfterBothHaveEnded) {
  std::atomic<bool> otherDone{false};
  const auto slowOther = [&otherDone] {
    std::this_thread::sleep_for(kSlow);
    otherDone = true;
  };
  EXPECT_THROW(WithSecondThread([]() -> int { throw ArithmeticFault("own"); }, slowOther),
               ArithmeticFault);
  EXPECT_TRUE(otherDone);

  bool ownDone = false;
  try {
    WithSecondThread([&ownDone] { ownDone = true; }, [] { throw std::runtime_error("other"); });
    ADD_FAILURE() << "other's exception was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "other");
  }
  EXPECT_TRUE(ownDone);

  // Both throw: own's is the one the caller meets.
  EXPECT_THROW(WithSecondThread([]() -> int { throw ArithmeticFault("own"); },
                                [] { throw std::runtime_error("other"); }),
               ArithmeticFault);
}

// Every piece runs exactly once, however many there are.
TEST(ShareOutPieces, RunsEveryPieceOnce) {
  for (const std::int32_t pieces : {0, 1, 2, 3, 1000}) {
    std::vector<std::atomic<std::int32_t>> runs(static_cast<std::size_t>(pieces));
    ShareOutPieces(pieces, [&runs](std::int32_t k) { ++runs[static_cast<std::size_t>(k)]; });
    for (std::int32_t k = 0; k < pieces; ++k) {
      EXPECT_EQ(runs[static_cast<std::size_t>(k)].load(), 1) << pieces << " pieces, piece " << k;
    }
  }
}

// A piece that throws ends its thread's share only: the other thread takes every piece left,
// and the exception reaches the caller once both have ended.
TEST(ShareOutPieces, AFailingPieceLeavesTheOthersDone) {
  constexpr std::int32_t kPieces = 64;
  std::array<std::atomic<bool>, kPieces> done{};
  EXPECT_THROW(ShareOutPieces(kPieces,
                              [&done](std::int32_t k) {
                                if (k == 5) throw ArithmeticFault("piece");
                                std::this_thread::sleep_for(std::chrono::microseconds(200));
                                done[static_cast<std::size_t>(k)] = true;
                              }),
               ArithmeticFault);
  for (std::int32_t k = 0; k < kPieces; ++k) {
    EXPECT_EQ(done[static_cast<std::size_t>(k)].load(), k != 5) << k;
  }
}

// --- the ordered pass ---------------------------------------------------------------------------

// What a pass over 1..9 did: the specimens accumulated in their order, and how it ended.
struct PassTrace {
  std::vector<std::int32_t> accumulated;
  std::string ended;  // "" when it went through, "text: ..." or "thrown: ..."
};

// Values that fail with a text at failAt, throw at throwAt, and sums that throw at sumThrowsAt
// (0: never): the pass must stop where the loop over 1..9 would, whichever thread computed the
// stopping value and however far the other thread had gone.
PassTrace Pass(std::int32_t threshold,
               std::int32_t failAt,
               std::int32_t throwAt,
               std::int32_t sumThrowsAt) {
  PassTrace trace;
  std::vector<double> slots;
  const auto value = [&](std::int32_t i, double& v) -> std::string_view {
    if (i == throwAt) throw ArithmeticFault("value");
    if (i == failAt) return "refused";
    v = 10.0 * i;
    return {};
  };
  const auto accumulate = [&](std::int32_t i, double v) {
    if (i == sumThrowsAt) throw ArithmeticFault("sum");
    EXPECT_EQ(v, 10.0 * i);
    trace.accumulated.push_back(i);
  };
  try {
    const std::string_view failure =
        EvaluateInOrder(9, threshold, slots, value, NoRepeats, accumulate);
    if (!failure.empty()) trace.ended = "text: " + std::string(failure);
  } catch (const ArithmeticFault& e) {
    trace.ended = std::string("thrown: ") + e.what();
  }
  return trace;
}

TEST(EvaluateInOrder, StopsWhereTheOneThreadLoopStops) {
  struct Case {
    std::int32_t failAt;
    std::int32_t throwAt;
    std::int32_t sumThrowsAt;
    std::int32_t accumulated;  // specimens 1..accumulated reach the sums
    const char* ended;
  };
  const Case cases[] = {
      {0, 0, 0, 9, ""},
      {2, 0, 0, 1, "text: refused"},  // a failing value early
      {7, 0, 0, 6, "text: refused"},  // ... and late
      {0, 3, 0, 2, "thrown: value"},  // a fault of a value early
      {0, 8, 0, 7, "thrown: value"},  // ... and late
      {3, 7, 0, 2, "text: refused"},  // the earlier of a failure and a fault wins
      {7, 3, 0, 2, "thrown: value"},  //
      {6, 0, 4, 3, "thrown: sum"},    // a fault of the sums before a later failing value
      {6, 0, 8, 5, "text: refused"},  // a failing value before a later fault of the sums
      {0, 9, 5, 4, "thrown: sum"},    // the sums stop before a later value's fault is met
      {9, 0, 0, 8, "text: refused"},  // the last specimen, alone in its chunk of two
      {1, 0, 0, 0, "text: refused"},  // the first specimen
  };
  for (const Case& c : cases) {
    for (const std::int32_t threshold : {kOneThread, kSingleChunks, kChunksOfTwo}) {
      const PassTrace trace = Pass(threshold, c.failAt, c.throwAt, c.sumThrowsAt);
      std::vector<std::int32_t> expected;
      for (std::int32_t i = 1; i <= c.accumulated; ++i) expected.push_back(i);
      const std::string label = "fail " + std::to_string(c.failAt) + ", throw " +
                                std::to_string(c.throwAt) + ", sum throws " +
                                std::to_string(c.sumThrowsAt) + ", threshold " +
                                std::to_string(threshold);
      EXPECT_EQ(trace.accumulated, expected) << label;
      EXPECT_EQ(trace.ended, c.ended) << label;
    }
  }
}

// A specimen with the inputs of the one before it takes that one's values over without value
// being called again, also where it opens a chunk of its own (then value gives the same again).
TEST(EvaluateInOrder, RepeatingSpecimensTakeTheValuesBeforeThem) {
  const std::vector<double> input{0, 1, 1, 1, 2, 3, 3, 4, 5, 5};
  // Calls of value: one per new input; on two threads also at each chunk that opens on a repeat
  // (chunks of one: every specimen; chunks of two: 3 and 9 as well).
  const std::pair<std::int32_t, std::int32_t> thresholdCalls[] = {
      {kOneThread, 5}, {kSingleChunks, 9}, {kChunksOfTwo, 7}};
  for (const auto& [threshold, expectedCalls] : thresholdCalls) {
    std::vector<double> slots;
    std::vector<double> summed;
    std::atomic<std::int32_t> calls{0};
    const std::string_view failure = EvaluateInOrder(
        9, threshold, slots,
        [&](std::int32_t i, double& v) -> std::string_view {
          ++calls;
          v = 10 * input[static_cast<std::size_t>(i)];
          return {};
        },
        [&](std::int32_t i) {
          return input[static_cast<std::size_t>(i)] == input[static_cast<std::size_t>(i) - 1];
        },
        [&](std::int32_t /*i*/, double v) { summed.push_back(v); });
    EXPECT_TRUE(failure.empty());
    EXPECT_EQ(summed, (std::vector<double>{10, 10, 10, 20, 30, 30, 40, 50, 50})) << threshold;
    EXPECT_EQ(calls.load(), expectedCalls) << threshold;
  }
}

}  // namespace
}  // namespace sn
