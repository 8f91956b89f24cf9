// The program's QApplication, which ends a failing command with a message.
#include "gui/GuardedApplication.h"

#include <exception>
#include <new>

namespace sn::gui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    Report(kMsgOutOfMemory);
  } catch (const std::exception& e) {
    Report(kMsgCommandFailed + QStringLiteral("\n\r(") + QString::fromUtf8(e.what()) +
           QStringLiteral(")"));
  } catch (...) {
    Report(kMsgCommandFailed);
  }
  return false;
}

void GuardedApplication::Report(const QString& text) noexcept {
  if (messages_ == nullptr) return;
  try {
    messages_->Show(nullptr, kApplicationTitle, text, MessageIcon::None, MessageButtons::Ok);
  } catch (...) {
    // Nothing more can be said when not even the message can be shown.
  }
}

}  // namespace sn::gui
