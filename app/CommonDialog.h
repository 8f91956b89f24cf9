// The open, save and colour dialogs: one dialog object per window that remembers the last file
// name and colour it returned, over a port that asks the user (QFileDialog and QColorDialog in the
// program, a script in the window tests).
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/Records.h"

class QWidget;

namespace sn::app {

// What a file dialog is asked to show. The filter is a list of description and pattern pairs,
// all joined by "|" ("データ(*.txt)|*.txt|すべてのファイル(*.*)|*.*").
struct FileRequest {
  QString title;        // empty: the toolkit's own title
  QString filter;       // description|pattern pairs
  int filterIndex{1};   // the pair selected first, 1-based
  QString initialName;  // the file name the dialog offers
  bool mustExist{false};
};

// A chosen file: its full path and its title (name and extension, no folder).
struct FileChoice {
  std::string path;   // empty: the user cancelled
  std::string title;  // file name of path without its folder
};

// Asks the user; nothing is remembered here.
class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // The chosen full path, or nothing on cancel.
  virtual std::optional<QString> AskOpenFile(QWidget* owner, const FileRequest& request) = 0;
  virtual std::optional<QString> AskSaveFile(QWidget* owner, const FileRequest& request) = 0;
  // The chosen colour, or nothing on cancel; the dialog opens on initial.
  virtual std::optional<Colour> AskColour(QWidget* owner, Colour initial) = 0;
};

// QFileDialog (no appended suffix: a name typed without extension is used as typed) and
// QColorDialog.
class QtDialogPort final : public DialogPort {
 public:
  std::optional<QString> AskOpenFile(QWidget* owner, const FileRequest& request) override;
  std::optional<QString> AskSaveFile(QWidget* owner, const FileRequest& request) override;
  std::optional<Colour> AskColour(QWidget* owner, Colour initial) override;
};

// The filter list of a FileRequest in Qt's form: "description (patterns)" entries joined by ";;",
// the patterns of one entry separated by blanks.
QString QtNameFilters(const QString& filter);
// Entry index - 1 of the Qt form, or the first entry when index is out of range.
QString QtSelectedFilter(const QString& filter, int index);

// The file name of a path, without its folder.
std::string FileTitleOf(const QString& path);

// One dialog object of a window. It keeps the last file name and the last colour it returned:
// a save without an initial name offers the name last returned, the colour dialog opens on the
// colour last returned (black at first), and a cancelled colour dialog returns that colour.
class CommonDialog {
 public:
  CommonDialog(DialogPort& port, QWidget* owner) : port_(port), owner_(owner) {}

  // Open file: initial name empty. An empty path means cancel.
  FileChoice ShowOpen(const QString& filter);
  // Save file with a title and a filter; initialName, when given, replaces the remembered name.
  FileChoice ShowSave(const QString& title,
                      const QString& filter,
                      const std::optional<QString>& initialName);
  // Colour: the chosen colour, or on cancel the colour the dialog opened with.
  Colour ShowColor();

  const QString& FileName() const { return fileName_; }
  Colour Color() const { return colour_; }

 private:
  FileChoice Remember(const std::optional<QString>& path);

  DialogPort& port_;
  QWidget* owner_;
  QString fileName_;
  Colour colour_{kBlack};
};

}  // namespace sn::app
