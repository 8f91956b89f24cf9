// Tests of the keys of daily use in the settings and result windows, pressed on the active
// window as the user presses them.
#include <QTest>
#include <functional>

#include "AppHarness.h"
#include "analysis/RunMessages.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

struct KeyCase {
  const char* name;
  bool resultWindow;  // pressed on frmDraw, else on frmMain
  QKeySequence key;
  std::function<bool(Harness&)> done;  // what the key must have done
};

bool Asked(Harness& h, ScriptedDialogs::Kind kind) {
  return h.dialogs.asked.size() == 1 && h.dialogs.asked[0].kind == kind;
}

bool Shown(Harness& h, std::string_view text) {
  return h.messages.Texts() == QStringList{MessageText(text)};
}

}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // Each key does its command on the window that has the focus: Ctrl+O opens, Ctrl+S saves the
  // results, F5 draws, Ctrl+W closes the window, Ctrl+Q ends, F1 opens the manual.
  void KeysOfDailyUse() {
    using Kind = ScriptedDialogs::Kind;
    const KeyCase cases[] = {
        {"settings Ctrl+O", false, QKeySequence(Qt::CTRL | Qt::Key_O),
         [](Harness& h) { return Asked(h, Kind::Open); }},
        {"settings F5", false, QKeySequence(Qt::Key_F5),
         [](Harness& h) { return Shown(h, kMsgEnterData); }},
        {"settings Ctrl+W", false, QKeySequence(Qt::CTRL | Qt::Key_W),
         [](Harness& h) { return h.app->frmMain() == nullptr && h.draw().isVisible(); }},
        {"settings Ctrl+Q", false, QKeySequence(Qt::CTRL | Qt::Key_Q),
         [](Harness& h) { return h.quitCount == 1 && Shown(h, kMsgEnd); }},
        {"settings F1", false, QKeySequence(Qt::Key_F1),
         [](Harness& h) { return Shown(h, kMsgNoHelp); }},
        {"results Ctrl+O", true, QKeySequence(Qt::CTRL | Qt::Key_O),
         [](Harness& h) { return Asked(h, Kind::Open) && h.main().isVisible(); }},
        {"results Ctrl+S", true, QKeySequence(Qt::CTRL | Qt::Key_S),
         [](Harness& h) { return Asked(h, Kind::Save); }},
        {"results F5", true, QKeySequence(Qt::Key_F5),
         [](Harness& h) { return Shown(h, kMsgEnterData); }},
        {"results Ctrl+W", true, QKeySequence(Qt::CTRL | Qt::Key_W),
         [](Harness& h) { return h.quitCount == 1 && Shown(h, kMsgEnd); }},
        {"results Ctrl+Q", true, QKeySequence(Qt::CTRL | Qt::Key_Q),
         [](Harness& h) { return h.quitCount == 1 && Shown(h, kMsgEnd); }},
        {"results F1", true, QKeySequence(Qt::Key_F1),
         [](Harness& h) { return Shown(h, kMsgNoHelp); }},
    };
    for (const KeyCase& c : cases) {
      Harness h;
      QWidget* window = &h.main();
      if (c.resultWindow) {
        h.Main("cmdBack_Main")->click();
        window = &h.draw();
      }
      window->activateWindow();
      QVERIFY2(QTest::qWaitForWindowActive(window), c.name);
      QTest::keySequence(window, c.key);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY2(c.done(h), c.name);
    }
  }

  // The menu items show their keys, and the access keys of the captions stay.
  void MenusShowTheirKeys() {
    Harness h;
    ResultWindow& w = h.draw();
    QCOMPARE(Control<QAction>(w, "Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(Control<QAction>(w, "ReDraw")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(Control<QAction>(w, "End")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(Control<QAction>(w, "Help_Index")->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(Control<QAction>(w, "Save")->text().endsWith(QStringLiteral("(&S)...")));
    QCOMPARE(h.Main("cmdOpen_Main")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
    QCOMPARE(h.Main("cmdDraw_Main")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::ShortcutsTest)
#include "ShortcutsTest.moc"
