// The save commands' dialogs: each proposes the analysed data file's name with its own
// extension in the folder remembered for its kind, whatever was saved before; a name with
// another kind's extension and a path onto a loaded data file are questioned, and Cancel writes
// nothing.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "AppHarness.h"
#include "gui/SaveDialogs.h"
#include "gui/SettingsStore.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// A save command as the user gives it, with its kind of file.
struct SaveCommand {
  const char* name;
  SaveKind kind;
};

// Every save command of the windows: the result window's menu items and a table of the
// statistics window (asked through the same dialogs and checks).
const SaveCommand kCommands[] = {
    {"Save", SaveKind::Results},          {"MetaCopy", SaveKind::Metafile},
    {"BitCopy", SaveKind::Bitmap},        {"SvgCopy", SaveKind::Svg},
    {"PdfCopy", SaveKind::Pdf},           {"PngCopy", SaveKind::Png},
    {"CurveCopy", SaveKind::CurvePoints}, {"ReportSave", SaveKind::Report},
    {"statistics", SaveKind::Statistics},
};

// Gives a command; the statistics table's save is its window's dialog and CSV write.
void Give(Harness& h, const SaveCommand& command) {
  if (command.kind == SaveKind::Statistics) {
    CommonDialog dialog(h.dialogs, nullptr);
    const std::string path = h.app->AskSave(dialog, SaveKind::Statistics).path;
    if (!path.empty()) h.app->frmStatistics()->SaveTabCsv(0, QString::fromStdString(path));
    return;
  }
  h.Draw<QAction>(command.name)->trigger();
}

// Loads the data file and draws the linear fit with P-S-N curves; with statistics, the
// statistics window is opened and done.
void LoadAndDraw(Harness& h, const QString& file, bool statistics = true) {
  h.Open(file);
  h.Main("optSemiLog_Main")->click();
  h.Main("optLinear_Main")->click();
  h.Main("Check_PSN")->setChecked(true);
  h.Main("Option_PSN_1")->click();
  h.Main("cmdDraw_Main")->click();
  if (!statistics) return;
  h.app->ShowStatistics();
  QTRY_VERIFY(!h.app->frmStatistics()->Busy());
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString Name(const SaveCommand& command) { return QString::fromLatin1(command.name); }

}  // namespace

class SaveDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }
  void init() { ProgramSettings().remove(QStringLiteral("folders")); }

  // Each command, given after each other one was saved under a name of its own, proposes the
  // data file's name with its own extension, in the folder its kind was last saved in.
  void EveryCommandAfterEveryOther() {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("x.y.txt"));
    QVERIFY(QFile::copy(DataFile("specimens.txt"), data));
    Harness h;
    LoadAndDraw(h, data);
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    // Each kind saved once in a folder of its own.
    for (const SaveCommand& command : kCommands) {
      QVERIFY(QDir(dir.path()).mkpath(Name(command)));
      h.dialogs.files.push_back(dir.filePath(Name(command) + QStringLiteral("/first") +
                                             SaveKindOf(command.kind).extension));
      Give(h, command);
    }
    // Then each saved under a name of another pattern, and after it every command asked and
    // cancelled (a cancelled dialog changes nothing).
    for (const SaveCommand& first : kCommands) {
      const QString saved = dir.filePath(Name(first) + QStringLiteral("/x_") + Name(first) +
                                         SaveKindOf(first.kind).extension);
      h.dialogs.files.push_back(saved);
      Give(h, first);
      QVERIFY2(QFile::exists(saved), qPrintable(saved));
      for (const SaveCommand& second : kCommands) {
        const QString tag = Name(first) + QStringLiteral(" then ") + Name(second);
        Give(h, second);  // no answer queued: the dialog is cancelled
        const FileRequest& asked = h.dialogs.asked.back().request;
        QVERIFY2(asked.initialName == QStringLiteral("x") + SaveKindOf(second.kind).extension,
                 qPrintable(tag + QStringLiteral(": ") + asked.initialName));
        QVERIFY2(asked.folder == dir.filePath(Name(second)),
                 qPrintable(tag + QStringLiteral(": ") + asked.folder));
        QCOMPARE(asked.filter, SaveKindOf(second.kind).filter);
      }
    }
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
  }

  void OtherKindsExtensionIsQuestioned_data() {
    QTest::addColumn<int>("command");  // index into kCommands
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("question");  // empty: none
    const QString pdf = QStringLiteral("拡張子が.pdfです。このまま保存しますか?");
    QTest::newRow("results as .pdf") << 0 << "x_report.pdf" << pdf;
    QTest::newRow("results as .PDF") << 0 << "x_report.PDF" << pdf;
    QTest::newRow("results as .txt") << 0 << "x.txt" << QString();
    QTest::newRow("metafile as .bmp")
        << 1 << "x.bmp" << QStringLiteral("拡張子が.bmpです。このまま保存しますか?");
    QTest::newRow("curve points as .xlsx")
        << 6 << "x.xlsx" << QStringLiteral("拡張子が.xlsxです。このまま保存しますか?");
    QTest::newRow("report as .pdf") << 7 << "x.pdf" << QString();
    QTest::newRow("bitmap, an extension of nobody's") << 2 << "x.v2" << QString();
    QTest::newRow("statistics as .dat")
        << 8 << "x.dat" << QStringLiteral("拡張子が.datです。このまま保存しますか?");
  }

  // A name with the extension of another kind of file is questioned: Cancel writes nothing,
  // OK writes it as named. The kind's own extensions and unknown ones are not questioned.
  void OtherKindsExtensionIsQuestioned() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, question);
    QTemporaryDir dir;
    Harness h;
    const bool statistics = kCommands[command].kind == SaveKind::Statistics;
    LoadAndDraw(h, DataFile("specimens.txt"), statistics);
    h.messages.shown.clear();
    const QString path = dir.filePath(name);
    h.dialogs.files.push_back(path);
    h.messages.answers.push_back(MessageAnswer::Cancel);
    Give(h, kCommands[command]);
    if (question.isEmpty()) {
      QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
      QVERIFY(QFile::exists(path));
      return;
    }
    QCOMPARE(h.messages.Texts(), QStringList{question});
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::OkCancel);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.txt"));
    h.dialogs.files.push_back(path);
    h.messages.answers.push_back(MessageAnswer::Ok);
    Give(h, kCommands[command]);
    QVERIFY(QFile::exists(path));
  }

  void SaveOntoTheDataFileAsksFirst_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("throughLink");
    for (int c = 0; c < static_cast<int>(std::size(kCommands)); ++c) {
      QTest::newRow(kCommands[c].name) << c << false;
    }
    QTest::newRow("bitmap through a link") << 2 << true;
  }

  // Every save whose path names a loaded data file, also through a link, asks first: Cancel
  // leaves the data file as it was, OK writes over it.
  void SaveOntoTheDataFileAsksFirst() {
    QFETCH(int, command);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("specimens"));  // no extension to question
    QVERIFY(QFile::copy(DataFile("specimens.txt"), data));
    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = ReadAll(data);
    QString chosen = data;
    if (throughLink) {
      chosen = dir.filePath(QStringLiteral("link"));
      QVERIFY(QFile::link(data, chosen));
    }
    Harness h;
    const bool statistics = kCommands[command].kind == SaveKind::Statistics;
    LoadAndDraw(h, DataFile("narrow.txt"), statistics);
    h.Open(data);
    h.Main("cmdDraw_Main")->click();
    if (statistics) QTRY_VERIFY(!h.app->frmStatistics()->Busy());
    h.messages.shown.clear();
    h.dialogs.files.push_back(chosen);
    h.messages.answers.push_back(MessageAnswer::Cancel);
    Give(h, kCommands[command]);
    QCOMPARE(h.messages.Texts(),
             QStringList{QFileInfo(chosen).fileName() +
                         QStringLiteral("は解析中のデータファイルです。上書きしますか?")});
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(ReadAll(data), before);
    QCOMPARE(h.session().data.fileTitle, std::string("specimens"));

    h.messages.shown.clear();
    h.dialogs.files.push_back(chosen);
    h.messages.answers.push_back(MessageAnswer::Ok);
    Give(h, kCommands[command]);
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(ReadAll(data) != before);
  }

  // A file beside the data file, or one of the same name elsewhere, is no data file.
  void OnlyTheDataFileItselfIsQuestioned() {
    QTemporaryDir dir;
    QTemporaryDir other;
    const std::string data = dir.filePath(QStringLiteral("s.txt")).toStdString();
    QVERIFY(QFile::copy(DataFile("specimens.txt"), QString::fromStdString(data)));
    QVERIFY(QFile::copy(DataFile("specimens.txt"), other.filePath(QStringLiteral("s.txt"))));
    QVERIFY(NamesOneOf(data, {data}));
    QVERIFY(NamesOneOf(dir.path().toStdString() + "/./s.txt", {data}));
    QVERIFY(!NamesOneOf(other.filePath(QStringLiteral("s.txt")).toStdString(), {data}));
    QVERIFY(!NamesOneOf(dir.filePath(QStringLiteral("new.txt")).toStdString(), {data}));
    QVERIFY(!NamesOneOf(data, {}));
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::SaveDialogsTest)
#include "SaveDialogsTest.moc"
