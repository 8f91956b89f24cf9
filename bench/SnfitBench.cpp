// Benchmarks of the whole batch command: snfit started as its own process on generated
// test-result files of 10^3 to 10^6 specimens for each model family, writing the JSON summary
// only, so that its cost against the data size is visible; every output of one run together,
// and the high-resolution PNG alone, with the process's peak memory; its start-up on a small
// file; and whole campaigns in one --each run (many small files with pictures and a table, a
// hundred large ones with the summary only).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/SyntheticData.h"

extern char** environ;

namespace sn {
namespace {

#ifdef SN_SNFIT_PATH

constexpr std::uint64_t kSeed = 20061130u;

// The generated files, written once per size and removed at exit.
class SnfitFiles {
 public:
  ~SnfitFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::string& PathFor(std::int64_t specimens) {
    auto found = paths_.find(specimens);
    if (found != paths_.end()) return found->second;
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / (std::to_string(specimens) + ".txt")).string();
    if (!bench::WriteSyntheticFile(path, specimens, kSeed)) return empty_;
    return paths_.emplace(specimens, path).first->second;
  }

  // count files of specimens each, every one of its own seed, in a folder of their own with an
  // empty folder "out" beside them for the outputs; written once per shape.
  const std::vector<std::string>& Campaign(std::int64_t count, std::int64_t specimens) {
    const auto key = std::make_pair(count, specimens);
    auto found = campaigns_.find(key);
    if (found != campaigns_.end()) return found->second;
    const std::filesystem::path folder = CampaignFolder(count, specimens);
    std::filesystem::create_directories(folder / "out");
    std::vector<std::string> paths;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::string path = (folder / ("f" + std::to_string(i) + ".txt")).string();
      if (!bench::WriteSyntheticFile(path, specimens, kSeed + static_cast<std::uint64_t>(i))) {
        return empty_files_;
      }
      paths.push_back(path);
    }
    return campaigns_.emplace(key, std::move(paths)).first->second;
  }
  // The folder of a campaign's outputs.
  std::string CampaignOutput(std::int64_t count, std::int64_t specimens) const {
    return (CampaignFolder(count, specimens) / "out").string();
  }

  std::string Summary() const { return (folder_ / "summary.json").string(); }
  // An output path in the folder, without its extension.
  std::string Output(const std::string& stem) const { return (folder_ / stem).string(); }

 private:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("sn_snfit_bench_" + std::to_string(::getpid()));
  std::filesystem::path CampaignFolder(std::int64_t count, std::int64_t specimens) const {
    return folder_ / ("campaign-" + std::to_string(count) + "x" + std::to_string(specimens));
  }

  std::map<std::int64_t, std::string> paths_;
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::string>> campaigns_;
  std::string empty_;
  std::vector<std::string> empty_files_;
};

SnfitFiles& Files() {
  static SnfitFiles files;
  return files;
}

// Runs snfit with these arguments, its standard output and error discarded; its exit status,
// or -1 if it could not be started or did not exit. peakKilobytes, when given, receives the
// process's largest resident set.
int RunSnfit(const std::vector<std::string>& args, long* peakKilobytes = nullptr) {
  std::vector<char*> argv;
  std::string program = SN_SNFIT_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  if (peakKilobytes != nullptr) *peakKilobytes = usage.ru_maxrss;
  return WEXITSTATUS(status);
}

// Runs snfit once per iteration; the counter peakMB is the largest resident set of any run.
void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  long peak = 0;
  for (auto _ : state) {
    long kilobytes = 0;
    const int status = RunSnfit(args, &kilobytes);
    peak = std::max(peak, kilobytes);
    if (status != 0) {
      state.SkipWithError(("snfit exited with " + std::to_string(status)).c_str());
      break;
    }
  }
  state.counters["peakMB"] = static_cast<double>(peak) / 1024;
}

// The whole process on state.range(0) specimens: load, fit, P-S-N curves, JSON summary.
void BM_Snfit(benchmark::State& state, const char* model) {
  const std::string& file = Files().PathFor(state.range(0));
  Measure(state,
          {"--axis", "semi", "--model", model, "--psn", "1", "--json", Files().Summary(), file});
}

#define SN_SNFIT_BENCHMARK(model)            \
  BENCHMARK_CAPTURE(BM_Snfit, model, #model) \
      ->RangeMultiplier(10)                  \
      ->Range(1000, 1000000)                 \
      ->Unit(benchmark::kMillisecond)        \
      ->UseRealTime()

SN_SNFIT_BENCHMARK(linear);
SN_SNFIT_BENCHMARK(curve);
SN_SNFIT_BENCHMARK(bilinear);
SN_SNFIT_BENCHMARK(hyperbola);

// Every output of one run together on state.range(0) specimens: summary, PNG, bitmap, results
// file, metafile, SVG, PDF, curve points and report, with the P-S-N curves and the statistics.
void BM_SnfitEveryOutput(benchmark::State& state) {
  const std::string& file = Files().PathFor(state.range(0));
  const std::string out = Files().Output("every");
  Measure(
      state,
      {"--axis",     "semi",     "--model",           "linear",    "--psn",       "1",
       "--ml",       "--bounds", "confidence",        "--json",    out + ".json", "--png",
       out + ".png", "--bmp",    out + ".bmp",        "--results", out + ".dat",  "--emf",
       out + ".emf", "--svg",    out + ".svg",        "--pdf",     out + ".pdf",  "--curves-csv",
       out + ".csv", "--report", out + "-report.pdf", file});
}
BENCHMARK(BM_SnfitEveryOutput)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The diagram as a PNG of 300 dots per inch (1630 x 1181 pixels) on state.range(0) specimens.
void BM_SnfitPng300Dpi(benchmark::State& state) {
  const std::string& file = Files().PathFor(state.range(0));
  Measure(state, {"--axis", "semi", "--model", "linear", "--psn", "1", "--png",
                  Files().Output("dpi") + ".png", "--dpi", "300", file});
}
BENCHMARK(BM_SnfitPng300Dpi)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up and end of the process around a small analysis: 30 specimens, JSON only; and the
// usage text alone, the floor that loading the program costs.
void BM_SnfitStartUp(benchmark::State& state) {
  Measure(state, {"--axis", "semi", "--model", "linear", "--json", Files().Summary(),
                  Files().PathFor(30)});
}
BENCHMARK(BM_SnfitStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnfitHelp(benchmark::State& state) { Measure(state, {"--help"}); }
BENCHMARK(BM_SnfitHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

// A campaign in one process: snfit --each over state.range(0) files of state.range(1) specimens,
// with the arguments before the files. Every file's run must complete.
void MeasureEach(benchmark::State& state, std::vector<std::string> args) {
  const std::vector<std::string>& files = Files().Campaign(state.range(0), state.range(1));
  if (files.empty()) {
    state.SkipWithError("the campaign's files could not be written");
    return;
  }
  args.insert(args.begin(), "--each");
  args.insert(args.end(), files.begin(), files.end());
  Measure(state, args);
  state.counters["files"] = static_cast<double>(files.size());
}

// 1,000 files of 30 specimens, each with its summary and its picture, and the table of all.
void BM_SnfitEachSmallFiles(benchmark::State& state) {
  const std::string out = Files().CampaignOutput(state.range(0), state.range(1));
  MeasureEach(state, {"--axis", "semi", "--model", "linear", "--psn", "1", "--ignore-range",
                      "--ignore-count", "--json", out + "/{name}.json", "--png",
                      out + "/{name}.png", "--table", out + "/table.csv"});
}
BENCHMARK(BM_SnfitEachSmallFiles)
    ->Args({1000, 30})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// 100 files of 10,000 specimens, the linear model, the summary only.
void BM_SnfitEachLargeFiles(benchmark::State& state) {
  const std::string out = Files().CampaignOutput(state.range(0), state.range(1));
  MeasureEach(state, {"--axis", "semi", "--model", "linear", "--json", out + "/{name}.json"});
}
BENCHMARK(BM_SnfitEachLargeFiles)
    ->Args({100, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

#endif  // SN_SNFIT_PATH

}  // namespace
}  // namespace sn
