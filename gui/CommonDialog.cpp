// The open, save and colour dialogs, the dialog objects that remember their last answers, and
// the folders remembered per kind of file.
#include "gui/CommonDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>

#include "gui/Controls.h"
#include "gui/SettingsStore.h"

namespace sn::gui {
namespace {

// Where the remembered folders live: the user's settings of the program, one key per kind.
constexpr char kFolderGroup[] = "folders/";

QStringList NameFilterList(const QString& filter) {
  // Matches only a final parenthesised group that holds an asterisk, with the blanks around it. A
  // description such as "Data (version 2)" therefore keeps its parentheses.
  static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(ownPatterns);
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries;
}

// Packs red into the low byte, green into the next and blue into the third, dropping alpha.
// QColor(255, 0, 0) gives 0x0000FF and QColor(0, 0, 255) gives 0xFF0000.
Colour FromQColor(const QColor& c) {
  return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
         static_cast<Colour>(c.blue()) << 16;
}

// Icons and type names of the file dialog's entries from their names alone. The toolkit's own
// provider reads a file's first bytes to tell its type, which never returns on a file such as
// /proc/kmsg and blocks on a pipe without a writer.
class NameOnlyIconProvider final : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;

  // Folders get the generic folder icon and everything else the generic file icon, so no entry has
  // to be examined to choose one.
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
    return icon(QAbstractFileIconProvider::File);
  }

  // The MIME database is asked with MatchExtension, so only the name is used. It returns the
  // type's readable comment when it has one, else its name such as "text/plain".
  QString type(const QFileInfo& info) const override {
    if (!info.isFile()) return QFileIconProvider::type(info);  // folders and the like: no read
    const QMimeType mime =
        mimeTypes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeDatabase mimeTypes_;
};

// Builds a non-native dialog from the request. Gives the first selected path, or nothing when the
// user cancels or selects nothing.
std::optional<QString> RunFileDialog(QWidget* owner, const FileRequest& request, bool save) {
  NameOnlyIconProvider icons;  // outlives the dialog that uses it
  QFileDialog dialog(owner, request.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only an open with mustExist insists on an existing file; saves and other opens accept any name
  // typed.
  dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
  dialog.setNameFilters(NameFilterList(request.filter));
  // An out-of-range filterIndex falls back to the first entry, so some entry is always selected
  // when the filter has any.
  const QString selected = QtSelectedFilter(request.filter, request.filterIndex);
  dialog.selectNameFilter(selected);
  if (save) {
    // Under the entry "Data (*.csv)" a typed "report" is returned as "report.csv"; under "*.*" the
    // suffix is empty and nothing is added. The connection keeps the suffix in step with later
    // filter changes. The lambda's reference to the dialog stays valid because the dialog is also
    // the connection's context.
    dialog.setDefaultSuffix(FilterExtension(selected));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& entry) { dialog.setDefaultSuffix(FilterExtension(entry)); });
  }
  // The name is offered inside the starting folder chosen above.
  if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

QString QtNameFilters(const QString& filter) { return NameFilterList(filter).join(";;"); }

// The index is 1-based: with three entries, 2 gives the second, while 0 or 4 gives the first. An
// empty filter gives an empty string.
QString QtSelectedFilter(const QString& filter, int index) {
  const QStringList entries = NameFilterList(filter);
  if (entries.isEmpty()) return {};
  return index >= 1 && index <= entries.size() ? entries[index - 1] : entries.first();
}

// Takes the first "*.ext" right after the opening parenthesis that is followed by a blank or ")".
// "Data (*.txt *.log)" gives "txt". "All (*.*)" gives nothing, since "*" is not in the character
// class.
QString FilterExtension(const QString& qtFilterEntry) {
  static const QRegularExpression firstPattern(
      QStringLiteral("\\(\\s*\\*\\.([A-Za-z0-9_]+)[\\s)]"));
  const QRegularExpressionMatch match = firstPattern.match(qtFilterEntry);
  return match.hasMatch() ? match.captured(1) : QString();
}

std::string FileTitleOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// The key is "folders/" followed by the kind. A stored folder that is no longer a directory reads
// as empty, so the dialog does not start in a folder that has gone.
QString LastFolder(const QString& kind) {
  const QString folder = ProgramSettings().value(QLatin1String(kFolderGroup) + kind).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// Stores the folder of the file, not the file itself: "/srv/out/r.csv" is kept as "/srv/out".
void RememberFolder(const QString& kind, const QString& filePath) {
  QSettings settings = ProgramSettings();
  settings.setValue(QLatin1String(kFolderGroup) + kind, QFileInfo(filePath).absolutePath());
}

std::optional<QString> QtDialogPort::AskOpenFile(QWidget* owner, const FileRequest& request) {
  return RunFileDialog(owner, request, false);
}

std::optional<QString> QtDialogPort::AskSaveFile(QWidget* owner, const FileRequest& request) {
  return RunFileDialog(owner, request, true);
}

// QColorDialog returns an invalid colour on cancel, which becomes nothing here.
std::optional<Colour> QtDialogPort::AskColour(QWidget* owner, Colour initial) {
  const QColor chosen = QColorDialog::getColor(ToQtColour(initial), owner);
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

QString CommonDialog::StartFolder(const QString& kind) const {
  const QString folder = LastFolder(kind);
  return folder.isEmpty() ? LastFolder(QString::fromLatin1(kDataFiles)) : folder;
}

// A cancel or an empty path returns an empty FileChoice and leaves both the remembered name and
// the remembered folder unchanged.
FileChoice CommonDialog::Remember(const std::optional<QString>& path, const QString& kind) {
  if (!path || path->isEmpty()) return {};
  fileName_ = *path;
  RememberFolder(kind, *path);
  return {path->toStdString(), FileTitleOf(*path)};
}

// An explicit kind wins. Otherwise "Text|*.txt" gives "txt", and a filter whose first pattern is
// "*.*" gives "files".
QString CommonDialog::KindOf(const QString& kind, const QString& filter) {
  if (!kind.isEmpty()) return kind;
  const QString extension = FilterExtension(QtSelectedFilter(filter, 1));
  return extension.isEmpty() ? QStringLiteral("files") : extension;
}

FileChoice CommonDialog::ShowOpen(const QString& filter, const QString& kindGiven) {
  const QString kind = KindOf(kindGiven, filter);
  // Cleared first so that after a cancelled open FileName() reads empty rather than the previous
  // file.
  fileName_.clear();
  FileRequest request{QString(), filter, 1, fileName_, true, StartFolder(kind)};
  return Remember(port_.AskOpenFile(owner_, request), kind);
}

// The name offered is the file name alone; the folder is the one remembered for the kind (else
// for data files, else that of the name last returned).
FileChoice CommonDialog::ShowSave(const QString& title,
                                  const QString& filter,
                                  const std::optional<QString>& initialName,
                                  const QString& kindGiven) {
  const QString kind = KindOf(kindGiven, filter);
  if (initialName) fileName_ = *initialName;
  const QFileInfo offered(fileName_);
  QString folder = StartFolder(kind);
  // With no folder remembered for the kind or for data files, an absolute remembered name supplies
  // it. "/srv/out/r.txt" starts the dialog in "/srv/out" and offers "r.txt".
  if (folder.isEmpty() && offered.isAbsolute()) folder = offered.absolutePath();
  FileRequest request{title, filter, 1, offered.fileName(), false, folder};
  return Remember(port_.AskSaveFile(owner_, request), kind);
}

std::optional<Colour> CommonDialog::ShowColor() {
  const std::optional<Colour> chosen = port_.AskColour(owner_, colour_);
  // Only a chosen colour is kept, so a cancel leaves the next dialog opening on the previous
  // colour.
  if (chosen) colour_ = *chosen;
  return chosen;
}

}  // namespace sn::gui
