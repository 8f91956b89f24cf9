// The batch command's user interface on the console.
#include "cli/ConsoleInterface.h"

#include <iostream>
#include <string>

#include "output/BitmapFile.h"
#include "output/FileReplace.h"

namespace sn::cli {
namespace {

// The capture of the calling thread's console, if one lives.
thread_local ConsoleCapture* capture = nullptr;

}  // namespace

ConsoleCapture::ConsoleCapture() { capture = this; }

ConsoleCapture::~ConsoleCapture() { capture = nullptr; }

std::ostream& StandardError() { return capture != nullptr ? capture->error_ : std::cerr; }

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      line += c;
      continue;
    }
    // A line feed and carriage return in either order count as one break.
    if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c) {
      ++i;
    }
    line += " / ";
  }
  return line;
}

MessageAnswer ConsoleInterface::ShowMessage(std::string_view text,
                                            MessageIcon icon,
                                            MessageButtons buttons) {
  out_ << OneLine(text) << '\n' << std::flush;
  messages_.push_back({std::string(text), icon, buttons});
  return buttons == MessageButtons::OkCancel ? answer_ : MessageAnswer::Ok;
}

bool WriteToStandardOutput(std::string_view text, UserInterface& ui) {
  if (capture != nullptr) {
    capture->output_ += text;
    return true;
  }
  std::cout << std::flush;
  std::string reason;
  if (WriteStandardOutput(text, reason)) return true;
  ReportWriteFailure(kMsgImageNotCreated, "標準出力", reason, ui);
  return false;
}

}  // namespace sn::cli
