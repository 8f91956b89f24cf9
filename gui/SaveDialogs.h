// The result window's save dialogs: their title and the file name each proposes.
#pragma once

#include <QString>
#include <string>

namespace sn::gui {

// The title of every save dialog of the result window.
QString SaveTitle();

// The name a save proposes: the file title up to its first "." followed by extension, or the
// whole title followed by extension when it has no "." (a data file named without an extension
// still gets its outputs saved).
QString ProposedSaveName(const std::string& fileTitle, const QString& extension);

}  // namespace sn::gui
