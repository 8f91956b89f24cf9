// The five files opened last, kept between runs of the program (QSettings), and the button
// whose menu opens one of them again.
#pragma once

#include <QStringList>
#include <functional>
#include <string>

#include "gui/SettingsStore.h"

class QToolButton;
class QWidget;

namespace sn::gui {

inline constexpr int kRecentFileCount = 5;

// The remembered files, the newest first.
QStringList RecentFiles();
// Puts path first in the list (once), keeping the newest five.
void AddRecentFile(const QString& path);

// A button "最近のファイル" whose menu lists the recent files when it opens; choosing one
// calls open with its path.
QToolButton* NewRecentFilesButton(QWidget* parent,
                                  const char* name,
                                  std::function<void(const std::string&)> open);

}  // namespace sn::gui
