// The version dialog frmAbout: the program's icon, its version, an etched separator, and the OK
// and system-information buttons.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "gui/MessageBox.h"
#include "gui/SystemInfo.h"

namespace sn::gui {

// "ﾊﾞｰｼﾞｮﾝ " and the program's major, minor and revision numbers: "ﾊﾞｰｼﾞｮﾝ 2.0.3".
QString VersionText();

class VersionDialog final : public QDialog {
  Q_OBJECT

 public:
  VersionDialog(QWidget* owner, MessagePort& messages, SystemServices& system);

  void cmdSysInfo_Click();

  // Controls, named as the dialog names them (also their objectName).
  QLabel* picIcon;
  QLabel* lblVersion;
  QFrame* Line1;  // the grey line of the etched separator
  QFrame* Line2;  // the white line beneath it
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;

 private:
  MessagePort& messages_;
  SystemServices& system_;
};

}  // namespace sn::gui
