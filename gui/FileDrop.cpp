// Files dropped onto a window.
#include "gui/FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <utility>

namespace sn::gui {
namespace {

std::vector<std::string> LocalFiles(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

class FileDropFilter final : public QObject {
 public:
  FileDropFilter(QObject* parent, std::function<void(const std::vector<std::string>&)> open)
      : QObject(parent), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (LocalFiles(drag->mimeData()).empty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::vector<std::string> paths = LocalFiles(drop->mimeData());
      if (paths.empty()) return false;
      drop->acceptProposedAction();
      // The dragging program waits until the drop event returns: the files are opened (and an
      // import dialog shown) only after it has, by a call queued on this window's thread.
      QMetaObject::invokeMethod(
          this, [open = open_, paths] { open(paths); }, Qt::QueuedConnection);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(const std::vector<std::string>&)> open_;
};

}  // namespace

void AcceptFileDrops(QWidget* window, std::function<void(const std::vector<std::string>&)> open) {
  window->setAcceptDrops(true);
  window->installEventFilter(new FileDropFilter(window, std::move(open)));
}

}  // namespace sn::gui
