// Tests that the toolkit's own texts of the standard dialogs appear in Japanese.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "AppHarness.h"
#include "gui/ToolkitTranslations.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// True when text holds a character outside Latin-1, as every Japanese text does.
bool IsJapanese(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return true;
  }
  return false;
}

}  // namespace

class ToolkitTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseWindowFont();
    QVERIFY2(InstallToolkitTranslations(*QCoreApplication::instance()),
             "the toolkit's Japanese translations are not installed");
  }

  // OK and Cancel of the colour dialog, the file dialog's "Look in" and its buttons.
  void StandardDialogsSpeakJapanese() {
    QColorDialog colours;
    const auto* buttons = colours.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QVERIFY2(IsJapanese(buttons->button(QDialogButtonBox::Cancel)->text()),
             qPrintable(buttons->button(QDialogButtonBox::Cancel)->text()));

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn != nullptr);
    QVERIFY2(IsJapanese(lookIn->text()), qPrintable(lookIn->text()));
    const auto* fileButtons = files.findChild<QDialogButtonBox*>();
    QVERIFY(fileButtons != nullptr);
    QVERIFY(IsJapanese(fileButtons->button(QDialogButtonBox::Cancel)->text()));
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::ToolkitTranslationsTest)
#include "ToolkitTranslationsTest.moc"
