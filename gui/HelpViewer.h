// The program's help viewer: a window that shows the HTML manual with its links.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "gui/MessageBox.h"

namespace sn::gui {

// Caption of the help window and of its own messages.
inline const QString kHelpViewerTitle = QStringLiteral("S-N曲線解析 ヘルプ");

// The manual's window; Esc and Ctrl+W close it.
class HelpWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Shows the manual at path at its first page. A file that cannot be found is reported by the
  // viewer in a message box of its own; the window then stays as it was.
  bool Open(const QString& path, MessagePort& messages, QWidget* owner);

  QTextBrowser* HelpBrowser;
};

}  // namespace sn::gui
