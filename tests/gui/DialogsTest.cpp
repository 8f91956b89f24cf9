// Tests of the dialog objects' memory, the Qt file and colour dialogs behind them, and the real
// message boxes of the windows.
#include <sys/stat.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppHarness.h"
#include "gui/SettingsStore.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test

// Forgets every remembered folder of the program.
void ForgetFolders() {
  QSettings settings = ProgramSettings();
  settings.remove(QStringLiteral("folders"));
}

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  void init() { ForgetFolders(); }

  // A saved choice comes back only as one of its enumeration's values: a number out of range,
  // a word or a missing key (a settings file edited by hand, or of another version) gives
  // nothing, and the caller's default stands.
  void SavedEnumerationsAreRangeChecked_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("rule");  // -1: nothing read
    QTest::addColumn<int>("unit");
    QTest::newRow("first") << QVariant(0) << 0 << 0;
    QTest::newRow("last") << QVariant(2) << 2 << 2;
    QTest::newRow("as text") << QVariant(QStringLiteral("1")) << 1 << 1;
    QTest::newRow("one past") << QVariant(3) << -1 << -1;
    QTest::newRow("negative") << QVariant(-1) << -1 << -1;
    QTest::newRow("a word") << QVariant(QStringLiteral("ksi")) << -1 << -1;
    QTest::newRow("missing") << QVariant() << -1 << -1;
  }
  void SavedEnumerationsAreRangeChecked() {
    QFETCH(QVariant, stored);
    QFETCH(int, rule);
    QFETCH(int, unit);
    QSettings store = ProgramSettings();
    store.beginGroup(QStringLiteral("enumTest"));
    store.remove(QString());
    if (stored.isValid()) store.setValue(QStringLiteral("value"), stored);
    const auto number = [](const auto& read) { return read ? static_cast<int>(*read) : -1; };
    QCOMPARE(number(ReadRunOutRule(store, QStringLiteral("value"))), rule);
    QCOMPARE(number(ReadStressUnit(store, QStringLiteral("value"))), unit);
    store.remove(QString());
  }

  // What is written reads back as the same value.
  void SavedEnumerationsReadBack() {
    QSettings store = ProgramSettings();
    store.beginGroup(QStringLiteral("enumTest"));
    for (const RunOutRule rule :
         {RunOutRule::Column, RunOutRule::AllBroken, RunOutRule::CyclesLimit}) {
      WriteSetting(store, QStringLiteral("rule"), rule);
      QCOMPARE(ReadRunOutRule(store, QStringLiteral("rule")), std::optional(rule));
    }
    for (const StressUnit unit : {StressUnit::MPa, StressUnit::Ksi, StressUnit::NPerMm2}) {
      WriteSetting(store, QStringLiteral("unit"), unit);
      QCOMPARE(ReadStressUnit(store, QStringLiteral("unit")), std::optional(unit));
    }
    store.remove(QString());
  }

  // A save without an initial name offers the name last returned; one with an initial name
  // offers that; a cancel returns an empty path and keeps the name. The name is offered without
  // its folder: the folder is the one remembered for the kind of file.
  void SaveRemembersTheLastName() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.files = {first, std::nullopt, dir.filePath(QStringLiteral("b.emf"))};
    const FileChoice chosen = dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), {});
    QCOMPARE(chosen.path, first.toStdString());
    QCOMPARE(chosen.title, std::string("first.dat"));
    const FileChoice cancelled = dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), {});
    QVERIFY(cancelled.path.empty());
    QCOMPARE(port.asked[1].request.initialName, QStringLiteral("first.dat"));
    QCOMPARE(port.asked[1].request.folder, dir.path());
    dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), QStringLiteral("b.emf"));
    QCOMPARE(port.asked[2].request.initialName, QStringLiteral("b.emf"));
    QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("b.emf")));
  }

  // The open dialog always starts with an empty name.
  void OpenStartsEmpty() {
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.files = {QStringLiteral("/data/x.txt")};
    dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), QStringLiteral("y.dat"));
    dialog.ShowOpen(QStringLiteral("a|*.a"));
    QVERIFY(port.asked[1].request.initialName.isEmpty());
    QVERIFY(port.asked[1].request.mustExist);
  }

  // Each kind of file starts in the folder last used for it, else in that of the data files; the
  // folders are written to the user's settings file, so a later run of the program (here a new
  // dialog object) starts there too. A cancel remembers nothing.
  void FoldersRememberedPerKind() {
    QTemporaryDir dataDir;
    QTemporaryDir resultsDir;
    const QString data = QString::fromLatin1(kDataFiles);
    const QString results = QString::fromLatin1(kResultsFiles);
    const QString bitmaps = QString::fromLatin1(kBitmapFiles);
    {
      ScriptedDialogs port;
      CommonDialog dialog(port, nullptr);
      port.files = {dataDir.filePath(QStringLiteral("a.txt")), std::nullopt,
                    resultsDir.filePath(QStringLiteral("r.dat"))};
      dialog.ShowOpen(QStringLiteral("d|*.txt"), data);
      QVERIFY(port.asked[0].request.folder.isEmpty());
      dialog.ShowSave(QStringLiteral("t"), QStringLiteral("r|*.dat"), {}, results);
      QCOMPARE(port.asked[1].request.folder, dataDir.path());
      dialog.ShowSave(QStringLiteral("t"), QStringLiteral("r|*.dat"), {}, results);
      QCOMPARE(port.asked[2].request.folder, dataDir.path());
    }
    QFile file(ProgramSettings().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    QVERIFY(stored.contains(dataDir.path()));
    QVERIFY(stored.contains(resultsDir.path()));

    ScriptedDialogs port;
    CommonDialog later(port, nullptr);
    later.ShowOpen(QStringLiteral("d|*.txt"), data);
    later.ShowSave(QStringLiteral("t"), QStringLiteral("r|*.dat"), {}, results);
    later.ShowSave(QStringLiteral("t"), QStringLiteral("b|*.bmp"), QStringLiteral("x.bmp"),
                   bitmaps);
    QCOMPARE(port.asked[0].request.folder, dataDir.path());
    QCOMPARE(port.asked[1].request.folder, resultsDir.path());
    QCOMPARE(port.asked[2].request.folder, dataDir.path());
  }

  // A dialog that names no kind of file keeps the folder of its filter's first extension.
  void KindFollowsTheFilterWhenNotNamed() {
    QTemporaryDir dir;
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.files = {dir.filePath(QStringLiteral("c.csv"))};
    dialog.ShowOpen(QStringLiteral("CSV(*.csv)|*.csv;*.tsv|すべて(*.*)|*.*"));
    QCOMPARE(LastFolder(QStringLiteral("csv")), dir.path());
    QVERIFY(LastFolder(QString::fromLatin1(kDataFiles)).isEmpty());
  }

  // The colour dialog opens on its last colour (black at first); a cancel returns nothing and
  // keeps the colour.
  void ColourRemembersTheLastColour() {
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.colours = {Colour{0x123456}, std::nullopt};
    QCOMPARE(dialog.ShowColor(), std::optional<Colour>(0x123456));
    QCOMPARE(port.asked[0].initialColour, kBlack);
    QVERIFY(!dialog.ShowColor().has_value());
    QCOMPARE(port.asked[1].initialColour, Colour{0x123456});
    QCOMPARE(dialog.Color(), Colour{0x123456});
  }

  void QtFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("qtFilters");
    QTest::addColumn<QString>("selected");
    QTest::newRow("open")
        << QStringLiteral(
               "疲労試験結果データファイル(*.txt, *.dat)|*.txt;*.dat|すべてのファイル(*.*)|*.*")
        << 1 << QStringLiteral("疲労試験結果データファイル (*.txt *.dat);;すべてのファイル (*.*)")
        << QStringLiteral("疲労試験結果データファイル (*.txt *.dat)");
    QTest::newRow("second pair") << QStringLiteral("A(*.a)|*.a|B(*.b)|*.b") << 2
                                 << QStringLiteral("A (*.a);;B (*.b)") << QStringLiteral("B (*.b)");
    QTest::newRow("index out of range") << QStringLiteral("A(*.a)|*.a") << 5
                                        << QStringLiteral("A (*.a)") << QStringLiteral("A (*.a)");
    QTest::newRow("description without patterns")
        << QStringLiteral("Data (v2)|*.d2") << 1 << QStringLiteral("Data (v2) (*.d2)")
        << QStringLiteral("Data (v2) (*.d2)");
  }

  // The "|"-joined filter list in Qt's form, each entry showing its patterns once.
  void QtFilters() {
    QFETCH(QString, filter);
    QFETCH(int, index);
    QFETCH(QString, qtFilters);
    QFETCH(QString, selected);
    QCOMPARE(QtNameFilters(filter), qtFilters);
    QCOMPARE(QtSelectedFilter(filter, index), selected);
  }

  void QtSaveDialogAddsTheFilterExtension_data() {
    QTest::addColumn<int>("downPresses");  // filter entries moved down in the dialog
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("first filter") << 0 << QStringLiteral("results")
                                  << QStringLiteral("results.dat");
    QTest::newRow("filter chosen")
        << 1 << QStringLiteral("results") << QStringLiteral("results.txt");
    QTest::newRow("all files") << 2 << QStringLiteral("results") << QStringLiteral("results");
    QTest::newRow("extension typed") << 0 << QStringLiteral("r.csv") << QStringLiteral("r.csv");
  }

  // The Qt save dialog starts in the request's folder with the title, filters and name; a name
  // typed without an extension gets that of the filter chosen when it is accepted.
  void QtSaveDialogAddsTheFilterExtension() {
    QFETCH(int, downPresses);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QtDialogPort port;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog != nullptr);
      const auto closer = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      QCOMPARE(dialog->windowTitle(), QStringLiteral("名前を付けて保存"));
      QCOMPARE(dialog->directory().absolutePath(), dir.path());
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("解析結果データファイル (*.dat)"));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      QCOMPARE(name->text(), QStringLiteral("specimens.dat"));
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      QVERIFY(types != nullptr);
      for (int i = 0; i < downPresses; ++i) QTest::keyClick(types, Qt::Key_Down);
      name->setText(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = port.AskSaveFile(
        nullptr,
        {QStringLiteral("名前を付けて保存"),
         QStringLiteral("解析結果データファイル(*.dat)|*.dat|テキストファイル(*.txt)|*.txt|"
                        "すべてのファイル(*.*)|*.*"),
         1, QStringLiteral("specimens.dat"), false, dir.path()});
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, dir.filePath(saved));
  }

  // The file dialog tells file types by name: a file whose contents say PDF but whose name has
  // no extension is not opened to find out. Reading contents is what froze the dialog on a file
  // under /proc; a pipe without a writer in the same folder is listed without blocking.
  void QtFileDialogNeverReadsContents() {
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("report"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    file.close();
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QMimeDatabase mimeTypes;
    const QString sniffed =
        mimeTypes.mimeTypeForFile(document, QMimeDatabase::MatchContent).comment();
    QVERIFY(sniffed !=
            mimeTypes.mimeTypeForName(QStringLiteral("application/octet-stream")).comment());

    QtDialogPort port;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      const auto closer = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      auto* model = dialog->findChild<QFileSystemModel*>();
      QVERIFY(model != nullptr);
      QTRY_VERIFY(model->index(document).isValid() && model->index(pipe).isValid());
      QTRY_VERIFY(!model->type(model->index(document)).isEmpty());
      QVERIFY(model->type(model->index(document)) != sniffed);
      model->type(model->index(pipe));
    });
    QVERIFY(!port.AskOpenFile(
        nullptr, {QString(), QStringLiteral("A|*.*"), 1, QString(), true, dir.path()}));
  }

  // A cancelled Qt file dialog returns no path; a cancelled colour dialog no colour.
  void QtDialogsCancel() {
    QtDialogPort port;
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QVERIFY(
        !port.AskOpenFile(nullptr, {QString(), QStringLiteral("A|*.a"), 1, QString(), true, {}}));
    OnNextModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QColorDialog*>(modal);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->currentColor(), QColor(0x56, 0x34, 0x12));
      dialog->reject();
    });
    QVERIFY(!port.AskColour(nullptr, Colour{0x123456}));
  }

  // A chosen colour comes back as 0x00BBGGRR.
  void QtColourDialogReturnsBgr() {
    QtDialogPort port;
    OnNextModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QColorDialog*>(modal);
      dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
      dialog->accept();
    });
    QCOMPARE(port.AskColour(nullptr, kBlack), std::optional<Colour>(0x332211));
  }

  // The real message box: caption, text with the program's LF CR breaks shown as line breaks,
  // the warning icon, OK and Cancel, and the user's Cancel as the answer.
  void MessageBoxAsksOkOrCancel() {
    QtMessagePort port;
    OnNextModal([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      QCOMPARE(box->windowTitle(), QStringLiteral("S-N曲線解析"));
      QCOMPARE(box->text(), QStringLiteral("一行目\n二行目"));
      QCOMPARE(box->icon(), QMessageBox::Warning);
      QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
      QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
      box->button(QMessageBox::Cancel)->click();
    });
    const MessageAnswer answer =
        port.Show(nullptr, kApplicationTitle, MessageText("一行目\n\r二行目"), MessageIcon::Warning,
                  MessageButtons::OkCancel);
    QVERIFY(answer == MessageAnswer::Cancel);
  }

  // A plain message has no icon and only OK; Esc closes it with OK.
  void PlainMessageHasOkOnly() {
    QtMessagePort port;
    OnNextModal([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QCOMPARE(box->icon(), QMessageBox::NoIcon);
      QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(port.Show(nullptr, kApplicationTitle, QStringLiteral("x"), MessageIcon::None,
                      MessageButtons::Ok) == MessageAnswer::Ok);
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::DialogsTest)
#include "DialogsTest.moc"
