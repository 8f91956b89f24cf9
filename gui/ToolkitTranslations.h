// The toolkit's own texts in Japanese: the buttons, labels and titles of the standard dialogs
// (OK and Cancel, the file dialog's "Look in", the colour dialog's labels) and of the text boxes'
// context menus.
#pragma once

class QCoreApplication;

namespace sn::gui {

// Loads the toolkit's Japanese translations from its translations folder (Debian package
// qt6-translations-l10n) and installs them into program. False when they are not installed: the
// toolkit then shows its English texts.
bool InstallToolkitTranslations(QCoreApplication& program);

}  // namespace sn::gui
