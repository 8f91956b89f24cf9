// The result window's save dialogs.
#include "gui/SaveDialogs.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace sn::gui {
namespace {

// The title every kind shares except Statistics.
const QString kSaveTitle = QStringLiteral("名前を付けて保存");
// The leading "|" lets this be appended to a kind's filter as one more description|pattern pair.
const QString kAllFiles = QStringLiteral("|すべてのファイル(*.*)|*.*");

// The extensions of the files the program reads: a name ending so is a data file's.
const QStringList kDataExtensions = {QStringLiteral(".txt"), QStringLiteral(".csv"),
                                     QStringLiteral(".tsv"), QStringLiteral(".xlsx")};

// The extensions a filter lists ("*.dat" gives ".dat"; "*.*" none), lower case.
QStringList FilterExtensions(const QString& filter) {
  // Splitting on "|" leaves descriptions at even indices and patterns at odd ones; ";" separates
  // several patterns in one entry. For "A(*.dat)|*.dat|B(*.txt)|*.txt|All|*.*", indices 1, 3 and 5
  // give ".dat", ".txt" and nothing for "*.*".
  QStringList extensions;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 1; i < parts.size(); i += 2) {
    for (const QString& pattern : parts[i].split(QLatin1Char(';'))) {
      if (pattern.startsWith(QStringLiteral("*.")) && pattern != QStringLiteral("*.*")) {
        extensions << pattern.mid(1).toLower();
      }
    }
  }
  return extensions;
}

}  // namespace

const SaveKindInfo& SaveKindOf(SaveKind kind) {
  // The table is indexed by the enumeration's value, so its entries must stay in SaveKind's order;
  // a new kind needs its entry at the same position. Statistics alone has no all-files pair.
  static const SaveKindInfo kinds[] = {
      {kSaveTitle,
       QStringLiteral("解析結果データファイル(*.dat)|*.dat|テキストファイル(*.txt)|*.txt") +
           kAllFiles,
       QStringLiteral(".dat"), QString::fromLatin1(kResultsFiles)},
      {kSaveTitle, QStringLiteral("画像ファイル(*.emf)|*.emf") + kAllFiles, QStringLiteral(".emf"),
       QString::fromLatin1(kMetafileFiles)},
      {kSaveTitle, QStringLiteral("画像ファイル(*.bmp)|*.bmp") + kAllFiles, QStringLiteral(".bmp"),
       QString::fromLatin1(kBitmapFiles)},
      {kSaveTitle, QStringLiteral("画像ファイル(*.svg)|*.svg") + kAllFiles, QStringLiteral(".svg"),
       QStringLiteral("svg")},
      {kSaveTitle, QStringLiteral("PDFファイル(*.pdf)|*.pdf") + kAllFiles, QStringLiteral(".pdf"),
       QStringLiteral("pdf")},
      {kSaveTitle, QStringLiteral("画像ファイル(*.png)|*.png") + kAllFiles, QStringLiteral(".png"),
       QStringLiteral("png")},
      {kSaveTitle, QStringLiteral("CSVファイル(*.csv)|*.csv") + kAllFiles, QStringLiteral(".csv"),
       QStringLiteral("csv")},
      {kSaveTitle, QStringLiteral("PDFファイル(*.pdf)|*.pdf") + kAllFiles, QStringLiteral(".pdf"),
       QStringLiteral("report")},
      {QStringLiteral("CSVで保存"), QStringLiteral("CSV(*.csv)|*.csv"), QStringLiteral(".csv"),
       QStringLiteral("statistics")},
  };
  return kinds[static_cast<int>(kind)];
}

// The cut is at the first dot, not the last. "spec.a.txt" with ".dat" gives "spec.dat"; "data"
// gives "data.dat".
QString ProposedSaveName(const std::string& fileTitle, const QString& extension) {
  const QString title = QString::fromStdString(fileTitle);
  const qsizetype dot = title.indexOf(QLatin1Char('.'));
  return (dot < 0 ? title : title.left(dot)) + extension;
}

QString ForeignExtension(const QString& path, SaveKind kind) {
  // QFileInfo::suffix is the text after the last dot, so a name with no dot returns empty here.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix.isEmpty()) return {};
  const QString extension = QLatin1Char('.') + suffix;
  // For Results, "out.PDF" gives ".pdf", which is not among ".dat" and ".txt". It is found among
  // the Pdf kind's extensions, so ".pdf" is returned; "out.xyz" returns empty.
  if (FilterExtensions(SaveKindOf(kind).filter).contains(extension)) return {};
  QStringList known = kDataExtensions;
  // The loop covers every kind only while Statistics stays the last enumerator.
  for (int k = 0; k <= static_cast<int>(SaveKind::Statistics); ++k) {
    known << FilterExtensions(SaveKindOf(static_cast<SaveKind>(k)).filter);
  }
  return known.contains(extension) ? extension : QString();
}

bool NamesOneOf(const std::string& path, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::error_code error;
    // The error_code form does not throw; any error counts as no match.
    if (std::filesystem::equivalent(path, file, error) && !error) return true;
  }
  return false;
}

std::string AskOtherExtensionText(const QString& extension) {
  return "拡張子が" + extension.toStdString() + "です。このまま保存しますか?";
}

std::string AskOverwriteDataText(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString() +
         "は解析中のデータファイルです。上書きしますか?";
}

bool ConfirmSavePath(const std::string& path,
                     SaveKind kind,
                     const std::vector<std::string>& dataFiles,
                     UserInterface& ui) {
  // The extension question comes first, and Cancel there returns before the overwrite question is
  // asked. Each question is asked only when its case applies.
  const QString foreign = ForeignExtension(QString::fromStdString(path), kind);
  if (!foreign.isEmpty() && ui.ShowMessage(AskOtherExtensionText(foreign), MessageIcon::Warning,
                                           MessageButtons::OkCancel) != MessageAnswer::Ok) {
    return false;
  }
  return !NamesOneOf(path, dataFiles) ||
         ui.ShowMessage(AskOverwriteDataText(path), MessageIcon::Warning,
                        MessageButtons::OkCancel) == MessageAnswer::Ok;
}

FileChoice AskSavePath(CommonDialog& dialog,
                       SaveKind kind,
                       const std::string& dataTitle,
                       const std::vector<std::string>& dataFiles,
                       UserInterface& ui) {
  const SaveKindInfo& info = SaveKindOf(kind);
  std::optional<QString> proposed;
  // An empty dataTitle passes no proposed name at all.
  if (!dataTitle.empty()) proposed = ProposedSaveName(dataTitle, info.extension);
  FileChoice choice = dialog.ShowSave(info.title, info.filter, proposed, info.folderKind);
  // An empty path means the dialog was cancelled. Either that or a Cancel in ConfirmSavePath
  // returns an empty FileChoice.
  if (choice.path.empty() || !ConfirmSavePath(choice.path, kind, dataFiles, ui)) return {};
  return choice;
}

}  // namespace sn::gui
