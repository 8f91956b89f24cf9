// The open, save and colour dialogs: one dialog object per window that remembers the last file
// name and colour it returned, and the folder last used for each kind of file (kept between runs
// of the program), over a port that asks the user (QFileDialog and QColorDialog in the program,
// a script in the window tests).
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/Records.h"

class QWidget;

namespace sn::gui {

// Kinds of file whose folders the dialogs remember, one folder per kind. A new dialog of the
// program names its own kind (any short Latin-1 word) and gets its own remembered folder.
inline constexpr char kDataFiles[] = "data";          // test-result files opened
inline constexpr char kResultsFiles[] = "results";    // analysis results files saved
inline constexpr char kMetafileFiles[] = "metafile";  // enhanced metafiles saved
inline constexpr char kBitmapFiles[] = "bitmap";      // bitmaps saved

// What a file dialog is asked to show. The filter is a list of description and pattern pairs,
// all joined by "|" ("データ(*.txt)|*.txt|すべてのファイル(*.*)|*.*").
struct FileRequest {
  QString title;        // empty: the toolkit's own title
  QString filter;       // description|pattern pairs
  int filterIndex{1};   // the pair selected first, 1-based
  QString initialName;  // the file name the dialog offers
  bool mustExist{false};
  QString folder{};  // the folder the dialog starts in; empty: the toolkit's choice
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

// The toolkit's own QFileDialog (never a desktop's native one, so that it behaves alike
// everywhere) and QColorDialog. A save name typed without an extension gets the extension of the
// filter chosen at that moment ("*.*" adds none). File types are told by name only: the dialog
// never opens a file to look at its contents, so that a special file (a device, a pipe, a file
// under /proc) cannot block it.
class QtDialogPort final : public DialogPort {
 public:
  std::optional<QString> AskOpenFile(QWidget* owner, const FileRequest& request) override;
  std::optional<QString> AskSaveFile(QWidget* owner, const FileRequest& request) override;
  std::optional<Colour> AskColour(QWidget* owner, Colour initial) override;
};

// The filter list of a FileRequest in Qt's form: "description (patterns)" entries joined by ";;",
// the patterns of one entry separated by blanks. A description that already ends in its own
// parenthesised pattern list loses it, so that each entry shows its patterns once.
QString QtNameFilters(const QString& filter);
// Entry index - 1 of the Qt form, or the first entry when index is out of range.
QString QtSelectedFilter(const QString& filter, int index);
// The extension (without the dot) that a name typed under a Qt filter entry gets: that of the
// entry's first pattern of the form "*.ext"; empty for "*.*" and other patterns.
QString FilterExtension(const QString& qtFilterEntry);

// The file name of a path, without its folder.
std::string FileTitleOf(const QString& path);

// The folder last used for a kind of file, kept in the user's settings between runs; empty when
// none is known or it no longer exists.
QString LastFolder(const QString& kind);
// Remembers the folder of filePath as the last one used for kind.
void RememberFolder(const QString& kind, const QString& filePath);

// One dialog object of a window. It keeps the last file name and the last colour it returned:
// a save without an initial name offers the name last returned, the colour dialog opens on the
// colour last returned (black at first). Every file dialog starts in the folder last used for its
// kind of file, else in that of the data files.
class CommonDialog {
 public:
  CommonDialog(DialogPort& port, QWidget* owner) : port_(port), owner_(owner) {}

  // Open file: initial name empty, the file must exist. An empty path means cancel. kind names
  // the remembered folder; empty: the extension of the filter's first pattern ("txt", "csv").
  FileChoice ShowOpen(const QString& filter, const QString& kind = QString());
  // Save file with a title and a filter; initialName, when given, replaces the remembered name.
  // kind as for ShowOpen.
  FileChoice ShowSave(const QString& title,
                      const QString& filter,
                      const std::optional<QString>& initialName,
                      const QString& kind = QString());
  // Colour: the chosen colour, or nothing when the user cancelled (the caller then changes
  // nothing).
  std::optional<Colour> ShowColor();

  const QString& FileName() const { return fileName_; }
  Colour Color() const { return colour_; }

 private:
  FileChoice Remember(const std::optional<QString>& path, const QString& kind);
  QString StartFolder(const QString& kind) const;
  static QString KindOf(const QString& kind, const QString& filter);

  DialogPort& port_;
  QWidget* owner_;
  QString fileName_;
  Colour colour_{kBlack};
};

}  // namespace sn::gui
