// A user interface for the benchmarks: answers every message box at once and counts them.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/UserInterface.h"

namespace sn::bench {

class CountingUserInterface : public UserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view /*text*/,
                            MessageIcon /*icon*/,
                            MessageButtons /*buttons*/) override {
    ++shown;
    return MessageAnswer::Ok;
  }
  std::int64_t shown{0};  // message boxes so far
};

}  // namespace sn::bench
