// Tests of the result window frmDraw: its layout commands, the canvas, the end of the program,
// help, the version dialog, and the refusals and failures of the three save commands.
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppHarness.h"
#include "gui/VersionDialog.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

// Loads the fixture, chooses the semi-logarithmic linear model and draws.
void DrawLinearFit(Harness& h, const QString& file = DataFile("specimens.txt")) {
  h.Open(file);
  h.Main("optSemiLog_Main")->click();
  h.Main("optLinear_Main")->click();
  h.Main("cmdDraw_Main")->click();
}

}  // namespace

class ResultWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // Caption, client size, menus and their ticks as the window opens.
  void OpensWithItsMenus() {
    Harness h;
    ResultWindow& w = h.draw();
    QCOMPARE(w.windowTitle(), QStringLiteral("VEXL標準S-N曲線回帰ﾌﾟﾛｸﾞﾗﾑ"));
    QCOMPARE(w.centralWidget()->size(), QSize(790, 339));
    QCOMPARE(Control<CanvasView>(w, "pctDraw_Draw")->geometry(), QRect(0, 0, 393, 321));
    QCOMPARE(Control<QPlainTextEdit>(w, "Text8")->geometry(), QRect(400, 272, 385, 33));
    QCOMPARE(Control<QStatusBar>(w, "StatusBar")->geometry(), QRect(0, 322, 790, 17));
    QVERIFY(Control<QAction>(w, "Detail")->isChecked());
    QVERIFY(Control<QAction>(w, "View_StatusBar")->isChecked());
    QCOMPARE(Control<QAction>(w, "Help_Index")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(Control<QAction>(w, "Save")->text(),
             QStringLiteral("解析結果(データ，回帰係数)の保存(&S)..."));
    QCOMPARE(h.app->surface().Image().size(), QSize(389, 317));
  }

  // The fit's diagnostics show on one line under the fields, in the warning colour, after a
  // completed run whose fit gives any; a sound fit and a run that stops clear the line. The
  // canvas (and so the bitmap) carries nothing of them.
  void DiagnosticsLineFollowsTheRun() {
    QTemporaryDir dir;
    const QString fewer = dir.filePath(QStringLiteral("five.txt"));
    QFile file(fewer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("520 1.5E+04\r\n470 3.0E+04\r\n430 6.2E+04\r\n390 1.4E+05\r\n360 3.1E+05\r\n");
    file.close();
    Harness h;
    ResultWindow& w = h.draw();
    auto* line = Control<QLabel>(w, "lblDiagnostics");
    QCOMPARE(line->geometry(), QRect(400, 306, 385, 16));
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(line->text().isEmpty());

    h.Open(fewer);
    h.Main("optSemiLog_Main")->click();
    h.Main("optCurve_Main")->click();
    h.Main("cmdDraw_Main")->click();
    QVERIFY(h.app->AnalysisCompleted());
    const QImage withLine = h.app->surface().Image().copy();
    QVERIFY(line->text().startsWith(QStringLiteral("注意: ")));
    QVERIFY(line->toolTip().contains(QStringLiteral("破断データが 5 本")));
    QCOMPARE(h.app->exports().LastRun().diagnostics.size(), std::size_t{1});
    QCOMPARE(h.app->exports().LastRun().diagnostics[0].code, std::string("fewSpecimens"));

    // A run that stops before its fit (too few broken specimens for the hyperbola) clears it.
    h.Main("optHyperbola_Main")->click();
    h.Main("cmdDraw_Main")->click();
    QVERIFY(!h.app->exports().LastRunCompleted());
    QVERIFY(line->text().isEmpty());
    QVERIFY(line->toolTip().isEmpty());

    // The same picture as a diagnosed run draws it: the line is the window's, not the diagram's.
    h.Main("optCurve_Main")->click();
    h.Main("cmdDraw_Main")->click();
    QCOMPARE(h.app->surface().Image(), withLine);
    QVERIFY(!line->text().isEmpty());

    h.Main("cmdClear_Main")->click();
    DrawLinearFit(h, DataFile("specimens.txt"));
    QVERIFY(h.app->exports().LastRunCompleted());
    QVERIFY(line->text().isEmpty());
  }

  // Hiding the result pane leaves the diagram alone; showing it restores the full width, and
  // the fields keep their texts meanwhile.
  void DetailTogglesTheResultPane() {
    Harness h;
    DrawLinearFit(h);
    ResultWindow& w = h.draw();
    const QString model = Control<QLineEdit>(w, "Text1")->text();
    QVERIFY(!model.isEmpty());
    Control<QAction>(w, "Detail")->trigger();
    QVERIFY(!Control<QAction>(w, "Detail")->isChecked());
    QCOMPARE(w.width(), 393);
    QCOMPARE(Control<QLineEdit>(w, "Text1")->text(), model);
    Control<QAction>(w, "Detail")->trigger();
    QVERIFY(Control<QAction>(w, "Detail")->isChecked());
    QCOMPARE(w.width(), 790);
    QCOMPARE(Control<QLineEdit>(w, "Text1")->text(), model);
  }

  // Without the status bar the canvas is 389 x 334 and the title rows move to 310 and 150 for
  // the next drawing; the diagram on display stays as drawn.
  void StatusBarChangesCanvasAndTitleRows() {
    Harness h;
    DrawLinearFit(h);
    ResultWindow& w = h.draw();
    const QImage before = h.app->surface().Image().copy();
    Control<QAction>(w, "View_StatusBar")->trigger();
    QVERIFY(!Control<QAction>(w, "View_StatusBar")->isChecked());
    QVERIFY(Control<QStatusBar>(w, "StatusBar")->isHidden());
    QCOMPARE(Control<CanvasView>(w, "pctDraw_Draw")->size(), QSize(393, 338));
    QCOMPARE(h.app->surface().Image().size(), QSize(389, 334));
    QCOMPARE(h.app->canvas().Height(), 334);
    QCOMPARE(h.session().scale.lifeTitleTop, std::int16_t{310});
    QCOMPARE(h.session().scale.stressTitleCentre, std::int16_t{150});
    QCOMPARE(h.app->surface().Image().copy(0, 0, 389, 317), before);
    Control<QAction>(w, "ReDraw")->trigger();
    QCOMPARE(h.session().scale.lifeTitleTop, std::int16_t{310});

    Control<QAction>(w, "View_StatusBar")->trigger();
    QVERIFY(!Control<QStatusBar>(w, "StatusBar")->isHidden());
    QCOMPARE(Control<CanvasView>(w, "pctDraw_Draw")->size(), QSize(393, 321));
    QCOMPARE(h.app->surface().Image().size(), QSize(389, 317));
    QCOMPARE(h.session().scale.lifeTitleTop, std::int16_t{295});
    QCOMPARE(h.session().scale.stressTitleCentre, std::int16_t{140});
  }

  // Redraw before any data: the run's message for missing data and nothing else.
  void RedrawBeforeData() {
    Harness h;
    h.Draw<QAction>("ReDraw")->trigger();
    QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("データを入力してください｡")});
    QCOMPARE(h.messages.shown[0].caption, kApplicationTitle);
    QVERIFY(h.messages.shown[0].icon == MessageIcon::None);
    QVERIFY(!h.app->AnalysisCompleted());
  }

  // Delete clears the canvas; the fields keep their texts.
  void DeleteClearsTheCanvas() {
    Harness h;
    DrawLinearFit(h);
    QVERIFY(!AllWhite(h.app->surface().Image()));
    h.Draw<QAction>("Delete")->trigger();
    QVERIFY(AllWhite(h.app->surface().Image()));
    QCOMPARE(h.Draw<QLineEdit>("Text1")->text(), QStringLiteral("Semi-logarithmic linear model"));
  }

  // End shows the closing message and ends the program; so does the close box, even while
  // the settings window is open.
  void EndAndCloseBoxEndTheProgram() {
    for (const bool byCloseBox : {false, true}) {
      Harness h;
      h.draw().show();
      QVERIFY(h.main().isVisible());
      if (byCloseBox) {
        QVERIFY(h.draw().close());
      } else {
        h.Draw<QAction>("End")->trigger();
      }
      QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("プログラムを終了します。")});
      QVERIFY(h.messages.shown[0].buttons == MessageButtons::Ok);
      QCOMPARE(h.quitCount, 1);
      QVERIFY(!h.main().isVisible());
      QVERIFY(!h.draw().isVisible());
    }
  }

  // After a run the caption names the analysed file after the window's own caption; the help
  // message keeps the window's own caption.
  void CaptionNamesTheAnalysedFile() {
    Harness h;
    DrawLinearFit(h);
    QCOMPARE(h.draw().windowTitle(), QStringLiteral("VEXL標準S-N曲線回帰ﾌﾟﾛｸﾞﾗﾑ - specimens.txt"));
    h.Draw<QAction>("Help_Index")->trigger();
    QCOMPARE(h.messages.shown.back().caption, QStringLiteral("VEXL標準S-N曲線回帰ﾌﾟﾛｸﾞﾗﾑ"));
  }

  // Help with an empty setting: the information message under the result window's caption.
  void HelpWithoutAFile() {
    Harness h;
    h.Draw<QAction>("Help_Index")->trigger();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QCOMPARE(
        h.messages.shown[0].text,
        QStringLiteral("ﾍﾙﾌﾟを表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。"));
    QCOMPARE(h.messages.shown[0].caption, QStringLiteral("VEXL標準S-N曲線回帰ﾌﾟﾛｸﾞﾗﾑ"));
    QVERIFY(h.messages.shown[0].icon == MessageIcon::Information);
    QVERIFY(h.app->helpWindow() == nullptr);
  }

  // A help file that is not there is reported by the viewer, naming the file.
  void HelpFileMissing() {
    Harness h(QStringLiteral("/nonexistent/help/index.html"));
    h.Draw<QAction>("Help_Index")->trigger();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(h.messages.shown[0].text.contains(QStringLiteral("/nonexistent/help/index.html")));
    QCOMPARE(h.messages.shown[0].caption, kHelpViewerTitle);
    QVERIFY(h.app->helpWindow() == nullptr || !h.app->helpWindow()->isVisible());
  }

  // F1 opens the manual in the help window.
  void HelpOpensTheManual() {
    Harness h(QStringLiteral(SN_SOURCE_DIR "/docs/help/index.html"));
    ResultWindow& w = h.draw();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.app->helpWindow() != nullptr && h.app->helpWindow()->isVisible());
    const QString text = h.app->helpWindow()->HelpBrowser->toPlainText();
    QVERIFY(text.contains(QStringLiteral("折れ線モデル")));
    QVERIFY(text.contains(QStringLiteral("snfit")));
  }

  // The version dialog: caption, version label, OK as default; Enter and Esc both close it.
  void VersionDialogShowsTheVersion() {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      Harness h;
      bool checked = false;
      OnNextModal([&checked, key](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(modal->windowTitle(), QStringLiteral("S-N曲線解析のﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(modal->findChild<QLabel*>("lblVersion")->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 2.0.3"));
        QVERIFY(modal->findChild<QPushButton*>("cmdOK")->isDefault());
        QCOMPARE(modal->size(), QSize(376, 210));
        checked = true;
        QTest::keyClick(modal, key);
      });
      h.Draw<QAction>("Version")->trigger();
      QVERIFY(checked);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
  }

  void SystemInformation_data() {
    QTest::addColumn<QString>("msinfoPath");      // PATH under ...\MSINFO; "-" for none
    QTest::addColumn<QString>("sharedLocation");  // MSINFO under ...\Shared Tools Location
    QTest::addColumn<bool>("fileThere");          // <location>\MSINFO32.EXE exists
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QString>("started");  // the program started; "" for none
    QTest::newRow("nothing registered") << "-"
                                        << "-" << false << true << "";
    QTest::newRow("registered path")
        << QString("C:\\Tools\\msinfo32.exe") << "-" << false << true << "C:\\Tools\\msinfo32.exe";
    QTest::newRow("path with its NUL")
        << QString("C:\\msinfo.exe") + QChar(0) << "-" << false << true << "C:\\msinfo.exe";
    QTest::newRow("shared tools folder")
        << "-"
        << "C:\\Shared" << true << true << "C:\\Shared\\MSINFO32.EXE";
    QTest::newRow("shared tools folder without the tool") << "-"
                                                          << "C:\\Shared" << false << true << "";
    QTest::newRow("start fails") << "C:\\gone.exe"
                                 << "-" << false << false << "C:\\gone.exe";
  }

  // The system-information button starts the registered tool, or says it is not available.
  void SystemInformation() {
    QFETCH(QString, msinfoPath);
    QFETCH(QString, sharedLocation);
    QFETCH(bool, fileThere);
    QFETCH(bool, startSucceeds);
    QFETCH(QString, started);
    ScriptedMessages messages;
    ScriptedSystem system;
    const auto key = [](const char* k, const char* v) {
      return std::pair{std::string(k), std::string(v)};
    };
    if (msinfoPath != "-") {
      system.values[key("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH")] =
          msinfoPath.toStdString();
    }
    if (sharedLocation != "-") {
      system.values[key("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")] =
          sharedLocation.toStdString();
      if (fileThere) system.files.insert(sharedLocation.toStdString() + "\\MSINFO32.EXE");
    }
    system.startSucceeds = startSucceeds;
    VersionDialog dialog(nullptr, messages, system);
    dialog.show();
    dialog.cmdSysInfo->click();
    QCOMPARE(system.started.size(), started.isEmpty() ? std::size_t{0} : std::size_t{1});
    if (!started.isEmpty()) QCOMPARE(QString::fromStdString(system.started[0]), started);
    const bool failed = started.isEmpty() || !startSucceeds;
    QCOMPARE(
        messages.Texts(),
        failed ? QStringList{QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません")} : QStringList{});
    QVERIFY(dialog.isVisible());
  }

  // A registry value is read into 1024 characters at most.
  void SystemInformationValueLimit() {
    ScriptedSystem system;
    system.values[{"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"}] = std::string(1500, 'x');
    QVERIFY(StartSystemInfo(system));
    QCOMPARE(system.started[0].size(), std::size_t{1024});
  }

  // The results save: dialog first, the file title replaced even when the save is refused for
  // missing data; a cancel changes nothing.
  void SaveResultsRefusedWithoutData() {
    QTemporaryDir dir;
    Harness h;
    h.Draw<QAction>("Save")->trigger();
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.session().data.fileTitle.empty());
    const FileRequest& request = h.dialogs.asked.back().request;
    QCOMPARE(request.title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(request.filter, QStringLiteral("解析結果データファイル(*.dat)|*.dat|テキストファイル(*"
                                            ".txt)|*.txt|すべてのファイル(*.*)|*.*"));
    QCOMPARE(request.filterIndex, 1);
    QVERIFY(request.initialName.isEmpty());

    const QString path = dir.filePath(QStringLiteral("result.dat"));
    h.dialogs.files.push_back(path);
    h.Draw<QAction>("Save")->trigger();
    QCOMPARE(h.messages.Texts(),
             QStringList{QStringLiteral("解析データが入力されてません｡保存できませんでした｡")});
    QCOMPARE(h.session().data.fileTitle, std::string("result.dat"));
    QVERIFY(!QFile::exists(path));
    // The next save offers the name the dialog last returned, in the folder it was saved in.
    h.Draw<QAction>("Save")->trigger();
    QCOMPARE(h.dialogs.asked.back().request.initialName, QStringLiteral("result.dat"));
    QCOMPARE(h.dialogs.asked.back().request.folder, dir.path());
  }

  // Data loaded but no fit: refused for the missing curve.
  void SaveResultsRefusedWithoutFit() {
    QTemporaryDir dir;
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.dialogs.files.push_back(dir.filePath(QStringLiteral("result.dat")));
    h.Draw<QAction>("Save")->trigger();
    QCOMPARE(h.messages.Texts(),
             QStringList{QStringLiteral("S-N回帰曲線が得られていません｡保存できませんでした｡")});
  }

  // After the settings window was closed and shown again, the specimens are still loaded and
  // the results save writes them.
  void SaveResultsAfterReopen() {
    QTemporaryDir dir;
    Harness h;
    DrawLinearFit(h);
    h.main().close();
    h.Draw<QAction>("CallMainMenu")->trigger();
    const QString path = dir.filePath(QStringLiteral("after-reopen.dat"));
    h.dialogs.files.push_back(path);
    h.Draw<QAction>("Save")->trigger();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QCOMPARE(content.count("\r\n"), 9 + 1 + 6);
    QVERIFY(content.contains("Semi-logarithmic linear model\r\n"));
  }

  void ImageSavesRefusedBeforeAnalysis_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("metafile") << "MetaCopy";
    QTest::newRow("bitmap") << "BitCopy";
  }

  // Both image saves refuse before the dialog until an analysis has completed, also with a
  // data file open and a failed run behind.
  void ImageSavesRefusedBeforeAnalysis() {
    QFETCH(QString, command);
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Draw<QAction>("ReDraw")->trigger();  // no model chosen: the run stops
    h.messages.shown.clear();
    h.draw().findChild<QAction*>(command)->trigger();
    QCOMPARE(h.messages.Texts(), QStringList{QStringLiteral("解析後に実行してください．")});
    QCOMPARE(h.dialogs.asked.size(), std::size_t{1});  // the Open button's dialog only
  }

  void ImageSaveProposesName_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    const QString emf = QStringLiteral("画像ファイル(*.emf)|*.emf|すべてのファイル(*.*)|*.*");
    const QString bmp = QStringLiteral("画像ファイル(*.bmp)|*.bmp|すべてのファイル(*.*)|*.*");
    QTest::newRow("metafile") << "MetaCopy"
                              << "specimens.txt"
                              << "specimens.emf" << emf;
    QTest::newRow("metafile, several dots") << "MetaCopy"
                                            << "a.b.dat"
                                            << "a.emf" << emf;
    QTest::newRow("metafile, no dot") << "MetaCopy"
                                      << "specimens"
                                      << "specimens.emf" << emf;
    QTest::newRow("bitmap") << "BitCopy"
                            << "specimens.txt"
                            << "specimens.bmp" << bmp;
    QTest::newRow("bitmap, several dots") << "BitCopy"
                                          << "a.b.dat"
                                          << "a.bmp" << bmp;
    QTest::newRow("bitmap, no dot") << "BitCopy"
                                    << "specimens"
                                    << "specimens.bmp" << bmp;
  }

  // After an analysis the image saves propose the title before its first "." with their
  // extension, or the whole title when it has none; a cancel keeps the file title.
  void ImageSaveProposesName() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QTemporaryDir dir;
    const QString copy = dir.filePath(title);
    QVERIFY(QFile::copy(DataFile("specimens.txt"), copy));
    Harness h;
    DrawLinearFit(h, copy);
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    h.draw().findChild<QAction*>(command)->trigger();
    QVERIFY(h.messages.shown.empty());
    const FileRequest& request = h.dialogs.asked.back().request;
    QCOMPARE(request.initialName, proposed);
    QCOMPARE(request.title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(request.filter, filter);
    QCOMPARE(request.filterIndex, 1);
    QCOMPARE(QString::fromStdString(h.session().data.fileTitle), title);
  }

  // Delete, then the bitmap: a blank image of the canvas's size, as large as the taller canvas
  // while the status bar is hidden; the name is used as typed.
  void BitmapAfterDeleteIsBlank() {
    QTemporaryDir dir;
    Harness h;
    DrawLinearFit(h);
    h.Draw<QAction>("Delete")->trigger();
    h.Draw<QAction>("View_StatusBar")->trigger();
    const QString path = dir.filePath(QStringLiteral("blank"));
    h.dialogs.files.push_back(path);
    h.Draw<QAction>("BitCopy")->trigger();
    QVERIFY(h.messages.shown.empty());
    QImage image;
    QVERIFY(image.load(path, "BMP"));
    QCOMPARE(image.size(), QSize(389, 334));
    QVERIFY(AllWhite(image));
    QCOMPARE(h.session().data.fileTitle, std::string("blank"));
  }

  void SaveFailureIsReported_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("results") << "Save";
    QTest::newRow("metafile") << "MetaCopy";
    QTest::newRow("bitmap") << "BitCopy";
  }

  // A file that cannot be written gives a message box and the program goes on: the same
  // command then writes to a folder that exists.
  void SaveFailureIsReported() {
    QFETCH(QString, command);
    QTemporaryDir dir;
    Harness h;
    DrawLinearFit(h);
    QAction* action = h.draw().findChild<QAction*>(command);
    h.dialogs.files.push_back(dir.filePath(QStringLiteral("missing-folder/out.file")));
    action->trigger();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QVERIFY(!h.messages.shown[0].text.isEmpty());
    QCOMPARE(h.messages.shown[0].caption, kApplicationTitle);
    QCOMPARE(h.quitCount, 0);
    h.messages.shown.clear();
    const QString path = dir.filePath(QStringLiteral("out.file"));
    h.dialogs.files.push_back(path);
    action->trigger();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    QVERIFY(QFileInfo(path).size() > 0);
  }

  // The picture box shows every pixel of the canvas, its last column and row included, inside
  // its border, with and without the status bar.
  void PictureBoxShowsTheWholeCanvas() {
    Harness h;
    DrawLinearFit(h);
    for (const bool statusBar : {true, false}) {
      if (!statusBar) h.Draw<QAction>("View_StatusBar")->trigger();
      h.app->surface().Image().fill(Qt::red);
      const QImage canvas = h.app->surface().Image().convertToFormat(QImage::Format_RGB32);
      const QImage shown = h.Draw<CanvasView>("pctDraw_Draw")
                               ->grab()
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
      const int b = CanvasView::kBorder;
      QCOMPARE(shown.size(), canvas.size() + QSize(2 * b, 2 * b));
      QCOMPARE(shown.copy(b, b, canvas.width(), canvas.height()), canvas);
    }
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::ResultWindowTest)
#include "ResultWindowTest.moc"
