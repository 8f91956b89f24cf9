// The result window's save dialogs.
#include "gui/SaveDialogs.h"

namespace sn::gui {

QString SaveTitle() { return QStringLiteral("名前を付けて保存"); }

QString ProposedSaveName(const std::string& fileTitle, const QString& extension) {
  const QString title = QString::fromStdString(fileTitle);
  const qsizetype dot = title.indexOf(QLatin1Char('.'));
  return (dot < 0 ? title : title.left(dot)) + extension;
}

}  // namespace sn::gui
