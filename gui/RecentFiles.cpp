// The five files opened last and the button that opens them again.
#include "gui/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <utility>

namespace sn::gui {
namespace {

// Settings key of the list, newest path first.
const QString kKey = QStringLiteral("recentFiles");

}  // namespace

QStringList RecentFiles() {
  // Without a named settings store there is no list; a stored list longer than five is cut to its
  // newest five.
  if (!SettingsStoreNamed()) return {};
  QStringList files = QSettings().value(kKey).toStringList();
  while (files.size() > kRecentFileCount) files.removeLast();
  return files;
}

void AddRecentFile(const QString& path) {
  if (!SettingsStoreNamed()) return;
  // Absolute paths make one file reached by different relative paths count once. Adding c to [a,
  // b, c, d, e] gives [c, a, b, d, e]; adding f gives [f, a, b, c, d].
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kRecentFileCount) files.removeLast();
  QSettings().setValue(kKey, files);
}

QToolButton* NewRecentFilesButton(QWidget* parent,
                                  const char* name,
                                  std::function<void(const std::string&)> open) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(QStringLiteral("最近のファイル"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  // The menu is rebuilt each time it opens, so it lists files added since the button was made.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, open = std::move(open)] {
    menu->clear();
    const QStringList files = RecentFiles();
    if (files.isEmpty()) menu->addAction(QStringLiteral("(なし)"))->setEnabled(false);
    int number = 0;
    for (const QString& file : files) {
      // The & makes the number 1 to 5 the item's keyboard mnemonic.
      const QString text =
          QStringLiteral("&%1 %2").arg(++number).arg(QDir::toNativeSeparators(file));
      QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                       [open, file] { open(file.toStdString()); });
    }
  });
  return button;
}

}  // namespace sn::gui
