// The result window's save dialogs: the kinds of file it saves with their filters, the name
// each proposes, and the questions asked before a chosen path is written.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "gui/CommonDialog.h"

namespace sn::gui {

// The kinds of file the program saves from its windows.
enum class SaveKind {
  Results,      // the standard's results file
  Metafile,     // the enhanced metafile
  Bitmap,       // the canvas as a bitmap
  Svg,          // the diagram as SVG
  Pdf,          // the diagram as PDF
  Png,          // the diagram as high-resolution PNG
  CurvePoints,  // the curve points as CSV
  Report,       // the analysis report as PDF
  Statistics,   // a table of the statistics window as CSV
};

// What the save dialog of a kind shows and remembers.
struct SaveKindInfo {
  QString title;       // the dialog's title
  QString filter;      // description|pattern pairs, the kind's own first
  QString extension;   // the extension of the name it proposes, with its dot
  QString folderKind;  // the key of the folder remembered for the kind
};
const SaveKindInfo& SaveKindOf(SaveKind kind);

// The name a save proposes: the file title up to its first "." followed by extension, or the
// whole title followed by extension when it has no "." (a data file named without an extension
// still gets its outputs saved).
QString ProposedSaveName(const std::string& fileTitle, const QString& extension);

// The extension of path (lower case, with its dot) when it belongs to another kind of file the
// program writes or reads and the kind's filter does not list it (".pdf" for a results file);
// empty for the kind's own extensions, an unknown one or none.
QString ForeignExtension(const QString& path, SaveKind kind);

// Whether path names one of files: the same file through any link (device and inode). A path
// that names no existing file names none.
bool NamesOneOf(const std::string& path, const std::vector<std::string>& files);

// The questions before a save; each is answered OK (save) or Cancel (write nothing).
std::string AskOtherExtensionText(const QString& extension);
std::string AskOverwriteDataText(const std::string& path);

// The checks on a chosen path: a foreign extension, then a path naming one of the loaded data
// files, each asked through ui. True when the save may go on.
bool ConfirmSavePath(const std::string& path,
                     SaveKind kind,
                     const std::vector<std::string>& dataFiles,
                     UserInterface& ui);

// A save's dialog and checks: the kind's title and filter, the name proposed from dataTitle
// (the analysed data file's name; empty: the name the dialog last returned), the folder
// remembered for the kind, then ConfirmSavePath. The chosen file, or an empty one when the
// user cancelled the dialog or a question.
FileChoice AskSavePath(CommonDialog& dialog,
                       SaveKind kind,
                       const std::string& dataTitle,
                       const std::vector<std::string>& dataFiles,
                       UserInterface& ui);

}  // namespace sn::gui
