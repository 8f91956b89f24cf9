// The settings window frmMain: the event handlers of its controls and what the program asks of
// it. The controls themselves are laid out in SettingsWindowLayout.cpp.
#include "gui/SettingsWindow.h"

#include <QCloseEvent>
#include <QShortcut>
#include <algorithm>

#include "analysis/TypedValues.h"
#include "core/InputFile.h"
#include "core/TestFile.h"
#include "gui/ImportDialog.h"
#include "gui/RecentFiles.h"

namespace sn::gui {
namespace {

constexpr int kGridColumnWidths[] = {44, 64, 76, 52};

// Plain test-result files go to the standard reader, CSV, TSV and workbooks to the import
// dialog; which one is decided by the extension, not by the filter chosen. The dialog opens on
// every kind the program reads.
const QString kOpenFilter = QStringLiteral(
    "対応するすべてのファイル (*.txt *.dat *.csv *.tsv *.xlsx)|*.txt;*.dat;*.csv;*.tsv;*.xlsx|"
    "試験結果ファイル (*.txt *.dat)|*.txt;*.dat|CSV/TSV (*.csv *.tsv *.txt)|*.csv;*.tsv;*.txt|"
    "Excel (*.xlsx)|*.xlsx|すべてのファイル (*.*)|*.*");

}  // namespace

// Members are built in declaration order, so CommonDialog1_Main comes before the references and
// gridModel_ comes last. gridModel_ must exist before BuildLayout runs, because the data tab hands
// it to the grid view. It is parented to the window, so it is deleted with the window.
SettingsWindow::SettingsWindow(Session& session,
                               SettingsCommands& commands,
                               DialogPort& dialogs,
                               UserInterface& ui)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                  Qt::WindowCloseButtonHint),
      CommonDialog1_Main(dialogs, this),
      session_(session),
      commands_(commands),
      ui_(ui),
      gridModel_(new GridTableModel(session.data, this)) {
  // BuildLayout must run first: Connect, Load and FillGrid all dereference control pointers that
  // stay unset until BuildLayout creates the controls.
  BuildLayout();
  Connect();
  BuildShortcuts();
  Load();
  // FillGrid runs last so that it reads Option1's design default, which is checked, and fills the
  // grid in exponent form.
  FillGrid();
}

void SettingsWindow::Connect() {
  connect(cmdOpen_Main, &QPushButton::clicked, this, &SettingsWindow::cmdOpen_Main_Click);
  connect(cmdClear_Main, &QPushButton::clicked, this, &SettingsWindow::cmdClear_Main_Click);
  // Draw and Back change nothing here; they go straight to the program.
  connect(cmdDraw_Main, &QPushButton::clicked, this, [this] { commands_.DrawFromSettings(); });
  connect(cmdBack_Main, &QPushButton::clicked, this, [this] { commands_.BackFromSettings(); });
  connect(optSemiLog_Main, &OptionButton::clicked, this, &SettingsWindow::optSemiLog_Main_Click);
  connect(optDoubleLog_Main, &OptionButton::clicked, this,
          &SettingsWindow::optDoubleLog_Main_Click);
  connect(optLinear_Main, &OptionButton::clicked, this, &SettingsWindow::optLinear_Main_Click);
  connect(optCurve_Main, &OptionButton::clicked, this, &SettingsWindow::optCurve_Main_Click);
  connect(optBiLinear_Main, &OptionButton::clicked, this, &SettingsWindow::optBiLinear_Main_Click);
  connect(optHyperbola_Main, &OptionButton::clicked, this,
          &SettingsWindow::optHyperbola_Main_Click);
  connect(optFLUnknown_Main, &OptionButton::clicked, this,
          &SettingsWindow::optFLUnknown_Main_Click);
  connect(optFLKnown_Main, &OptionButton::clicked, this, &SettingsWindow::optFLKnown_Main_Click);
  // Each edit writes the fatigue-limit record at once, including the empty text that clear()
  // produces. Handlers that clear this box therefore set the record after clearing it.
  connect(txtFatigueLimit_Main, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.settings.fatigueLimit = FatigueLimitOfText(text.toStdString());
  });
  connect(Check_PSN, &QCheckBox::clicked, this, &SettingsWindow::Check_PSN_Click);
  const auto options = PsnOptions();
  // i is captured by value, so button index 0 (Option_PSN_1) calls Option_PSN_Click(1), and so on
  // up to index 4 calling Option_PSN_Click(5).
  for (int i = 0; i < 5; ++i) {
    connect(options[static_cast<std::size_t>(i)], &OptionButton::clicked, this,
            [this, i] { Option_PSN_Click(i + 1); });
  }
  connect(Text_PSN, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.settings.psnCoefficient = PsnCoefficientOfText(text.toStdString());
  });
  connect(Text_PSN1, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.settings.psnProbability = PsnProbabilityOfText(text.toStdString());
  });
  // These two only mark themselves; their choice reaches the records through ShownChoices and
  // StoreControlSettings.
  connect(FT1, &OptionButton::clicked, this, [this] { MarkOnly(FT1, {FT1, FT2}); });
  connect(FT2, &OptionButton::clicked, this, [this] { MarkOnly(FT2, {FT1, FT2}); });
  connect(back_color, &QPushButton::clicked, this, &SettingsWindow::back_color_Click);
  connect(color_set1, &QPushButton::clicked, this, &SettingsWindow::color_set1_Click);
  connect(color_set2, &QPushButton::clicked, this, &SettingsWindow::color_set2_Click);
  connect(Line_colorS, &QPushButton::clicked, this, &SettingsWindow::Line_colorS_Click);
  // activated fires only on a user's choice from the list, not on setCurrentIndex, so Load calls
  // LineW_Click itself.
  connect(LineW, &QComboBox::activated, this, &SettingsWindow::LineW_Click);
  connect(Option1, &OptionButton::clicked, this, &SettingsWindow::Option1_Click);
  connect(Option2, &OptionButton::clicked, this, &SettingsWindow::Option2_Click);
  connect(Option3, &OptionButton::clicked, this, &SettingsWindow::Option3_Click);
  connect(Option4, &OptionButton::clicked, this, &SettingsWindow::Option4_Click);
}

// The keys of daily use beside the buttons' access keys: Ctrl+O opens a data file, F5 draws,
// Ctrl+W closes the window as its close box does, Ctrl+Q ends the program, F1 opens the manual.
void SettingsWindow::BuildShortcuts() {
  // Each shortcut is a named child of the window, found by name like the controls and deleted with
  // the window. command is any callable that takes no arguments.
  const auto add = [this](const QKeySequence& key, const char* name, auto&& command) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setObjectName(QString::fromLatin1(name));
    connect(shortcut, &QShortcut::activated, this, command);
  };
  // Open and Draw press the buttons rather than calling their handlers, so the keys take the same
  // path as a mouse click, the clicked signal included.
  add(QKeySequence(Qt::CTRL | Qt::Key_O), "OpenShortcut", [this] { cmdOpen_Main->click(); });
  add(QKeySequence(Qt::Key_F5), "DrawShortcut", [this] { cmdDraw_Main->click(); });
  // close() goes through closeEvent, so Ctrl+W also reports SettingsClosed to the program.
  add(QKeySequence(Qt::CTRL | Qt::Key_W), "CloseShortcut", [this] { close(); });
  add(QKeySequence(Qt::CTRL | Qt::Key_Q), "EndShortcut", [this] { commands_.EndFromSettings(); });
  add(QKeySequence(Qt::Key_F1), "HelpShortcut", [this] { commands_.HelpFromSettings(); });
}

// The load handler: the drawing defaults that every loading of the window sets.
void SettingsWindow::Load() {
  // setCurrentIndex emits no activated signal, so LineW_Click(0) is called directly. Index 0 gives
  // width 1 + 0.5 × 0 = 1.0, the list's first item, and the sample line is resized to match.
  Mark->setCurrentIndex(0);
  LineW->setCurrentIndex(0);
  LineW_Click(0);
  // Shape[1] and Shape[16] are the plotting areas of the two frame previews, so the record and
  // what the tab shows both start white.
  session_.drawing.markerFillColour = kWhite;
  session_.drawing.backgroundColour = kWhite;
  Shape[1]->SetBackColour(kWhite);
  Shape[16]->SetBackColour(kWhite);
}

// Index i holds the button numbered i + 1; Connect, Option_PSN_Click and ShownChoices all rely on
// this order.
std::array<OptionButton*, 5> SettingsWindow::PsnOptions() const {
  return {Option_PSN_1, Option_PSN_2, Option_PSN_3, Option_PSN_4, Option_PSN_5};
}

void SettingsWindow::FillGrid() {
  // The display form follows Option1. Refill then reads session_.data afresh, and the columns are
  // refitted to the new texts.
  gridModel_->SetExponentForm(Option1->isChecked());
  gridModel_->Refill();
  FitGridColumns();
}

// Every column as wide as its widest text, header included, and at its design width where the
// grid has room for it.
void SettingsWindow::FitGridColumns() { sn::gui::FitGridColumns(*MSFlexGrid1, kGridColumnWidths); }

void SettingsWindow::OpenDataFile(const std::string& path) {
  // A named pipe would hold the window until a writer came: only regular files are opened here.
  if (const std::string refusal = StreamRefusal(path); !refusal.empty()) {
    ui_.ShowMessage(refusal, MessageIcon::None, MessageButtons::Ok);
    return;
  }
  // The specimens are counted before the load, and the difference afterwards is what
  // DataFileLoaded receives. For example, 10 broken and 2 run-outs before, then 15 and 3 after,
  // give 6.
  const std::int32_t before = session_.data.brokenCount + session_.data.runOutCount;
  // The typed fatigue limit goes to both readers as the raw text in the box, not as the record's
  // value.
  const std::string knownLimitText = txtFatigueLimit_Main->text().toStdString();
  // The report describes the bytes this load read, hashed as they came.
  InputDigest digest;
  // IsImportPath picks the reader from the path. When the chosen reader returns false, the grid,
  // the recent list and the program are all left untouched.
  const bool loaded =
      IsImportPath(path)
          ? ImportWithDialog(this, session_, path, knownLimitText, ui_, &digest)
          : LoadTestFile(session_.data, session_.settings, path, knownLimitText, ui_, &digest);
  if (loaded) {
    FillGrid();
    AddRecentFile(QString::fromStdString(path));
    commands_.DataFileLoaded(path, session_.data.brokenCount + session_.data.runOutCount - before,
                             digest);
  }
}

void SettingsWindow::cmdOpen_Main_Click() {
  // An empty path means the dialog was cancelled; nothing is loaded then.
  const FileChoice choice =
      CommonDialog1_Main.ShowOpen(kOpenFilter, QString::fromLatin1(kDataFiles));
  if (choice.path.empty()) return;
  OpenDataFile(choice.path);
}

void SettingsWindow::cmdClear_Main_Click() {
  // The counts are zeroed before DataCleared and FillGrid run, so both work from an empty count.
  session_.data.brokenCount = 0;
  session_.data.runOutCount = 0;
  commands_.DataCleared();
  FillGrid();
  // The record is zeroed and the box cleared before optFLUnknown_Main_Click, which then sets the
  // record again from the estimate for the cleared data. The two analysis-option boxes go back to
  // unchecked.
  session_.settings.fatigueLimit = 0;
  txtFatigueLimit_Main->clear();
  optFLUnknown_Main_Click();
  Check1->setChecked(false);
  Check2->setChecked(false);
}

void SettingsWindow::ChooseAxisButton(OptionButton* button, std::string_view axisName) {
  // MarkOnly leaves button as the only checked one of the two axis buttons, and ChooseAxisName
  // writes the same choice into the settings record.
  MarkOnly(button, {optSemiLog_Main, optDoubleLog_Main});
  ChooseAxisName(session_.settings, axisName);
}

void SettingsWindow::ChooseModelButton(OptionButton* button, std::string_view modelWord) {
  MarkOnly(button, {optLinear_Main, optCurve_Main, optBiLinear_Main, optHyperbola_Main});
  ChooseModelWord(session_.settings, modelWord);
}

void SettingsWindow::optSemiLog_Main_Click() {
  // Each axis and model handler passes its own button and word. Model words come from ModelWordOf,
  // so they match what ShownChoices reports for the same button.
  ChooseAxisButton(optSemiLog_Main, kSemiLogarithmic);
}
void SettingsWindow::optDoubleLog_Main_Click() {
  ChooseAxisButton(optDoubleLog_Main, kDoubleLogarithmic);
}
void SettingsWindow::optLinear_Main_Click() {
  ChooseModelButton(optLinear_Main, ModelWordOf(ModelKind::Linear));
}
void SettingsWindow::optCurve_Main_Click() {
  ChooseModelButton(optCurve_Main, ModelWordOf(ModelKind::Curve));
}
void SettingsWindow::optBiLinear_Main_Click() {
  ChooseModelButton(optBiLinear_Main, ModelWordOf(ModelKind::Bilinear));
}
void SettingsWindow::optHyperbola_Main_Click() {
  ChooseModelButton(optHyperbola_Main, ModelWordOf(ModelKind::Hyperbola));
}

// Emptying the box zeroes the fatigue limit; the estimate from the loaded run-outs then comes
// back, by the same rule as at the load, so that the next run uses it rather than reporting that
// no fatigue limit could be determined.
void SettingsWindow::optFLUnknown_Main_Click() {
  MarkOnly(optFLUnknown_Main, {optFLUnknown_Main, optFLKnown_Main});
  Label2_Main->setEnabled(false);
  txtFatigueLimit_Main->setEnabled(false);
  // Clearing fires the box's textChanged handler, which writes the record from the empty text. The
  // estimate is set afterwards so that it is the value that stays; in the reverse order the clear
  // would overwrite it.
  txtFatigueLimit_Main->clear();
  SetBoxBackground(txtFatigueLimit_Main, BoxBackground::ButtonFace);
  session_.settings.fatigueLimit = EstimatedFatigueLimit(session_.data);
}

void SettingsWindow::optFLKnown_Main_Click() {
  // This only enables the box. The record keeps its value, such as the estimate, until the box's
  // text changes.
  MarkOnly(optFLKnown_Main, {optFLUnknown_Main, optFLKnown_Main});
  Label2_Main->setEnabled(true);
  SetBoxBackground(txtFatigueLimit_Main, BoxBackground::White);
  txtFatigueLimit_Main->setEnabled(true);
}

void SettingsWindow::Check_PSN_Click() {
  // Checking enables only the five options; the two boxes stay disabled until option 4 or 5 is
  // chosen.
  if (Check_PSN->isChecked()) {
    for (OptionButton* option : PsnOptions()) option->setEnabled(true);
    return;
  }
  // Unchecking clears both boxes (each clear writes its record through textChanged), greys them
  // and unmarks every option, so ShownChoices then reports no set.
  for (QLineEdit* box : {Text_PSN, Text_PSN1}) {
    box->clear();
    SetBoxBackground(box, BoxBackground::ScrollBar);
    box->setEnabled(false);
  }
  for (OptionButton* option : PsnOptions()) {
    option->setEnabled(false);
    option->setChecked(false);
  }
}

void SettingsWindow::Option_PSN_Click(int number) {
  const auto options = PsnOptions();
  // number runs from 1 to 5, and its button sits at index number − 1 of PsnOptions.
  MarkOnly(options[static_cast<std::size_t>(number - 1)],
           {Option_PSN_1, Option_PSN_2, Option_PSN_3, Option_PSN_4, Option_PSN_5});
  // Sets 1 to 3 take no typed value. Set 4 takes a probability in Text_PSN1 and set 5 a
  // coefficient in Text_PSN. The unused box is cleared so an old value does not carry over.
  if (number <= 3) {
    for (QLineEdit* box : {Text_PSN, Text_PSN1}) {
      box->clear();
      SetBoxBackground(box, BoxBackground::ScrollBar);
      box->setEnabled(false);
    }
  } else if (number == 4) {
    SetBoxBackground(Text_PSN1, BoxBackground::White);
    Text_PSN1->setEnabled(true);
    Text_PSN->clear();
    SetBoxBackground(Text_PSN, BoxBackground::ScrollBar);
    Text_PSN->setEnabled(false);
  } else {
    SetBoxBackground(Text_PSN, BoxBackground::White);
    Text_PSN->setEnabled(true);
    Text_PSN1->clear();
    SetBoxBackground(Text_PSN1, BoxBackground::ButtonFace);
    Text_PSN1->setEnabled(false);
  }
}

void SettingsWindow::back_color_Click() {
  // An empty optional means the colour dialog was cancelled, and nothing changes.
  const std::optional<Colour> chosen = CommonDialog1_Main.ShowColor();
  if (!chosen) return;
  const Colour colour = *chosen;
  Shape[16]->SetBackColour(colour);
  Shape[1]->SetBackColour(colour);
  session_.drawing.backgroundColour = colour;
}

void SettingsWindow::color_set1_Click() {
  const std::optional<Colour> chosen = CommonDialog1_Main.ShowColor();
  if (!chosen) return;
  const Colour colour = *chosen;
  color1->SetBackColour(colour);
  session_.drawing.markerFillColour = colour;
  // Shapes 12–15 and 22–25 are the four markers of each preview, so both previews show the new
  // fill.
  for (std::size_t i : {12, 13, 14, 15, 22, 23, 24, 25}) Shape[i]->SetFillColour(colour);
}

void SettingsWindow::color_set2_Click() {
  const std::optional<Colour> chosen = CommonDialog1_Main.ShowColor();
  if (!chosen) return;
  const Colour colour = *chosen;
  // color2 lies under color1 and extends 3 pixels beyond it on each side, so this colour shows as
  // the ring around the fill swatch.
  color2->SetBackColour(colour);
  session_.drawing.markerBorderColour = colour;
  for (std::size_t i : {12, 13, 14, 15, 22, 23, 24, 25}) Shape[i]->SetBorderColour(colour);
}

void SettingsWindow::Line_colorS_Click() {
  const std::optional<Colour> chosen = CommonDialog1_Main.ShowColor();
  if (!chosen) return;
  const Colour colour = *chosen;
  // Both the back and the border are set so the sample line shows one colour throughout.
  AnaLine->SetBackColour(colour);
  AnaLine->SetBorderColour(colour);
  session_.drawing.lineColour = colour;
}

void SettingsWindow::LineW_Click(int index) {
  // List index i of "1.0" … "4.0" gives 1 + 0.5 × i; for example, index 3 gives 2.5. The record
  // takes the width, and the sample line takes its height converted to twips by kTwipsPerPixel.
  const double width = 1 + 0.5 * index;
  session_.drawing.lineWidth = width;
  AnaLine->SetHeightTwips(width * kTwipsPerPixel);
}

void SettingsWindow::Option1_Click() {
  MarkOnly(Option1, {Option1, Option2});
  // Only the display form changes; the data are not re-read. The columns are refitted because the
  // texts' widths change.
  gridModel_->SetExponentForm(true);
  FitGridColumns();
}

void SettingsWindow::Option2_Click() {
  MarkOnly(Option2, {Option1, Option2});
  gridModel_->SetExponentForm(false);
  FitGridColumns();
}

void SettingsWindow::Option3_Click() {
  MarkOnly(Option3, {Option3, Option4});
  // Automatic scale greys the labels and empties the four limit boxes, so ShownChoices then hands
  // on empty limit texts.
  for (QLabel* label : {Option_Life, Option_Stress, Option_Low, Option_Up}) {
    label->setEnabled(false);
  }
  for (QLineEdit* box : {X_Low, X_Up, Y_Low, Y_Up}) {
    box->clear();
    box->setEnabled(false);
  }
}

void SettingsWindow::Option4_Click() {
  MarkOnly(Option4, {Option3, Option4});
  for (QLabel* label : {Option_Life, Option_Stress, Option_Low, Option_Up}) {
    label->setEnabled(true);
  }
  // Manual scale enables the boxes as they are, which is empty after an automatic-scale click.
  for (QLineEdit* box : {X_Low, X_Up, Y_Low, Y_Up}) box->setEnabled(true);
}

SettingsChoices SettingsWindow::ShownChoices() const {
  // c starts from SettingsChoices' defaults. An axis or model field keeps its default when none of
  // its buttons is checked, as before any click.
  SettingsChoices c;
  if (optSemiLog_Main->isChecked()) c.axisName = kSemiLogarithmic;
  if (optDoubleLog_Main->isChecked()) c.axisName = kDoubleLogarithmic;
  if (optLinear_Main->isChecked()) c.modelWord = ModelWordOf(ModelKind::Linear);
  if (optCurve_Main->isChecked()) c.modelWord = ModelWordOf(ModelKind::Curve);
  if (optBiLinear_Main->isChecked()) c.modelWord = ModelWordOf(ModelKind::Bilinear);
  if (optHyperbola_Main->isChecked()) c.modelWord = ModelWordOf(ModelKind::Hyperbola);
  c.fatigueLimitKnown = optFLKnown_Main->isChecked();
  // Texts are read exactly as typed; checking them is left to CheckTypedValues.
  c.fatigueLimitText = txtFatigueLimit_Main->text().toStdString();
  c.ignoreStressRange = Check1->isChecked();
  c.ignoreDataCount = Check2->isChecked();
  c.psnEnabled = Check_PSN->isChecked();
  const auto options = PsnOptions();
  for (int i = 0; i < 5; ++i) {
    // If several options are checked, the last one wins. psnSet keeps its default when no option
    // is checked, for example after Check_PSN has been unchecked.
    if (options[static_cast<std::size_t>(i)]->isChecked()) c.psnSet = i + 1;
  }
  c.psnProbabilityText = Text_PSN1->text().toStdString();
  c.psnCoefficientText = Text_PSN->text().toStdString();
  // This is true unless Option2 is checked, so it is also true with neither option checked.
  c.exponentLifeDisplay = !Option2->isChecked();
  c.psnLabels = chkPsnLabels->isChecked();
  c.frameType = FT2->isChecked() ? FrameType::FT2 : FrameType::FT1;
  // currentIndex is −1 when nothing is selected; the max clamps that case to the first shape.
  c.markerShape = std::max(0, Mark->currentIndex());
  c.manualScale = Option4->isChecked();
  c.lifeLowerText = X_Low->text().toStdString();
  c.lifeUpperText = X_Up->text().toStdString();
  c.stressLowerText = Y_Low->text().toStdString();
  c.stressUpperText = Y_Up->text().toStdString();
  // The line width and the colours have no state of their own here: their list and dialogs set
  // the records at once.
  return c;
}

// The three boxes set their records on every edit, and a load, the fatigue-limit buttons and the
// run change those records afterwards (the reader's estimate, the coefficient a run leaves), so
// their texts are not applied again here.
void SettingsWindow::StoreControlSettings() {
  SettingsChoices choices = ShownChoices();
  // reset() makes the three texts absent rather than blank.
  choices.fatigueLimitText.reset();
  choices.psnProbabilityText.reset();
  choices.psnCoefficientText.reset();
  ApplySettingsChoices(choices, session_.settings, session_.drawing);
}

bool SettingsWindow::AcceptTypedValues() {
  // The check sees the texts in the boxes together with the model name already in the records.
  // Nothing is stored here, so a refusal leaves the records as they were.
  const std::optional<TypedValueRefusal> refusal =
      CheckTypedValues(TypedValuesOf(ShownChoices(), session_.settings.modelName));
  if (!refusal) return true;
  ui_.ShowMessage(refusal->message, MessageIcon::None, MessageButtons::Ok);
  TurnToTab(refusal->tab);
  // The window is turned to the refusing tab and shown before the focus moves, so the cursor lands
  // in a visible box.
  ui_.ShowSettingsWindow();
  // Any refusal box other than the fatigue limit and the P-S-N probability maps to the coefficient
  // box Text_PSN.
  QLineEdit* box = refusal->box == TypedBox::FatigueLimit     ? txtFatigueLimit_Main
                   : refusal->box == TypedBox::PsnProbability ? Text_PSN1
                                                              : Text_PSN;
  box->setFocus();
  // Selecting all of the text means the user's next typing replaces the refused value.
  box->selectAll();
  return false;
}

// setChecked emits no clicked signal, so no handler runs here.
void SettingsWindow::RecallRunChanges() { Check2->setChecked(session_.settings.ignoreDataCount); }

// This goes through the button's click, so the dialog and the load are exactly those of
// cmdOpen_Main_Click.
void SettingsWindow::OpenWithDialog() { cmdOpen_Main->click(); }

// The tab index is the enum's value; BuildLayout adds the pages in order from 0 to 5.
void SettingsWindow::TurnToTab(SettingsTab tab) { SSTab1->setCurrentIndex(static_cast<int>(tab)); }

void SettingsWindow::ChooseFatigueLimitKnown() { optFLKnown_Main_Click(); }

void SettingsWindow::UseKnownFatigueLimit(const std::string& text) {
  // "Known" is chosen first, which enables the box. setText then fires textChanged, which writes
  // the fatigue-limit record from text.
  optFLKnown_Main_Click();
  txtFatigueLimit_Main->setText(QString::fromStdString(text));
}

void SettingsWindow::FocusFatigueLimitBox() { txtFatigueLimit_Main->setFocus(); }

void SettingsWindow::ChooseModel(const ModelIdentity& model) {
  (model.DoubleLog() ? optDoubleLog_Main : optSemiLog_Main)->click();
  // A kind outside these four cases leaves the model buttons as they are.
  switch (model.kind) {
    case ModelKind::Linear:
      optLinear_Main->click();
      break;
    case ModelKind::Bilinear:
      optBiLinear_Main->click();
      break;
    case ModelKind::Curve:
      optCurve_Main->click();
      break;
    case ModelKind::Hyperbola:
      optHyperbola_Main->click();
      break;
  }
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
  // The close is accepted, and then the program is told through SettingsClosed.
  event->accept();
  commands_.SettingsClosed();
}

}  // namespace sn::gui
