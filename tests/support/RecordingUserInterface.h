// A user interface for the tests: records every message box and window request, and answers a
// question as the test says.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/UserInterface.h"

namespace sn::test {

class RecordingUserInterface : public UserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view text, MessageIcon icon, MessageButtons kind) override {
    messages.emplace_back(text);
    icons.push_back(icon);
    buttons.push_back(kind);
    events.push_back("message " + std::string(text));
    return kind == MessageButtons::OkCancel ? answer : MessageAnswer::Ok;
  }
  void SelectSettingsTab(SettingsTab tab) override {
    events.push_back("tab " + std::to_string(static_cast<int>(tab)));
  }
  void ChooseFatigueLimitKnown() override { events.push_back("optFLKnown_Main"); }
  void FocusFatigueLimitBox() override { events.push_back("focus txtFatigueLimit_Main"); }
  void ShowSettingsWindow() override { events.push_back("show frmMain"); }
  void ShowResultWindow() override { events.push_back("show frmDraw"); }

  // Every message box so far had no icon and an OK button only.
  bool PlainOk() const {
    return std::all_of(icons.begin(), icons.end(),
                       [](MessageIcon icon) { return icon == MessageIcon::None; }) &&
           std::all_of(buttons.begin(), buttons.end(),
                       [](MessageButtons kind) { return kind == MessageButtons::Ok; });
  }

  // Forgets everything recorded so far; the answer stays.
  void Clear() {
    messages.clear();
    icons.clear();
    buttons.clear();
    events.clear();
  }

  MessageAnswer answer{MessageAnswer::Cancel};  // the answer to an OK/Cancel question
  std::vector<std::string> messages;            // the text of each message box, in order
  std::vector<MessageIcon> icons;               // the icon of each message box
  std::vector<MessageButtons> buttons;          // the buttons of each message box
  std::vector<std::string> events;  // "message <text>" and the window requests, in order
};

}  // namespace sn::test
