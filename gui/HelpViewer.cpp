// The program's help viewer.
#include "gui/HelpViewer.h"

#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/Controls.h"
#include "gui/ProgramIcon.h"
#include "gui/WindowFont.h"

namespace sn::gui {

// Qt::Window makes this a top-level window even when it has a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(kHelpViewerTitle);
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  resize(720, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  HelpBrowser = new QTextBrowser(this);
  HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
  // External links go to the desktop's handler.
  HelpBrowser->setOpenExternalLinks(true);
  layout->addWidget(HelpBrowser);
  CloseWithEscapeAndCtrlW(this);
}

bool HelpWindow::Open(const QString& path, MessagePort& messages, QWidget* owner) {
  const QFileInfo file(path);
  // A directory or an unreadable file also fails; then the window is neither shown nor changed.
  if (!file.isFile() || !file.isReadable()) {
    messages.Show(owner, kHelpViewerTitle,
                  QStringLiteral("ヘルプ ファイル %1 が見つかりません。").arg(path),
                  MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  // An absolute file URL lets the manual's relative links resolve against its folder.
  HelpBrowser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  // Raising and activating bring an already open window to the front.
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace sn::gui
