// The analysis run's user interface on a worker thread: each question and window request handed
// to the window thread, where the windows answer it, while the worker waits for the answer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "core/UserInterface.h"

namespace sn {

// Runs a task on the window thread some time later, in the order the tasks were posted (the
// windows: a queued call on their event loop). It may be called from any thread.
using PostToWindowThread = std::function<void(std::function<void()>)>;

// Makes a call handed over, on the window thread: the windows' bookkeeping around it (what they
// show while the worker waits) and the call itself.
using WindowCallFrame = std::function<MessageAnswer(const std::function<MessageAnswer()>& call)>;

// The user interface a run on a worker thread talks to. Every call is posted to the window thread,
// made there on windowUi, and the worker waits until it has returned; so the run's questions come
// in the run's order, with its texts, and the answers are the windows' answers, exactly as when the
// run works on the window thread itself. While a call is made, the worker is waiting: the window
// thread may read what the run has drawn and written so far.
//
// Cancel asks the run to stop: CancelRequested turns true, a call not yet begun on the window
// thread is dropped, and the worker waiting for it (or calling after it) ends by RunCancelled. A
// call already begun (a message box on screen) is waited for. Posted tasks hold what they need by
// shared ownership and do nothing once dropped, so this object may go before they run; windowUi
// must outlive every task that may still run.
class HandOverInterface final : public UserInterface {
 public:
  // frame, when given, makes each call on the window thread (once it is sure to be made).
  HandOverInterface(UserInterface& windowUi,
                    PostToWindowThread post,
                    WindowCallFrame frame = nullptr);

  MessageAnswer ShowMessage(std::string_view text,
                            MessageIcon icon,
                            MessageButtons buttons) override;
  void SelectSettingsTab(SettingsTab tab) override;
  void ChooseFatigueLimitKnown() override;
  void FocusFatigueLimitBox() override;
  void ShowSettingsWindow() override;
  void ShowResultWindow() override;
  bool CancelRequested() const override;

  // From any thread: the user cancels the run.
  void Cancel();

 private:
  struct Channel {
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> cancelled{false};
  };
  // Makes call(windowUi) on the window thread and returns its answer once it has returned.
  MessageAnswer HandOver(std::function<MessageAnswer(UserInterface&)> call);
  // The same for one of the window requests without an answer.
  void HandOverRequest(void (UserInterface::*request)());

  UserInterface& windowUi_;
  PostToWindowThread post_;
  WindowCallFrame frame_;
  std::shared_ptr<Channel> channel_;
};

}  // namespace sn
