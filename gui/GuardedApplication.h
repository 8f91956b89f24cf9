// The program's QApplication: a command whose handler fails with an exception (out of memory
// included) ends with a message, and the program goes on.
#pragma once

#include <QApplication>

#include "gui/MessageBox.h"

namespace sn::gui {

// Messages shown when a command ends with an exception.
inline const QString kMsgOutOfMemory = QStringLiteral("メモリが不足したため、操作を中止しました。");
inline const QString kMsgCommandFailed =
    QStringLiteral("予期しないエラーのため、操作を中止しました。");

class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  // Where the message of a failed command goes; none: the message is not shown.
  void SetMessagePort(MessagePort* port) { messages_ = port; }

  // Every event handler, and with it every menu command and button, runs through here: an
  // exception ends that handler with kMsgOutOfMemory or kMsgCommandFailed (and the exception's
  // text) instead of ending the program.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const QString& text) noexcept;

  MessagePort* messages_{nullptr};
};

}  // namespace sn::gui
