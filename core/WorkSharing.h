// Work shared out between this thread and a second one, in pieces that either takes in turn.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <system_error>

namespace sn {

// Runs work(k) for the pieces k = 0..pieces-1 of a job on this thread and a second one, each
// taking the next piece that neither has taken yet, so that a second thread that gets no
// processor on a busy machine delays the job by one piece at most. Returns when every piece is
// done. work must not throw; the pieces must not write the same memory.
template <typename Work>
void ShareOutPieces(std::int32_t pieces, const Work& work) {
  std::atomic<std::int32_t> next{0};
  const auto takePieces = [&next, pieces, &work] {
    for (std::int32_t k = next.fetch_add(1); k < pieces; k = next.fetch_add(1)) work(k);
  };
  std::future<void> helper;
  if (pieces > 1) {
    try {
      helper = std::async(std::launch::async, takePieces);
    } catch (const std::system_error&) {
      // No second thread to be had: every piece on this one.
    }
  }
  takePieces();
  if (helper.valid()) helper.get();
}

}  // namespace sn
