// The settings window and the batch command's options set the same records for the same choices.
#include <QTest>
#include <functional>
#include <vector>

#include "AppHarness.h"
#include "cli/Options.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
using namespace sn::cli;  // the batch command's options, set alike
namespace {

// Types text into a box through the keyboard, as the user does.
void Type(Harness& h, const char* name, const QString& text) {
  QLineEdit* box = h.Main<QLineEdit>(name);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Chooses item index of a list with the arrow keys, which raises the list's click event.
void ChooseItem(Harness& h, const char* name, int index) {
  QComboBox* list = h.Main<QComboBox>(name);
  while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
  while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
}

struct SameCase {
  const char* name;
  std::vector<const char*> arguments;    // snfit's options, without the program and the file
  std::function<void(Harness&)> choose;  // the same choices made in the window
};

std::vector<SameCase> Cases() {
  return {
      {"defaults", {}, [](Harness&) {}},
      {"known limit, coefficient, manual scale and drawing",
       {"--axis",
        "semi",
        "--model",
        "bilinear",
        "--fatigue-limit",
        "250",
        "--ignore-range",
        "--psn",
        "5",
        "--psn-coef",
        "-1.5",
        "--life-display",
        "integer",
        "--scale",
        "1e4,10^8,,500",
        "--frame",
        "FT2",
        "--marker",
        "3",
        "--line-width",
        "2.5",
        "--line-colour",
        "FF0000"},
       [](Harness& h) {
         h.Main("optSemiLog_Main")->click();
         h.Main("optBiLinear_Main")->click();
         h.Main("optFLKnown_Main")->click();
         Type(h, "txtFatigueLimit_Main", QStringLiteral("250"));
         h.Main("Check1")->click();
         h.Main("Check_PSN")->click();
         h.Main("Option_PSN_5")->click();
         Type(h, "Text_PSN", QStringLiteral("-1.5"));
         h.Main("Option2")->click();
         h.Main("Option4")->click();
         Type(h, "X_Low", QStringLiteral("1e4"));
         Type(h, "X_Up", QStringLiteral("10^8"));
         Type(h, "Y_Up", QStringLiteral("500"));
         h.Main("FT2")->click();
         h.Main<QComboBox>("Mark")->setCurrentIndex(3);
         ChooseItem(h, "LineW", 3);
         h.dialogs.colours.push_back(Colour{0x0000FF});
         h.Main("Line_colorS")->click();
       }},
      {"probability of option 4, count override",
       {"--axis", "double", "--model", "hyperbola", "--ignore-count", "--psn", "4", "--psn-prob",
        "99.9"},
       [](Harness& h) {
         h.Main("optHyperbola_Main")->click();
         h.Main("optDoubleLog_Main")->click();
         h.Main("Check2")->click();
         h.Main("Check_PSN")->click();
         h.Main("Option_PSN_4")->click();
         Type(h, "Text_PSN1", QStringLiteral("99.9"));
       }},
      {"a model without an axis, P-S-N curves of option 2",
       {"--model", "curve", "--psn", "2"},
       [](Harness& h) {
         h.Main("optCurve_Main")->click();
         h.Main("Check_PSN")->click();
         h.Main("Option_PSN_2")->click();
       }},
  };
}

}  // namespace

class SameSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // The settings records are equal, field by field, after both ways of choosing.
  void WindowAndOptionsSetTheSameRecords() {
    for (const SameCase& c : Cases()) {
      std::vector<const char*> argv = {"snfit"};
      argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
      argv.push_back("a.dat");
      SnfitOptions options;
      std::string error;
      QVERIFY2(ParseSnfitArguments(static_cast<int>(argv.size()), argv.data(), options, error),
               error.c_str());
      Session batch;
      ApplySnfitOptions(options, batch);

      Harness h;
      c.choose(h);
      h.main().StoreControlSettings();
      const QByteArray name(c.name);
      QVERIFY2(h.session().settings == batch.settings, name);
      QVERIFY2(h.session().drawing == batch.drawing, name);
    }
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::SameSettingsTest)
#include "SameSettingsTest.moc"
