// End-to-end tests of the windows: open a test-result file through the dialog, choose a model,
// draw, read the result fields and save the three files; and the window changes the analysis
// run asks for on its stops.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "AppHarness.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

const QRegularExpression kResultFormat(QStringLiteral("^\\d\\.\\d{4}E[+-]\\d+$"));

}  // namespace

class AnalysisFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // Open, choose the semi-logarithmic bilinear model, draw; the result window shows the fit;
  // then the results file, the metafile and the bitmap are saved.
  void OpenDrawAndSave() {
    QTemporaryDir dir;
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optBiLinear_Main")->click();
    Control(w, "cmdDraw_Main")->click();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    QVERIFY(h.app->AnalysisCompleted());

    ResultWindow& r = h.draw();
    QVERIFY(r.isVisible());
    QVERIFY(w.isVisible());
    QCOMPARE(Control<QLineEdit>(r, "Text1")->text(),
             QStringLiteral("Semi-logarithmic bilinear model"));
    QCOMPARE(Control<QLineEdit>(r, "TreatFile")->text(), QStringLiteral("specimens.txt"));
    QVERIFY(Control<QPlainTextEdit>(r, "Text2")->toPlainText().startsWith(QStringLiteral("σ = ")));
    QCOMPARE(Control<QLineEdit>(r, "Text3")->text(), QStringLiteral("295"));
    for (QLineEdit* field : {Control<QLineEdit>(r, "Text4"), Control<QLineEdit>(r, "Text5"),
                             Control<QLineEdit>(r, "Text6"), Control<QLineEdit>(r, "Text7")}) {
      QVERIFY2(kResultFormat.match(field->text()).hasMatch(), qPrintable(field->text()));
    }
    QVERIFY(Control<QPlainTextEdit>(r, "Text8")->toPlainText().isEmpty());

    const QString results = dir.filePath(QStringLiteral("specimens.dat"));
    h.dialogs.files.push_back(results);
    Control<QAction>(r, "Save")->trigger();
    const QByteArray text = ReadAll(results);
    QVERIFY(text.startsWith(" No."));
    QVERIFY(text.contains("Semi-logarithmic bilinear model\r\n"));
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.dat"));

    const QString metafile = dir.filePath(QStringLiteral("specimens.emf"));
    h.dialogs.files.push_back(metafile);
    Control<QAction>(r, "MetaCopy")->trigger();
    QCOMPARE(h.dialogs.asked.back().request.initialName, QStringLiteral("specimens.emf"));
    const QByteArray emf = ReadAll(metafile);
    QVERIFY(emf.size() > 88);
    QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));

    const QString bitmap = dir.filePath(QStringLiteral("specimens.bmp"));
    h.dialogs.files.push_back(bitmap);
    Control<QAction>(r, "BitCopy")->trigger();
    QCOMPARE(h.dialogs.asked.back().request.initialName, QStringLiteral("specimens.bmp"));
    QImage image;
    QVERIFY(image.load(bitmap, "BMP"));
    QCOMPARE(image.size(), QSize(389, 317));
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             h.app->surface().Image().convertToFormat(QImage::Format_RGB32));
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
  }

  // The metafile reads the P-S-N choices as they stand when it is saved, not as the diagram
  // on screen was drawn: ticking P-S-N afterwards adds the curves to the file.
  void MetafileTakesTheCurrentPsnChoice() {
    QTemporaryDir dir;
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optLinear_Main")->click();
    Control(w, "cmdDraw_Main")->click();
    const QString without = dir.filePath(QStringLiteral("without.emf"));
    const QString with = dir.filePath(QStringLiteral("with.emf"));
    h.dialogs.files = {without, with};
    h.Draw<QAction>("MetaCopy")->trigger();
    Control(w, "Check_PSN")->click();
    Control(w, "Option_PSN_1")->click();
    h.Draw<QAction>("MetaCopy")->trigger();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    QVERIFY(ReadAll(with).size() > ReadAll(without).size());
  }

  // A data file named at program start is opened as the Open button opens one.
  void DataFileAtStart() {
    Harness h(QString(), DataFile("specimens.txt").toStdString());
    QVERIFY(h.main().isVisible());
    QCOMPARE(h.Main<QTableView>("MSFlexGrid1")->model()->rowCount(), 9);
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.txt"));
    QVERIFY(h.dialogs.asked.empty());
  }

  // The integer life display shows the knee life as a whole number.
  void KneeLifeInIntegerForm() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Control(w, "Option2")->click();
    Control(w, "optDoubleLog_Main")->click();
    Control(w, "optBiLinear_Main")->click();
    Control(w, "cmdDraw_Main")->click();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+$"))
                .match(h.Draw<QLineEdit>("Text7")->text())
                .hasMatch());
  }

  void BadScalesReturnToTheDisplayTab_data() {
    QTest::addColumn<QString>("lifeLower");
    QTest::addColumn<QString>("lifeUpper");
    QTest::addColumn<QString>("stressLower");
    QTest::addColumn<QString>("stressUpper");
    QTest::addColumn<bool>("hugeSpecimen");
    QTest::newRow("specimen at 1e16 MPa") << ""
                                          << ""
                                          << ""
                                          << "" << true;
    QTest::newRow("upper life 1e400") << "1e4"
                                      << "1e400"
                                      << "100"
                                      << "500" << false;
    QTest::newRow("stress 0 to 1e20") << "1e4"
                                      << "1e8"
                                      << "0"
                                      << "1e20" << false;
    QTest::newRow("stress -1e20 to 500") << "1e4"
                                         << "1e8"
                                         << "-1e20"
                                         << "500" << false;
    QTest::newRow("stress 100 to 1e308") << "1e4"
                                         << "1e8"
                                         << "100"
                                         << "1e308" << false;
    QTest::newRow("upper stress 1e30") << "1e4"
                                       << "1e8"
                                       << "100"
                                       << "1e30" << false;
  }

  // Axis limits that cannot be drawn (absurd data, limits beyond the doubles or too far apart)
  // end the run at once with the bad-scale message and turn the settings window to the display
  // tab; the program goes on.
  void BadScalesReturnToTheDisplayTab() {
    QFETCH(QString, lifeLower);
    QFETCH(QString, lifeUpper);
    QFETCH(QString, stressLower);
    QFETCH(QString, stressUpper);
    QFETCH(bool, hugeSpecimen);
    QTemporaryDir dir;
    Harness h;
    SettingsWindow& w = h.main();
    if (hugeSpecimen) {
      const QString path = dir.filePath(QStringLiteral("huge.txt"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("400,10000\n300,100000\n10000000000000000,1000000\n");
      file.close();
      h.Open(path);
    } else {
      h.Open(DataFile("specimens.txt"));
      w.findChild<QAbstractButton*>(QStringLiteral("Option4"))->click();
      w.findChild<QLineEdit*>(QStringLiteral("X_Low"))->setText(lifeLower);
      w.findChild<QLineEdit*>(QStringLiteral("X_Up"))->setText(lifeUpper);
      w.findChild<QLineEdit*>(QStringLiteral("Y_Low"))->setText(stressLower);
      w.findChild<QLineEdit*>(QStringLiteral("Y_Up"))->setText(stressUpper);
    }
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optLinear_Main")->click();
    QElapsedTimer timer;
    timer.start();
    Control(w, "cmdDraw_Main")->click();
    QVERIFY(timer.elapsed() < 20000);
    QVERIFY(
        h.messages.Texts().contains(QStringLiteral("X,Y軸の描画スケール設定に誤りがあります．")));
    QVERIFY(!h.app->AnalysisCompleted());
    QCOMPARE(Control<QTabWidget>(w, "SSTab1")->currentIndex(), 5);
  }

  // No model chosen: the run turns the settings window to the model tab.
  void NoModelTurnsToTheModelTab() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Main("cmdDraw_Main")->click();
    QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("回帰モデルが選択されていません。")});
    QCOMPARE(h.Main<QTabWidget>("SSTab1")->currentIndex(), 1);
  }

  // No fatigue limit for the bilinear model: the fatigue-limit tab, the known-value button
  // chosen (which enables the box) and the focus in the box.
  void MissingFatigueLimitAsksForIt() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("broken-only.txt"));
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optBiLinear_Main")->click();
    Control(w, "cmdDraw_Main")->click();
    QCOMPARE(h.messages.Texts(),
             QStringList{
                 QStringLiteral("疲労限度の自動判別はできませんでした。値を入力してください。")});
    QCOMPARE(Control<QTabWidget>(w, "SSTab1")->currentIndex(), 2);
    QVERIFY(Control(w, "optFLKnown_Main")->isChecked());
    QVERIFY(!Control(w, "optFLUnknown_Main")->isChecked());
    QVERIFY(Control<QLineEdit>(w, "txtFatigueLimit_Main")->isEnabled());
    QCOMPARE(w.focusWidget(), Control<QLineEdit>(w, "txtFatigueLimit_Main"));
  }

  void NarrowRangeQuestion_data() {
    QTest::addColumn<bool>("answerOk");
    QTest::addColumn<int>("tab");
    QTest::newRow("OK turns to the options") << true << 4;
    QTest::newRow("Cancel leaves the tab") << false << 0;
  }

  // A narrow stress range asks; either answer shows the settings window, OK also turns it to
  // the analysis options. The question has the warning icon, OK and Cancel.
  void NarrowRangeQuestion() {
    QFETCH(bool, answerOk);
    QFETCH(int, tab);
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("narrow.txt"));
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optLinear_Main")->click();
    Control(w, "cmdBack_Main")->click();
    QVERIFY(!w.isVisible());
    h.messages.answers.push_back(answerOk ? MessageAnswer::Ok : MessageAnswer::Cancel);
    h.Draw<QAction>("ReDraw")->trigger();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(h.messages.shown[0].icon == MessageIcon::Warning);
    QVERIFY(h.messages.shown[0].buttons == MessageButtons::OkCancel);
    QVERIFY(h.messages.shown[0].text.contains(QLatin1Char('\n')));
    QVERIFY(!h.messages.shown[0].text.contains(QLatin1Char('\r')));
    QCOMPARE(Control<QTabWidget>(w, "SSTab1")->currentIndex(), tab);
    QVERIFY(w.isVisible());
    QVERIFY(!h.app->AnalysisCompleted());
  }

  // The overrides are read from their check boxes when the run starts: the range override
  // gives its warning and remark; the run unchecks the count override when the data suffice.
  void OverridesAreReadAtTheRun() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Control(w, "optSemiLog_Main")->click();
    Control(w, "optLinear_Main")->click();
    Control(w, "Check1")->click();
    Control(w, "Check2")->click();
    Control(w, "cmdDraw_Main")->click();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(h.messages.shown[0].icon == MessageIcon::Warning);
    QCOMPARE(h.Draw<QPlainTextEdit>("Text8")->toPlainText(),
             QStringLiteral("本解析は試験応力範囲が狭くVEXL標準を満足していません。"));
    QVERIFY(!Control(w, "Check2")->isChecked());
    QVERIFY(Control(w, "Check1")->isChecked());
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::AnalysisFlowTest)
#include "AnalysisFlowTest.moc"
