// Tests of the analysis run on a worker thread: its calls made on the window thread in order, the
// same outcome as on one thread for every model, and Cancel at a call and inside a fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/HandOverInterface.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunMessages.h"
#include "regression/Engine.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

using test::RecordingUserInterface;
using test::Specimen;

// The window thread of the tests: the test's own thread, running the tasks posted to it in order.
class WindowThread {
 public:
  PostToWindowThread Post() {
    return [this](std::function<void()> task) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
      }
      wake_.notify_all();
    };
  }
  // Runs the posted tasks until one of them calls Stop.
  void Serve() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      if (stopped_) return;
    }
  }
  void Stop() { stopped_ = true; }
  // Runs the tasks posted so far.
  void RunPending() {
    std::deque<std::function<void()>> tasks;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopped_{false};  // touched on the window thread only
};

// Records every call as RecordingUserInterface does, and the thread each was made on.
class ThreadRecordingInterface final : public RecordingUserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view text, MessageIcon icon, MessageButtons kind) override {
    threads.push_back(std::this_thread::get_id());
    return RecordingUserInterface::ShowMessage(text, icon, kind);
  }
  void SelectSettingsTab(SettingsTab tab) override {
    threads.push_back(std::this_thread::get_id());
    RecordingUserInterface::SelectSettingsTab(tab);
  }
  void ShowSettingsWindow() override {
    threads.push_back(std::this_thread::get_id());
    RecordingUserInterface::ShowSettingsWindow();
  }
  void ShowResultWindow() override {
    threads.push_back(std::this_thread::get_id());
    RecordingUserInterface::ShowResultWindow();
  }
  std::vector<std::thread::id> threads;
};

// One run: its session, canvas and user interface.
struct RunSetup {
  Session session;
  RecordingSurface surface;
  ScreenCanvas canvas{surface};
  ThreadRecordingInterface ui;
  bool completed{false};
};

// Runs setup's run on a worker thread, its calls handed to this thread.
void RunOnWorker(RunSetup& setup) {
  WindowThread window;
  HandOverInterface handOver(setup.ui, window.Post());
  std::thread worker([&] {
    setup.completed = RunAnalysis(setup.session, setup.canvas, handOver);
    window.Post()([&window] { window.Stop(); });
  });
  window.Serve();
  worker.join();
}

const std::vector<Specimen> kBroken = {{420, 6.0e4}, {400, 1.1e5}, {380, 1.4e5}, {350, 3.5e5},
                                       {330, 4.6e5}, {300, 1.1e6}, {280, 1.4e6}, {260, 2.9e6}};
const std::vector<Specimen> kRunOuts = {{250, 1.0e7}, {240, 1.2e7}};
// A stress range too narrow for the standard (without run-outs above it): the run asks whether to
// go on.
const std::vector<Specimen> kNarrow = {
    {239, 1e5}, {230, 2e5}, {220, 4e5}, {210, 8e5}, {200, 1.5e6}};

struct Case {
  std::string name;
  std::vector<Specimen> broken;
  std::vector<Specimen> runOuts;
  std::string modelName;
  double fatigueLimit;
  bool ignoreStressRange;
  MessageAnswer answer;  // to the run's question
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* axis : {"Semi-logarithmic", "Double logarithmic"}) {
    for (const char* word : {"linear model", "curve model", "bilinear model", "hyperbola model"}) {
      const std::string model = std::string(axis) + " " + word;
      cases.push_back({model, kBroken, kRunOuts, model, 245, false, MessageAnswer::Ok});
    }
  }
  cases.push_back({"narrow range, Ok",
                   kNarrow,
                   {},
                   "Semi-logarithmic linear model",
                   0,
                   false,
                   MessageAnswer::Ok});
  cases.push_back({"narrow range, Cancel",
                   kNarrow,
                   {},
                   "Semi-logarithmic linear model",
                   0,
                   false,
                   MessageAnswer::Cancel});
  cases.push_back({"range overridden",
                   kNarrow,
                   {},
                   "Double logarithmic curve model",
                   0,
                   true,
                   MessageAnswer::Ok});
  cases.push_back({"no fatigue limit", kBroken, kRunOuts, "Semi-logarithmic bilinear model", 0,
                   false, MessageAnswer::Ok});
  return cases;
}

void Prepare(RunSetup& setup, const Case& c) {
  setup.session.data = test::MakeDataSet(c.broken, c.runOuts);
  setup.session.data.fileTitle = "specimens.dat";
  setup.session.settings.modelName = c.modelName;
  setup.session.settings.fatigueLimit = c.fatigueLimit;
  setup.session.settings.ignoreStressRange = c.ignoreStressRange;
  setup.session.settings.psnEnabled = true;
  setup.ui.answer = c.answer;
}

// Every model, and runs that ask and stop: on the worker the run makes every call on the window
// thread, in the same order with the same texts, and ends with the same results to the bit, the
// same fields and the same picture as on the window thread alone.
TEST(HandOverInterface, WorkerRunEqualsTheRunOnOneThread) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    RunSetup direct;
    Prepare(direct, c);
    direct.completed = RunAnalysis(direct.session, direct.canvas, direct.ui);
    RunSetup worker;
    Prepare(worker, c);
    RunOnWorker(worker);

    EXPECT_EQ(worker.completed, direct.completed);
    EXPECT_EQ(worker.ui.events, direct.ui.events);
    EXPECT_FALSE(worker.ui.events.empty());
    for (const std::thread::id id : worker.ui.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(worker.session.result, direct.session.result);
    EXPECT_EQ(std::memcmp(&worker.session.result.standardDeviation,
                          &direct.session.result.standardDeviation, sizeof(double)),
              0);
    const ResultFields& a = worker.session.fields;
    const ResultFields& b = direct.session.fields;
    EXPECT_EQ(std::vector<std::string>({a.Text1, a.Text2, a.Text3, a.Text4, a.Text5, a.Text6,
                                        a.Text7, a.Text8, a.TreatFile}),
              std::vector<std::string>({b.Text1, b.Text2, b.Text3, b.Text4, b.Text5, b.Text6,
                                        b.Text7, b.Text8, b.TreatFile}));
    EXPECT_TRUE(worker.surface.Calls() == direct.surface.Calls());
  }
}

// The run's canvas at each call is the canvas as the run on one thread has it then: the window
// thread reads it while the worker waits.
TEST(HandOverInterface, CanvasAtEachCallIsTheRunsCanvasThen) {
  class CanvasAtCalls final : public RecordingUserInterface {
   public:
    explicit CanvasAtCalls(const RecordingSurface& surface) : surface_(surface) {}
    MessageAnswer ShowMessage(std::string_view text,
                              MessageIcon icon,
                              MessageButtons kind) override {
      calls.push_back(surface_.Calls().size());
      return RecordingUserInterface::ShowMessage(text, icon, kind);
    }
    void ShowSettingsWindow() override {
      calls.push_back(surface_.Calls().size());
      RecordingUserInterface::ShowSettingsWindow();
    }
    std::vector<std::size_t> calls;  // drawing calls on the canvas at each call

   private:
    const RecordingSurface& surface_;
  };
  const auto run = [](bool onWorker) {
    Session session;
    session.data = test::MakeDataSet(kNarrow);
    session.settings.modelName = "Semi-logarithmic linear model";
    RecordingSurface surface;
    ScreenCanvas canvas{surface};
    CanvasAtCalls ui(surface);
    if (onWorker) {
      WindowThread window;
      HandOverInterface handOver(ui, window.Post());
      std::thread worker([&] {
        RunAnalysis(session, canvas, handOver);
        window.Post()([&window] { window.Stop(); });
      });
      window.Serve();
      worker.join();
    } else {
      RunAnalysis(session, canvas, ui);
    }
    return ui.calls;
  };
  const std::vector<std::size_t> direct = run(false);
  ASSERT_GE(direct.size(), 2u);
  EXPECT_GT(direct.front(), 0u);
  EXPECT_EQ(run(true), direct);
}

// Cancel while a call waits to be made: the call is dropped unmade, the worker ends with
// RunCancelled, and a later call is not handed over at all.
TEST(HandOverInterface, CancelDropsTheCallNotYetMade) {
  RecordingUserInterface ui;
  WindowThread window;
  std::atomic<bool> posted{false};
  HandOverInterface handOver(ui, [&](std::function<void()> task) {
    window.Post()(std::move(task));
    posted = true;
  });
  bool cancelled = false;
  bool cancelledAgain = false;
  std::thread worker([&] {
    try {
      handOver.ShowMessage("asked", MessageIcon::Warning, MessageButtons::OkCancel);
    } catch (const RunCancelled&) {
      cancelled = true;
    }
    try {
      handOver.ShowResultWindow();
    } catch (const RunCancelled&) {
      cancelledAgain = true;
    }
  });
  while (!posted) std::this_thread::yield();
  handOver.Cancel();
  worker.join();
  window.RunPending();
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(cancelledAgain);
  EXPECT_TRUE(handOver.CancelRequested());
  EXPECT_TRUE(ui.events.empty());
}

// A call made on the window thread that throws rethrows on the worker.
TEST(HandOverInterface, FaultOfACallReachesTheWorker) {
  class Throwing final : public RecordingUserInterface {
   public:
    void ShowResultWindow() override { throw std::runtime_error("no window"); }
  } ui;
  WindowThread window;
  HandOverInterface handOver(ui, window.Post());
  std::string caught;
  std::thread worker([&] {
    try {
      handOver.ShowResultWindow();
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    window.Post()([&window] { window.Stop(); });
  });
  window.Serve();
  worker.join();
  EXPECT_EQ(caught, "no window");
}

// A user interface whose cancel turns on after the run has looked at it `after` times.
class CancellingInterface final : public RecordingUserInterface {
 public:
  explicit CancellingInterface(int after) : left_(after) {}
  bool CancelRequested() const override { return --left_ < 0; }
  mutable int left_;
};

// A run cancelled anywhere ends as stopped, with no message of its own and no result fields:
// cancelled at its first look (before the fit), inside the fit's iterations, between the P-S-N
// curves.
TEST(HandOverInterface, CancelledRunEndsAsStopped) {
  for (const char* model : {"Double logarithmic curve model", "Semi-logarithmic hyperbola model",
                            "Semi-logarithmic bilinear model", "Semi-logarithmic linear model"}) {
    const auto run = [model](CancellingInterface& ui, Session& session) {
      session.data = test::MakeDataSet(kBroken, kRunOuts);
      session.settings.modelName = model;
      session.settings.fatigueLimit = 245;
      session.settings.psnEnabled = true;
      RecordingSurface surface;
      ScreenCanvas canvas{surface};
      return RunAnalysis(session, canvas, ui);
    };
    CancellingInterface never(1 << 30);
    Session whole;
    ASSERT_TRUE(run(never, whole));
    for (const int after : {0, 1, 3, 6}) {
      SCOPED_TRACE(std::string(model) + " after " + std::to_string(after));
      CancellingInterface ui(after);
      Session session;
      EXPECT_FALSE(run(ui, session));
      ASSERT_LE(ui.messages.size(), never.messages.size());
      EXPECT_TRUE(std::equal(ui.messages.begin(), ui.messages.end(), never.messages.begin()));
      EXPECT_EQ(session.fields.Text2, "");
    }
  }
}

// The iterative fits look at the cancel once an iteration and end by RunCancelled.
TEST(HandOverInterface, FitsStopInsideTheirIterations) {
  const TestDataSet data = test::MakeDataSet(kBroken, kRunOuts);
  for (const char* model :
       {"Double logarithmic curve model", "Semi-logarithmic curve model",
        "Semi-logarithmic hyperbola model", "Semi-logarithmic bilinear model"}) {
    SCOPED_TRACE(model);
    AnalysisSettings settings;
    settings.modelName = model;
    settings.fatigueLimit = 245;
    // Uncancelled, the fit iterates at least twice; cancelled at its second look it stops.
    CancellingInterface ui(1);
    std::string remark;
    Engine engine(ui, remark);
    FitResult result;
    EXPECT_THROW(FitModel(engine, data, settings, result), RunCancelled);
    EXPECT_LT(ui.left_, 0);
  }
}

}  // namespace
}  // namespace sn
