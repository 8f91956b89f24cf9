// Modal message boxes of the windows on QMessageBox.
#include "gui/MessageBox.h"

#include <QMessageBox>

namespace sn::gui {

QString MessageText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // A line break of the program's messages is LF CR; Qt breaks a label's line at the LF alone.
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return shown;
}

MessageAnswer QtMessagePort::Show(QWidget* owner,
                                  const QString& caption,
                                  const QString& text,
                                  MessageIcon icon,
                                  MessageButtons buttons) {
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  if (icon == MessageIcon::Warning) boxIcon = QMessageBox::Warning;
  if (icon == MessageIcon::Information) boxIcon = QMessageBox::Information;
  QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("MessageBox"));
  if (buttons == MessageButtons::OkCancel) {
    box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  }
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace sn::gui
