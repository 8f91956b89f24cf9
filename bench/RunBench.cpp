// Benchmarks of the whole analysis run (preconditions, fit, diagram with four P-S-N curves and
// result fields) drawn on the QImage canvas, for each of the eight models.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "render/ScreenCanvas.h"

#ifdef SN_WITH_QT
#include <QGuiApplication>

#include "render/QImageSurface_qt.h"
#endif

namespace sn {
namespace {

#ifdef SN_WITH_QT

// Answers every message box at once and counts them.
class QuietUi : public UserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view, MessageIcon, MessageButtons) override {
    ++shown;
    return MessageAnswer::Ok;
  }
  std::int64_t shown{0};
};

struct Specimen {
  double stress;  // MPa
  double cycles;
  bool broken;
};

// n specimens around sigma = 3170 N^-0.3 + 200 MPa with a log-normal life scatter of 0.15
// decades; every tenth is tested near the fatigue limit and runs out at 1e7 cycles, as do the
// few whose scattered life would pass 1e7. Laid out as the reader lays out a loaded file.
TestDataSet Specimens(std::int64_t n) {
  std::mt19937_64 random(19930401u + static_cast<std::uint64_t>(n));
  std::uniform_real_distribution<double> stressAbove(215.0, 400.0);
  std::uniform_real_distribution<double> stressNear(195.0, 214.0);
  std::normal_distribution<double> scatter(0.0, 0.15);
  std::vector<Specimen> specimens;
  for (std::int64_t i = 0; i < n; ++i) {
    if (i % 10 == 9) {
      specimens.push_back({std::round(stressNear(random)), 1e7, false});
      continue;
    }
    const double stress = std::round(stressAbove(random) * 10) / 10;
    const double life = std::pow((stress - 200.0) / 3170.0, -1 / 0.3);
    const double cycles = std::round(life * std::pow(10.0, scatter(random)));
    specimens.push_back({stress, std::min(cycles, 1e7), cycles < 1e7});
  }
  std::sort(specimens.begin(), specimens.end(), [](const Specimen& a, const Specimen& b) {
    return a.stress != b.stress ? a.stress > b.stress : a.cycles < b.cycles;
  });
  TestDataSet d;
  d.fileTitle = "bench.dat";
  const auto append = [&d](const Specimen& s) {
    d.brokenStress.push_back(s.stress);
    d.brokenCycles.push_back(s.cycles);
    d.brokenStressLog.push_back(SafeLog10(s.stress));
    d.brokenCyclesLog.push_back(SafeLog10(s.cycles));
  };
  d.maxCycles = d.minCycles = specimens.front().cycles;
  d.maxStress = specimens.front().stress;
  d.minStress = specimens.back().stress;
  std::vector<Specimen> runOuts;
  for (const Specimen& s : specimens) {
    d.maxCycles = std::max(d.maxCycles, s.cycles);
    d.minCycles = std::min(d.minCycles, s.cycles);
    if (s.broken) {
      append(s);
      ++d.brokenCount;
      d.minBrokenStress = s.stress;
      d.lowestLevelCycles = s.cycles;
    } else {
      runOuts.push_back(s);
    }
  }
  d.analysisCount = d.brokenCount;
  for (const Specimen& s : runOuts) {
    d.runOutStress.push_back(s.stress);
    d.runOutCycles.push_back(s.cycles);
    d.runOutStressLog.push_back(SafeLog10(s.stress));
    d.runOutCyclesLog.push_back(SafeLog10(s.cycles));
    ++d.runOutCount;
    if (s.cycles >= 1e6) {
      append(s);
      ++d.analysisCount;
    }
  }
  return d;
}

const TestDataSet& CachedSpecimens(std::int64_t n) {
  static std::map<std::int64_t, TestDataSet> cache;
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, Specimens(n)).first;
  return it->second;
}

// The QImage canvas needs the fonts of a GUI application, on the offscreen platform.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sn_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

void BM_RunAnalysis(benchmark::State& state, const char* modelName) {
  EnsureGuiApplication();
  Session session;
  session.data = CachedSpecimens(state.range(0));
  session.settings.modelName = modelName;
  session.settings.fatigueLimit = 207.5;
  session.settings.psnEnabled = true;  // option 1: four P-S-N curves
  QImageSurface surface(ScreenCanvas::kWidth, ScreenCanvas::kHeight);
  ScreenCanvas canvas(surface);
  QuietUi ui;
  bool completed = true;
  for (auto _ : state) {
    completed = RunAnalysis(session, canvas, ui) && completed;
    benchmark::DoNotOptimize(surface.Image().constBits());
  }
  if (!completed) state.SkipWithError("the run stopped with a message");
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(ui.shown), benchmark::Counter::kAvgIterations);
}

#define SN_RUN_BENCHMARK(label, name)            \
  BENCHMARK_CAPTURE(BM_RunAnalysis, label, name) \
      ->Arg(1000)                                \
      ->Arg(100000)                              \
      ->Unit(benchmark::kMillisecond)

SN_RUN_BENCHMARK(SemiLogLinear, "Semi-logarithmic linear model");
SN_RUN_BENCHMARK(DoubleLogLinear, "Double logarithmic linear model");
SN_RUN_BENCHMARK(SemiLogBilinear, "Semi-logarithmic bilinear model");
SN_RUN_BENCHMARK(DoubleLogBilinear, "Double logarithmic bilinear model");
SN_RUN_BENCHMARK(SemiLogCurve, "Semi-logarithmic curve model");
SN_RUN_BENCHMARK(DoubleLogCurve, "Double logarithmic curve model");
SN_RUN_BENCHMARK(SemiLogHyperbola, "Semi-logarithmic hyperbola model");
SN_RUN_BENCHMARK(DoubleLogHyperbola, "Double logarithmic hyperbola model");

#endif  // SN_WITH_QT

}  // namespace
}  // namespace sn
