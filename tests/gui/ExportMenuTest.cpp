// Tests of the result window's export items: refused before an analysis, each proposes the data
// file's title with its extension and writes its kind of file, and the curve points and the
// report keep to the run they come from.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "AppHarness.h"
#include "analysis/ReportContent_qt.h"
#include "gui/ImportDialog.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// Loads the fixture, chooses the semi-logarithmic linear model with the P-S-N curves of option
// 1 and draws.
void DrawLinearFit(Harness& h) {
  h.Open(DataFile("specimens.txt"));
  h.Main("optSemiLog_Main")->click();
  h.Main("optLinear_Main")->click();
  h.Main("Check_PSN")->setChecked(true);
  h.Main("Option_PSN_1")->click();
  h.Main("cmdDraw_Main")->click();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class ExportMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  void Commands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("start");
    const QString pdf = QStringLiteral("PDFファイル(*.pdf)|*.pdf|すべてのファイル(*.*)|*.*");
    QTest::newRow("svg") << "SvgCopy"
                         << "specimens.svg"
                         << QStringLiteral("画像ファイル(*.svg)|*.svg|すべてのファイル(*.*)|*.*")
                         << QByteArray("<?xml");
    QTest::newRow("pdf") << "PdfCopy"
                         << "specimens.pdf" << pdf << QByteArray("%PDF");
    QTest::newRow("png") << "PngCopy"
                         << "specimens.png"
                         << QStringLiteral("画像ファイル(*.png)|*.png|すべてのファイル(*.*)|*.*")
                         << QByteArray("\x89PNG");
    QTest::newRow("csv") << "CurveCopy"
                         << "specimens.csv"
                         << QStringLiteral("CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*")
                         << QByteArray("\xEF\xBB\xBFlog10N,N,S50,S90,S10,S99,S1\r\n");
    QTest::newRow("report") << "ReportSave"
                            << "specimens.pdf" << pdf << QByteArray("%PDF");
  }

  // Before an analysis each item refuses without a dialog; after one it proposes the data
  // file's title with its extension under the save dialog's title and filter, writes its file,
  // and leaves the analysed file's title as it was.
  void Commands() {
    QFETCH(QString, command);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QFETCH(QByteArray, start);
    Harness h;
    h.Open(DataFile("specimens.txt"));
    QAction* action = h.draw().findChild<QAction*>(command);
    QVERIFY(action != nullptr);
    action->trigger();
    QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("解析後に実行してください．")});
    QCOMPARE(h.dialogs.asked.size(), std::size_t{1});  // the Open button's only

    h.Main("optSemiLog_Main")->click();
    h.Main("optLinear_Main")->click();
    h.Main("Check_PSN")->setChecked(true);
    h.Main("Option_PSN_1")->click();
    h.Main("cmdDraw_Main")->click();
    h.messages.shown.clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    h.dialogs.files.push_back(path);
    action->trigger();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    const FileRequest& request = h.dialogs.asked.back().request;
    QCOMPARE(request.initialName, proposed);
    QCOMPARE(request.title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(request.filter, filter);
    QVERIFY(ReadAll(path).startsWith(start));
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.txt"));
  }

  // The curve points are those of the run drawn, also after the model is changed in the
  // settings window; a run that stops refuses them until the next completed one.
  void CurvePointsKeepToTheirRun() {
    Harness h;
    DrawLinearFit(h);
    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral("drawn.csv"));
    const QString later = dir.filePath(QStringLiteral("later.csv"));
    h.dialogs.files.push_back(drawn);
    h.Draw<QAction>("CurveCopy")->trigger();
    h.Main("optCurve_Main")->click();
    h.Main("optDoubleLog_Main")->click();
    h.dialogs.files.push_back(later);
    h.Draw<QAction>("CurveCopy")->trigger();
    QVERIFY(ReadAll(drawn).startsWith("\xEF\xBB\xBFlog10N,N,S50,S90,S10,S99,S1\r\n"));
    QCOMPARE(ReadAll(later), ReadAll(drawn));

    h.Main("cmdClear_Main")->click();
    h.Main("cmdDraw_Main")->click();  // no data: the run stops
    h.messages.shown.clear();
    h.Draw<QAction>("CurveCopy")->trigger();
    QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("解析後に実行してください．")});
  }

  // The statistics overlays come into the diagram files while they are on and leave them
  // exactly as before when they are switched off again; while on, their curves follow in the
  // curve points, and the report carries the statistics window's figures.
  void OverlaysFollowTheirSwitch() {
    Harness h;
    DrawLinearFit(h);
    h.app->ShowStatistics();
    QTRY_VERIFY(!h.app->frmStatistics()->Busy());
    QTemporaryDir dir;
    const auto svg = [&](const char* name) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      h.dialogs.files.push_back(path);
      h.Draw<QAction>("SvgCopy")->trigger();
      return ReadAll(path);
    };
    const QByteArray standard = svg("standard.svg");
    h.app->frmStatistics()->chkOverlayMl->setChecked(true);
    const QByteArray overlaid = svg("overlaid.svg");
    // The legend lists the ML curves' probabilities in one entry.
    QVERIFY(overlaid.contains("50%"));
    QVERIFY(!standard.contains("50%"));
    const QString csv = dir.filePath(QStringLiteral("points.csv"));
    h.dialogs.files.push_back(csv);
    h.Draw<QAction>("CurveCopy")->trigger();
    QVERIFY(ReadAll(csv).startsWith("\xEF\xBB\xBFlog10N,N,S50,S90,S10,S99,S1,ML 50%"));
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    h.dialogs.files.push_back(report);
    h.Draw<QAction>("ReportSave")->trigger();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {report, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    // The statistics window's figures stand in the report as its tables.
    const QString reportText = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(reportText.contains(QStringLiteral("最尤推定")));
    QVERIFY(reportText.contains(QStringLiteral("標準誤差")));
    h.app->frmStatistics()->chkOverlayMl->setChecked(false);
    QCOMPARE(svg("again.svg"), standard);
  }

  // The report lists each loaded file with its SHA-256 and the specimens it added; Clear
  // forgets them.
  void LoadedFilesAreListedForTheReport() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Open(DataFile("narrow.txt"));
    const auto& inputs = h.app->exports().Inputs();
    QCOMPARE(inputs.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(inputs[0].name), QStringLiteral("specimens.txt"));
    QCOMPARE(inputs[0].sha256.size(), std::size_t{64});
    QCOMPARE(inputs[0].specimens + inputs[1].specimens,
             h.session().data.brokenCount + h.session().data.runOutCount);
    h.Main("cmdClear_Main")->click();
    QVERIFY(h.app->exports().Inputs().empty());
  }

  // The report describes the bytes that were loaded, from the load's own read: a file written
  // over after its load keeps the size and SHA-256 of what was analysed, through the plain
  // reader and through the import dialog.
  void ReportDescribesTheLoadedBytes_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("imported");
    QTest::newRow("plain") << DataFile("specimens.txt") << "loaded.txt" << false;
    QTest::newRow("import") << QStringLiteral(SN_TEST_DATA_DIR "/importer/semicolon_comma.csv")
                            << "loaded.csv" << true;
  }
  void ReportDescribesTheLoadedBytes() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, imported);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(QFile::copy(source, path));
    const QByteArray loaded = ReadAll(path);
    QVERIFY(!loaded.isEmpty());
    Harness h;
    if (imported) {
      OnNextModal([](QWidget* modal) {
        auto* d = qobject_cast<ImportDialog*>(modal);
        QVERIFY(d != nullptr);
        d->buttons->button(QDialogButtonBox::Ok)->click();
      });
    }
    h.Open(path);
    QVERIFY(h.session().data.brokenCount > 0);
    {
      QFile changed(path);
      QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QVERIFY(changed.write("other bytes\n") > 0);
    }
    const ReportContent content =
        ReportContentOf(h.session(), "sncurve", h.app->exports().Inputs(), RunRecord{}, {});
    QCOMPARE(content.inputs.size(), std::size_t{1});
    QCOMPARE(content.inputs[0].size, static_cast<std::uint64_t>(loaded.size()));
    QCOMPARE(
        QString::fromStdString(content.inputs[0].sha256),
        QString::fromLatin1(QCryptographicHash::hash(loaded, QCryptographicHash::Sha256).toHex()));
    QVERIFY(content.inputs[0].regularFile);
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::ExportMenuTest)
#include "ExportMenuTest.moc"
