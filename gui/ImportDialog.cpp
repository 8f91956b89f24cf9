// The import dialog and the import from the settings window.
#include "gui/ImportDialog.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "core/NumberText.h"
#include "gui/RecentFiles.h"
#include "importer/DelimitedText.h"
#include "importer/Workbook_qt.h"

namespace sn::gui {
namespace {

// Reads the bytes as UTF-8, as QString::fromStdString does.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Joins with a comma and a space, the form SplitWords reads back: {"RO", "未破断"} gives "RO, 未破断".
QString JoinWords(const std::vector<std::string>& words) {
  QStringList list;
  for (const std::string& w : words) list << Q(w);
  return list.join(QStringLiteral(", "));
}

// Splits at commas, trims each piece and drops the empty ones: " RO, ,未破断 " gives {"RO", "未破断"},
// and an empty text gives no words.
std::vector<std::string> SplitWords(const QString& text) {
  std::vector<std::string> words;
  for (const QString& w : text.split(QLatin1Char(','))) {
    const QString t = w.trimmed();
    if (!t.isEmpty()) words.push_back(t.toStdString());
  }
  return words;
}

// A limit that is zero, negative or NaN shows as an empty box rather than a number.
QString CyclesText(double value) { return value > 0 ? Q(FormatGeneral(value)) : QString(); }

// Builds the settings group for a header row. Each cell is trimmed of blanks and followed by the
// byte 0x1F, so {"ab", "c"} and {"a", "bc"} differ, and the bytes are hashed with SHA-1 in hex.
// Headers that differ only in surrounding blanks share one mapping.
QString MappingKey(const std::vector<std::string>& header) {
  QByteArray joined;
  for (const std::string& cell : header) {
    joined += QByteArray::fromStdString(std::string(TrimBlanks(cell)));
    joined += '\x1f';
  }
  return QStringLiteral("importMappings/") +
         QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex());
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

// The suffix is lower-cased and taken after the last dot: "Data.CSV" and "a.b.xlsx" qualify,
// "data.xls" does not.
bool IsImportPath(const std::string& path) {
  const QString suffix = QFileInfo(Q(path)).suffix().toLower();
  return suffix == u"csv" || suffix == u"tsv" || suffix == u"xlsx";
}

bool RecallMapping(const std::vector<std::string>& header, ImportSettings& s) {
  // With no header row, or no named settings store, there is nothing to recall.
  if (header.empty() || !SettingsStoreNamed()) return false;
  QSettings store;
  store.beginGroup(MappingKey(header));
  // RememberMapping always writes stressColumn, so its absence means no mapping was stored for
  // this header.
  if (!store.contains(QStringLiteral("stressColumn"))) return false;
  const int columns = static_cast<int>(header.size());
  // A stored column outside -1 to the last column keeps the current setting: with three columns a
  // stored 5 falls back, while a stored -1 stands.
  auto column = [&](const char* key, int fallback) {
    const int c = store.value(QLatin1String(key), fallback).toInt();
    return c >= -1 && c < columns ? c : fallback;
  };
  // Stress and cycles need a real column, so -1 is raised to 0; only the run-out column may be -1,
  // meaning none.
  s.stressColumn = std::max(0, column("stressColumn", s.stressColumn));
  s.cyclesColumn = std::max(0, column("cyclesColumn", s.cyclesColumn));
  s.runOutColumn = column("runOutColumn", s.runOutColumn);
  s.runOutRule = ReadRunOutRule(store, QStringLiteral("runOutRule")).value_or(RunOutRule::Column);
  // A column rule without a column, or a cycles limit that is zero, negative or NaN, could not
  // classify any row, so both fall back to all broken.
  if (s.runOutRule == RunOutRule::Column && s.runOutColumn < 0)
    s.runOutRule = RunOutRule::AllBroken;
  s.runOutCycles = store.value(QStringLiteral("runOutCycles"), 0.0).toDouble();
  if (s.runOutRule == RunOutRule::CyclesLimit && !(s.runOutCycles > 0)) {
    s.runOutRule = RunOutRule::AllBroken;
  }
  // Missing keys read as no words, and as false for the range and the skipping.
  s.runOutWords = SplitWords(store.value(QStringLiteral("runOutWords")).toString());
  s.brokenWords = SplitWords(store.value(QStringLiteral("brokenWords")).toString());
  s.unit = ReadStressUnit(store, QStringLiteral("unit")).value_or(StressUnit::MPa);
  s.stressRange = store.value(QStringLiteral("range")).toBool();
  s.skipBadRows = store.value(QStringLiteral("skipBadRows")).toBool();
  return true;
}

// Stores only the mapping; the encoding, delimiter, sheet and header-row choice are detected again
// on each read.
void RememberMapping(const std::vector<std::string>& header, const ImportSettings& s) {
  if (header.empty() || !SettingsStoreNamed()) return;
  QSettings store;
  store.beginGroup(MappingKey(header));
  store.setValue(QStringLiteral("stressColumn"), s.stressColumn);
  store.setValue(QStringLiteral("cyclesColumn"), s.cyclesColumn);
  store.setValue(QStringLiteral("runOutColumn"), s.runOutColumn);
  WriteSetting(store, QStringLiteral("runOutRule"), s.runOutRule);
  store.setValue(QStringLiteral("runOutCycles"), s.runOutCycles);
  store.setValue(QStringLiteral("runOutWords"), JoinWords(s.runOutWords));
  store.setValue(QStringLiteral("brokenWords"), JoinWords(s.brokenWords));
  WriteSetting(store, QStringLiteral("unit"), s.unit);
  store.setValue(QStringLiteral("range"), s.stressRange);
  store.setValue(QStringLiteral("skipBadRows"), s.skipBadRows);
}

// Build must come first, because ReadFile fills and selects the controls it creates. The first
// read detects the settings, and the caller checks Readable() before showing the dialog.
ImportDialog::ImportDialog(const std::string& path, QWidget* parent)
    : QDialog(parent), path_(path), workbook_(IsWorkbookPath(path)) {
  setObjectName(QStringLiteral("frmImport"));
  setWindowTitle(QStringLiteral("データの取り込み - ") + QFileInfo(Q(path)).fileName());
  Build();
  ReadFile(true);
}

void ImportDialog::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  auto* reading = new QGroupBox(QStringLiteral("ファイルの読み方"), this);
  auto* readingForm = new QFormLayout(reading);
  cboEncoding = NewCombo(reading, "cboEncoding");
  // The item order must follow the enum's values, since ShowSettings and TakeControls cast between
  // index and enum; the same holds for the delimiter, unit and stress-kind lists.
  cboEncoding->addItems(
      {QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("Shift-JIS (CP932)")});
  cboDelimiter = NewCombo(reading, "cboDelimiter");
  cboDelimiter->addItems({QStringLiteral("コンマ ,"), QStringLiteral("セミコロン ;"),
                          QStringLiteral("タブ"), QStringLiteral("空白")});
  chkDecimalComma = new QCheckBox(QStringLiteral("小数点はコンマ (12,5)"), reading);
  chkDecimalComma->setObjectName(QStringLiteral("chkDecimalComma"));
  cboSheet = NewCombo(reading, "cboSheet");
  chkHeaderRow = new QCheckBox(QStringLiteral("先頭の行は見出し"), reading);
  chkHeaderRow->setObjectName(QStringLiteral("chkHeaderRow"));
  // Only the controls for the file's kind are laid out; the others stay hidden but still exist,
  // since TakeControls reads every one.
  if (workbook_) {
    readingForm->addRow(QStringLiteral("シート"), cboSheet);
    cboEncoding->hide();
    cboDelimiter->hide();
    chkDecimalComma->hide();
  } else {
    readingForm->addRow(QStringLiteral("文字コード"), cboEncoding);
    readingForm->addRow(QStringLiteral("区切り"), cboDelimiter);
    readingForm->addRow(chkDecimalComma);
    cboSheet->hide();
  }
  readingForm->addRow(chkHeaderRow);
  top->addWidget(reading);

  auto* columns = new QGroupBox(QStringLiteral("列の割り当て"), this);
  auto* grid = new QGridLayout(columns);
  cboStress = NewCombo(columns, "cboStress");
  cboUnit = NewCombo(columns, "cboUnit");
  cboUnit->addItems({QStringLiteral("MPa"), QStringLiteral("ksi"), QStringLiteral("N/mm²")});
  cboStressKind = NewCombo(columns, "cboStressKind");
  cboStressKind->addItems({QStringLiteral("振幅"), QStringLiteral("範囲 (÷2)")});
  cboCycles = NewCombo(columns, "cboCycles");
  optRunOutColumn = new QRadioButton(QStringLiteral("破断・未破断の列"), columns);
  optRunOutColumn->setObjectName(QStringLiteral("optRunOutColumn"));
  cboRunOut = NewCombo(columns, "cboRunOut");
  optAllBroken = new QRadioButton(QStringLiteral("破断・未破断の列なし: すべて破断"), columns);
  optAllBroken->setObjectName(QStringLiteral("optAllBroken"));
  optRunOutCycles = new QRadioButton(QStringLiteral("繰返し数がこの値以上なら未破断"), columns);
  optRunOutCycles->setObjectName(QStringLiteral("optRunOutCycles"));
  txtRunOutCycles = new QLineEdit(columns);
  txtRunOutCycles->setObjectName(QStringLiteral("txtRunOutCycles"));
  txtRunOutWords = new QLineEdit(columns);
  txtRunOutWords->setObjectName(QStringLiteral("txtRunOutWords"));
  txtBrokenWords = new QLineEdit(columns);
  txtBrokenWords->setObjectName(QStringLiteral("txtBrokenWords"));
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("応力の列"), columns), row, 0);
  grid->addWidget(cboStress, row, 1);
  grid->addWidget(cboUnit, row, 2);
  grid->addWidget(cboStressKind, row++, 3);
  grid->addWidget(new QLabel(QStringLiteral("繰返し数の列"), columns), row, 0);
  grid->addWidget(cboCycles, row++, 1);
  grid->addWidget(optRunOutColumn, row, 0);
  grid->addWidget(cboRunOut, row++, 1);
  grid->addWidget(optAllBroken, row++, 0, 1, 2);
  grid->addWidget(optRunOutCycles, row, 0);
  grid->addWidget(txtRunOutCycles, row++, 1);
  // The mark boxes wide enough for the default marks, their first words foremost.
  const QString widestMarks =
      std::max(JoinWords(DefaultRunOutWords()), JoinWords(DefaultBrokenWords()),
               [this](const QString& a, const QString& b) {
                 // Width is measured in the dialog's font; std::max keeps the first list when both
                 // are equally wide.
                 return fontMetrics().horizontalAdvance(a) < fontMetrics().horizontalAdvance(b);
               });
  for (QLineEdit* box : {txtRunOutWords, txtBrokenWords}) {
    // Adds a margin of 16 pixels over the text's width.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widestMarks) + 16);
  }
  grid->addWidget(new QLabel(QStringLiteral("未破断の印"), columns), row, 0);
  grid->addWidget(txtRunOutWords, row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("破断の印"), columns), row, 0);
  grid->addWidget(txtBrokenWords, row++, 1, 1, 3);
  top->addWidget(columns, 1);

  grdPreview = new QTableWidget(0, 4, this);
  grdPreview->setObjectName(QStringLiteral("grdPreview"));
  grdPreview->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("応力 (MPa)"),
                                         QStringLiteral("繰返し数"), QStringLiteral("状態")});
  grdPreview->verticalHeader()->hide();
  grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPreview->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(new QLabel(QStringLiteral("先頭 %1 行の読み取り結果").arg(kPreviewRows), this));
  layout->addWidget(grdPreview, 2);
  lblCounts = new QLabel(this);
  lblCounts->setObjectName(QStringLiteral("lblCounts"));
  layout->addWidget(lblCounts);
  lstErrors = new QListWidget(this);
  lstErrors->setObjectName(QStringLiteral("lstErrors"));
  layout->addWidget(lstErrors, 1);
  chkSkipErrors = new QCheckBox(QStringLiteral("読めない行を飛ばして取り込む"), this);
  chkSkipErrors->setObjectName(QStringLiteral("chkSkipErrors"));
  layout->addWidget(chkSkipErrors);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  layout->addWidget(buttons);
  resize(760, 620);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // updating_ mutes these handlers while FillColumnLists and ShowSettings set the controls, which
  // would otherwise reread or remap while the controls are only half set.
  auto reread = [this] {
    if (!updating_) ReadFile(false);
  };
  auto remap = [this] {
    if (!updating_) Remap();
  };
  // Encoding, delimiter and sheet change how the file is read, so they read it again; every other
  // control, the decimal comma included, only remaps the table already read.
  connect(cboEncoding, &QComboBox::currentIndexChanged, this, reread);
  connect(cboDelimiter, &QComboBox::currentIndexChanged, this, reread);
  connect(cboSheet, &QComboBox::currentIndexChanged, this, reread);
  for (QCheckBox* box : {chkDecimalComma, chkHeaderRow, chkSkipErrors}) {
    connect(box, &QCheckBox::toggled, this, remap);
  }
  for (QComboBox* box : {cboStress, cboCycles, cboRunOut, cboUnit, cboStressKind}) {
    connect(box, &QComboBox::currentIndexChanged, this, remap);
  }
  for (QRadioButton* option : {optRunOutColumn, optAllBroken, optRunOutCycles}) {
    // Switching options toggles one button off and another on; reacting only to on remaps once per
    // switch.
    connect(option, &QRadioButton::toggled, this, [remap](bool on) {
      if (on) remap();
    });
  }
  for (QLineEdit* box : {txtRunOutCycles, txtRunOutWords, txtBrokenWords}) {
    connect(box, &QLineEdit::textChanged, this, remap);
  }
}

void ImportDialog::ReadFile(bool detect) {
  // A reread starts from the user's choices in the controls; the first read starts from settings_
  // as constructed.
  if (!detect) TakeControls();
  ImportTable table;
  std::string error;
  const bool layoutChosen = !detect;
  // A changed encoding or delimiter keeps the user's choice and detects the rest again.
  ImportSettings s = settings_;
  InputDigest digest;
  // On failure the table, result and error are reset but settings_ is kept, so the controls still
  // show the choice that failed and the user can change it again.
  if (!ReadImportFile(path_, s, detect, table, error, &sheets_, &digest)) {
    readable_ = false;
    error_ = error;
    table_ = ImportTable{};
    result_ = ImportResult{};
    // At construction the caller reports the error itself, so only a reread shows it in the
    // dialog.
    if (!detect) ShowResult();
    return;
  }
  // Detection runs again on the table read with the user's layout, but the delimiter the user
  // picked is put back afterwards.
  if (layoutChosen) {
    const Delimiter delimiter = s.delimiter;
    DetectTableSettings(table, s);
    s.delimiter = delimiter;
  }
  readable_ = true;
  digest_ = digest;
  error_.clear();
  table_ = std::move(table);
  settings_ = s;
  // A remembered mapping for this header overrides the detected columns and rules; this happens on
  // every successful read, rereads included.
  header_ = HeaderRow(table_, settings_);
  RecallMapping(header_, settings_);
  // The lists must be filled before ShowSettings selects entries in them.
  FillColumnLists();
  ShowSettings();
  // The preview and counts come from the table in memory; later mapping changes reuse it without
  // reading the file.
  result_ = MapRows(table_, settings_);
  ShowResult();
}

void ImportDialog::FillColumnLists() {
  std::size_t width = header_.size();
  // The lists are as wide as the header or the widest of the first kPreviewRows + 1 rows. A 3-cell
  // header over a 5-cell row gives five entries, with "4列目" and "5列目" unnamed.
  for (std::size_t i = 0; i < table_.rows.size() && i < kPreviewRows + 1; ++i) {
    width = std::max(width, table_.rows[i].size());
  }
  // Clearing and refilling the boxes fires currentIndexChanged; updating_ keeps those signals from
  // remapping.
  updating_ = true;
  for (QComboBox* box : {cboStress, cboCycles, cboRunOut}) {
    box->clear();
    for (std::size_t c = 0; c < width; ++c) {
      QString name = QString::number(c + 1) + QStringLiteral("列目");
      if (c < header_.size() && !TrimBlanks(header_[c]).empty()) {
        name += QStringLiteral(": ") + Q(ShownText(header_[c]));
      }
      box->addItem(name);
    }
  }
  cboSheet->clear();
  for (const std::string& sheet : sheets_) cboSheet->addItem(Q(sheet));
  updating_ = false;
}

// Writes every control from settings_ with updating_ set, so the writes cause no reread or remap.
void ImportDialog::ShowSettings() {
  updating_ = true;
  cboEncoding->setCurrentIndex(static_cast<int>(settings_.encoding));
  cboDelimiter->setCurrentIndex(static_cast<int>(settings_.delimiter));
  chkDecimalComma->setChecked(settings_.decimalComma);
  cboSheet->setCurrentText(Q(settings_.sheet));
  chkHeaderRow->setChecked(settings_.headerRow);
  cboStress->setCurrentIndex(settings_.stressColumn);
  cboCycles->setCurrentIndex(settings_.cyclesColumn);
  // A run-out column of -1 leaves the box with no entry selected.
  cboRunOut->setCurrentIndex(settings_.runOutColumn);
  optRunOutColumn->setChecked(settings_.runOutRule == RunOutRule::Column);
  optAllBroken->setChecked(settings_.runOutRule == RunOutRule::AllBroken);
  optRunOutCycles->setChecked(settings_.runOutRule == RunOutRule::CyclesLimit);
  txtRunOutCycles->setText(CyclesText(settings_.runOutCycles));
  // The marks from their first word: a text longer than its box shows its beginning.
  for (const auto& [box, words] : {std::pair{txtRunOutWords, &settings_.runOutWords},
                                   std::pair{txtBrokenWords, &settings_.brokenWords}}) {
    box->setText(JoinWords(*words));
    box->setCursorPosition(0);
  }
  cboUnit->setCurrentIndex(static_cast<int>(settings_.unit));
  cboStressKind->setCurrentIndex(settings_.stressRange ? 1 : 0);
  chkSkipErrors->setChecked(settings_.skipBadRows);
  // Only the control of the chosen run-out rule is editable.
  cboRunOut->setEnabled(optRunOutColumn->isChecked());
  txtRunOutCycles->setEnabled(optRunOutCycles->isChecked());
  updating_ = false;
}

void ImportDialog::TakeControls() {
  ImportSettings& s = settings_;
  // An empty combo box reports index -1. That becomes 0 for the enums and for stress and cycles,
  // while the run-out column keeps -1, meaning none.
  s.encoding = static_cast<TextEncoding>(std::max(0, cboEncoding->currentIndex()));
  s.delimiter = static_cast<Delimiter>(std::max(0, cboDelimiter->currentIndex()));
  s.decimalComma = chkDecimalComma->isChecked();
  s.sheet = cboSheet->currentText().toStdString();
  s.headerRow = chkHeaderRow->isChecked();
  s.stressColumn = std::max(0, cboStress->currentIndex());
  s.cyclesColumn = std::max(0, cboCycles->currentIndex());
  s.runOutColumn = cboRunOut->currentIndex();
  // With no option checked, the rule is all broken.
  s.runOutRule = optRunOutColumn->isChecked()   ? RunOutRule::Column
                 : optRunOutCycles->isChecked() ? RunOutRule::CyclesLimit
                                                : RunOutRule::AllBroken;
  const std::string cycles = txtRunOutCycles->text().trimmed().toStdString();
  // Text that does not parse, empty text included, gives a limit of 0.
  s.runOutCycles = 0;
  if (!ParseCellNumber(cycles, false, s.runOutCycles)) s.runOutCycles = 0;
  s.runOutWords = SplitWords(txtRunOutWords->text());
  s.brokenWords = SplitWords(txtBrokenWords->text());
  s.unit = static_cast<StressUnit>(std::max(0, cboUnit->currentIndex()));
  s.stressRange = cboStressKind->currentIndex() == 1;
  s.skipBadRows = chkSkipErrors->isChecked();
  // This runs on every change, so the enabled state follows the option just picked.
  cboRunOut->setEnabled(optRunOutColumn->isChecked());
  txtRunOutCycles->setEnabled(optRunOutCycles->isChecked());
}

void ImportDialog::Remap() {
  TakeControls();
  // Toggling the header row changes which row names the columns; only then are the lists rebuilt,
  // with the column choices kept.
  const bool headerChanged = header_ != HeaderRow(table_, settings_);
  if (headerChanged) {
    header_ = HeaderRow(table_, settings_);
    const ImportSettings kept = settings_;
    FillColumnLists();
    settings_ = kept;
    ShowSettings();
  }
  result_ = MapRows(table_, settings_);
  ShowResult();
}

void ImportDialog::ShowResult() {
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  lstErrors->clear();
  grdPreview->setRowCount(0);
  // An unreadable file shows its error in place of the counts and blocks OK.
  if (!readable_) {
    lblCounts->setText(Q(error_));
    ok->setEnabled(false);
    return;
  }
  // The first rows in file order, specimens and rows in error together.
  std::size_t s = 0;
  std::size_t e = 0;
  int row = 0;
  auto item = [](const QString& text) { return new QTableWidgetItem(text); };
  // Merges the two lists by file row, so each must be in ascending row order; on a tie the
  // specimen goes first. Specimen rows {2, 3, 5} and an error at row 4 preview as 2, 3, 4, 5.
  while (row < kPreviewRows && (s < result_.specimens.size() || e < result_.errors.size())) {
    const bool takeError =
        e < result_.errors.size() &&
        (s >= result_.specimens.size() || result_.errors[e].row < result_.specimenRows[s]);
    grdPreview->insertRow(row);
    if (takeError) {
      const RowError& err = result_.errors[e++];
      grdPreview->setItem(row, 0, item(QString::number(err.row)));
      grdPreview->setItem(
          row, 3,
          item(QStringLiteral("エラー: ") + Q(err.column + QuoteCell(err.text)) + Q(err.reason)));
    } else {
      const Specimen& sp = result_.specimens[s];
      grdPreview->setItem(row, 0, item(QString::number(result_.specimenRows[s++])));
      grdPreview->setItem(row, 1, item(Q(FormatGeneral(sp.stress))));
      grdPreview->setItem(row, 2, item(Q(FormatGeneral(sp.cycles))));
      grdPreview->setItem(row, 3,
                          item(sp.runOut ? QStringLiteral("未破断") : QStringLiteral("破断")));
    }
    ++row;
  }
  // The error list holds every error, not only those within the first kPreviewRows rows.
  for (const RowError& err : result_.errors) lstErrors->addItem(Q(DescribeRowError(err)));
  if (result_.specimens.empty() && result_.errors.empty()) {
    // An empty file, or one of headers only: say so rather than count nothing.
    lblCounts->setText(QStringLiteral("取り込めるデータの行が見つかりませんでした。"));
    ok->setEnabled(false);
    return;
  }
  // One column in two roles reads nothing sensible: say so, and OK waits until it is mended.
  const std::string conflict = CheckImportSettings(settings_, header_);
  if (!conflict.empty()) {
    lblCounts->setText(Q(conflict));
    ok->setEnabled(false);
    return;
  }
  // The run-out rule in use stands before the counts, so that a proposed run-out column (or
  // its absence) is seen before OK.
  QString counts =
      Q(DescribeRunOutRule(settings_, header_)) + QStringLiteral(": 破断 %1 本, 未破断 %2 本")
                                                      .arg(result_.brokenCount)
                                                      .arg(result_.runOutCount);
  // Rows in error block OK unless they are skipped.
  if (!result_.errors.empty()) {
    counts += QStringLiteral(", 読めない行 %1 行").arg(result_.errors.size());
    counts += settings_.skipBadRows ? QStringLiteral(" (飛ばして取り込みます)")
                                    : QStringLiteral(" (直すか飛ばすまで取り込めません)");
  }
  lblCounts->setText(counts);
  // For example, 10 specimens and 2 errors enable OK only with skipping on; 0 specimens never do.
  ok->setEnabled((result_.errors.empty() || settings_.skipBadRows) && !result_.specimens.empty());
}

bool ImportWithDialog(QWidget* owner,
                      Session& session,
                      const std::string& path,
                      std::string_view knownLimitText,
                      UserInterface& ui,
                      InputDigest* digest) {
  ImportDialog dialog(path, owner);
  // A file unreadable from the start is reported without the dialog ever showing.
  if (!dialog.Readable()) {
    ui.ShowMessage(dialog.ReadError(), MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // Skipping is passed on as well, since the result may hold rows in error.
  if (!AddImportedSpecimens(session.data, session.settings, path, dialog.Result(),
                            dialog.Settings().skipBadRows, knownLimitText, ui)) {
    return false;
  }
  // Only an import that added specimens remembers its mapping; Cancel and failures leave the
  // stored one as it was.
  RememberMapping(dialog.Header(), dialog.Settings());
  if (digest != nullptr) *digest = dialog.Digest();
  return true;
}

}  // namespace sn::gui
