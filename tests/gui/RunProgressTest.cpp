// Tests of the analysis run on its worker thread as the windows show it: the progress indicator of
// a long run and its Cancel, the windows' input held meanwhile, the end of the program during a
// run, and the run's questions asked on the window thread.
#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

#include "AppHarness.h"
#include "analysis/RunMessages.h"
#include "bench/SyntheticData.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// Specimens enough for a double-logarithmic curve fit that works for seconds.
constexpr std::int64_t kLongRunSpecimens = 400000;

// Calls act every few milliseconds while a run works (from inside its event loop) until it
// returns true, for as long as the returned timer lives.
std::unique_ptr<QTimer> DuringRun(Application& app, std::function<bool()> act) {
  auto poll = std::make_unique<QTimer>();
  QTimer* timer = poll.get();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &app, act] {
    if (app.RunInProgress() && act()) timer->stop();
  });
  timer->start(5);
  return poll;
}

}  // namespace

class RunProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseWindowFont();
    QVERIFY(dir_.isValid());
    longFile_ = dir_.filePath(QStringLiteral("long.txt"));
    QVERIFY(bench::WriteSyntheticFile(longFile_.toStdString(), kLongRunSpecimens, 19930401u));
  }

  // A long run shows the progress indicator after its delay; Cancel stops it within a fit's
  // iteration, leaves the diagram empty and the fields of a stopped run, and the windows take
  // input again: the next Draw completes.
  // With SN_SHOT_DIR set (a real display), the result window with the indicator is left there as
  // run-progress.png.
  void CancelStopsALongRun() {
    Harness h;
    OpenLong(h);
    h.draw().show();
    auto* progress = h.Draw<QFrame>("fraProgress_Draw");
    QVERIFY(progress->isHidden());
    bool shown = false;
    QElapsedTimer sinceCancel;
    const auto poll = DuringRun(*h.app, [&] {
      if (progress->isHidden()) return false;
      shown = true;
      if (const QString shots = qEnvironmentVariable("SN_SHOT_DIR"); !shots.isEmpty()) {
        QTest::qWait(300);  // the busy bar moves on
        QGuiApplication::primaryScreen()
            ->grabWindow(h.draw().winId())
            .save(shots + "/run-progress.png");
      }
      sinceCancel.start();
      QTest::mouseClick(h.Draw<QPushButton>("cmdCancel_Draw"), Qt::LeftButton);
      return true;
    });
    QElapsedTimer run;
    run.start();
    h.Main("cmdDraw_Main")->click();
    QVERIFY(shown);
    QVERIFY2(run.elapsed() >= kRunProgressDelayMs, qPrintable(QString::number(run.elapsed())));
    QVERIFY2(sinceCancel.elapsed() < 2000, qPrintable(QString::number(sinceCancel.elapsed())));
    QVERIFY(!h.app->RunInProgress());
    QVERIFY(progress->isHidden());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(!h.app->AnalysisCompleted());
    QCOMPARE(h.Draw<QLineEdit>("Text1")->text(), QStringLiteral("Double logarithmic curve model"));
    QVERIFY(h.Draw<QLineEdit>("Text6")->text().isEmpty());
    // The diagram is empty: the canvas as cleared.
    const QImage& image = h.app->surface().Image();
    QImage blank(image.size(), image.format());
    blank.fill(Qt::white);
    QCOMPARE(image, blank);

    h.Open(DataFile("specimens.txt"));
    h.Main("cmdDraw_Main")->click();
    QVERIFY(h.app->AnalysisCompleted());
    QVERIFY(!h.Draw<QLineEdit>("Text6")->text().isEmpty());
    QVERIFY(progress->isHidden());
  }

  // While a run works, a second Draw is refused, and the windows' clicks and shortcuts do nothing
  // (Ctrl+S does not ask for the results file, as it does after the run); Esc cancels.
  void InputWaitsForTheRun() {
    Harness h;
    OpenLong(h);
    ResultWindow& r = h.draw();
    r.show();
    r.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    const std::size_t asked = h.dialogs.asked.size();
    bool refused = false;
    const auto poll = DuringRun(*h.app, [&] {
      h.app->RunAnalysisCommand();  // returns at once: the run goes on
      refused = h.app->RunInProgress();
      QTest::mouseClick(h.Main("cmdDraw_Main"), Qt::LeftButton);
      QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
      QTest::keyClick(&r, Qt::Key_Escape);
      return true;
    });
    h.Main("cmdDraw_Main")->click();
    QVERIFY(refused);
    QCOMPARE(h.dialogs.asked.size(), asked);
    QVERIFY(!h.app->AnalysisCompleted());
    QVERIFY(h.messages.shown.empty());
    QTest::keyClick(&r, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.dialogs.asked.size(), asked + 1);
  }

  // The result window's close box during a run ends the program once the run has stopped, with
  // the closing message.
  void CloseDuringARun() {
    Harness h;
    OpenLong(h);
    ResultWindow& r = h.draw();
    r.show();
    const auto poll = DuringRun(*h.app, [&] { return r.close(); });
    h.Main("cmdDraw_Main")->click();
    QCOMPARE(h.quitCount, 1);
    QCOMPARE(h.messages.Texts(), QStringList{MessageText(kMsgEnd)});
    QVERIFY(!h.app->AnalysisCompleted());
  }

  // The run's questions and messages are shown on the window thread, in the run's order, and the
  // answers steer the run as they do on one thread: a narrow stress range asked and overridden.
  void QuestionsOnTheWindowThread() {
    class ThreadMessages final : public MessagePort {
     public:
      MessageAnswer Show(QWidget*,
                         const QString&,
                         const QString& text,
                         MessageIcon,
                         MessageButtons buttons) override {
        onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
        texts << text;
        return buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
      }
      bool onWindowThread{true};
      QStringList texts;
    } messages;
    ScriptedDialogs dialogs;
    ScriptedSystem system;
    Application app({messages, dialogs, system, QString(), [] {}});
    app.Start(std::nullopt);
    const QString narrow = dir_.filePath(QStringLiteral("narrow.txt"));
    QFile file(narrow);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("239, 1e5\n230, 2e5\n220, 4e5\n210, 8e5\n200, 1.5e6\n");
    file.close();
    app.frmMain()->OpenDataFile(narrow.toStdString());
    Control(*app.frmMain(), "optSemiLog_Main")->click();
    Control(*app.frmMain(), "optLinear_Main")->click();
    Control(*app.frmMain(), "cmdDraw_Main")->click();
    QVERIFY(messages.onWindowThread);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(MessageText(kMsgRangeFails)));
    QVERIFY(!app.AnalysisCompleted());

    Control(*app.frmMain(), "Check1")->setChecked(true);
    Control(*app.frmMain(), "cmdDraw_Main")->click();
    QVERIFY(messages.onWindowThread);
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(messages.texts[1], MessageText(StressRangeOverridden()));
    QVERIFY(app.AnalysisCompleted());
  }

  // The program's exit during a run leaves the run's event loop: the run is cancelled and waited
  // for. Last of the tests: the exit stays in force for every event loop after it.
  void ExitDuringARun() {
    Harness h;
    OpenLong(h);
    const auto poll = DuringRun(*h.app, [] {
      QCoreApplication::exit(0);
      return true;
    });
    h.Main("cmdDraw_Main")->click();
    QVERIFY(!h.app->RunInProgress());
    QVERIFY(!h.app->AnalysisCompleted());
  }

 private:
  void OpenLong(Harness& h) {
    h.Open(longFile_);
    Control(h.main(), "optDoubleLog_Main")->click();
    Control(h.main(), "optCurve_Main")->click();
  }

  QTemporaryDir dir_;
  QString longFile_;
};

}  // namespace sn::test

QTEST_MAIN(sn::test::RunProgressTest)
#include "RunProgressTest.moc"
