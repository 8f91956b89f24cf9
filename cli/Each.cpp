// snfit --each: output patterns, their checks, and the files run side by side.
#include "cli/Each.h"

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace sn::cli {
namespace {

namespace fs = std::filesystem;

// What identifies the file a path names: the device and inode of an existing regular file (so
// that two names of one file, by a link, meet), else the path with its folders resolved. Empty
// for a device, a pipe or a folder, which several outputs may name without conflict, as a
// single run allows.
std::string FileKey(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {};
    return "inode " + std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
  }
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return "path " + (error ? path : resolved.string());
}

// Who writes or reads a file: an option and the input file of its run, or an input file.
struct FileUse {
  std::string what;  // "--json" or "input"
  std::string file;  // the input file the use belongs to; empty for the table
};

std::string Describe(const FileUse& use) {
  if (use.what == "input") return "the input file " + use.file;
  return use.file.empty() ? use.what : use.what + " of " + use.file;
}

}  // namespace

std::string FillPattern(std::string_view pattern, const std::string& file) {
  const fs::path path(file);
  const std::string folder = path.parent_path().string();
  const std::string name = path.stem().string();
  // One pass over the pattern, so that a name or folder holding "{name}" is taken as it is.
  std::string filled;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("{name}")) {
      filled += name;
      i += 6;
    } else if (rest.starts_with("{dir}")) {
      filled += folder.empty() ? std::string(".") : folder;
      i += 5;
    } else {
      filled += pattern[i++];
    }
  }
  return filled;
}

bool EachFileOptions(const SnfitOptions& options,
                     std::vector<SnfitOptions>& perFile,
                     std::string& error) {
  if (!options.each) {
    if (!options.tablePath.empty()) error = "--table needs --each";
    return error.empty();
  }
  for (const OutputPathOption& output : OutputPathOptions()) {
    const std::string& pattern = options.*(output.member);
    if (pattern.empty() || pattern.find("{name}") != std::string::npos) continue;
    error = std::string(output.option) + " " + pattern + ": with --each an output needs {name}";
    error += pattern == "-" ? " (--table - writes one line per file to standard output)"
                            : ", or each file's output would overwrite the one before";
    return false;
  }
  std::map<std::string, FileUse> uses;
  const auto claim = [&uses, &error](const std::string& path, FileUse use) {
    const std::string key = FileKey(path);
    if (key.empty()) return true;
    const auto [found, added] = uses.emplace(key, use);
    if (added || (use.what == "input" && found->second.what == "input")) return true;
    error = Describe(use) + " and " + Describe(found->second) + " name one file: " + path;
    return false;
  };
  for (const std::string& file : options.files) {
    if (!claim(file, {"input", file})) return false;
  }
  if (!options.tablePath.empty() && options.tablePath != "-" &&
      !claim(options.tablePath, {"--table", ""})) {
    return false;
  }
  perFile.clear();
  perFile.reserve(options.files.size());
  for (const std::string& file : options.files) {
    SnfitOptions& one = perFile.emplace_back(options);
    one.files = {file};
    for (const OutputPathOption& output : OutputPathOptions()) {
      std::string& path = one.*(output.member);
      if (path.empty()) continue;
      path = FillPattern(path, file);
      if (!claim(path, {std::string(output.option), file})) return false;
    }
  }
  return true;
}

void RunSideBySide(std::size_t count,
                   unsigned threads,
                   const std::function<void(std::size_t)>& run,
                   const std::function<void(std::size_t)>& done,
                   const std::function<void(std::size_t, std::chrono::duration<double>)>& tick,
                   std::chrono::milliseconds interval) {
  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finishedOne;
  std::vector<char> finished(count, 0);  // guarded by mutex
  std::size_t finishedCount = 0;         // guarded by mutex
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      run(i);
      const std::lock_guard<std::mutex> lock(mutex);
      finished[i] = 1;
      ++finishedCount;
      finishedOne.notify_one();
    }
  };
  std::vector<std::thread> workers;
  const std::size_t wanted = std::min<std::size_t>(std::max(threads, 1u), count);
  for (std::size_t t = 0; t < wanted; ++t) workers.emplace_back(work);
  std::size_t reported = 0;  // done() was called for every file below
  auto lastTick = start;
  while (reported < count) {
    std::size_t ready = reported;
    std::size_t finishedNow = 0;
    {
      std::unique_lock<std::mutex> lock(mutex);
      finishedOne.wait_for(lock, interval, [&] { return finished[reported] != 0; });
      while (ready < count && finished[ready] != 0) ++ready;
      finishedNow = finishedCount;
    }
    for (; reported < ready; ++reported) done(reported);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTick >= interval || reported == count) {
      tick(finishedNow, now - start);
      lastTick = now;
    }
  }
  for (std::thread& worker : workers) worker.join();
}

std::string ProgressLine(std::size_t finished,
                         std::size_t total,
                         std::chrono::duration<double> elapsed) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", elapsed.count());
  return "snfit: " + std::to_string(finished) + "/" + std::to_string(total) + " files, " + seconds +
         " s";
}

}  // namespace sn::cli
