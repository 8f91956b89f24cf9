// Tests of the program's QApplication: a handler that fails with an exception ends with a
// message, and the program goes on.
#include <QEvent>
#include <QTest>
#include <new>
#include <stdexcept>

#include "gui/GuardedApplication.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// Remembers the texts of the message boxes.
class RecordedMessages final : public MessagePort {
 public:
  QStringList texts;
  MessageAnswer Show(QWidget* /*owner*/,
                     const QString& /*caption*/,
                     const QString& text,
                     MessageIcon /*icon*/,
                     MessageButtons /*buttons*/) override {
    texts << text;
    return MessageAnswer::Ok;
  }
};

// An object whose handler fails in the way it is told, or counts the events it handled.
class FailingHandler final : public QObject {
 public:
  enum class Failure { None, OutOfMemory, Runtime, Other };
  Failure failure{Failure::None};
  int handled{0};

  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    switch (failure) {
      case Failure::OutOfMemory:
        throw std::bad_alloc();
      case Failure::Runtime:
        throw std::runtime_error("disk vanished");
      case Failure::Other:
        throw 42;
      case Failure::None:
        break;
    }
    ++handled;
    return true;
  }
};

}  // namespace

class GuardedApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // Out of memory, a standard exception (with its text) and anything else each end only the
  // handler with their message; the next event is handled as usual.
  void FailedHandlersEndWithAMessage() {
    auto* program = static_cast<GuardedApplication*>(QCoreApplication::instance());
    RecordedMessages messages;
    program->SetMessagePort(&messages);
    FailingHandler handler;
    QEvent event(QEvent::User);
    for (const auto failure : {FailingHandler::Failure::OutOfMemory,
                               FailingHandler::Failure::Runtime, FailingHandler::Failure::Other}) {
      handler.failure = failure;
      QVERIFY(!QCoreApplication::sendEvent(&handler, &event));
    }
    handler.failure = FailingHandler::Failure::None;
    QVERIFY(QCoreApplication::sendEvent(&handler, &event));
    QCOMPARE(handler.handled, 1);
    QCOMPARE(messages.texts, (QStringList{kMsgOutOfMemory,
                                          kMsgCommandFailed + QStringLiteral("\n\r(disk vanished)"),
                                          kMsgCommandFailed}));
    program->SetMessagePort(nullptr);
  }
};

}  // namespace sn::test

int main(int argc, char* argv[]) {
  sn::gui::GuardedApplication program(argc, argv);
  sn::test::GuardedApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GuardedApplicationTest.moc"
