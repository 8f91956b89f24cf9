// The analysis run's user interface on a worker thread, each call made on the window thread.
#include "analysis/HandOverInterface.h"

#include <exception>
#include <string>
#include <utility>

namespace sn {
namespace {

// One call handed over, shared by the waiting worker and the task on the window thread; guarded
// by the channel's mutex.
struct Request {
  bool begun{false};    // the window thread has started the call
  bool done{false};     // the call has returned (or thrown)
  bool dropped{false};  // the worker stopped waiting before the call began: it is not made
  MessageAnswer answer{MessageAnswer::Ok};
  std::exception_ptr fault;  // what the call threw, rethrown on the worker
};

}  // namespace

HandOverInterface::HandOverInterface(UserInterface& windowUi,
                                     PostToWindowThread post,
                                     WindowCallFrame frame)
    : windowUi_(windowUi),
      post_(std::move(post)),
      frame_(std::move(frame)),
      channel_(std::make_shared<Channel>()) {}

MessageAnswer HandOverInterface::HandOver(std::function<MessageAnswer(UserInterface&)> call) {
  if (CancelRequested()) throw RunCancelled{};
  auto request = std::make_shared<Request>();
  std::shared_ptr<Channel> channel = channel_;
  UserInterface* ui = &windowUi_;
  post_([channel, request, ui, frame = frame_, call = std::move(call)] {
    {
      const std::lock_guard<std::mutex> lock(channel->mutex);
      if (request->dropped) return;
      request->begun = true;
    }
    MessageAnswer answer = MessageAnswer::Ok;
    std::exception_ptr fault;
    try {
      answer = frame ? frame([&] { return call(*ui); }) : call(*ui);
    } catch (...) {
      fault = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(channel->mutex);
      request->answer = answer;
      request->fault = fault;
      request->done = true;
    }
    channel->wake.notify_all();
  });
  std::unique_lock<std::mutex> lock(channel->mutex);
  channel->wake.wait(
      lock, [&] { return request->done || (!request->begun && channel->cancelled.load()); });
  if (!request->done) {
    request->dropped = true;
    throw RunCancelled{};
  }
  if (request->fault) std::rethrow_exception(request->fault);
  return request->answer;
}

MessageAnswer HandOverInterface::ShowMessage(std::string_view text,
                                             MessageIcon icon,
                                             MessageButtons buttons) {
  return HandOver([text = std::string(text), icon, buttons](UserInterface& ui) {
    return ui.ShowMessage(text, icon, buttons);
  });
}

void HandOverInterface::HandOverRequest(void (UserInterface::*request)()) {
  HandOver([request](UserInterface& ui) {
    (ui.*request)();
    return MessageAnswer::Ok;
  });
}

void HandOverInterface::SelectSettingsTab(SettingsTab tab) {
  HandOver([tab](UserInterface& ui) {
    ui.SelectSettingsTab(tab);
    return MessageAnswer::Ok;
  });
}

void HandOverInterface::ChooseFatigueLimitKnown() {
  HandOverRequest(&UserInterface::ChooseFatigueLimitKnown);
}

void HandOverInterface::FocusFatigueLimitBox() {
  HandOverRequest(&UserInterface::FocusFatigueLimitBox);
}

void HandOverInterface::ShowSettingsWindow() {
  HandOverRequest(&UserInterface::ShowSettingsWindow);
}

void HandOverInterface::ShowResultWindow() { HandOverRequest(&UserInterface::ShowResultWindow); }

bool HandOverInterface::CancelRequested() const {
  return channel_->cancelled.load(std::memory_order_relaxed);
}

// The flag is set under the mutex, so that a worker about to wait sees it or is woken.
void HandOverInterface::Cancel() {
  {
    const std::lock_guard<std::mutex> lock(channel_->mutex);
    channel_->cancelled.store(true);
  }
  channel_->wake.notify_all();
}

}  // namespace sn
