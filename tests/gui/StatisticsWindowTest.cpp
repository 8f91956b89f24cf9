// The statistics window: its four tabs follow the drawn data, its overlays go onto the canvas
// and come off again without a trace, its CSV and plot saves, a double-click chooses a model, and
// the fatigue strength becomes the known fatigue limit.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

#include "AppHarness.h"
#include "core/NumberText.h"
#include "gui/StatisticsWindow.h"
#include "statistics/FatigueStrength.h"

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

// Draws the loaded data with the semi-logarithmic bilinear model and opens the statistics window.
StatisticsWindow* DrawBilinearAndOpen(Harness& h) {
  h.Main("optSemiLog_Main")->click();
  h.Main("optBiLinear_Main")->click();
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
    QCOMPARE(w->tabStatistics->count(), 4);
    QCOMPARE(w->gridComparison->rowCount(), 8);
    // The rank undecorated, the best model's row in bold, figures right-aligned.
    QCOMPARE(w->gridComparison->item(0, 0)->text(), QStringLiteral("1"));
    QVERIFY(w->gridComparison->item(0, 1)->font().bold());
    QVERIFY(w->gridComparison->item(0, 6)->textAlignment() & Qt::AlignRight);
    QVERIFY(w->gridComparison->item(0, 1)->textAlignment() & Qt::AlignLeft);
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
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("2.0E+6"));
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
      QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("2.0E+6"));
    }

    // Far beyond the tested lives the ML line gives a stress below zero: it is marked, in the
    // tables and their CSV, not shown as a normal value.
    type(QStringLiteral("1e30"));
    QVERIFY(w->lblLives->text().isEmpty());
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("1.0E+30"));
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

  // A column reads with one precision: every stress of the ML table with the same decimals.
  void ColumnsHaveOnePrecision() {
    Harness h(QString(), std::string(SN_TEST_DATA_DIR "/analysis/steel.dat"));
    StatisticsWindow* w = DrawAndOpen(h, false);
    QTRY_VERIFY(!w->Busy());
    w->txtLives->setText(QStringLiteral("1e6 3162278 1e7"));
    w->Refresh();
    QTRY_VERIFY(!w->Busy());
    QCOMPARE(w->gridMl->item(1, 1)->text(), QStringLiteral("3.162278E+6"));
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("1.000000E+6"));
    QSet<qsizetype> decimals;
    for (int row = 0; row < w->gridMl->rowCount(); ++row) {
      const QString text = w->gridMl->item(row, 2)->text();
      decimals.insert(text.size() - text.indexOf(QLatin1Char('.')));
    }
    QCOMPARE(decimals.size(), 1);
  }

  // The fatigue-strength tab shows the record's figures of the specimens as loaded; its button
  // puts the chosen method's median into the known fatigue-limit box, chooses "known" and
  // redraws, and the bilinear run then gives exactly what typing that value gives.
  void StrengthTakenOverAsTheKnownFatigueLimit() {
    const std::string file = DataFile("staircase-sn.dat").toStdString();
    Harness h(QString(), file);
    StatisticsWindow* w = DrawBilinearAndOpen(h);
    QTRY_VERIFY(!w->Busy());

    stats::StrengthSettings settings;
    settings.methods = {stats::StrengthMethod::DixonMood, stats::StrengthMethod::MaximumLikelihood,
                        stats::StrengthMethod::Probit};
    const std::vector<stats::StrengthSpecimen> specimens = SpecimensInLoadOrder(h.session().data);
    QCOMPARE(specimens.size(), std::size_t{24});
    QCOMPARE(specimens[7].stress, 260.0);  // the eighth line, a run-out: the file's order
    QVERIFY(specimens[7].runOut);
    const stats::FatigueStrength expected = stats::EvaluateFatigueStrength(specimens, settings);
    QVERIFY(expected.dixonMood->ok && expected.ml->ok && !expected.probit->ok);
    QCOMPARE(w->gridStrength->columnCount(), 4);
    QCOMPARE(w->gridStrength->horizontalHeaderItem(1)->text(), QStringLiteral("Dixon-Mood"));
    const auto cell = [w](int row, int column) {
      return w->gridStrength->item(row, column)->text();
    };
    const auto mpa = [](double v) { return QString::fromStdString(FormatFixed(v, 1)); };
    QCOMPARE(cell(1, 1), mpa(expected.dixonMood->medianStress));
    QCOMPARE(cell(1, 2), mpa(expected.ml->medianStress));
    QCOMPARE(cell(3, 2), QString::fromStdString(FormatFixed(expected.ml->sd, 2)));
    QCOMPARE(cell(4, 1), mpa(expected.dixonMood->atProbabilities[0].stress));  // P = 10 %
    QCOMPARE(cell(0, 3), QStringLiteral("評価不可"));
    QCOMPARE(cell(1, 3), QStringLiteral("-"));
    const int last = w->gridStrength->rowCount() - 1;
    QCOMPARE(cell(last, 3), QString::fromStdString(expected.probit->message));
    QVERIFY(w->lblStrength->text().contains(QString::fromStdString(expected.probit->message)));

    // The plot: a circle per survival, in the file's order.
    int circles = 0;
    for (const SurfaceCall& call : w->StaircasePicture().calls) {
      circles += call.op == SurfaceOp::Ellipse ? 1 : 0;
    }
    QCOMPARE(circles,
             static_cast<int>(std::count(expected.outcomes.begin(), expected.outcomes.end(),
                                         stats::StrengthOutcome::Survival)));

    // Refused by probit: nothing to take over.
    w->cboStrengthMethod->setCurrentIndex(2);
    QVERIFY(!w->cmdUseStrength->isEnabled());
    // A probability's stress can be chosen instead of the median.
    w->cboStrengthMethod->setCurrentIndex(1);
    w->cboStrengthValue->setCurrentIndex(1);
    QCOMPARE(w->ChosenStrength(), std::optional(expected.ml->atProbabilities[0].stress));
    w->cboStrengthValue->setCurrentIndex(0);
    QCOMPARE(w->ChosenStrength(), std::optional(expected.ml->medianStress));
    QVERIFY(w->cmdUseStrength->isEnabled());
    w->cmdUseStrength->click();
    const QString text = h.Main<QLineEdit>("txtFatigueLimit_Main")->text();
    QCOMPARE(text.toStdString(), StatisticsWindow::FatigueLimitText(expected.ml->medianStress));
    QVERIFY(h.Main("optFLKnown_Main")->isChecked());
    QVERIFY(h.app->exports().LastRunCompleted());
    QCOMPARE(h.session().settings.fatigueLimit, expected.ml->medianStress);

    Harness typed(QString(), file);
    typed.Main("optSemiLog_Main")->click();
    typed.Main("optBiLinear_Main")->click();
    typed.Main("optFLKnown_Main")->click();
    QTest::keyClicks(typed.Main<QLineEdit>("txtFatigueLimit_Main"), text);
    typed.Main("cmdDraw_Main")->click();
    QVERIFY(typed.session().result == h.session().result);
    QVERIFY(typed.session().settings == h.session().settings);
    const ResultFields& a = typed.session().fields;
    const ResultFields& b = h.session().fields;
    for (const auto member :
         {&ResultFields::Text1, &ResultFields::Text2, &ResultFields::Text3, &ResultFields::Text4,
          &ResultFields::Text5, &ResultFields::Text6, &ResultFields::Text7, &ResultFields::Text8}) {
      QCOMPARE(a.*member, b.*member);
    }
    QVERIFY(!b.Text7.empty());  // the bilinear fit completed with a knee
    QCOMPARE(typed.app->surface().Image(), h.app->surface().Image());
  }

  // The overlay of the chosen method: its median and probability lines, level, from the knee the
  // run showed to the right end of the life axis; it comes off without a trace. A limit life typed
  // moves the evaluation, a text that is no life is refused by name; the plot saves as PNG, SVG and
  // PDF, the table as CSV.
  void StrengthOverlaySettingsAndSaves() {
    Harness h(QString(), DataFile("staircase-sn.dat").toStdString());
    StatisticsWindow* w = DrawBilinearAndOpen(h);
    QTRY_VERIFY(!w->Busy());
    const QImage standard = h.app->surface().Image().copy();
    QVERIFY(w->OverlayCurves().empty());
    w->chkOverlayStrength->setChecked(true);
    QVERIFY(h.app->surface().Image() != standard);
    const std::vector<OverlayCurve> curves = w->OverlayCurves();
    QCOMPARE(curves.size(), std::size_t{3});  // the median, 10 % and 90 %
    QCOMPARE(curves[0].label, std::string("Dixon-Mood 50%"));
    QCOMPARE(curves[1].label, std::string("Dixon-Mood 10%"));
    for (const OverlayCurve& c : curves) {
      QCOMPARE(c.stress.front(), c.stress.back());
      QCOMPARE(c.life.front(), h.session().result.shownKneeLogCycles);
      QCOMPARE(c.life.back(), h.session().drawing.lifeAxisUpper);
    }
    QVERIFY(curves[1].stress[0] < curves[0].stress[0] && curves[0].stress[0] < curves[2].stress[0]);
    w->chkOverlayStrength->setChecked(false);
    QCOMPARE(h.app->surface().Image(), standard);
    // A model without a knee: the lines start at the shortest run-out's life.
    h.Main("optLinear_Main")->click();
    h.Main("cmdDraw_Main")->click();
    QTRY_VERIFY(!w->Busy());
    w->chkOverlayStrength->setChecked(true);
    QCOMPARE(w->OverlayCurves().at(0).life.front(), std::log10(5e6));
    w->chkOverlayStrength->setChecked(false);

    const auto type = [w](QLineEdit* box, const QString& text) {
      box->setText(text);
      emit box->editingFinished();
      QTRY_VERIFY(!w->Busy());
    };
    type(w->txtLimitCycles, QStringLiteral("abc"));
    QVERIFY(w->lblStrength->text().contains(QStringLiteral("「abc」")));
    QVERIFY(w->lblStrengthSummary->text().contains(QStringLiteral("5.0E+6")));
    type(w->txtLimitCycles, QStringLiteral("10,000,000"));
    QVERIFY(!w->lblStrength->text().contains(QStringLiteral("abc")));
    QVERIFY(w->lblStrengthSummary->text().contains(QStringLiteral("1.0E+7")));
    QVERIFY(w->lblStrengthSummary->text().contains(QStringLiteral("除外")));
    type(w->txtStrengthProbabilities, QStringLiteral("5 50 95 x"));
    QVERIFY(w->lblStrength->text().contains(QStringLiteral("「x」")));
    type(w->txtStrengthProbabilities, QStringLiteral("5 50 95"));
    QVERIFY(w->gridStrength->item(4, 0)->text().contains(QStringLiteral("P = 5 %")));

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("staircase.png"));
    const QString svg = dir.filePath(QStringLiteral("staircase.svg"));
    const QString pdf = dir.filePath(QStringLiteral("staircase.pdf"));
    QVERIFY(w->SaveStaircase(png, SaveKind::Png));
    QVERIFY(w->SaveStaircase(svg, SaveKind::Svg));
    QVERIFY(w->SaveStaircase(pdf, SaveKind::Pdf));
    QCOMPARE(QImage(png).size(), QSize(1630, 1181));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    QVERIFY(svgFile.readAll().contains("Specimen No."));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(pdfFile.read(5) == "%PDF-");
    const QString csv = dir.filePath(QStringLiteral("strength.csv"));
    QVERIFY(w->SaveTabCsv(3, csv));
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csvFile.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines[0], QStringLiteral("項目,Dixon-Mood,ML,Probit"));
    QCOMPARE(lines.size() - 2, w->gridStrength->rowCount());
    QVERIFY(h.messages.shown.empty());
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
    QCOMPARE(w->gridMl->item(0, 1)->text(), QStringLiteral("1.0E+6"));
    QCOMPARE(w->gridMl->item(2, 1)->text(), QStringLiteral("2.0E+7"));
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
