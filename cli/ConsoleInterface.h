// The batch command's user interface: message boxes become lines on standard error.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/UserInterface.h"

namespace sn::cli {

// One message box as it was shown.
struct ShownMessage {
  std::string text;  // UTF-8, line breaks as kLineBreak
  MessageIcon icon{MessageIcon::None};
  MessageButtons buttons{MessageButtons::Ok};
};

// Prints every message box as one line, its line breaks shown as " / ", and keeps them for the
// summary. Questions (OK and Cancel) get the answer chosen on the command line; window requests
// have no console counterpart and are ignored.
class ConsoleInterface : public UserInterface {
 public:
  ConsoleInterface(std::ostream& out, MessageAnswer questionAnswer)
      : out_(out), answer_(questionAnswer) {}

  MessageAnswer ShowMessage(std::string_view text,
                            MessageIcon icon,
                            MessageButtons buttons) override;

  const std::vector<ShownMessage>& Messages() const { return messages_; }

 private:
  std::ostream& out_;
  MessageAnswer answer_;
  std::vector<ShownMessage> messages_;
};

// The message on one line: kLineBreak and any other line ending become " / ".
std::string OneLine(std::string_view text);

// Writes text to standard output; a failed write (a full device, a closed pipe) is reported
// through ui as the failure of an output and gives false. While a ConsoleCapture lives on the
// calling thread the text goes to its buffer instead.
bool WriteToStandardOutput(std::string_view text, UserInterface& ui);

// Standard error of the calling thread: the process's, or the buffer of the ConsoleCapture that
// lives on the thread.
std::ostream& StandardError();

// While it lives, what the calling thread's run prints to standard output and standard error
// (through WriteToStandardOutput and StandardError) is kept in its buffers. snfit --each runs
// several files at once and prints each file's text whole, in the order of the files, so that
// their lines never interleave. One capture per thread at a time; it ends on the thread that
// made it.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string Output() const { return output_; }
  std::string Error() const { return error_.str(); }

 private:
  friend bool WriteToStandardOutput(std::string_view text, UserInterface& ui);
  friend std::ostream& StandardError();
  std::string output_;
  std::ostringstream error_;
};

}  // namespace sn::cli
