// Tests of the import dialog and of how the windows open files: routing by extension, the
// dialog's preview, errors and remembered mapping, drag and drop, and the recent files.
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "AppHarness.h"
#include "core/TestFile.h"
#include "gui/ImportDialog.h"
#include "gui/RecentFiles.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

QString Fixture(const char* name) {
  return QStringLiteral(SN_TEST_DATA_DIR "/importer/") + QString::fromLatin1(name);
}
const QString kPlain = QStringLiteral(SN_TEST_DATA_DIR "/analysis/steel.dat");

QPushButton* Ok(ImportDialog& d) { return d.buttons->button(QDialogButtonBox::Ok); }

// Drops the files on window as a file manager does; the drop event returns before they open.
void DropFiles(QWidget& window, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  QVERIFY(drop.isAccepted());
}

void ExpectSameRecords(const TestDataSet& a, const TestDataSet& b) {
  QCOMPARE(a.brokenCount, b.brokenCount);
  QCOMPARE(a.runOutCount, b.runOutCount);
  QCOMPARE(a.analysisCount, b.analysisCount);
  QVERIFY(a.brokenStress == b.brokenStress);
  QVERIFY(a.brokenCycles == b.brokenCycles);
  QVERIFY(a.brokenCyclesLog == b.brokenCyclesLog);
  QVERIFY(a.runOutStress == b.runOutStress);
  QVERIFY(a.runOutCycles == b.runOutCycles);
}

}  // namespace

class ImportDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseWindowFont();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("sncurve-test"));
    QCoreApplication::setApplicationName(QStringLiteral("sncurve-test"));
  }
  void init() { QSettings().clear(); }
  void cleanupTestCase() { QSettings().clear(); }

  // The detected settings show in the controls; the preview shows MPa, cycles and the marks.
  void PreviewOfDetectedSettings() {
    ImportDialog d(Fixture("semicolon_comma.csv").toStdString(), nullptr);
    QVERIFY(d.Readable());
    QCOMPARE(d.cboDelimiter->currentIndex(), static_cast<int>(Delimiter::Semicolon));
    QVERIFY(d.chkDecimalComma->isChecked());
    QVERIFY(d.chkHeaderRow->isChecked());
    QCOMPARE(d.cboStress->currentText(), QStringLiteral("1列目: Stress amplitude"));
    QVERIFY(d.optRunOutColumn->isChecked());
    QCOMPARE(d.grdPreview->rowCount(), 10);
    QCOMPARE(d.grdPreview->item(0, 0)->text(), QStringLiteral("2"));
    QCOMPARE(d.grdPreview->item(0, 1)->text(), QStringLiteral("420"));
    QCOMPARE(d.grdPreview->item(0, 2)->text(), QStringLiteral("60000"));
    QCOMPARE(d.grdPreview->item(9, 3)->text(), QStringLiteral("未破断"));
    QCOMPARE(d.lblCounts->text(), QStringLiteral("未破断の印 Status: 破断 8 本, 未破断 2 本"));
    QVERIFY(Ok(d)->isEnabled());

    // Other choices read the rows anew: every specimen broken, then ranges in ksi.
    d.optAllBroken->click();
    QCOMPARE(d.Result().brokenCount, 10);
    d.cboUnit->setCurrentIndex(static_cast<int>(StressUnit::Ksi));
    d.cboStressKind->setCurrentIndex(1);
    QCOMPARE(d.Result().specimens[0].stress, 420 * kMPaPerKsi / 2);
    // A point as decimal mark makes every number an error and blocks OK.
    d.chkDecimalComma->setChecked(false);
    QCOMPARE(d.lstErrors->count(), 10);
    QVERIFY(!Ok(d)->isEnabled());
  }

  // Rows in error are listed with row, column and text; OK waits for "skip rows in error".
  void RowsInErrorBlockUntilSkipped() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Stress,Cycles,Status\n300,1e5,F\nabc,2e5,F\n280,3e5,maybe\n270,4e5,\n");
    file.close();
    ImportDialog d(path.toStdString(), nullptr);
    QCOMPARE(d.lstErrors->count(), 2);
    QCOMPARE(d.lstErrors->item(0)->text(),
             QStringLiteral("3行目 Stress「abc」: 数値ではありません。"));
    QCOMPARE(d.lstErrors->item(1)->text(),
             QStringLiteral("4行目 Status「maybe」: 破断・未破断の印として読めません。"));
    QVERIFY(!Ok(d)->isEnabled());
    d.chkSkipErrors->setChecked(true);
    QVERIFY(Ok(d)->isEnabled());
    QVERIFY(d.lblCounts->text().contains(QStringLiteral("読めない行 2 行")));
  }

  // A column of run-out marks under a header that names no role is proposed, and the label
  // names it with the count of run-outs before OK; one column in two roles blocks OK.
  void ProposedRunOutColumnShowsBeforeOk() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Stress,Cycles,RO\n300,1e5,\n200,1e7,R\n210,1e7,\xEF\xBC\xB2\n");  // Ｒ
    file.close();
    ImportDialog d(path.toStdString(), nullptr);
    QVERIFY(d.optRunOutColumn->isChecked());
    QCOMPARE(d.cboRunOut->currentText(), QStringLiteral("3列目: RO"));
    QCOMPARE(d.lblCounts->text(), QStringLiteral("未破断の印 RO: 破断 1 本, 未破断 2 本"));
    QVERIFY(Ok(d)->isEnabled());

    d.cboCycles->setCurrentIndex(0);
    QVERIFY(!Ok(d)->isEnabled());
    QVERIFY(d.lblCounts->text().startsWith(QStringLiteral("列「Stress」が応力と繰返し数の両方")));
  }

  // The Open button takes a CSV to the dialog; OK adds the same records as the plain twin, a
  // cancel adds nothing, and the mapping chosen comes back for the same header.
  void OpenRoutesCsvThroughTheDialog() {
    Harness h;
    h.Open(kPlain);
    const TestDataSet plainOnce = h.session().data;
    h.Main("cmdClear_Main")->click();

    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    h.Open(Fixture("failure_words.csv"));
    QCOMPARE(h.session().data.brokenCount, 0);

    OnNextModal([](QWidget* modal) {
      auto* d = qobject_cast<ImportDialog*>(modal);
      QVERIFY(d != nullptr);
      d->txtRunOutWords->setText(QStringLiteral("RunOut, stopped"));
      Ok(*d)->click();
    });
    h.Open(Fixture("failure_words.csv"));
    ExpectSameRecords(h.session().data, plainOnce);
    QCOMPARE(h.session().data.fileTitle, std::string("failure_words.csv"));
    QVERIFY(h.messages.shown.empty());

    ImportDialog again(Fixture("failure_words.csv").toStdString(), nullptr);
    QCOMPARE(again.txtRunOutWords->text(), QStringLiteral("RunOut, stopped"));
    QCOMPARE(RecentFiles().first(), Fixture("failure_words.csv"));
  }

  // A damaged workbook is refused with a message and changes nothing.
  void DamagedWorkbookIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not really");
    file.close();
    Harness h;
    h.Open(path);
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(h.messages.Texts().first().contains(QStringLiteral("壊れている")));
    QCOMPARE(h.session().data.brokenCount, 0);
  }

  // Files dropped on either window open as the Open button opens them, in order, once the
  // drop event has returned: the dragging program is not held up while they load.
  void DropOnEitherWindowOpens() {
    Harness h;
    DropFiles(h.main(), {kPlain, kPlain});
    QCOMPARE(h.session().data.brokenCount, 0);
    QTRY_COMPARE(h.session().data.brokenCount, 16);
    h.Main("cmdBack_Main")->click();
    DropFiles(h.draw(), {kPlain});
    QCOMPARE(h.session().data.brokenCount, 16);
    QTRY_COMPARE(h.session().data.brokenCount, 24);
    QVERIFY(h.main().isVisible());
  }

  // A dropped CSV's import dialog opens after the drop event has returned, not inside it.
  void DroppedCsvOpensItsDialogAfterTheDrop() {
    Harness h;
    bool dropping = false;
    bool opened = false;
    bool openedWhileDropping = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
      if (auto* d = qobject_cast<ImportDialog*>(QApplication::activeModalWidget())) {
        opened = true;
        openedWhileDropping = dropping;
        d->reject();
      }
    });
    closer.start();
    dropping = true;
    DropFiles(h.main(), {Fixture("failure_words.csv")});
    dropping = false;
    QTRY_VERIFY(opened);
    QVERIFY(!openedWhileDropping);
    QCOMPARE(h.session().data.brokenCount, 0);
  }

  void FileWithoutDataSaysNothingWasFound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << QByteArray("Stress;Cycles;State\r\n");
  }

  // A CSV file without a data row opens its dialog saying that no data was found, with OK off.
  void FileWithoutDataSaysNothingWasFound() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ImportDialog d(path.toStdString(), nullptr);
    QVERIFY(d.Readable());
    QCOMPARE(d.lblCounts->text(), QStringLiteral("取り込めるデータの行が見つかりませんでした。"));
    QVERIFY(!Ok(d)->isEnabled());
  }

  // The mark boxes show their marks from the first word on, the defaults in full.
  void MarkBoxesShowTheirFirstWord() {
    ImportDialog d(Fixture("semicolon_comma.csv").toStdString(), nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (QLineEdit* box : {d.txtRunOutWords, d.txtBrokenWords}) {
      QVERIFY(!box->text().isEmpty());
      QCOMPARE(box->cursorPosition(), 0);
      QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) < box->contentsRect().width(),
               qPrintable(box->text()));
    }
  }

  // The five files opened last, newest first, each once; the button's menu opens them again.
  void RecentFilesKeepFive() {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 1; i <= 7; ++i) {
      paths << dir.filePath(QStringLiteral("f%1.txt").arg(i));
      AddRecentFile(paths.last());
    }
    AddRecentFile(paths[4]);
    QCOMPARE(RecentFiles(), (QStringList{paths[4], paths[6], paths[5], paths[3], paths[2]}));

    AddRecentFile(kPlain);
    Harness h;
    QMenu* menu = h.Main<QToolButton>("cmdRecent_Main")->menu();
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 5);
    menu->actions().first()->trigger();
    QCOMPARE(h.session().data.brokenCount, 8);
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::ImportDialogTest)
#include "ImportDialogTest.moc"
