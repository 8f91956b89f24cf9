// The port through which the reader, the engine and the analysis run ask for message boxes and
// window changes. The windows, the batch command and the tests each implement it.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <string>
#include <string_view>

namespace sn {

enum class MessageIcon { None, Warning, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

// Thrown where a run looks whether the user has cancelled it (UserInterface::CancelRequested):
// the run ends as a stopped run, and nothing of it is reported to the user.
struct RunCancelled {};

// A line break inside a message: line feed, then carriage return.
inline constexpr std::string_view kLineBreak = "\n\r";

// Tabs of the settings window's tab control SSTab1 that the run turns to.
enum class SettingsTab {
  ModelSelection = 1,
  FatigueLimit = 2,
  PsnCurves = 3,
  AnalysisOptions = 4,
  Display = 5
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal message box with the application's title; text is UTF-8 with kLineBreak breaks.
  virtual MessageAnswer ShowMessage(std::string_view text,
                                    MessageIcon icon,
                                    MessageButtons buttons) = 0;
  // Window requests of the analysis run; the batch command ignores them.
  virtual void SelectSettingsTab(SettingsTab /*tab*/) {}
  virtual void ChooseFatigueLimitKnown() {}
  virtual void FocusFatigueLimitBox() {}
  virtual void ShowSettingsWindow() {}
  virtual void ShowResultWindow() {}
  // Whether the user has asked the run in progress to stop: the fits read it once an iteration
  // and the run between its steps. It may be read on any thread and must cost no more than an
  // atomic load; the batch command and the windows' own thread never cancel.
  virtual bool CancelRequested() const { return false; }
};

}  // namespace sn
