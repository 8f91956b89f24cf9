// Program start of the S-N curve analysis: the settings window opens first; a data file named on
// the command line is opened as its Open button opens one.
#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <clocale>
#include <optional>
#include <string>

#include "gui/Application.h"
#include "gui/GuardedApplication.h"
#include "gui/ProgramIcon.h"
#include "gui/SettingsStore.h"
#include "gui/ToolkitTranslations.h"
#include "gui/WindowFont.h"

namespace {

// The manual the Help menu opens: the installed copy beside the program when there is one, else
// the file fixed at build time (the source tree's manual for a program run from its build folder).
QString HelpFile() {
#ifdef SN_INSTALLED_HELP_FILE
  const QFileInfo installed(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                            QStringLiteral(SN_INSTALLED_HELP_FILE));
  if (installed.isFile()) return installed.canonicalFilePath();
#endif
  return QStringLiteral(SN_HELP_FILE);
}

}  // namespace

int main(int argc, char* argv[]) {
  sn::gui::GuardedApplication program(argc, argv);
  // The application takes the environment's locale; the results file, the equation and every
  // number read from a box keep the decimal point whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  // Where QSettings keeps the recent files and the import mappings.
  sn::gui::NameSettingsStore();
  sn::gui::InstallToolkitTranslations(program);
  QApplication::setWindowIcon(sn::gui::ProgramIcon());
  QApplication::setFont(sn::gui::WindowFont());
  // The program ends by its End command or the result window's close box, never because the
  // settings window was the last one to close.
  QApplication::setQuitOnLastWindowClosed(false);

  sn::gui::QtMessagePort messages;
  program.SetMessagePort(&messages);
  sn::gui::QtDialogPort dialogs;
  sn::gui::HostSystemServices system;
  sn::gui::Application app(
      {messages, dialogs, system, HelpFile(), [] { QCoreApplication::exit(0); }});

  const QStringList arguments = QApplication::arguments();
  std::optional<std::string> dataFile;
  if (arguments.size() > 1) dataFile = arguments[1].toStdString();
  app.Start(dataFile);
  return QApplication::exec();
}
