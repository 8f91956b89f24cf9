// Tests of the settings window frmMain: its control handlers, the records they write, the data
// grid, and closing, hiding and reloading the window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <chrono>
#include <thread>

#include "AppHarness.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

void Click(QWidget& window, const char* name) { Find<QAbstractButton>(window, name)->click(); }

QString Cell(SettingsWindow& window, int row, int column) {
  const QAbstractItemModel* model = Find<QTableView>(window, "MSFlexGrid1")->model();
  return model->data(model->index(row, column)).toString();
}

int Rows(SettingsWindow& window) {
  return Find<QTableView>(window, "MSFlexGrid1")->model()->rowCount();
}

int Columns(SettingsWindow& window) {
  return Find<QTableView>(window, "MSFlexGrid1")->model()->columnCount();
}

// Types text into a box through the keyboard, as the user does.
void Type(QWidget& window, const char* name, const QString& text) {
  QLineEdit* box = Find<QLineEdit>(window, name);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Chooses item index of a list with the arrow keys, which raises the list's click event.
void ChooseItem(QWidget& window, const char* name, int index) {
  QComboBox* list = Find<QComboBox>(window, name);
  while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
  while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
}

// The design defaults of the window's controls, as every loading of the window sets them.
void VerifyDesignDefaults(SettingsWindow& w) {
  QCOMPARE(Find<QTabWidget>(w, "SSTab1")->currentIndex(), 0);
  for (const char* name :
       {"optSemiLog_Main", "optDoubleLog_Main", "optLinear_Main", "optCurve_Main",
        "optBiLinear_Main", "optHyperbola_Main", "optFLKnown_Main", "Option2", "FT2", "Option4",
        "Check1", "Check2", "Check_PSN", "chkPsnLabels"}) {
    QVERIFY2(!Find<QAbstractButton>(w, name)->isChecked(), name);
  }
  for (const char* name : {"optFLUnknown_Main", "Option1", "FT1", "Option3"}) {
    QVERIFY2(Find<QAbstractButton>(w, name)->isChecked(), name);
  }
  QVERIFY(!Find<QLineEdit>(w, "txtFatigueLimit_Main")->isEnabled());
  QVERIFY(!Find<QAbstractButton>(w, "Option_PSN_1")->isEnabled());
  QVERIFY(!Find<QLineEdit>(w, "X_Low")->isEnabled());
  QCOMPARE(Find<QComboBox>(w, "Mark")->currentIndex(), 0);
  QCOMPARE(Find<QComboBox>(w, "LineW")->currentIndex(), 0);
}

struct FormCase {
  int row;
  const char* exponent;
  const char* integer;
};

}  // namespace

class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // The window opens with its caption, size, six tab captions and design defaults.
  void OpensAtDesignDefaults() {
    Harness h;
    SettingsWindow& w = h.main();
    QVERIFY(w.isVisible());
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("S-N曲線回帰の詳細設定"));
    QCOMPARE(w.size(), QSize(436, 310));
    const QStringList captions = {
        QStringLiteral("S-Nﾃﾞｰﾀの取得"),  QStringLiteral("S-N回帰ﾓﾃﾞﾙの選択"),
        QStringLiteral("疲労限度の入力"), QStringLiteral("P-S-N曲線の設定"),
        QStringLiteral("解析オプション"), QStringLiteral("表示プロパティ")};
    QTabWidget* tabs = Find<QTabWidget>(w, "SSTab1");
    QCOMPARE(tabs->count(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(tabs->tabText(i), captions[i]);
    VerifyDesignDefaults(w);
    QCOMPARE(Rows(w), 0);
    QCOMPARE(Columns(w), 3);
    QCOMPARE(h.session().drawing.lineWidth, 1.0);
  }

  // A click on a tab of the two-row tab header turns the tab control to it.
  void TabHeaderTurnsTheTabs() {
    Harness h;
    auto* rows = Find<TabRows>(h.main(), "SSTab1_Rows");
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(4).center());
    QCOMPARE(Find<QTabWidget>(h.main(), "SSTab1")->currentIndex(), 4);
  }

  void ModelNameFromAxisAndModel_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("markedModel");
    QTest::newRow("axis first") << QStringList{"optSemiLog_Main", "optBiLinear_Main"}
                                << "Semi-logarithmic bilinear model"
                                << "optBiLinear_Main";
    QTest::newRow("model first") << QStringList{"optHyperbola_Main", "optDoubleLog_Main"}
                                 << "Double logarithmic hyperbola model"
                                 << "optHyperbola_Main";
    QTest::newRow("model alone") << QStringList{"optCurve_Main"} << ""
                                 << "optCurve_Main";
    QTest::newRow("axis alone") << QStringList{"optDoubleLog_Main"} << ""
                                << "";
    QTest::newRow("axis switched afterwards")
        << QStringList{"optSemiLog_Main", "optBiLinear_Main", "optDoubleLog_Main"}
        << "Double logarithmic bilinear model"
        << "optBiLinear_Main";
    QTest::newRow("model switched across frames")
        << QStringList{"optSemiLog_Main", "optLinear_Main", "optHyperbola_Main"}
        << "Semi-logarithmic hyperbola model"
        << "optHyperbola_Main";
    QTest::newRow("model switched back")
        << QStringList{"optDoubleLog_Main", "optBiLinear_Main", "optCurve_Main"}
        << "Double logarithmic curve model"
        << "optCurve_Main";
  }

  // modelName is formed once both are chosen, in either order, and re-formed at every change;
  // the four model buttons in two frames form one group.
  void ModelNameFromAxisAndModel() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, modelName);
    QFETCH(QString, markedModel);
    Harness h;
    for (const QString& name : clicks) Click(h.main(), name.toLatin1().constData());
    QCOMPARE(QString::fromStdString(h.session().settings.modelName), modelName);
    for (const char* name :
         {"optLinear_Main", "optCurve_Main", "optBiLinear_Main", "optHyperbola_Main"}) {
      QCOMPARE(Find<QAbstractButton>(h.main(), name)->isChecked(), markedModel == name);
    }
    const bool semi = Find<QAbstractButton>(h.main(), "optSemiLog_Main")->isChecked();
    const bool doubleLog = Find<QAbstractButton>(h.main(), "optDoubleLog_Main")->isChecked();
    QVERIFY(!(semi && doubleLog));
  }

  // A marked option button stays marked when it is clicked again.
  void ClickingAMarkedOptionKeepsIt() {
    Harness h;
    Click(h.main(), "optLinear_Main");
    Click(h.main(), "optLinear_Main");
    QVERIFY(Find<QAbstractButton>(h.main(), "optLinear_Main")->isChecked());
    QCOMPARE(h.session().settings.modelWord, std::string("linear model"));
  }

  // The grid after a load: a row per specimen, broken first, then the run-outs with an R.
  void LoadFillsTheGrid() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    QVERIFY(h.messages.shown.empty());
    SettingsWindow& w = h.main();
    QCOMPARE(Rows(w), 9);
    QCOMPARE(Columns(w), 4);
    const QAbstractItemModel* model = Find<QTableView>(w, "MSFlexGrid1")->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("S"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("N"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Run Out"));
    QCOMPARE(Cell(w, 0, 0), QStringLiteral("1"));
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("420"));
    QCOMPARE(Cell(w, 0, 2), QStringLiteral("3.20E+4"));
    QCOMPARE(Cell(w, 0, 3), QString());
    QCOMPARE(Cell(w, 8, 0), QStringLiteral("9"));
    QCOMPARE(Cell(w, 8, 1), QStringLiteral("280"));
    QCOMPARE(Cell(w, 8, 3), QStringLiteral("R"));
    const QFileInfo file(DataFile("specimens.txt"));
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.txt"));
  }

  // A named pipe is refused with a message before it is opened: reading it would hold the
  // window until a writer came (here one is ready, so a read would load its specimens).
  void NamedPipeIsRefused() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    std::thread writer([&pipe] {
      // Opening for writing without blocking succeeds only while a reader has it open.
      for (int tries = 0; tries < 50; ++tries) {
        const int fd = ::open(pipe.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          const char data[] = "420 3.2e4\n380 1.1e5\n";
          (void)::write(fd, data, sizeof data - 1);
          ::close(fd);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    Harness h;
    h.Open(pipe);
    writer.join();
    QCOMPARE(h.messages.Texts(),
             QStringList{QStringLiteral("通常のファイルではない (名前付きパイプなど) ため開けま"
                                        "せん。\n") +
                         pipe});
    QCOMPARE(Rows(h.main()), 0);
  }

  // The Open button's dialog: every kind the program reads first (so that a CSV or a workbook
  // shows at once), then data files, CSV/TSV, workbooks and all files; empty initial name, the
  // file must exist; a cancel changes nothing.
  void OpenDialogAndCancel() {
    Harness h;
    h.Main("cmdOpen_Main")->click();
    QCOMPARE(h.dialogs.asked.size(), std::size_t{1});
    const FileRequest& request = h.dialogs.asked[0].request;
    QVERIFY(h.dialogs.asked[0].kind == ScriptedDialogs::Kind::Open);
    QCOMPARE(
        request.filter,
        QStringLiteral("対応するすべてのファイル (*.txt *.dat *.csv *.tsv *.xlsx)|"
                       "*.txt;*.dat;*.csv;*.tsv;*.xlsx|"
                       "試験結果ファイル (*.txt *.dat)|*.txt;*.dat|CSV/TSV (*.csv *.tsv *.txt)|"
                       "*.csv;*.tsv;*.txt|Excel (*.xlsx)|*.xlsx|すべてのファイル (*.*)|*.*"));
    QCOMPARE(request.filterIndex, 1);
    const QString shownFirst = QtSelectedFilter(request.filter, request.filterIndex);
    for (const char* pattern : {"*.txt", "*.dat", "*.csv", "*.tsv", "*.xlsx"}) {
      QVERIFY2(shownFirst.contains(QLatin1String(pattern)), pattern);
    }
    QVERIFY(request.initialName.isEmpty());
    QVERIFY(request.mustExist);
    QCOMPARE(Rows(h.main()), 0);
    QVERIFY(h.session().data.fileTitle.empty());
    QVERIFY(h.messages.shown.empty());
  }

  // A second file without Clear adds its specimens: renumbered, all broken ones first.
  void SecondLoadRenumbers() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Open(DataFile("broken-only.txt"));
    SettingsWindow& w = h.main();
    QCOMPARE(Rows(w), 16);
    for (int row = 0; row < 16; ++row) QCOMPARE(Cell(w, row, 0), QString::number(row + 1));
    for (int row = 0; row < 14; ++row) QCOMPARE(Cell(w, row, 3), QString());
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("420"));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("420"));
    QCOMPARE(Cell(w, 14, 3), QStringLiteral("R"));
    QCOMPARE(Cell(w, 15, 1), QStringLiteral("280"));
  }

  // Option2 rewrites the cycles in their full form and Option1 back in "0.00E+0", for broken
  // and run-out rows alike; the stresses and row numbers stay.
  void DisplayFormSwitch() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    SettingsWindow& w = h.main();
    const FormCase cases[] = {{0, "3.20E+4", "32000"},
                              {2, "1.15E+5", "115000"},
                              {6, "2.10E+6", "2100000"},
                              {7, "1.00E+7", "10000000"}};
    Click(w, "Option2");
    QVERIFY(!Find<QAbstractButton>(w, "Option1")->isChecked());
    for (const auto& c : cases) QCOMPARE(Cell(w, c.row, 2), QString::fromLatin1(c.integer));
    QCOMPARE(Cell(w, 7, 1), QStringLiteral("290"));
    QCOMPARE(Cell(w, 7, 0), QStringLiteral("8"));
    Click(w, "Option1");
    for (const auto& c : cases) QCOMPARE(Cell(w, c.row, 2), QString::fromLatin1(c.exponent));
  }

  // The form chosen before a load is the form the load fills the grid in.
  void FormChosenBeforeLoadApplies() {
    Harness h;
    Click(h.main(), "Option2");
    h.Open(DataFile("specimens.txt"));
    QCOMPARE(Cell(h.main(), 0, 2), QStringLiteral("32000"));
  }

  void GridTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("exponent");
    QTest::addColumn<QString>("general");
    QTest::newRow("cycles") << 32000.0 << "3.20E+4"
                            << "32000";
    QTest::newRow("rounded") << 123456.0 << "1.23E+5"
                             << "123456";
    QTest::newRow("small") << 0.000015 << "1.50E-5"
                           << "1.5E-05";
    QTest::newRow("zero") << 0.0 << "0.00E+0"
                          << "0";
    QTest::newRow("fraction") << 0.5 << "5.00E-1"
                              << "0.5";
    QTest::newRow("stress") << 412.75 << "4.13E+2"
                            << "412.75";
    QTest::newRow("large") << 1.5e7 << "1.50E+7"
                           << "15000000";
    QTest::newRow("15 digits") << 123456.789012345678 << "1.23E+5"
                               << "123456.789012346";
  }

  // The grid's two number forms: "0.00E+0" and the shortest form of up to 15 digits.
  void GridTexts() {
    QFETCH(double, value);
    QFETCH(QString, exponent);
    QFETCH(QString, general);
    QCOMPARE(QString::fromStdString(GridExponentText(value)), exponent);
    QCOMPARE(QString::fromStdString(GridGeneralText(value)), general);
  }

  // The grid's columns fit their widest texts, in either life form, so that S and N show in
  // full; the user can widen them.
  void GridColumnsFitTheirContents() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("long-values.txt"));
    auto* grid = Find<QTableView>(w, "MSFlexGrid1");
    for (const char* form : {"Option2", "Option1"}) {
      Click(w, form);
      const QFontMetrics metrics(grid->font());
      for (int column = 1; column < Columns(w); ++column) {
        for (int row = 0; row < Rows(w); ++row) {
          const int needed = metrics.horizontalAdvance(Cell(w, row, column)) + 6;
          QVERIFY2(grid->columnWidth(column) >= needed, qPrintable(Cell(w, row, column)));
        }
      }
    }
    QCOMPARE(Cell(w, 0, 2), QStringLiteral("1.23E+11"));
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    grid->horizontalHeader()->resizeSection(1, 200);
    QCOMPARE(grid->columnWidth(1), 200);
  }

  // The long P-S-N caption keeps the window's font and spacing and fits its frame; disabled
  // scale boxes do not look like boxes that take input.
  void CaptionsAndBoxesLookAsTheyAre() {
    Harness h;
    SettingsWindow& w = h.main();
    auto* option = Find<QAbstractButton>(w, "Option_PSN_3");
    QCOMPARE(option->font().letterSpacing(), 0.0);
    QCOMPARE(option->font().pointSize(), w.font().pointSize());
    QVERIFY(option->geometry().left() + option->sizeHint().width() <=
            Find<QGroupBox>(w, "Frame_PSN")->width());
    QVERIFY(option->sizeHint().height() <= option->height());
    auto* box = Find<QLineEdit>(w, "X_Low");
    QVERIFY(!box->isEnabled());
    QVERIFY(box->palette().color(QPalette::Disabled, QPalette::Base) != QColor(Qt::white));
    Click(w, "Option4");
    QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
  }

  // Clear empties the data, the fatigue limit and the overrides; model and drawing stay.
  void ClearResetsDataAndOverridesOnly() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Click(w, "optSemiLog_Main");
    Click(w, "optLinear_Main");
    Click(w, "Check1");
    Click(w, "Check2");
    Click(w, "optFLKnown_Main");
    Type(w, "txtFatigueLimit_Main", "250");
    ChooseItem(w, "LineW", 3);
    Click(w, "cmdClear_Main");
    QCOMPARE(Rows(w), 0);
    QCOMPARE(Columns(w), 3);
    QCOMPARE(h.session().data.brokenCount, 0);
    QCOMPARE(h.session().data.runOutCount, 0);
    QCOMPARE(h.session().settings.fatigueLimit, 0.0);
    QVERIFY(Find<QLineEdit>(w, "txtFatigueLimit_Main")->text().isEmpty());
    QVERIFY(!Find<QLineEdit>(w, "txtFatigueLimit_Main")->isEnabled());
    QVERIFY(Find<QAbstractButton>(w, "optFLUnknown_Main")->isChecked());
    QVERIFY(!Find<QAbstractButton>(w, "optFLKnown_Main")->isChecked());
    QVERIFY(!Find<QAbstractButton>(w, "Check1")->isChecked());
    QVERIFY(!Find<QAbstractButton>(w, "Check2")->isChecked());
    QCOMPARE(h.session().settings.modelName, std::string("Semi-logarithmic linear model"));
    QVERIFY(Find<QAbstractButton>(w, "optLinear_Main")->isChecked());
    QCOMPARE(h.session().drawing.lineWidth, 2.5);
    QCOMPARE(h.session().data.fileTitle, std::string("specimens.txt"));
  }

  // Known fatigue limit: the box is enabled and white, a typed value is the fatigue limit;
  // going back to unknown empties and disables it and brings back the estimate of the loaded
  // run-outs, by the rule of the load.
  void FatigueLimitButtons() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    QCOMPARE(h.session().settings.fatigueLimit, 295.0);
    auto* box = Find<QLineEdit>(w, "txtFatigueLimit_Main");
    Click(w, "optFLKnown_Main");
    QVERIFY(box->isEnabled());
    QVERIFY(Find<QLabel>(w, "Label2_Main")->isEnabled());
    QVERIFY(BoxBackgroundOf(box) == BoxBackground::White);
    QVERIFY(!Find<QAbstractButton>(w, "optFLUnknown_Main")->isChecked());
    QCOMPARE(h.session().settings.fatigueLimit, 295.0);
    Type(w, "txtFatigueLimit_Main", "250");
    QCOMPARE(h.session().settings.fatigueLimit, 250.0);
    Type(w, "txtFatigueLimit_Main", "25x");
    QCOMPARE(h.session().settings.fatigueLimit, 0.0);
    Type(w, "txtFatigueLimit_Main", "250");
    Click(w, "optFLUnknown_Main");
    QVERIFY(box->text().isEmpty());
    QVERIFY(!box->isEnabled());
    QVERIFY(!Find<QLabel>(w, "Label2_Main")->isEnabled());
    QVERIFY(BoxBackgroundOf(box) == BoxBackground::ButtonFace);
    QVERIFY(!Find<QAbstractButton>(w, "optFLKnown_Main")->isChecked());
    QCOMPARE(h.session().settings.fatigueLimit, 295.0);
  }

  // Back to unknown after a typed value, a fatigue-limit model draws with the estimate and does
  // not claim that the automatic determination failed; without run-outs the limit stays 0 and
  // the run asks for it.
  void UnknownAgainDrawsWithTheEstimate() {
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Click(w, "optSemiLog_Main");
    Click(w, "optBiLinear_Main");
    Click(w, "optFLKnown_Main");
    Type(w, "txtFatigueLimit_Main", "250");
    Click(w, "optFLUnknown_Main");
    Click(w, "cmdDraw_Main");
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join(u'|')));
    QVERIFY(h.app->AnalysisCompleted());
    QCOMPARE(h.Draw<QLineEdit>("Text3")->text(), QStringLiteral("295"));

    Harness brokenOnly;
    brokenOnly.Open(DataFile("broken-only.txt"));
    Click(brokenOnly.main(), "optFLKnown_Main");
    Type(brokenOnly.main(), "txtFatigueLimit_Main", "250");
    Click(brokenOnly.main(), "optFLUnknown_Main");
    QCOMPARE(brokenOnly.session().settings.fatigueLimit, 0.0);
  }

  void RefusedTypedValues_data() {
    QTest::addColumn<QString>("model");  // option button of the model
    QTest::addColumn<int>("psnOption");  // 0: P-S-N off
    QTest::addColumn<QString>("limit");  // typed as known fatigue limit; empty: unknown
    QTest::addColumn<QString>("probability");
    QTest::addColumn<QString>("coefficient");
    QTest::addColumn<QString>("box");  // the box refused; empty: the run goes ahead
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("message");
    const QString bilinear = QStringLiteral("optBiLinear_Main");
    const QString hyperbola = QStringLiteral("optHyperbola_Main");
    const QString limitRange = QStringLiteral(
        "「疲労限度の入力」タブの疲労限度 (MPa) には、0 より大きい数値を入力してください。");
    const QString prRange = QStringLiteral(
        "「P-S-N曲線の設定」タブの Pr (%) には、0 より大きく 100 "
        "より小さい数値を入力してください。");
    QTest::newRow("negative limit")
        << bilinear << 0 << "-50"
        << ""
        << ""
        << "txtFatigueLimit_Main" << 2
        << QStringLiteral("疲労限度の値「-50」は0 以下なので使えません。") + limitRange;
    QTest::newRow("zero limit") << hyperbola << 0 << "0"
                                << ""
                                << ""
                                << "txtFatigueLimit_Main" << 2
                                << QStringLiteral("疲労限度の値「0」は0 以下なので使えません。") +
                                       limitRange;
    QTest::newRow("limit no number")
        << bilinear << 0 << "2 50"
        << ""
        << ""
        << "txtFatigueLimit_Main" << 2
        << QStringLiteral("疲労限度の値「2 50」は数値ではありません。") + limitRange;
    QTest::newRow("limit beyond the double range")
        << bilinear << 0 << "1e400"
        << ""
        << ""
        << "txtFatigueLimit_Main" << 2
        << QStringLiteral("疲労限度の値「1e400」は大きすぎて扱える範囲を超えています。") +
               limitRange;
    QTest::newRow("probability no number")
        << bilinear << 4 << ""
        << "abc"
        << ""
        << "Text_PSN1" << 3
        << QStringLiteral("破壊確率 Prの値「abc」は数値ではありません。") + prRange;
    QTest::newRow("probability 100")
        << bilinear << 4 << ""
        << "100"
        << ""
        << "Text_PSN1" << 3
        << QStringLiteral("破壊確率 Prの値「100」は0 より大きく 100 より小さい範囲にありません。") +
               prRange;
    QTest::newRow("probability 0") << bilinear << 4 << ""
                                   << "0"
                                   << ""
                                   << "Text_PSN1" << 3
                                   << QStringLiteral(
                                          "破壊確率 Prの値「0」は0 より大きく 100 より小さい範囲に"
                                          "ありません。") +
                                          prRange;
    QTest::newRow("probability empty")
        << bilinear << 4 << ""
        << ""
        << ""
        << "Text_PSN1" << 3 << QStringLiteral("破壊確率 Prが入力されていません。") + prRange;
    QTest::newRow("coefficient no number")
        << bilinear << 5 << ""
        << ""
        << "1.5s"
        << "Text_PSN" << 3
        << QStringLiteral(
               "標準偏差の係数の値「1.5s」は数値ではありません。「P-S-N曲線の設定」タブ"
               "の Pr=F(±σ) の欄には、標準偏差の係数を数値で入力してください。");
    QTest::newRow("limit and probability valid") << bilinear << 4 << "250"
                                                 << "99.9"
                                                 << ""
                                                 << "" << 0 << "";
    QTest::newRow("coefficient negative is valid") << bilinear << 5 << ""
                                                   << ""
                                                   << "-1.5"
                                                   << "" << 0 << "";
    QTest::newRow("limit unused by the linear model")
        << QStringLiteral("optLinear_Main") << 0 << "-50"
        << ""
        << ""
        << "" << 0 << "";
  }

  // Draw refuses a known fatigue limit of 0 or below or not a number, and a P-S-N probability
  // or coefficient that is no usable number: the message names the box and the accepted range,
  // the window turns to the tab and puts the cursor in the box, and nothing is drawn or changed.
  // Valid values run as before.
  void RefusedTypedValues() {
    QFETCH(QString, model);
    QFETCH(int, psnOption);
    QFETCH(QString, limit);
    QFETCH(QString, probability);
    QFETCH(QString, coefficient);
    QFETCH(QString, box);
    QFETCH(int, tab);
    QFETCH(QString, message);
    Harness h;
    SettingsWindow& w = h.main();
    h.Open(DataFile("specimens.txt"));
    Click(w, "optSemiLog_Main");
    Click(w, model.toLatin1().constData());
    if (!limit.isEmpty()) {
      Click(w, "optFLKnown_Main");
      Type(w, "txtFatigueLimit_Main", limit);
    }
    if (psnOption != 0) {
      Click(w, "Check_PSN");
      Click(w, QStringLiteral("Option_PSN_%1").arg(psnOption).toLatin1().constData());
      if (psnOption == 4) Type(w, "Text_PSN1", probability);
      if (psnOption == 5) Type(w, "Text_PSN", coefficient);
    }
    const AnalysisSettings before = h.session().settings;
    Control(w, "cmdBack_Main")->click();
    h.Draw<QAction>("ReDraw")->trigger();
    if (box.isEmpty()) {
      QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join(u'|')));
      QVERIFY(h.app->AnalysisCompleted());
      return;
    }
    QCOMPARE(h.messages.Texts(), QStringList{message});
    QVERIFY(h.messages.shown[0].icon == MessageIcon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(Find<QTabWidget>(w, "SSTab1")->currentIndex(), tab);
    QCOMPARE(w.focusWidget(), Find<QLineEdit>(w, box.toLatin1().constData()));
    QVERIFY(!h.app->AnalysisCompleted());
    QVERIFY(h.Draw<QLineEdit>("Text1")->text().isEmpty());
    QCOMPARE(h.session().settings.fatigueLimit, before.fatigueLimit);
    QCOMPARE(h.session().settings.psnSet, before.psnSet);
  }

  // P-S-N options: the check box enables the five options, none marked; option 5 takes the
  // absolute value of its coefficient; option 4 empties that box and so zeroes the coefficient.
  void PsnOptions() {
    Harness h;
    SettingsWindow& w = h.main();
    Click(w, "Check_PSN");
    for (const char* name :
         {"Option_PSN_1", "Option_PSN_2", "Option_PSN_3", "Option_PSN_4", "Option_PSN_5"}) {
      QVERIFY(Find<QAbstractButton>(w, name)->isEnabled());
      QVERIFY(!Find<QAbstractButton>(w, name)->isChecked());
    }
    auto* coefficient = Find<QLineEdit>(w, "Text_PSN");
    auto* probability = Find<QLineEdit>(w, "Text_PSN1");
    Click(w, "Option_PSN_5");
    QVERIFY(coefficient->isEnabled());
    QVERIFY(BoxBackgroundOf(coefficient) == BoxBackground::White);
    QVERIFY(!probability->isEnabled());
    QVERIFY(BoxBackgroundOf(probability) == BoxBackground::ButtonFace);
    Type(w, "Text_PSN", "-1.5");
    QCOMPARE(h.session().settings.psnCoefficient, 1.5);

    Click(w, "Option_PSN_4");
    QVERIFY(!Find<QAbstractButton>(w, "Option_PSN_5")->isChecked());
    QVERIFY(coefficient->text().isEmpty());
    QCOMPARE(h.session().settings.psnCoefficient, 0.0);
    QVERIFY(!coefficient->isEnabled());
    QVERIFY(BoxBackgroundOf(coefficient) == BoxBackground::ScrollBar);
    QVERIFY(probability->isEnabled());
    QVERIFY(BoxBackgroundOf(probability) == BoxBackground::White);
    Type(w, "Text_PSN1", "-10");
    QCOMPARE(h.session().settings.psnProbability, -10.0);
    w.StoreControlSettings();
    QCOMPARE(h.session().settings.psnSet, 4);
    QVERIFY(h.session().settings.psnEnabled);

    Click(w, "Option_PSN_2");
    QVERIFY(probability->text().isEmpty());
    QCOMPARE(h.session().settings.psnProbability, 0.0);
    QVERIFY(!probability->isEnabled());
    w.StoreControlSettings();
    QCOMPARE(h.session().settings.psnSet, 2);

    Click(w, "Check_PSN");
    for (const char* name :
         {"Option_PSN_1", "Option_PSN_2", "Option_PSN_3", "Option_PSN_4", "Option_PSN_5"}) {
      QVERIFY(!Find<QAbstractButton>(w, name)->isEnabled());
      QVERIFY(!Find<QAbstractButton>(w, name)->isChecked());
    }
    w.StoreControlSettings();
    QCOMPARE(h.session().settings.psnSet, 0);
    QVERIFY(!h.session().settings.psnEnabled);
  }

  // Unchecking P-S-N empties a typed coefficient, which sets it to 0.
  void PsnOffEmptiesTheBoxes() {
    Harness h;
    SettingsWindow& w = h.main();
    Click(w, "Check_PSN");
    Click(w, "Option_PSN_5");
    Type(w, "Text_PSN", "2");
    Click(w, "Check_PSN");
    QVERIFY(Find<QLineEdit>(w, "Text_PSN")->text().isEmpty());
    QCOMPARE(h.session().settings.psnCoefficient, 0.0);
    QVERIFY(BoxBackgroundOf(Find<QLineEdit>(w, "Text_PSN")) == BoxBackground::ScrollBar);
  }

  // Automatic scale after manual limits were typed empties and disables all four boxes.
  void AutomaticScaleEmptiesTheBoxes() {
    Harness h;
    SettingsWindow& w = h.main();
    Click(w, "Option4");
    const char* boxes[] = {"X_Low", "X_Up", "Y_Low", "Y_Up"};
    const char* labels[] = {"Option_Life", "Option_Stress", "Option_Low", "Option_Up"};
    for (const char* name : labels) QVERIFY(Find<QLabel>(w, name)->isEnabled());
    for (const char* name : boxes) Type(w, name, "1e5");
    w.StoreControlSettings();
    QVERIFY(h.session().drawing.manualScale);
    QCOMPARE(h.session().drawing.stressUpperText, std::string("1e5"));
    Click(w, "Option3");
    for (const char* name : boxes) {
      QVERIFY(Find<QLineEdit>(w, name)->text().isEmpty());
      QVERIFY(!Find<QLineEdit>(w, name)->isEnabled());
    }
    for (const char* name : labels) QVERIFY(!Find<QLabel>(w, name)->isEnabled());
    w.StoreControlSettings();
    QVERIFY(!h.session().drawing.manualScale);
    QVERIFY(h.session().drawing.lifeLowerText.empty());
    Click(w, "Option4");
    for (const char* name : boxes) QVERIFY(Find<QLineEdit>(w, name)->isEnabled());
  }

  void LineWidthItems_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("width");
    QTest::newRow("1.0") << 0 << 1.0;
    QTest::newRow("2.5") << 3 << 2.5;
    QTest::newRow("4.0") << 6 << 4.0;
  }

  // Choosing a width sets lineWidth and the preview's height in twips; the colour stays.
  void LineWidthItems() {
    QFETCH(int, index);
    QFETCH(double, width);
    Harness h;
    SettingsWindow& w = h.main();
    h.dialogs.colours.push_back(Colour{0x0000FF});
    Click(w, "Line_colorS");
    ChooseItem(w, "LineW", 6);
    ChooseItem(w, "LineW", index);
    QCOMPARE(h.session().drawing.lineWidth, width);
    auto* preview = Find<ShapeControl>(w, "AnaLine");
    QCOMPARE(preview->HeightTwips(), width * 15);
    QCOMPARE(h.session().drawing.lineColour, Colour{0x0000FF});
    QCOMPARE(preview->BorderColour(), Colour{0x0000FF});
  }

  // The colour buttons apply the dialog's colour; the dialog opens on the colour it last
  // returned, whichever button asked.
  void ColourButtons() {
    Harness h;
    SettingsWindow& w = h.main();
    constexpr Colour kRed = 0x0000FF;
    constexpr Colour kBlue = 0xFF0000;
    h.dialogs.colours = {kRed, kRed, kBlue};
    Click(w, "back_color");
    QCOMPARE(h.dialogs.asked[0].initialColour, kBlack);
    QCOMPARE(h.session().drawing.backgroundColour, kRed);
    QCOMPARE(Find<ShapeControl>(w, "Shape1")->BackColour(), kRed);
    QCOMPARE(Find<ShapeControl>(w, "Shape16")->BackColour(), kRed);

    Click(w, "color_set1");
    QCOMPARE(h.dialogs.asked[1].initialColour, kRed);
    QCOMPARE(h.session().drawing.markerFillColour, kRed);
    QCOMPARE(Find<ShapeControl>(w, "color1")->BackColour(), kRed);

    Click(w, "color_set2");
    QCOMPARE(h.session().drawing.markerBorderColour, kBlue);
    QCOMPARE(Find<ShapeControl>(w, "color2")->BackColour(), kBlue);
    for (const char* name : {"Shape12", "Shape15", "Shape22", "Shape25"}) {
      QCOMPARE(Find<ShapeControl>(w, name)->FillColour(), kRed);
      QCOMPARE(Find<ShapeControl>(w, name)->BorderColour(), kBlue);
    }
    QCOMPARE(h.session().drawing.lineColour, kBlack);
  }

  void CancelledColourChangesNothing_data() {
    QTest::addColumn<QString>("primer");  // a button whose dialog returns a colour first
    QTest::addColumn<QString>("button");  // the button whose dialog is cancelled
    QTest::newRow("background") << QStringLiteral("color_set1") << QStringLiteral("back_color");
    QTest::newRow("marker fill") << QStringLiteral("back_color") << QStringLiteral("color_set1");
    QTest::newRow("marker outline") << QStringLiteral("back_color") << QStringLiteral("color_set2");
    QTest::newRow("regression line")
        << QStringLiteral("back_color") << QStringLiteral("Line_colorS");
  }

  // Cancel in a colour dialog leaves every colour and preview as it was, also after another
  // button's dialog returned a colour (the cancelled dialog opened on that colour).
  void CancelledColourChangesNothing() {
    QFETCH(QString, primer);
    QFETCH(QString, button);
    Harness h;
    SettingsWindow& w = h.main();
    h.dialogs.colours = {Colour{0x00FF00}, std::nullopt};
    Click(w, primer.toLatin1().constData());
    const auto previews = [&w] {
      QList<Colour> colours;
      for (const char* name : {"Shape1", "Shape16", "color1", "color2", "AnaLine"}) {
        colours << Find<ShapeControl>(w, name)->BackColour();
      }
      for (const char* name : {"Shape12", "Shape25", "AnaLine"}) {
        colours << Find<ShapeControl>(w, name)->FillColour()
                << Find<ShapeControl>(w, name)->BorderColour();
      }
      return colours;
    };
    const DrawingSettings before = h.session().drawing;
    const QList<Colour> shown = previews();
    Click(w, button.toLatin1().constData());
    QCOMPARE(h.dialogs.asked.size(), std::size_t{2});
    QCOMPARE(h.dialogs.asked[1].initialColour, Colour{0x00FF00});
    const DrawingSettings& after = h.session().drawing;
    QCOMPARE(after.backgroundColour, before.backgroundColour);
    QCOMPARE(after.markerFillColour, before.markerFillColour);
    QCOMPARE(after.markerBorderColour, before.markerBorderColour);
    QCOMPARE(after.lineColour, before.lineColour);
    QCOMPARE(previews(), shown);
  }

  // The controls the run reads are copied into the records when they are used.
  void ControlSettingsAreBoundAtUse() {
    Harness h;
    SettingsWindow& w = h.main();
    Click(w, "Check1");
    Click(w, "FT2");
    ChooseItem(w, "Mark", 3);
    Click(w, "Option2");
    Click(w, "chkPsnLabels");
    w.StoreControlSettings();
    const Session& s = h.session();
    QVERIFY(s.settings.ignoreStressRange);
    QVERIFY(!s.settings.ignoreDataCount);
    QVERIFY(s.drawing.frameType == FrameType::FT2);
    QVERIFY(!Find<QAbstractButton>(w, "FT1")->isChecked());
    QCOMPARE(s.drawing.markerShape, 3);
    QVERIFY(!s.drawing.exponentLifeDisplay);
    QVERIFY(s.drawing.psnLabels);
  }

  // Each typed-value box shows the longest value it takes whole, and its caption's end stays
  // beside it (the probability box once clipped "99.99").
  void BoxesShowTheLongestValueTheyTake() {
    Harness h;
    SettingsWindow& w = h.main();
    const struct {
      const char* box;
      const char* label;
      QString widest;
    } cases[] = {{"Text_PSN1", "Labe_PSN1", QStringLiteral("99.999")},
                 {"Text_PSN", "Label13", QStringLiteral("3.7190")},
                 {"txtFatigueLimit_Main", "Label2_Main", QStringLiteral("9999.99")}};
    for (const auto& c : cases) {
      auto* box = Find<QLineEdit>(w, c.box);
      auto* label = Find<QLabel>(w, c.label);
      box->setEnabled(true);
      box->setText(c.widest);
      box->setCursorPosition(0);
      // The box's text area: its width less the frame and margins on both sides.
      const QMargins margins = box->textMargins();
      const int room = box->width() - margins.left() - margins.right() - 2 * 2 - 2 * 2;
      QVERIFY2(box->fontMetrics().horizontalAdvance(c.widest) <= room, c.box);
      QVERIFY2(label->sizeHint().width() <= label->width(), c.label);
      QVERIFY2(box->geometry().right() < label->geometry().right(), c.box);
      QVERIFY2(label->geometry().right() <= label->parentWidget()->width(), c.label);
    }
    // The coefficient's caption keeps clear of its option's caption.
    QVERIFY(Find<QWidget>(w, "Option_PSN_5")->geometry().right() <
            Find<QWidget>(w, "Label13")->geometry().left());
  }

  // The P-S-N label option sits in the regression line's frame, whole, clear of its other
  // controls.
  void PsnLabelOptionFitsItsFrame() {
    Harness h;
    SettingsWindow& w = h.main();
    auto* option = Find<QCheckBox>(w, "chkPsnLabels");
    QCOMPARE(option->parentWidget(), Find<QGroupBox>(w, "Frame3"));
    QVERIFY(option->geometry().left() + option->sizeHint().width() <=
            option->parentWidget()->width() - 4);
    for (const char* name : {"LineW", "Line_colorS", "AnaLine", "Label10"}) {
      QVERIFY2(!option->geometry().intersects(Find<QWidget>(w, name)->geometry()), name);
    }
  }

  // The Close button hides the window with every control kept and shows the result window.
  void CloseButtonHides() {
    Harness h;
    SettingsWindow* w = &h.main();
    Click(*w, "Check1");
    Click(*w, "cmdBack_Main");
    QVERIFY(!w->isVisible());
    QCOMPARE(h.app->frmMain(), w);
    QVERIFY(h.app->frmDraw() != nullptr && h.app->frmDraw()->isVisible());
    Control<QAction>(*h.app->frmDraw(), "CallMainMenu")->trigger();
    QCOMPARE(h.app->frmMain(), w);
    QVERIFY(w->isVisible());
    QVERIFY(Find<QAbstractButton>(*w, "Check1")->isChecked());
  }

  // The close box unloads the window and shows the result window. Shown again, the window
  // starts at its design defaults and runs its load handler, while the records keep their
  // values and the grid shows the specimens still loaded.
  void CloseBoxUnloadsAndReopenStartsAfresh() {
    Harness h;
    SettingsWindow* w = &h.main();
    h.Open(DataFile("specimens.txt"));
    Click(*w, "optDoubleLog_Main");
    Click(*w, "optLinear_Main");
    Click(*w, "Check1");
    Click(*w, "Option2");
    ChooseItem(*w, "LineW", 4);
    h.dialogs.colours.push_back(Colour{0x00FF00});
    Click(*w, "color_set1");
    QSignalSpy destroyed(w, &QObject::destroyed);
    QVERIFY(w->close());
    QVERIFY(h.app->frmMain() == nullptr);
    QVERIFY(h.app->frmDraw()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(destroyed.count(), 1);

    Control<QAction>(*h.app->frmDraw(), "CallMainMenu")->trigger();
    SettingsWindow& again = h.main();
    QVERIFY(again.isVisible());
    VerifyDesignDefaults(again);
    QCOMPARE(Rows(again), 9);
    QCOMPARE(Cell(again, 6, 2), QStringLiteral("2.10E+6"));
    QCOMPARE(h.session().settings.modelName, std::string("Double logarithmic linear model"));
    QCOMPARE(h.session().data.brokenCount, 7);
    QCOMPARE(h.session().settings.fatigueLimit, 295.0);
    QCOMPARE(h.session().drawing.lineWidth, 1.0);
    QCOMPARE(h.session().drawing.markerFillColour, kWhite);
  }

  // After an unload, a redraw from the result window runs on the earlier model and data.
  void RunAfterUnloadUsesTheRecords() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    Click(h.main(), "optSemiLog_Main");
    Click(h.main(), "optLinear_Main");
    h.main().close();
    Control<QAction>(*h.app->frmDraw(), "ReDraw")->trigger();
    QVERIFY2(h.messages.shown.empty(), qPrintable(h.messages.Texts().join('|')));
    QCOMPARE(Control<QLineEdit>(*h.app->frmDraw(), "Text1")->text(),
             QStringLiteral("Semi-logarithmic linear model"));
    QVERIFY(!Control<QLineEdit>(*h.app->frmDraw(), "Text4")->text().isEmpty());
  }

  // The access keys of the buttons: Alt+O opens, Alt+X closes.
  void AccessKeys() {
    Harness h;
    SettingsWindow& w = h.main();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A button pressed by its access key clicks a moment later, after showing itself pressed.
    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(h.dialogs.asked.size(), std::size_t{1});
    QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!w.isVisible());
  }

  // A hundred thousand specimens load into the grid and change their display form.
  void HundredThousandSpecimens() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
      out << 200 + i % 300 << ", " << 10000 + 37 * i << "\r\n";
    }
    file.close();
    Harness h;
    h.Open(path);
    SettingsWindow& w = h.main();
    QCOMPARE(Rows(w), kCount);
    QCOMPARE(Cell(w, kCount - 1, 0), QString::number(kCount));
    Click(w, "Option2");
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("499"));
    Find<QTableView>(w, "MSFlexGrid1")->scrollToBottom();
    QApplication::processEvents();
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::SettingsWindowTest)
#include "SettingsWindowTest.moc"
