// A user interface that shows nothing and answers every question with OK: the engine's fits run
// for the statistics without message boxes. Core only.
#pragma once

#include "core/UserInterface.h"

namespace sn::stats {

class SilentInterface final : public UserInterface {
 public:
  MessageAnswer ShowMessage(std::string_view, MessageIcon, MessageButtons) override {
    return MessageAnswer::Ok;
  }
};

}  // namespace sn::stats
