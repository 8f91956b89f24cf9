// Tests of the dialog objects' memory, the Qt file and colour dialogs behind them, and the real
// message boxes of the windows.
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppHarness.h"

namespace sn::app::testing {

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // A save without an initial name offers the name last returned; one with an initial name
  // offers that; a cancel returns an empty path and keeps the name.
  void SaveRemembersTheLastName() {
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.files = {QStringLiteral("/data/first.dat"), std::nullopt, QStringLiteral("/data/b.emf")};
    const FileChoice first = dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), {});
    QCOMPARE(first.path, std::string("/data/first.dat"));
    QCOMPARE(first.title, std::string("first.dat"));
    const FileChoice cancelled = dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), {});
    QVERIFY(cancelled.path.empty());
    QCOMPARE(port.asked[1].request.initialName, QStringLiteral("/data/first.dat"));
    dialog.ShowSave(QStringLiteral("t"), QStringLiteral("a|*.a"), QStringLiteral("b.emf"));
    QCOMPARE(port.asked[2].request.initialName, QStringLiteral("b.emf"));
    QCOMPARE(dialog.FileName(), QStringLiteral("/data/b.emf"));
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

  // The colour dialog opens on its last colour (black at first); a cancel returns that colour.
  void ColourRemembersTheLastColour() {
    ScriptedDialogs port;
    CommonDialog dialog(port, nullptr);
    port.colours = {Colour{0x123456}, std::nullopt};
    QCOMPARE(dialog.ShowColor(), Colour{0x123456});
    QCOMPARE(port.asked[0].initialColour, kBlack);
    QCOMPARE(dialog.ShowColor(), Colour{0x123456});
    QCOMPARE(port.asked[1].initialColour, Colour{0x123456});
  }

  void QtFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("qtFilters");
    QTest::addColumn<QString>("selected");
    QTest::newRow("open")
        << QStringLiteral(
               "疲労試験結果データファイル(*.txt, *.dat)|*.txt;*.dat|すべてのファイル(*.*)|*.*")
        << 1
        << QStringLiteral(
               "疲労試験結果データファイル(*.txt, *.dat) (*.txt *.dat);;すべてのファイル(*.*) "
               "(*.*)")
        << QStringLiteral("疲労試験結果データファイル(*.txt, *.dat) (*.txt *.dat)");
    QTest::newRow("second pair") << QStringLiteral("A(*.a)|*.a|B(*.b)|*.b") << 2
                                 << QStringLiteral("A(*.a) (*.a);;B(*.b) (*.b)")
                                 << QStringLiteral("B(*.b) (*.b)");
    QTest::newRow("index out of range")
        << QStringLiteral("A(*.a)|*.a") << 5 << QStringLiteral("A(*.a) (*.a)")
        << QStringLiteral("A(*.a) (*.a)");
  }

  // The "|"-joined filter list in Qt's form, the patterns read from the last parentheses.
  void QtFilters() {
    QFETCH(QString, filter);
    QFETCH(int, index);
    QFETCH(QString, qtFilters);
    QFETCH(QString, selected);
    QCOMPARE(QtNameFilters(filter), qtFilters);
    QCOMPARE(QtSelectedFilter(filter, index), selected);
  }

  // The Qt save dialog shows the title and filters; a name typed without extension comes back
  // as typed.
  void QtSaveDialogKeepsTheTypedName() {
    QTemporaryDir dir;
    QtDialogPort port;
    const QString typed = dir.filePath(QStringLiteral("results"));
    OnNextModal([typed](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("名前を付けて保存"));
      QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("画像ファイル(*.bmp) (*.bmp)"),
                                                   QStringLiteral("すべてのファイル(*.*) (*.*)")}));
      QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("画像ファイル(*.bmp) (*.bmp)"));
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      dialog->selectFile(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = port.AskSaveFile(
        nullptr, {QStringLiteral("名前を付けて保存"),
                  QStringLiteral("画像ファイル(*.bmp)|*.bmp|すべてのファイル(*.*)|*.*"), 1,
                  QStringLiteral("specimens.bmp"), false});
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, typed);
  }

  // A cancelled Qt file dialog returns no path; a cancelled colour dialog no colour.
  void QtDialogsCancel() {
    QtDialogPort port;
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QVERIFY(!port.AskOpenFile(nullptr, {QString(), QStringLiteral("A|*.a"), 1, QString(), true}));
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

}  // namespace sn::app::testing

QTEST_MAIN(sn::app::testing::DialogsTest)
#include "DialogsTest.moc"
