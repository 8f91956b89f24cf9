// The statistics window: comparison, censored ML fit, bounds and fatigue strength on four tabs.
#include "gui/StatisticsWindow.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "gui/CommonDialog.h"
#include "gui/Controls.h"
#include "output/BitmapFile.h"
#include "output/CsvText.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "render/PainterSurface_qt.h"
#include "render/RecordingSurface.h"

namespace sn::gui {
namespace {

// A figure of the tables: the digits asked for, or "-" where there is none.
QString Number(double value, int digits = 6) {
  // Non-finite values, NaN or infinity, give "-". Any other value goes to
  // FormatSignificantHalfAway with `digits` significant digits.
  return std::isfinite(value) ? QString::fromStdString(FormatSignificantHalfAway(value, digits))
                              : QStringLiteral("-");
}

// An empty optional also gives "-", so callers can pass optional report fields straight in.
QString Number(const std::optional<double>& value, int digits = 6) {
  return value ? Number(*value, digits) : QStringLiteral("-");
}

// The decimals of a column of figures: enough for `significant` digits of its largest magnitude,
// so that the column reads with one precision.
int ColumnDecimals(const std::vector<double>& values, int significant = 6) {
  // The largest finite magnitude starts at 0. A column that is empty, all zero or all non-finite
  // leaves it at 0.
  double largest = 0;
  for (const double v : values) {
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  }
  // Such a column gets 0 decimals. This also keeps log10 from being taken of zero.
  if (largest == 0) return 0;
  // Example: a largest value of 1234.5 has log10 ≈ 3.09, so magnitude 3 and 6 − 1 − 3 = 2
  // decimals. A largest value of 0.00123 has magnitude −3, giving 8 decimals. A largest value of
  // 5e7 gives −2, which is clamped to 0.
  const int magnitude = static_cast<int>(std::floor(std::log10(largest)));
  return std::clamp(significant - 1 - magnitude, 0, 8);
}

// The fewest decimals, up to most, that show every value of a column of typed settings
// (probabilities, levels) as it was given.
int ExactDecimals(const std::vector<double>& values, int most = 4) {
  // Tries 0 to most − 1 decimals. A value fits d decimals when v·10^d lies within 1e-6 of an
  // integer. Example: {95, 97.5} fails at d = 0 and passes at d = 1. Non-finite values are
  // skipped, and an empty column returns 0.
  for (int d = 0; d < most; ++d) {
    const double scale = std::pow(10.0, d);
    if (std::all_of(values.begin(), values.end(), [scale](double v) {
          return !std::isfinite(v) || std::fabs(std::round(v * scale) - v * scale) < 1e-6;
        })) {
      return d;
    }
  }
  // A value that fits no smaller count, such as 1/3, gets `most` decimals.
  return most;
}

// The fewest mantissa decimals, one to six, that show every life of a column: 2.0E+6, 3.16E+6.
int LifeDecimals(const std::vector<double>& lives) {
  // Mantissa decimals start at 1. A life passes when strtod, reading back its exponent text, is
  // within a relative 1e-9 of it. Example: 3.16e6 fails at d = 1, since the mantissa rounds to
  // 3.2, and passes at d = 2. An empty column gives 1.
  for (int d = 1; d < 6; ++d) {
    if (std::all_of(lives.begin(), lives.end(), [d](double life) {
          const double shown = std::strtod(FormatExponent(life, d, 1).c_str(), nullptr);
          return !std::isfinite(life) || std::fabs(shown - life) <= 1e-9 * std::fabs(life);
        })) {
      return d;
    }
  }
  // Lives that no count up to five shows exactly fall back to 6 mantissa decimals.
  return 6;
}

// A figure with a column's decimals, "-" where there is none.
QString Fixed(double value, int decimals) {
  // Like Number, but with a fixed decimal count, so every figure of a column shares one precision.
  return std::isfinite(value) ? QString::fromStdString(FormatFixed(value, decimals))
                              : QStringLiteral("-");
}

QString Fixed(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : QStringLiteral("-");
}

// A life as the program writes lives in exponent form: 2.0E+6.
QString LifeText(double life, int decimals) {
  // `decimals` is the mantissa decimal count, normally from LifeDecimals, so all lives of a column
  // share it.
  return QString::fromStdString(FormatExponent(life, decimals, 1));
}

// The values of a column taken from rows.
template <typename Row, typename Get>
std::vector<double> Column(const std::vector<Row>& rows, Get get) {
  // Only rows whose getter yields a value contribute. Getters returning a plain double always add
  // one. Non-finite values are still collected; the decimal helpers skip them.
  std::vector<double> values;
  for (const Row& row : rows) {
    const std::optional<double> v = get(row);
    if (v) values.push_back(*v);
  }
  return values;
}

QTableWidget* NewGrid(const QStringList& headers, const char* name, QWidget* parent) {
  // Makes a grid with zero rows and one column per header. Editing is disabled, whole rows are
  // selected, row numbers are hidden and columns size to their contents. The fill methods set the
  // row counts later.
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(headers);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->setVisible(false);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return grid;
}

QLabel* NewNote(const QString& text, QWidget* parent) {
  // Word wrap lets a long note follow the width of its page.
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QPushButton* NewCsvButton(const char* name, QWidget* parent) {
  // The ampersand in the caption makes S its keyboard mnemonic.
  auto* button = new QPushButton(QStringLiteral("CSVで保存(&S)..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A tab page with its note on top; returns the page's layout.
QVBoxLayout* AddTab(QTabWidget* tabs, const QString& caption, const QString& note) {
  // The page is owned by the tab widget, and the note comes first so later widgets go beneath it.
  // The constructor uses the returned layout's parentWidget() as the parent for the tab's own
  // widgets.
  auto* page = new QWidget(tabs);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(NewNote(note, page));
  tabs->addTab(page, caption);
  return layout;
}

// The tab's table and, under it at the right, its CSV button.
QPushButton* AddGridAndCsv(QVBoxLayout* layout, QTableWidget* grid, const char* buttonName) {
  // The button is returned so the caller can connect it to the CSV save for this tab.
  layout->addWidget(grid);
  QPushButton* button = NewCsvButton(buttonName, layout->parentWidget());
  layout->addWidget(button, 0, Qt::AlignRight);
  return button;
}

// A row of cells: figures (and "-" for none) right-aligned, texts left-aligned.
void SetRow(QTableWidget* grid, int row, const QStringList& cells, bool bold = false) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    bool number = false;
    cells[c].toDouble(&number);
    number = number || cells[c] == QStringLiteral("-");
    item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    if (bold) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
    grid->setItem(row, c, item);
  }
}

// Passes the text through the core CsvField as UTF-8 bytes via toStdString and fromStdString.
QString CsvField(const QString& text) {
  return QString::fromStdString(sn::CsvField(text.toStdString()));
}

// The grid's header and cells as CSV; "-" (no figure) becomes an empty field.
QString GridCsv(const QTableWidget* grid) {
  // Writes one header line, then one line per row, each ending in CRLF, the last one included. A
  // missing item gives an empty field, as "-" does, so a spreadsheet sees no value rather than
  // text.
  QStringList lines;
  QStringList header;
  for (int c = 0; c < grid->columnCount(); ++c) {
    header << CsvField(grid->horizontalHeaderItem(c)->text());
  }
  lines << header.join(QLatin1Char(','));
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) {
      const QTableWidgetItem* item = grid->item(r, c);
      const QString text = item != nullptr ? item->text() : QString();
      cells << (text == QStringLiteral("-") ? QString() : CsvField(text));
    }
    lines << cells.join(QLatin1Char(','));
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Core names and messages are UTF-8 std::strings. fromStdString decodes them as UTF-8.
QString Japanese(const std::string& text) { return QString::fromStdString(text); }

// The last column of the ML and bounds tables: whether the life of the row lies within the lives
// the figures stand on, or the figure extrapolates.
const QString kTestedColumn = QStringLiteral("試験寿命範囲");

// The tool tip goes on the last header item. Both grids that use this function, gridMl and
// gridBounds, end with kTestedColumn.
void ExplainTestedColumn(QTableWidget* grid) {
  grid->horizontalHeaderItem(grid->columnCount() - 1)
      ->setToolTip(QStringLiteral("外挿: 試験した寿命（最短〜最長）の外の値です。"
                                  "データに裏付けられていません（図の重ね描きでは点線）。"));
}

// TestedLives::Outside decides between the extrapolation mark and the within-range mark for the
// row's life.
QString TestedCell(const TestedLives& tested, double life) {
  return tested.Outside(life) ? QStringLiteral("外挿") : QStringLiteral("範囲内");
}

// Paints the staircase picture scaled into the widget, as the large diagram window paints the
// diagram.
class StaircaseView final : public QWidget {
 public:
  // The minimum size is half of the staircase picture's nominal size. The view can shrink to half
  // scale but grows with the window.
  StaircaseView(const CanvasPicture& picture, QWidget* parent)
      : QWidget(parent), picture_(picture) {
    setMinimumSize(kStaircaseWidth / 2, kStaircaseHeight / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  // The whole picture is scaled into the widget's current rectangle on every repaint.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    DrawCanvasPicture(painter, QRectF(rect()), picture_, true);
  }

 private:
  // This is a reference, not a copy. ShowChosenStrength reassigns the window's staircase_ and
  // calls update(), and the view repaints the new picture without being handed it.
  const CanvasPicture& picture_;
};

}  // namespace

// Qt::Window makes this a top-level window even though it has a parent. The tabs are added in the
// order 0 to 3, which AskCsv and TabCsv use as indices. The status label sits below all tabs.
StatisticsWindow::StatisticsWindow(const Session& session,
                                   StatisticsHost& host,
                                   UserInterface& ui,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), host_(host), ui_(ui) {
  // Each widget gets an object name, so it can be found by name with findChild.
  setObjectName(QStringLiteral("frmStatistics"));
  setWindowTitle(QStringLiteral("統計解析（VEXL標準外）"));
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);
  tabStatistics = new QTabWidget(this);
  tabStatistics->setObjectName(QStringLiteral("tabStatistics"));
  layout->addWidget(tabStatistics);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  layout->addWidget(lblStatus);

  // Tab 0: the comparison.
  QVBoxLayout* compareLayout = AddTab(
      tabStatistics, QStringLiteral("モデル比較"),
      QStringLiteral("8つのモデルを同じ条件（破断データのみ、応力(MPa)の最小2乗）で比べた順位です。"
                     "AICcの小さいモデルほど当てはまりと簡潔さの釣り合いが良いことを示します。"
                     "各モデルの本来の当てはめ（単位・データが異なる）の尤度比較ではありません。"
                     "行をダブルクリックすると、そのモデルを選んで再描画します。"));
  // There are thirteen columns. FillComparison's cells must follow this order, and column 1, the
  // model name, is read back on a double-click.
  gridComparison =
      NewGrid({QStringLiteral("順位"), QStringLiteral("モデル"), QStringLiteral("応力範囲条件"),
               QStringLiteral("データ数条件"), QStringLiteral("p"), QStringLiteral("SSE (MPa²)"),
               QStringLiteral("RMSE (MPa)"), QStringLiteral("AICc"), QStringLiteral("ΔAICc"),
               QStringLiteral("Akaike重み"), QStringLiteral("RES"), QStringLiteral("標準偏差"),
               QStringLiteral("メッセージ")},
              "gridComparison", compareLayout->parentWidget());
  // The tab pages own their widgets: compareLayout->parentWidget() is tab 0's page.
  cmdCsvComparison = AddGridAndCsv(compareLayout, gridComparison, "cmdCsvComparison");

  // Tab 1: the censored ML fit.
  QVBoxLayout* mlLayout = AddTab(
      tabStatistics, QStringLiteral("最尤推定（打切り考慮）"),
      QStringLiteral("寿命を目的変数とする最尤推定: log N = a + b·x + σ·ε（x は片対数で応力、"
                     "両対数で log 応力）。未破断データは「その繰返し数より長い寿命」として"
                     "扱います（打切り）。比較のため、破断データだけの最小2乗（N|S）も示します。"));
  // ml is tab 1's page, the parent of every widget on it.
  QWidget* ml = mlLayout->parentWidget();
  lblMl = new QLabel(ml);
  lblMl->setObjectName(QStringLiteral("lblMl"));
  lblMl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mlLayout->addWidget(lblMl);
  auto* livesRow = new QHBoxLayout;
  livesRow->addWidget(new QLabel(QStringLiteral("寿命 N (cycle)："), ml));
  // The default text is read into lives_ only when Refresh runs ReadTypedLives, not here.
  txtLives = new QLineEdit(QStringLiteral("2e6, 1e7"), ml);
  txtLives->setObjectName(QStringLiteral("txtLives"));
  livesRow->addWidget(txtLives);
  chkOverlayMl = new QCheckBox(QStringLiteral("ML曲線を図に重ねる(&M)"), ml);
  chkOverlayMl->setObjectName(QStringLiteral("chkOverlayMl"));
  livesRow->addWidget(chkOverlayMl);
  mlLayout->addLayout(livesRow);
  lblLives = NewNote(QString(), ml);
  lblLives->setObjectName(QStringLiteral("lblLives"));
  // The label shows a refused lives text in the warning colour. ReadTypedLives clears it once a
  // text reads.
  SetWarningColour(lblLives);
  mlLayout->addWidget(lblLives);
  // The four columns match the cells FillMl passes to SetRow.
  gridMl = NewGrid({QStringLiteral("破壊確率 P (%)"), QStringLiteral("寿命 N (cycle)"),
                    QStringLiteral("応力 (MPa)"), kTestedColumn},
                   "gridMl", ml);
  ExplainTestedColumn(gridMl);
  cmdCsvMl = AddGridAndCsv(mlLayout, gridMl, "cmdCsvMl");

  // Tab 2: the bounds.
  QVBoxLayout* boundsLayout = AddTab(
      tabStatistics, QStringLiteral("信頼・予測・許容限界"),
      QStringLiteral("直線モデルの最小2乗直線（VEXL標準の当てはめ、10⁶回以上の未破断データを破断と"
                     "して含む）に対する限界です。各寿命ごとの値（曲線全体を同時に保証するもの"
                     "ではありません）で、信頼区間・予測区間は両側、許容限界は片側です。"
                     "ここでの s は n − 2 で割ります（標準の標準偏差は n − 3）。"));
  QWidget* bounds = boundsLayout->parentWidget();
  auto* options = new QGridLayout;
  chkConfidence = new QCheckBox(QStringLiteral("平均曲線の信頼区間"), bounds);
  chkConfidence->setObjectName(QStringLiteral("chkConfidence"));
  chkPrediction = new QCheckBox(QStringLiteral("予測区間（次の1本）"), bounds);
  chkPrediction->setObjectName(QStringLiteral("chkPrediction"));
  chkTolerance = new QCheckBox(QStringLiteral("片側許容限界"), bounds);
  chkTolerance->setObjectName(QStringLiteral("chkTolerance"));
  // Only the tolerance box starts checked, so the first Request asks for one-sided tolerance
  // limits alone.
  chkTolerance->setChecked(true);
  spnLevel = new QDoubleSpinBox(bounds);
  spnLevel->setObjectName(QStringLiteral("spnLevel"));
  spnReliability = new QDoubleSpinBox(bounds);
  spnReliability->setObjectName(QStringLiteral("spnReliability"));
  // Both percentages share a range strictly between 50 and 100, with two decimals.
  for (QDoubleSpinBox* box : {spnLevel, spnReliability}) {
    box->setRange(50.01, 99.99);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" %"));
  }
  spnLevel->setValue(95);
  spnReliability->setValue(90);
  chkOverlayBounds = new QCheckBox(QStringLiteral("限界を図に重ねる(&B)"), bounds);
  chkOverlayBounds->setObjectName(QStringLiteral("chkOverlayBounds"));
  options->addWidget(chkConfidence, 0, 0);
  options->addWidget(chkPrediction, 0, 1);
  options->addWidget(chkTolerance, 0, 2);
  options->addWidget(new QLabel(QStringLiteral("信頼水準 C"), bounds), 1, 0);
  options->addWidget(spnLevel, 1, 1);
  options->addWidget(new QLabel(QStringLiteral("信頼度（生存確率）R"), bounds), 2, 0);
  options->addWidget(spnReliability, 2, 1);
  options->addWidget(chkOverlayBounds, 2, 2);
  boundsLayout->addLayout(options);
  lblBounds = new QLabel(bounds);
  lblBounds->setObjectName(QStringLiteral("lblBounds"));
  lblBounds->setWordWrap(true);
  boundsLayout->addWidget(lblBounds);
  // Seven columns. The R column carries a figure only on tolerance rows and "-" on the others.
  gridBounds = NewGrid({QStringLiteral("限界"), QStringLiteral("C (%)"), QStringLiteral("R (%)"),
                        QStringLiteral("寿命 N (cycle)"), QStringLiteral("下限 (MPa)"),
                        QStringLiteral("上限 (MPa)"), kTestedColumn},
                       "gridBounds", bounds);
  ExplainTestedColumn(gridBounds);
  cmdCsvBounds = AddGridAndCsv(boundsLayout, gridBounds, "cmdCsvBounds");

  // Tab 3: the fatigue strength at the limit life.
  QVBoxLayout* strengthLayout = AddTab(
      tabStatistics, QStringLiteral("疲労限度"),
      QStringLiteral("限界寿命 N_L での疲労強さを、階段法（ステアケース）や数水準の試験から"
                     "Dixon-Mood法・最尤法・プロビット法で評価します。N_L までに破断した試験片を"
                     "破断、N_L を越えた試験片を未破断とします。図は試験片を読み込んだ順に並べ、"
                     "選んだ方法の中央値を実線、各破壊確率の応力を破線で示します。"));
  QWidget* strength = strengthLayout->parentWidget();
  auto* strengthOptions = new QGridLayout;
  txtLimitCycles = new QLineEdit(strength);
  txtLimitCycles->setObjectName(QStringLiteral("txtLimitCycles"));
  // An empty box makes ReadStrengthSettings pass limitCycles = 0. The placeholder and tool tip
  // describe what is used then.
  txtLimitCycles->setPlaceholderText(QStringLiteral("未破断の最短繰返し数"));
  txtLimitCycles->setToolTip(
      QStringLiteral("空欄: 読み込んだ未破断データの最も少ない繰返し数（どの未破断も達した寿命）"));
  cboStrengthScale = new QComboBox(strength);
  cboStrengthScale->setObjectName(QStringLiteral("cboStrengthScale"));
  // Index 0 is the normal scale and index 1 the log-normal scale. ReadStrengthSettings maps them
  // by index.
  cboStrengthScale->addItems(
      {QStringLiteral("正規分布 (MPa)"), QStringLiteral("対数正規分布 (log10 MPa)")});
  // The default probabilities. ReadStrengthSettings splits on runs of whitespace, commas or
  // semicolons.
  txtStrengthProbabilities = new QLineEdit(QStringLiteral("10 50 90"), strength);
  txtStrengthProbabilities->setObjectName(QStringLiteral("txtStrengthProbabilities"));
  spnStrengthConfidence = new QDoubleSpinBox(strength);
  spnStrengthConfidence->setObjectName(QStringLiteral("spnStrengthConfidence"));
  spnStrengthConfidence->setRange(50.01, 99.99);
  spnStrengthConfidence->setDecimals(2);
  spnStrengthConfidence->setSuffix(QStringLiteral(" %"));
  spnStrengthConfidence->setValue(95);
  cboStrengthMethod = new QComboBox(strength);
  cboStrengthMethod->setObjectName(QStringLiteral("cboStrengthMethod"));
  // There is one item per kStrengthMethods entry, in the same order, so ChosenMethod can map the
  // combo index back to the method.
  for (const stats::StrengthMethod method : kStrengthMethods) {
    const std::string_view title = StrengthMethodTitle(method);
    cboStrengthMethod->addItem(
        QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())));
  }
  cboStrengthValue = new QComboBox(strength);
  cboStrengthValue->setObjectName(QStringLiteral("cboStrengthValue"));
  cboStrengthValue->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cmdUseStrength = new QPushButton(QStringLiteral("この値を疲労限として使う(&U)"), strength);
  cmdUseStrength->setObjectName(QStringLiteral("cmdUseStrength"));
  // Disabled until ShowChosenStrength finds a usable value for the chosen method and probability.
  cmdUseStrength->setEnabled(false);
  chkOverlayStrength = new QCheckBox(QStringLiteral("疲労限度を図に重ねる(&F)"), strength);
  chkOverlayStrength->setObjectName(QStringLiteral("chkOverlayStrength"));
  strengthOptions->addWidget(new QLabel(QStringLiteral("限界寿命 N_L (cycle)"), strength), 0, 0);
  strengthOptions->addWidget(txtLimitCycles, 0, 1);
  strengthOptions->addWidget(new QLabel(QStringLiteral("分布"), strength), 0, 2);
  strengthOptions->addWidget(cboStrengthScale, 0, 3);
  strengthOptions->addWidget(new QLabel(QStringLiteral("破壊確率 P (%)"), strength), 0, 4);
  strengthOptions->addWidget(txtStrengthProbabilities, 0, 5);
  strengthOptions->addWidget(new QLabel(QStringLiteral("信頼水準 C"), strength), 0, 6);
  strengthOptions->addWidget(spnStrengthConfidence, 0, 7);
  strengthOptions->addWidget(new QLabel(QStringLiteral("図・採用の方法"), strength), 1, 0);
  strengthOptions->addWidget(cboStrengthMethod, 1, 1);
  strengthOptions->addWidget(new QLabel(QStringLiteral("採用する値"), strength), 1, 2);
  strengthOptions->addWidget(cboStrengthValue, 1, 3);
  strengthOptions->addWidget(cmdUseStrength, 1, 4, 1, 2);
  strengthOptions->addWidget(chkOverlayStrength, 1, 6, 1, 2);
  strengthLayout->addLayout(strengthOptions);
  lblStrengthSummary = NewNote(QString(), strength);
  lblStrengthSummary->setObjectName(QStringLiteral("lblStrengthSummary"));
  strengthLayout->addWidget(lblStrengthSummary);
  lblStrength = NewNote(QString(), strength);
  lblStrength->setObjectName(QStringLiteral("lblStrength"));
  SetWarningColour(lblStrength);
  strengthLayout->addWidget(lblStrength);
  auto* strengthBody = new QHBoxLayout;
  // One placeholder column. FillStrength replaces the columns with the header row of the report's
  // table.
  gridStrength = NewGrid({QStringLiteral("項目")}, "gridStrength", strength);
  gridStrength->setWordWrap(false);
  // The table and the staircase plot share the width at a ratio of 3 to 2.
  strengthBody->addWidget(gridStrength, 3);
  // The view keeps a reference to staircase_, so later reassignments of the member show up on
  // repaint.
  picStaircase = new StaircaseView(staircase_, strength);
  picStaircase->setObjectName(QStringLiteral("picStaircase"));
  strengthBody->addWidget(picStaircase, 2);
  strengthLayout->addLayout(strengthBody, 1);
  auto* strengthButtons = new QHBoxLayout;
  strengthButtons->addStretch(1);
  cmdSaveStaircase = new QPushButton(QStringLiteral("図を保存(&P)"), strength);
  cmdSaveStaircase->setObjectName(QStringLiteral("cmdSaveStaircase"));
  auto* saveMenu = new QMenu(cmdSaveStaircase);
  // One menu action per format. Each lambda copies its own kind, so each action saves in its own
  // format.
  const std::pair<const char*, SaveKind> plotKinds[] = {
      {"PNG...", SaveKind::Png}, {"SVG...", SaveKind::Svg}, {"PDF...", SaveKind::Pdf}};
  for (const auto& [caption, kind] : plotKinds) {
    saveMenu->addAction(QString::fromLatin1(caption), this,
                        [this, kind = kind] { AskStaircase(kind); });
  }
  cmdSaveStaircase->setMenu(saveMenu);
  strengthButtons->addWidget(cmdSaveStaircase);
  cmdCsvStrength = NewCsvButton("cmdCsvStrength", strength);
  strengthButtons->addWidget(cmdCsvStrength);
  strengthLayout->addLayout(strengthButtons);
  // Every method is evaluated. ReadStrengthSettings starts from this member, so the list is kept
  // across refreshes, and switching methods later needs no new computation.
  strengthSettings_.methods.assign(std::begin(kStrengthMethods), std::end(kStrengthMethods));

  // A double-click passes the text of column 1, the model name, to the host as UTF-8. An empty
  // cell does nothing.
  connect(gridComparison, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    const QTableWidgetItem* item = gridComparison->item(row, 1);
    if (item != nullptr) host_.ChooseModel(item->text().toStdString());
  });
  // The tab numbers 0 to 3 match the grid order in TabCsv.
  connect(cmdCsvComparison, &QPushButton::clicked, this, [this] { AskCsv(0); });
  connect(cmdCsvMl, &QPushButton::clicked, this, [this] { AskCsv(1); });
  connect(cmdCsvBounds, &QPushButton::clicked, this, [this] { AskCsv(2); });
  connect(cmdCsvStrength, &QPushButton::clicked, this, [this] { AskCsv(3); });
  // Text boxes refresh on editingFinished, which fires on Enter or loss of focus, not on every
  // keystroke.
  for (QLineEdit* box : {txtLimitCycles, txtStrengthProbabilities}) {
    connect(box, &QLineEdit::editingFinished, this, &StatisticsWindow::Refresh);
  }
  connect(cboStrengthScale, &QComboBox::currentIndexChanged, this, &StatisticsWindow::Refresh);
  connect(spnStrengthConfidence, &QDoubleSpinBox::editingFinished, this,
          &StatisticsWindow::Refresh);
  // Changing the method only redraws from the current report. The host is told to redraw overlays
  // only when the strength overlay is shown.
  connect(cboStrengthMethod, &QComboBox::currentIndexChanged, this, [this] {
    ShowChosenStrength();
    if (chkOverlayStrength->isChecked()) host_.OverlaysChanged();
  });
  // Changing the chosen value also only redraws the staircase and re-enables or disables the use
  // button.
  connect(cboStrengthValue, &QComboBox::currentIndexChanged, this,
          &StatisticsWindow::ShowChosenStrength);
  // The chosen stress goes to the host as the shortest text that parses back to the same double.
  connect(cmdUseStrength, &QPushButton::clicked, this, [this] {
    if (const std::optional<double> mpa = ChosenStrength()) {
      host_.UseFatigueLimit(FatigueLimitText(*mpa));
    }
  });
  connect(txtLives, &QLineEdit::editingFinished, this, &StatisticsWindow::Refresh);
  // Bound options change the request, so they recompute. Spin boxes wait for editingFinished so
  // that typing a number doesn't start one computation per digit.
  for (QCheckBox* box : {chkConfidence, chkPrediction, chkTolerance}) {
    connect(box, &QCheckBox::toggled, this, &StatisticsWindow::Refresh);
  }
  for (QDoubleSpinBox* box : {spnLevel, spnReliability}) {
    connect(box, &QDoubleSpinBox::editingFinished, this, &StatisticsWindow::Refresh);
  }
  // Overlay boxes only ask the host to redraw. The host then reads OverlayCurves, which uses the
  // report already shown.
  for (QCheckBox* box : {chkOverlayMl, chkOverlayBounds, chkOverlayStrength}) {
    connect(box, &QCheckBox::toggled, this, [this] { host_.OverlaysChanged(); });
  }
}

// A worker posts its figures to this window, so none may outlive it; there is at most the one
// computing and, for a moment, one that has posted its figures and is ending.
StatisticsWindow::~StatisticsWindow() {
  // StartWorker parents each thread to this window, so findChildren also finds one that has
  // finished but whose deleteLater hasn't run yet. wait() returns at once for a finished thread.
  // It blocks on a running one, whose lambda still uses this.
  for (QThread* worker : findChildren<QThread*>()) worker->wait();
}

// The comparison, ML fit and strength are always requested. The bound kinds follow the order
// confidence, prediction, tolerance, each only when checked. The list is empty when no box is
// checked.
StatisticsRequest StatisticsWindow::Request() const {
  StatisticsRequest request;
  request.compare = true;
  request.ml = true;
  if (chkConfidence->isChecked()) request.bounds.push_back(stats::BoundKind::Confidence);
  if (chkPrediction->isChecked()) request.bounds.push_back(stats::BoundKind::Prediction);
  if (chkTolerance->isChecked()) request.bounds.push_back(stats::BoundKind::Tolerance);
  // The levels are the confidence level first, then the reliability.
  request.levels = {spnLevel->value(), spnReliability->value()};
  // These are the lives of the last text that could be read, not necessarily the text now in the
  // box.
  request.lives = lives_;
  request.strength = true;
  request.strengthSettings = strengthSettings_;
  return request;
}

// Starts from the last settings, so a field that can't be read keeps its earlier value. Each
// refusal adds a note for FillStrength to show.
stats::StrengthSettings StatisticsWindow::ReadStrengthSettings() {
  stats::StrengthSettings settings = strengthSettings_;
  QStringList notes;
  const QString limit = txtLimitCycles->text().trimmed();
  std::vector<double> lives;
  std::string message;
  // An empty box passes 0 as the limit.
  if (limit.isEmpty()) {
    settings.limitCycles = 0;
  } else if (ReadLives(limit.toStdString(), lives, message) && lives.size() == 1) {
    settings.limitCycles = lives[0];
  } else {
    notes << (message.empty() ? QStringLiteral("限界寿命には1つの繰返し数を入力してください。")
                              : Japanese(message));
  }
  std::vector<double> probabilities;
  // Probabilities are all or nothing. Example: in "10 abc 90" the word "abc" is refused, and the
  // whole earlier list is kept, 10 and 90 included.
  bool read = true;
  const QStringList words = txtStrengthProbabilities->text().split(
      QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    const ParsedNumber number = ParseDecimal(word.toStdString());
    if (number.status == NumberStatus::Ok) {
      probabilities.push_back(number.value);
    } else {
      notes << QStringLiteral("破壊確率「%1」は数値として読めません。").arg(word);
      read = false;
    }
  }
  if (read) {
    // A box left empty restores the default list of a default-constructed StrengthSettings.
    settings.probabilities =
        probabilities.empty() ? stats::StrengthSettings{}.probabilities : probabilities;
  }
  settings.scale = cboStrengthScale->currentIndex() == 1 ? stats::StrengthScale::LogNormal
                                                         : stats::StrengthScale::Normal;
  settings.confidencePercent = spnStrengthConfidence->value();
  // The closing remark, that evaluation uses the earlier settings, is added only when something
  // was refused.
  if (!notes.isEmpty()) notes << QStringLiteral("前に読めた設定のまま評価しています。");
  // Stored in a member because FillStrength runs only after the worker ends.
  strengthNotes_ = notes.join(QLatin1Char('\n'));
  return settings;
}

// A text refused leaves the figures at the lives read before, and says so under the box until
// the lives typed can be read.
void StatisticsWindow::ReadTypedLives() {
  // On success the warning under the box is cleared.
  std::string message;
  if (ReadLives(txtLives->text().toStdString(), lives_, message)) {
    lblLives->clear();
    return;
  }
  lblLives->setText(Japanese(message) + QStringLiteral("\n表は前に読めた寿命のままです。"));
}

// Refreshes coalesce: while a computation runs, any number of further refreshes leave one
// computation pending, which starts from the records and the options as they are when the
// running one ends; the figures of a computation overtaken that way are never shown.
void StatisticsWindow::Refresh() {
  // Reading both inputs first, on the UI thread, fixes the members that Request copies when
  // StartWorker runs now or later. busy_ is set before any worker exists.
  ReadTypedLives();
  strengthSettings_ = ReadStrengthSettings();
  busy_ = true;
  lblStatus->setText(QStringLiteral("計算中..."));
  // While a worker runs, this only marks one computation as pending. Example: three refreshes
  // during one computation lead to exactly one further computation.
  if (worker_ != nullptr) {
    pending_ = true;
    return;
  }
  StartWorker();
}

void StatisticsWindow::StartWorker() {
  // Clearing pending_ here means refreshes arriving during this new run mark a fresh pending one.
  pending_ = false;
  // The worker takes copies: the records may change while it runs.
  Session copy;
  // Only data and settings are copied. The other Session fields keep their defaults in the copy.
  copy.data = session_.data;
  copy.settings = session_.settings;
  const StatisticsRequest request = Request();
  // RunStatistics runs on the new thread. The report comes back through a queued call on this, so
  // WorkerDone and Show touch widgets only on the UI thread. The shared_ptr lets the posted
  // functor carry the report without copying it each time the functor is copied.
  worker_ = QThread::create([this, copy = std::move(copy), request] {
    auto report = std::make_shared<StatisticsReport>(RunStatistics(copy, request));
    QMetaObject::invokeMethod(
        this, [this, report, request] { WorkerDone(request, *report); }, Qt::QueuedConnection);
  });
  // The parent lets the destructor find the thread. deleteLater on finished frees the QThread
  // object once its thread has ended.
  worker_->setParent(this);
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  worker_->start();
}

void StatisticsWindow::WorkerDone(const StatisticsRequest& request,
                                  const StatisticsReport& report) {
  // The thread may still be ending when this runs, which is why the destructor waits for every
  // child thread.
  worker_ = nullptr;
  // A report overtaken by a later refresh is dropped. request_ and report_ stay as last shown
  // until the newer computation ends.
  if (pending_) {
    StartWorker();  // a newer refresh was asked for meanwhile
    return;
  }
  // request_ is stored together with the report it produced. OverlayCurves then draws from that
  // pairing rather than from the options as they are now.
  request_ = request;
  Show(report);
}

void StatisticsWindow::Show(const StatisticsReport& report) {
  // Every tab fills from report_, so it must be stored before the Fill calls.
  report_ = report;
  busy_ = false;
  FillComparison();
  FillMl();
  FillBounds();
  FillStrength();
  QStringList messages;
  for (const std::string& m : report_.messages) messages << Japanese(m);
  // The report's messages replace the computing text. No messages leaves the status line empty.
  lblStatus->setText(messages.join(QLatin1Char('\n')));
  // Overlays are redrawn only once report_ and the strength choices are current. Computed is
  // emitted last.
  host_.OverlaysChanged();
  emit Computed();
}

// The rank is a plain number (the best model's row is bold); each figure column has one
// precision: decimals where the column has one unit, six significant digits for RES and the
// standard deviation, which are in each model's own stress unit (MPa or log10 MPa).
void StatisticsWindow::FillComparison() {
  const auto& rows = report_.comparison;
  using Row = stats::ComparisonRow;
  // Example: SSE values {12.3, 4567.8} give magnitude 3, so 6 − 1 − 3 = 2 decimals for the whole
  // column.
  const int sse = ColumnDecimals(Column(rows, [](const Row& r) { return r.sse; }));
  const int rmse = ColumnDecimals(Column(rows, [](const Row& r) { return r.rmse; }));
  const int aicc = ColumnDecimals(Column(rows, [](const Row& r) { return r.aicc; }));
  // Δ AICc uses five significant digits and the weights four. Example: a largest weight of 0.83
  // has magnitude −1, so 4 decimals.
  const int delta = ColumnDecimals(Column(rows, [](const Row& r) { return r.deltaAicc; }), 5);
  const int weight = ColumnDecimals(Column(rows, [](const Row& r) { return r.weight; }), 4);
  gridComparison->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const Row& row = rows[r];
    // A model without a rank shows "-". p is written as a plain integer. The row of the best model
    // is bold.
    SetRow(gridComparison, r,
           {row.rank ? QString::number(*row.rank) : QStringLiteral("-"), Japanese(row.modelName),
            row.rangeOk ? QStringLiteral("満足") : QStringLiteral("不満足"),
            row.countOk ? QStringLiteral("満足") : QStringLiteral("不足"), QString::number(row.p),
            Fixed(row.sse, sse), Fixed(row.rmse, rmse), Fixed(row.aicc, aicc),
            Fixed(row.deltaAicc, delta), Fixed(row.weight, weight), Number(row.res),
            Number(row.standardDeviation), Japanese(row.message)},
           row.best);
  }
}

// Rows are cleared first, so a failed fit shows its message over an empty table.
void StatisticsWindow::FillMl() {
  const stats::CensoredFit& f = report_.ml;
  gridMl->setRowCount(0);
  if (!f.ok) {
    lblMl->setText(Japanese(f.message));
    return;
  }
  const stats::LifeLine& alone = f.brokenOnly;
  // QString::arg with several strings fills the lowest placeholders, %1 to %7. Each later single
  // arg takes the lowest one left: iterations %8, broken %9, run-outs %10. The last call fills %11
  // to %13.
  lblMl->setText(QStringLiteral("a = %1 (SE %2)　b = %3 (SE %4)　σ = %5 (SE %6) [log10 cycle]\n"
                                "対数尤度 = %7　反復 %8 回　破断 %9 本、未破断（打切り） %10 本\n"
                                "破断データのみの最小2乗（N|S）: a = %11　b = %12　σ = %13")
                     .arg(Number(f.a, 8), Number(f.seA, 4), Number(f.b, 8), Number(f.seB, 4),
                          Number(f.sigma, 6), Number(f.seSigma, 4), Number(f.logLikelihood, 8))
                     .arg(f.iterations)
                     .arg(f.broken)
                     .arg(f.runOuts)
                     .arg(Number(alone.a, 8), Number(alone.b, 8), Number(alone.sigma, 6)));
  // Decimals are gathered over all curves, so the probability and stress columns each read with
  // one precision across the whole table.
  std::vector<double> probabilities;
  std::vector<double> stresses;
  for (const MlCurveValues& v : report_.mlCurves) {
    probabilities.push_back(v.curve.probability);
    stresses.insert(stresses.end(), v.stress.begin(), v.stress.end());
  }
  const int probability = ExactDecimals(probabilities);
  const int life = LifeDecimals(report_.lives);
  const int stress = ColumnDecimals(stresses);
  int row = 0;
  // Rows are curve-major: for each probability, one row per life. Example: two probabilities and
  // lives {2e6, 1e7} give four rows, P1 2e6, P1 1e7, P2 2e6, P2 1e7.
  for (const MlCurveValues& v : report_.mlCurves) {
    for (std::size_t i = 0; i < report_.lives.size(); ++i) {
      // The grid grows by one row before each row is set.
      gridMl->setRowCount(row + 1);
      SetRow(gridMl, row++,
             {Fixed(v.curve.probability, probability), LifeText(report_.lives[i], life),
              Fixed(v.stress[i], stress), TestedCell(report_.mlTested, report_.lives[i])});
    }
  }
}

// Two passes. The first gathers the figures of successful tables to fix each column's decimals;
// the second writes the rows. C and R go into one vector, so their columns share decimals.
void StatisticsWindow::FillBounds() {
  gridBounds->setRowCount(0);
  QStringList notes;
  std::vector<double> levels;
  std::vector<double> lives;
  std::vector<double> stresses;
  for (const stats::BoundTable& t : report_.bounds) {
    if (!t.ok) continue;
    levels.push_back(t.levels.levelPercent);
    levels.push_back(t.levels.reliabilityPercent);
    for (const stats::BoundValue& v : t.values) {
      lives.push_back(v.life);
      stresses.push_back(v.lower);
      stresses.push_back(v.upper);
    }
  }
  const int level = ExactDecimals(levels);
  const int life = LifeDecimals(lives);
  const int stress = ColumnDecimals(stresses);
  int row = 0;
  for (const stats::BoundTable& t : report_.bounds) {
    // A failed table adds its message once. Example: two tables failing for the same reason give a
    // single line.
    if (!t.ok) {
      if (!notes.contains(Japanese(t.message))) notes << Japanese(t.message);
      continue;
    }
    for (const stats::BoundValue& v : t.values) {
      gridBounds->setRowCount(row + 1);
      SetRow(gridBounds, row++,
             {QString::fromLatin1(stats::BoundKindName(t.kind).data()),
              Fixed(t.levels.levelPercent, level),
              t.kind == stats::BoundKind::Tolerance ? Fixed(t.levels.reliabilityPercent, level)
                                                    : QStringLiteral("-"),
              LifeText(v.life, life), Fixed(v.lower, stress), Fixed(v.upper, stress),
              TestedCell(BoundsTestedLives(report_.basis), v.life)});
    }
  }
  lblBounds->setText(notes.join(QLatin1Char('\n')));
}

// Row 0 of FatigueStrengthTable is the header and sets the column count. Each later row becomes
// one grid row. Column 0 names the item; the other columns carry tool tips.
void StatisticsWindow::FillStrength() {
  const stats::FatigueStrength& s = report_.strength;
  const std::vector<std::vector<std::string>> rows = FatigueStrengthTable(s);
  QStringList header;
  for (const std::string& cell : rows[0]) header << Japanese(cell);
  gridStrength->setColumnCount(static_cast<int>(header.size()));
  gridStrength->setHorizontalHeaderLabels(header);
  gridStrength->setRowCount(static_cast<int>(rows.size()) - 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    QStringList cells;
    for (const std::string& cell : rows[r]) cells << Japanese(cell);
    SetRow(gridStrength, static_cast<int>(r) - 1, cells);
    for (int c = 1; c < cells.size(); ++c) {
      gridStrength->item(static_cast<int>(r) - 1, c)->setToolTip(cells[c]);
    }
  }
  // The methods share the width beside the plot; a long message is cut in its cell, whole in
  // its tool tip and in the line above the table.
  for (int c = 1; c < gridStrength->columnCount(); ++c) {
    gridStrength->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
  }

  QString summary;
  // The summary is shown only for a positive limit life; otherwise the label is cleared.
  if (s.limitCycles > 0) {
    summary = QStringLiteral("N_L = %1 cycle　評価に入る試験片 %2 本（%3 水準）")
                  .arg(LifeText(s.limitCycles, LifeDecimals({s.limitCycles})))
                  .arg(s.specimens)
                  .arg(s.levels.size());
    if (s.runOutsBelowLimit > 0) {
      summary += QStringLiteral("、N_L 前に止めた未破断 %1 本は除外").arg(s.runOutsBelowLimit);
    }
  }
  lblStrengthSummary->setText(summary);
  QStringList notes;
  // Notes from reading the settings come before the report's own messages.
  if (!strengthNotes_.isEmpty()) notes << strengthNotes_;
  for (const std::string& m : s.messages) notes << Japanese(m);
  lblStrength->setText(notes.join(QLatin1Char('\n')));

  // The value choices follow the probabilities evaluated; the choice made stays where it can.
  const QString chosen = cboStrengthValue->currentText();
  // The blocker stops clear and addItem from firing currentIndexChanged, so ShowChosenStrength
  // runs only once, at the end.
  const QSignalBlocker block(cboStrengthValue);
  cboStrengthValue->clear();
  cboStrengthValue->addItem(QStringLiteral("中央値 (P = 50 %)"), 50.0);
  for (const double p : s.probabilities) {
    // 50 is skipped because the median item already stands for it. Each item's data holds the
    // probability that ChosenStrength reads.
    if (p == 50) continue;
    cboStrengthValue->addItem(
        QStringLiteral("P = %1 % の応力").arg(QString::fromStdString(FormatSignificant(p, 6))), p);
  }
  cboStrengthValue->setCurrentIndex(std::max(0, cboStrengthValue->findText(chosen)));
  ShowChosenStrength();
}

stats::StrengthMethod StatisticsWindow::ChosenMethod() const {
  // The index is clamped to 0 to 2, so an empty combo, index −1, falls back to the first method.
  return kStrengthMethods[std::clamp(cboStrengthMethod->currentIndex(), 0, 2)];
}

// The median is used when the item's data is 50 or no item is current. Otherwise the probability
// must match exactly and the stress must be finite and positive. Anything else gives none, which
// disables the use button.
std::optional<double> StatisticsWindow::ChosenStrength() const {
  const StrengthMethodView v = ViewOf(report_.strength, ChosenMethod());
  if (!v.ok) return std::nullopt;
  const double probability = cboStrengthValue->currentData().toDouble();
  if (probability == 50 || cboStrengthValue->currentIndex() < 0) return v.medianStress;
  for (const stats::StressAtProbability& p : *v.atProbabilities) {
    if (p.probability == probability && std::isfinite(p.stress) && p.stress > 0) return p.stress;
  }
  return std::nullopt;
}

// Tries 6 to 16 significant digits and keeps the first text that ParseDecimal reads back as the
// same double. Example: 212.5 returns "212.5" at 6 digits. 17 significant digits are enough to
// round-trip any double.
std::string StatisticsWindow::FatigueLimitText(double mpa) {
  for (int digits = 6; digits < 17; ++digits) {
    std::string text = FormatSignificant(mpa, digits);
    const ParsedNumber back = ParseDecimal(text);
    if (back.status == NumberStatus::Ok && back.value == mpa) return text;
  }
  return FormatSignificant(mpa, 17);
}

// Returns a copy of the picture the view currently paints.
CanvasPicture StatisticsWindow::StaircasePicture() const { return staircase_; }

void StatisticsWindow::ShowChosenStrength() {
  // Rebuilt from the shown report, the chosen method and the session's drawing settings. The view
  // holds a reference, so update() is enough to repaint it.
  staircase_ = sn::StaircasePicture(report_, ChosenMethod(), session_.drawing);
  picStaircase->update();
  cmdUseStrength->setEnabled(ChosenStrength().has_value());
}

bool StatisticsWindow::SaveStaircase(const QString& path, SaveKind kind) const {
  const std::string file = path.toStdString();
  // Any kind other than SVG or PDF is written as PNG at kDefaultPngDpi. Failures are reported
  // through ui_, and the result says whether the file was written.
  switch (kind) {
    case SaveKind::Svg:
      return WriteExportFile(file, DiagramSvg(staircase_), ui_);
    case SaveKind::Pdf:
      return WriteExportFile(file, DiagramPdf(staircase_), ui_);
    default:
      return SaveImageFile(file, DiagramImage(staircase_, kDefaultPngDpi), "PNG",
                           kMsgImageNotCreated, ui_);
  }
}

void StatisticsWindow::AskStaircase(SaveKind kind) {
  QtDialogPort port;
  CommonDialog dialog(port, this);
  // An empty path means the dialog was cancelled.
  const std::string path = host_.AskSave(dialog, kind).path;
  if (!path.empty()) SaveStaircase(QString::fromStdString(path), kind);
}

std::vector<OverlayCurve> StatisticsWindow::OverlayCurves() const {
  // Nothing is drawn while the first computation runs with no report yet. During later
  // recomputations, the overlays of the report still shown stay.
  if (busy_ && report_.lives.empty()) return {};
  // Uses request_, which matches report_, rather than a fresh Request(), so bounds drawn match the
  // figures in the tables.
  std::vector<OverlayCurve> curves = StatisticsOverlayCurves(
      session_, request_, report_, chkOverlayMl->isChecked(), chkOverlayBounds->isChecked());
  if (chkOverlayStrength->isChecked()) {
    for (OverlayCurve& c : StrengthOverlayCurves(session_, report_.strength, ChosenMethod())) {
      curves.push_back(std::move(c));
    }
  }
  return curves;
}

QString StatisticsWindow::TabCsv(int tab) const {
  // The order matches the tab indices. An out-of-range tab is clamped to the first or the last
  // grid.
  const QTableWidget* grids[] = {gridComparison, gridMl, gridBounds, gridStrength};
  return GridCsv(grids[std::clamp(tab, 0, 3)]);
}

bool StatisticsWindow::SaveTabCsv(int tab, const QString& path) const {
  // The byte order mark comes first, then the table as UTF-8.
  QByteArray bytes(kCsvByteOrderMark.data(), static_cast<qsizetype>(kCsvByteOrderMark.size()));
  return WriteExportFile(path.toStdString(), bytes + TabCsv(tab).toUtf8(), ui_);
}

void StatisticsWindow::AskCsv(int tab) {
  // The program's own save dialog: the folder last used for these tables, the extension added
  // to a name typed without one, and no file read to tell its type.
  QtDialogPort port;
  CommonDialog dialog(port, this);
  const std::string path = host_.AskSave(dialog, SaveKind::Statistics).path;
  // A cancelled dialog returns an empty path and nothing is written.
  if (!path.empty()) SaveTabCsv(tab, QString::fromStdString(path));
}

}  // namespace sn::gui
