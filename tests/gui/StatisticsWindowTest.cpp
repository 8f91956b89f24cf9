// The statistics window: its three tabs follow the drawn data, its overlays go onto the canvas
// and come off again without a trace, its CSV saves, and a double-click chooses a model.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

#include "AppHarness.h"
#include "gui/StatisticsWindow.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test

// Draws the steel data with the linear model on the given axes and opens the statistics window.
StatisticsWindow* DrawAndOpen(Harness& h, bool doubleLog) {
  h.Main(doubleLog ? "optDoubleLog_Main" : "optSemiLog_Main")->click();
  h.Main("optLinear_Main")->click();
  h.Main("cmdDraw_Main")->click();
  h.Draw<QAction>("StatisticsOpen")->trigger();
  return h.app->frmStatistics();
}

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  void TabsFollowTheDrawnDataAndOverlaysComeOffCleanly() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    const QImage standard = h.app->surface().Image().copy();
    QVERIFY(w != nullptr);
    QTRY_VERIFY(!w->Busy());
    QCOMPARE(w->tabStatistics->count(), 3);
    QCOMPARE(w->gridComparison->rowCount(), 8);
    QVERIFY(w->gridComparison->item(0, 0)->text().contains(QStringLiteral("★")));
    QCOMPARE(w->gridMl->rowCount(), 6);      // 50, 10, 90 % at 2e6 and 1e7 cycles
    QCOMPARE(w->gridBounds->rowCount(), 2);  // the tolerance bound at the two lives
    QVERIFY(w->lblBounds->text().isEmpty());
    QCOMPARE(h.app->surface().Image(), standard);  // opening draws nothing

    w->chkOverlayMl->setChecked(true);
    w->chkOverlayBounds->setChecked(true);
    QVERIFY(h.app->surface().Image() != standard);
    w->chkOverlayMl->setChecked(false);
    w->chkOverlayBounds->setChecked(false);
    QCOMPARE(h.app->surface().Image(), standard);

    // Other lives, typed: the ML table follows.
    w->txtLives->setText(QStringLiteral("1e6 5e6 2e7"));
    w->Refresh();
    QTRY_VERIFY(!w->Busy());
    QCOMPARE(w->gridMl->rowCount(), 9);
  }

  // The lives box reads lives as every number of the program is read, thousands separators
  // included where they can mean nothing else. A text that is no positive life is refused with a
  // message naming it, and the tables keep the lives read before; a figure at a life outside the
  // tested lives is marked as an extrapolation.
  void LivesBoxRefusesWhatIsNoLifeAndMarksExtrapolations() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    QTRY_VERIFY(!w->Busy());
    w->chkTolerance->setChecked(true);
    const auto type = [w](const QString& text) {
      w->txtLives->setText(text);
      emit w->txtLives->editingFinished();
      QTRY_VERIFY(!w->Busy());
    };
    const auto lastColumn = [](QTableWidget* grid, int row) {
      return grid->item(row, grid->columnCount() - 1)->text();
    };

    type(QStringLiteral("2,000,000"));
    QVERIFY(w->lblLives->text().isEmpty());
    QCOMPARE(w->gridMl->rowCount(), 3);  // 50, 10, 90 % at the one life
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("2e+06"));
    QCOMPARE(lastColumn(w->gridMl, 0), QStringLiteral("範囲内"));
    QCOMPARE(w->gridBounds->rowCount(), 1);
    QCOMPARE(lastColumn(w->gridBounds, 0), QStringLiteral("範囲内"));

    for (const QString& refused :
         {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("1e400"),
          QStringLiteral("1,5"), QStringLiteral("1e6 x")}) {
      type(refused);
      const QString named = refused == QStringLiteral("1e6 x") ? QStringLiteral("x") : refused;
      QVERIFY2(w->lblLives->text().contains(QStringLiteral("「") + named + QStringLiteral("」")),
               qPrintable(w->lblLives->text()));
      QCOMPARE(w->gridMl->rowCount(), 3);
      QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("2e+06"));
    }

    // Far beyond the tested lives the ML line gives a stress below zero: it is marked, in the
    // tables and their CSV, not shown as a normal value.
    type(QStringLiteral("1e30"));
    QVERIFY(w->lblLives->text().isEmpty());
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("1e+30"));
    for (int row = 0; row < 3; ++row) QCOMPARE(lastColumn(w->gridMl, row), QStringLiteral("外挿"));
    QCOMPARE(lastColumn(w->gridBounds, 0), QStringLiteral("外挿"));
    QVERIFY(w->TabCsv(1).split(QStringLiteral("\r\n"))[1].endsWith(QStringLiteral(",外挿")));
  }

  // Overlays follow the run: a run that stops before its fit leaves none on the diagram, and
  // the next completed run brings them back.
  void StoppedRunLeavesNoOverlay() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    QTRY_VERIFY(!w->Busy());
    const QImage standard = h.app->surface().Image().copy();
    w->chkOverlayMl->setChecked(true);
    QVERIFY(h.app->surface().Image() != standard);

    // A known fatigue limit far above the data stops the bilinear fit ("計算回数が1000回を越えま
    // した。").
    h.Main("optBiLinear_Main")->click();
    h.Main("optFLKnown_Main")->click();
    QTest::keyClicks(h.Main<QLineEdit>("txtFatigueLimit_Main"), QStringLiteral("5000"));
    h.messages.shown.clear();
    h.Main("cmdDraw_Main")->click();
    QVERIFY(!h.app->exports().LastRunCompleted());
    QVERIFY(h.messages.Texts().contains(QStringLiteral("計算回数が1000回を越えました。")));
    QVERIFY(h.Draw<QLineEdit>("Text4")->text().isEmpty());
    const QImage stopped = h.app->surface().Image().copy();
    QTRY_VERIFY(!w->Busy());
    QCOMPARE(h.app->surface().Image(), stopped);
    w->chkOverlayMl->setChecked(false);
    w->chkOverlayMl->setChecked(true);
    QCOMPARE(h.app->surface().Image(), stopped);

    h.Main("optLinear_Main")->click();
    h.Main("cmdDraw_Main")->click();
    const QImage redrawn = h.app->surface().Image().copy();
    QTRY_VERIFY(!w->Busy());
    QVERIFY(h.app->surface().Image() != redrawn);
    w->chkOverlayMl->setChecked(false);
    QCOMPARE(h.app->surface().Image(), redrawn);
  }

  void CsvHasAHeaderAndOneLinePerRow() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, true);
    QTRY_VERIFY(!w->Busy());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comparison.csv"));
    QVERIFY(w->SaveTabCsv(0, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));  // a spreadsheet then reads it as UTF-8
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QVERIFY(lines[0].startsWith(QStringLiteral("順位,モデル,")));
    QVERIFY(h.messages.shown.empty());
  }

  // A save that cannot be written says so in a message naming the file, as every output does,
  // and leaves a file already there as it was.
  void FailedCsvSaveIsReportedAndKeepsTheOldFile() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, true);
    QTRY_VERIFY(!w->Busy());
    h.messages.shown.clear();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/bounds.csv"));
    QVERIFY(!w->SaveTabCsv(2, missing));
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(h.messages.shown[0].text.contains(missing));

    // A folder that takes no new file: the old file stays whole, the failure is said.
    const QString kept = dir.filePath(QStringLiteral("kept.csv"));
    {
      QFile file(kept);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("old\r\n");
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(dir.path()).isWritable()) QSKIP("the folder stays writable (run as root)");
    const bool saved = w->SaveTabCsv(0, kept);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(h.messages.shown.size(), std::size_t{2});
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
  }

  // Refreshes in a row (typing, ticking, redrawing) do not pile up threads: one computes, the
  // rest coalesce into one more, and the figures shown are those of the last request.
  void RefreshesInARowCoalesce() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    QTRY_VERIFY(!w->Busy());
    int shown = 0;
    connect(w, &StatisticsWindow::Computed, this, [&shown] { ++shown; });
    qsizetype most = 0;
    for (int i = 1; i <= 40; ++i) {
      w->txtLives->setText(QString::number(i) + QStringLiteral("e6"));
      w->Refresh();
      most = std::max(most, w->findChildren<QThread*>().size());
    }
    w->txtLives->setText(QStringLiteral("1e6 5e6 2e7"));
    w->Refresh();
    most = std::max(most, w->findChildren<QThread*>().size());
    QVERIFY(w->Busy());
    QTRY_VERIFY(!w->Busy());
    QVERIFY2(most <= 2, qPrintable(QString::number(most)));
    QCOMPARE(shown, 1);
    QCOMPARE(w->gridMl->rowCount(), 9);
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("1e+06"));
    QCOMPARE(w->gridMl->item(2, 1)->text(), QStringLiteral("2e+07"));
  }

  // A double-click on a row chooses its model in the settings window and redraws; the bounds
  // tab then says that bounds are for the linear models only.
  void DoubleClickChoosesTheModel() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    QTRY_VERIFY(!w->Busy());
    int row = -1;
    for (int r = 0; r < w->gridComparison->rowCount(); ++r) {
      if (w->gridComparison->item(r, 1)->text() ==
          QStringLiteral("Double logarithmic curve model")) {
        row = r;
      }
    }
    QVERIFY(row >= 0);
    emit w->gridComparison->cellDoubleClicked(row, 1);
    QCOMPARE(h.session().settings.modelName, std::string("Double logarithmic curve model"));
    QCOMPARE(h.Draw<QLineEdit>("Text1")->text(), QStringLiteral("Double logarithmic curve model"));
    QVERIFY(h.Main("optDoubleLog_Main")->isChecked());
    QVERIFY(h.Main("optCurve_Main")->isChecked());
    QTRY_VERIFY(!w->Busy());
    QVERIFY(w->lblBounds->text().contains(QStringLiteral("直線モデル")));
    QCOMPARE(w->gridBounds->rowCount(), 0);
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::StatisticsWindowTest)
#include "StatisticsWindowTest.moc"
