// Loading the toolkit's Japanese translations.
#include "gui/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sn::gui {

// The program speaks Japanese whatever the system's language, so the catalogue is chosen by name
// rather than by the user's locale. "qt_ja" is the toolkit's meta catalogue that loads
// qtbase_ja and the other modules' catalogues beside it.
bool InstallToolkitTranslations(QCoreApplication& program) {
  auto* translator = new QTranslator(&program);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                        QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  return QCoreApplication::installTranslator(translator);
}

}  // namespace sn::gui
