// Modal message boxes of the windows: the seam between the program's messages and QMessageBox.
#pragma once

#include <QString>
#include <string_view>

#include "core/UserInterface.h"

class QWidget;

namespace sn::gui {

// The application's title: heading of the message boxes, start of the version dialog's caption.
inline const QString kApplicationTitle = QStringLiteral("S-N曲線解析");

// A message as the program hands it over; lines are broken by kLineBreak ("\n\r").
QString MessageText(std::string_view text);

// Shows one modal message box and returns the user's answer. The windows hold one instance; the
// window tests replace it with a recorder that answers from a script.
class MessagePort {
 public:
  virtual ~MessagePort() = default;
  virtual MessageAnswer Show(QWidget* owner,
                             const QString& caption,
                             const QString& text,
                             MessageIcon icon,
                             MessageButtons buttons) = 0;
};

// QMessageBox: OK, or OK and Cancel with OK as the default; Esc answers Cancel where there is one.
class QtMessagePort final : public MessagePort {
 public:
  MessageAnswer Show(QWidget* owner,
                     const QString& caption,
                     const QString& text,
                     MessageIcon icon,
                     MessageButtons buttons) override;
};

}  // namespace sn::gui
