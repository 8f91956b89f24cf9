// Program start of the S-N curve analysis: the settings window opens first; a data file named on
// the command line is opened as its Open button opens one.
#include <QApplication>
#include <QStringList>
#include <optional>
#include <string>

#include "app/Application.h"
#include "app/GuardedApplication.h"
#include "app/ProgramIcon.h"
#include "app/ToolkitTranslations.h"
#include "app/WindowFont.h"

int main(int argc, char* argv[]) {
  sn::app::GuardedApplication program(argc, argv);
  // Where QSettings keeps the recent files and the import mappings.
  QCoreApplication::setOrganizationName(QStringLiteral("sncurve"));
  QCoreApplication::setApplicationName(QStringLiteral("sncurve"));
  sn::app::InstallToolkitTranslations(program);
  QApplication::setWindowIcon(sn::app::ProgramIcon());
  QApplication::setFont(sn::app::WindowFont());
  // The program ends by its End command or the result window's close box, never because the
  // settings window was the last one to close.
  QApplication::setQuitOnLastWindowClosed(false);

  sn::app::QtMessagePort messages;
  program.SetMessagePort(&messages);
  sn::app::QtDialogPort dialogs;
  sn::app::HostSystemServices system;
  sn::app::Application app(
      {messages, dialogs, system, QStringLiteral(SN_HELP_FILE), [] { QCoreApplication::exit(0); }});

  const QStringList arguments = QApplication::arguments();
  std::optional<std::string> dataFile;
  if (arguments.size() > 1) dataFile = arguments[1].toStdString();
  app.Start(dataFile);
  return QApplication::exec();
}
