// The open, save and colour dialogs and the dialog objects that remember their last answers.
#include "app/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "app/Controls.h"

namespace sn::app {
namespace {

// Turns the pipe-joined pairs into Qt entries, so "Data(*.txt)|*.txt;*.csv" becomes "Data(*.txt)
// (*.txt *.csv)". Parts are read two at a time, so a last description without a pattern is
// dropped.
QStringList NameFilterList(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses; the description keeps its own.
    entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries;
}

// Puts red in the low byte, green in the next and blue in the third. For example, red 255, green
// 128 and blue 0 give 0x0080FF.
Colour FromQColor(const QColor& c) {
  return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
         static_cast<Colour>(c.blue()) << 16;
}

std::optional<QString> RunFileDialog(QWidget* owner, const FileRequest& request, bool save) {
  QFileDialog dialog(owner, request.title);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open with mustExist asks for an existing file; a save, or an open without it, accepts any
  // name.
  dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilterList(request.filter));
  dialog.selectNameFilter(QtSelectedFilter(request.filter, request.filterIndex));
  if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
  // Both a cancel and an accept with no selected file give nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

QString QtNameFilters(const QString& filter) { return NameFilterList(filter).join(";;"); }

QString QtSelectedFilter(const QString& filter, int index) {
  const QStringList entries = NameFilterList(filter);
  if (entries.isEmpty()) return {};
  // index is 1-based, like FileRequest.filterIndex. For example, index 2 picks entries[1], while 0
  // or an index past the count falls back to the first entry.
  return index >= 1 && index <= entries.size() ? entries[index - 1] : entries.first();
}

std::string FileTitleOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

std::optional<QString> QtDialogPort::AskOpenFile(QWidget* owner, const FileRequest& request) {
  return RunFileDialog(owner, request, false);
}

std::optional<QString> QtDialogPort::AskSaveFile(QWidget* owner, const FileRequest& request) {
  return RunFileDialog(owner, request, true);
}

std::optional<Colour> QtDialogPort::AskColour(QWidget* owner, Colour initial) {
  const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

FileChoice CommonDialog::Remember(const std::optional<QString>& path) {
  // A cancel or an empty path leaves fileName_ as it was and returns an empty FileChoice.
  if (!path || path->isEmpty()) return {};
  fileName_ = *path;
  return {path->toStdString(), FileTitleOf(*path)};
}

FileChoice CommonDialog::ShowOpen(const QString& filter) {
  // An open always starts with an empty initial name, and that empty name stays remembered if the
  // user cancels.
  fileName_.clear();
  FileRequest request{QString(), filter, 1, fileName_, true};
  return Remember(port_.AskOpenFile(owner_, request));
}

FileChoice CommonDialog::ShowSave(const QString& title,
                                  const QString& filter,
                                  const std::optional<QString>& initialName) {
  // Without initialName, the dialog offers the name kept from the last open or save.
  if (initialName) fileName_ = *initialName;
  FileRequest request{title, filter, 1, fileName_, false};
  return Remember(port_.AskSaveFile(owner_, request));
}

Colour CommonDialog::ShowColor() {
  if (const std::optional<Colour> chosen = port_.AskColour(owner_, colour_)) colour_ = *chosen;
  return colour_;
}

}  // namespace sn::app
