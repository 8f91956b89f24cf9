// snfit --each: every input file analysed on its own, the output names filled in from patterns,
// the files run side by side on the machine's cores.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace sn::cli {

// The pattern with every {name} replaced by the file's name without folder and extension, and
// every {dir} by its folder ("." for a file named without one).
std::string FillPattern(std::string_view pattern, const std::string& file);

// The options of each file's run: the options with its one file and every output pattern filled
// in. False with a one-line reason in error when the options cannot run with --each: an output
// without {name} (its files would overwrite each other; this includes --json -), --table without
// --each, or any two outputs of the runs, the table and the input files naming one file.
bool EachFileOptions(const SnfitOptions& options,
                     std::vector<SnfitOptions>& perFile,
                     std::string& error);

// Runs run(i) for every i below count on up to threads threads, at most one file per thread at a
// time. On the calling thread, done(i) is called for every i in increasing order as soon as run(i)
// and every earlier one have returned, and tick(finished, elapsed) about every interval while
// they run and once at the end.
void RunSideBySide(std::size_t count,
                   unsigned threads,
                   const std::function<void(std::size_t)>& run,
                   const std::function<void(std::size_t)>& done,
                   const std::function<void(std::size_t, std::chrono::duration<double>)>& tick,
                   std::chrono::milliseconds interval);

// The progress line on a terminal: "snfit: 120/1000 files, 3.4 s", rewritten in place.
std::string ProgressLine(std::size_t finished,
                         std::size_t total,
                         std::chrono::duration<double> elapsed);

}  // namespace sn::cli
