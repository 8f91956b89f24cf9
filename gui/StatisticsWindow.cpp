// The statistics window: comparison, censored ML fit and bounds on three tabs.
#include "gui/StatisticsWindow.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

#include "core/NumberText.h"
#include "gui/CommonDialog.h"
#include "gui/Controls.h"
#include "output/CsvText.h"
#include "output/DiagramExport_qt.h"

namespace sn::gui {
namespace {

// A figure of the tables: the digits asked for, or "-" where there is none.
QString Number(double value, int digits = 6) {
  return std::isfinite(value) ? QString::fromStdString(FormatSignificantHalfAway(value, digits))
                              : QStringLiteral("-");
}

template <typename T>
QString Number(const std::optional<T>& value, int digits = 6) {
  return value ? Number(static_cast<double>(*value), digits) : QStringLiteral("-");
}

QTableWidget* NewGrid(const QStringList& headers, const char* name, QWidget* parent) {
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
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QPushButton* NewCsvButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("CSVで保存(&S)..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A tab page with its note on top; returns the page's layout.
QVBoxLayout* AddTab(QTabWidget* tabs, const QString& caption, const QString& note) {
  auto* page = new QWidget(tabs);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(NewNote(note, page));
  tabs->addTab(page, caption);
  return layout;
}

// The tab's table and, under it at the right, its CSV button.
QPushButton* AddGridAndCsv(QVBoxLayout* layout, QTableWidget* grid, const char* buttonName) {
  layout->addWidget(grid);
  QPushButton* button = NewCsvButton(buttonName, layout->parentWidget());
  layout->addWidget(button, 0, Qt::AlignRight);
  return button;
}

void SetRow(QTableWidget* grid, int row, const QStringList& cells, bool bold = false) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    if (bold) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
    grid->setItem(row, c, item);
  }
}

QString CsvField(const QString& text) {
  return QString::fromStdString(sn::CsvField(text.toStdString()));
}

// The grid's header and cells as CSV; "-" (no figure) becomes an empty field.
QString GridCsv(const QTableWidget* grid) {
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

QString Japanese(const std::string& text) { return QString::fromStdString(text); }

// The last column of the ML and bounds tables: whether the life of the row lies within the lives
// the figures stand on, or the figure extrapolates.
const QString kTestedColumn = QStringLiteral("試験寿命範囲");

void ExplainTestedColumn(QTableWidget* grid) {
  grid->horizontalHeaderItem(grid->columnCount() - 1)
      ->setToolTip(QStringLiteral("外挿: 試験した寿命（最短〜最長）の外の値です。"
                                  "データに裏付けられていません（図の重ね描きでは点線）。"));
}

QString TestedCell(const TestedLives& tested, double life) {
  return tested.Outside(life) ? QStringLiteral("外挿") : QStringLiteral("範囲内");
}

}  // namespace

StatisticsWindow::StatisticsWindow(const Session& session,
                                   StatisticsHost& host,
                                   UserInterface& ui,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), host_(host), ui_(ui) {
  setObjectName(QStringLiteral("frmStatistics"));
  setWindowTitle(QStringLiteral("統計解析（VEXL標準外）"));
  resize(860, 460);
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
  gridComparison =
      NewGrid({QStringLiteral("順位"), QStringLiteral("モデル"), QStringLiteral("応力範囲条件"),
               QStringLiteral("データ数条件"), QStringLiteral("p"), QStringLiteral("SSE (MPa²)"),
               QStringLiteral("RMSE (MPa)"), QStringLiteral("AICc"), QStringLiteral("ΔAICc"),
               QStringLiteral("Akaike重み"), QStringLiteral("RES"), QStringLiteral("標準偏差"),
               QStringLiteral("メッセージ")},
              "gridComparison", compareLayout->parentWidget());
  cmdCsvComparison = AddGridAndCsv(compareLayout, gridComparison, "cmdCsvComparison");

  // Tab 1: the censored ML fit.
  QVBoxLayout* mlLayout = AddTab(
      tabStatistics, QStringLiteral("最尤推定（打切り考慮）"),
      QStringLiteral("寿命を目的変数とする最尤推定: log N = a + b·x + σ·ε（x は片対数で応力、"
                     "両対数で log 応力）。未破断データは「その繰返し数より長い寿命」として"
                     "扱います（打切り）。比較のため、破断データだけの最小2乗（N|S）も示します。"));
  QWidget* ml = mlLayout->parentWidget();
  lblMl = new QLabel(ml);
  lblMl->setObjectName(QStringLiteral("lblMl"));
  lblMl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mlLayout->addWidget(lblMl);
  auto* livesRow = new QHBoxLayout;
  livesRow->addWidget(new QLabel(QStringLiteral("寿命 N (cycle)："), ml));
  txtLives = new QLineEdit(QStringLiteral("2e6, 1e7"), ml);
  txtLives->setObjectName(QStringLiteral("txtLives"));
  livesRow->addWidget(txtLives);
  chkOverlayMl = new QCheckBox(QStringLiteral("ML曲線を図に重ねる(&M)"), ml);
  chkOverlayMl->setObjectName(QStringLiteral("chkOverlayMl"));
  livesRow->addWidget(chkOverlayMl);
  mlLayout->addLayout(livesRow);
  lblLives = NewNote(QString(), ml);
  lblLives->setObjectName(QStringLiteral("lblLives"));
  SetWarningColour(lblLives);
  mlLayout->addWidget(lblLives);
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
  chkTolerance->setChecked(true);
  spnLevel = new QDoubleSpinBox(bounds);
  spnLevel->setObjectName(QStringLiteral("spnLevel"));
  spnReliability = new QDoubleSpinBox(bounds);
  spnReliability->setObjectName(QStringLiteral("spnReliability"));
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
  gridBounds = NewGrid({QStringLiteral("限界"), QStringLiteral("C (%)"), QStringLiteral("R (%)"),
                        QStringLiteral("寿命 N (cycle)"), QStringLiteral("下限 (MPa)"),
                        QStringLiteral("上限 (MPa)"), kTestedColumn},
                       "gridBounds", bounds);
  ExplainTestedColumn(gridBounds);
  cmdCsvBounds = AddGridAndCsv(boundsLayout, gridBounds, "cmdCsvBounds");

  connect(gridComparison, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    const QTableWidgetItem* item = gridComparison->item(row, 1);
    if (item != nullptr) host_.ChooseModel(item->text().toStdString());
  });
  connect(cmdCsvComparison, &QPushButton::clicked, this, [this] { AskCsv(0); });
  connect(cmdCsvMl, &QPushButton::clicked, this, [this] { AskCsv(1); });
  connect(cmdCsvBounds, &QPushButton::clicked, this, [this] { AskCsv(2); });
  connect(txtLives, &QLineEdit::editingFinished, this, &StatisticsWindow::Refresh);
  for (QCheckBox* box : {chkConfidence, chkPrediction, chkTolerance}) {
    connect(box, &QCheckBox::toggled, this, &StatisticsWindow::Refresh);
  }
  for (QDoubleSpinBox* box : {spnLevel, spnReliability}) {
    connect(box, &QDoubleSpinBox::editingFinished, this, &StatisticsWindow::Refresh);
  }
  for (QCheckBox* box : {chkOverlayMl, chkOverlayBounds}) {
    connect(box, &QCheckBox::toggled, this, [this] { host_.OverlaysChanged(); });
  }
}

// A worker posts its figures to this window, so none may outlive it; there is at most the one
// computing and, for a moment, one that has posted its figures and is ending.
StatisticsWindow::~StatisticsWindow() {
  for (QThread* worker : findChildren<QThread*>()) worker->wait();
}

StatisticsRequest StatisticsWindow::Request() const {
  StatisticsRequest request;
  request.compare = true;
  request.ml = true;
  if (chkConfidence->isChecked()) request.bounds.push_back(stats::BoundKind::Confidence);
  if (chkPrediction->isChecked()) request.bounds.push_back(stats::BoundKind::Prediction);
  if (chkTolerance->isChecked()) request.bounds.push_back(stats::BoundKind::Tolerance);
  request.levels = {spnLevel->value(), spnReliability->value()};
  request.lives = lives_;
  return request;
}

// A text refused leaves the figures at the lives read before, and says so under the box until
// the lives typed can be read.
void StatisticsWindow::ReadTypedLives() {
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
  ReadTypedLives();
  busy_ = true;
  lblStatus->setText(QStringLiteral("計算中..."));
  if (worker_ != nullptr) {
    pending_ = true;
    return;
  }
  StartWorker();
}

void StatisticsWindow::StartWorker() {
  pending_ = false;
  // The worker takes copies: the records may change while it runs.
  Session copy;
  copy.data = session_.data;
  copy.settings = session_.settings;
  const StatisticsRequest request = Request();
  worker_ = QThread::create([this, copy = std::move(copy), request] {
    auto report = std::make_shared<StatisticsReport>(RunStatistics(copy, request));
    QMetaObject::invokeMethod(
        this, [this, report, request] { WorkerDone(request, *report); }, Qt::QueuedConnection);
  });
  worker_->setParent(this);
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  worker_->start();
}

void StatisticsWindow::WorkerDone(const StatisticsRequest& request,
                                  const StatisticsReport& report) {
  worker_ = nullptr;
  if (pending_) {
    StartWorker();  // a newer refresh was asked for meanwhile
    return;
  }
  request_ = request;
  Show(report);
}

void StatisticsWindow::Show(const StatisticsReport& report) {
  report_ = report;
  busy_ = false;
  FillComparison();
  FillMl();
  FillBounds();
  QStringList messages;
  for (const std::string& m : report_.messages) messages << Japanese(m);
  lblStatus->setText(messages.join(QLatin1Char('\n')));
  host_.OverlaysChanged();
  emit Computed();
}

void StatisticsWindow::FillComparison() {
  const auto& rows = report_.comparison;
  gridComparison->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const stats::ComparisonRow& row = rows[r];
    const QString rank =
        row.rank ? QString::number(*row.rank) + (row.best ? QStringLiteral(" ★") : QString())
                 : QStringLiteral("-");
    SetRow(gridComparison, r,
           {rank, Japanese(row.modelName),
            row.rangeOk ? QStringLiteral("満足") : QStringLiteral("不満足"),
            row.countOk ? QStringLiteral("満足") : QStringLiteral("不足"), QString::number(row.p),
            Number(row.sse), Number(row.rmse), Number(row.aicc, 8), Number(row.deltaAicc, 4),
            Number(row.weight, 4), Number(row.res), Number(row.standardDeviation),
            Japanese(row.message)},
           row.best);
  }
}

void StatisticsWindow::FillMl() {
  const stats::CensoredFit& f = report_.ml;
  gridMl->setRowCount(0);
  if (!f.ok) {
    lblMl->setText(Japanese(f.message));
    return;
  }
  const stats::LifeLine& alone = f.brokenOnly;
  lblMl->setText(QStringLiteral("a = %1 (SE %2)　b = %3 (SE %4)　σ = %5 (SE %6) [log10 cycle]\n"
                                "対数尤度 = %7　反復 %8 回　破断 %9 本、未破断（打切り） %10 本\n"
                                "破断データのみの最小2乗（N|S）: a = %11　b = %12　σ = %13")
                     .arg(Number(f.a, 8), Number(f.seA, 4), Number(f.b, 8), Number(f.seB, 4),
                          Number(f.sigma, 6), Number(f.seSigma, 4), Number(f.logLikelihood, 8))
                     .arg(f.iterations)
                     .arg(f.broken)
                     .arg(f.runOuts)
                     .arg(Number(alone.a, 8), Number(alone.b, 8), Number(alone.sigma, 6)));
  int row = 0;
  for (const MlCurveValues& v : report_.mlCurves) {
    for (std::size_t i = 0; i < report_.lives.size(); ++i) {
      gridMl->setRowCount(row + 1);
      SetRow(gridMl, row++,
             {Number(v.curve.probability, 8), Number(report_.lives[i]), Number(v.stress[i], 8),
              TestedCell(report_.mlTested, report_.lives[i])});
    }
  }
}

void StatisticsWindow::FillBounds() {
  gridBounds->setRowCount(0);
  QStringList notes;
  int row = 0;
  for (const stats::BoundTable& t : report_.bounds) {
    if (!t.ok) {
      if (!notes.contains(Japanese(t.message))) notes << Japanese(t.message);
      continue;
    }
    for (const stats::BoundValue& v : t.values) {
      gridBounds->setRowCount(row + 1);
      SetRow(
          gridBounds, row++,
          {QString::fromLatin1(stats::BoundKindName(t.kind).data()), Number(t.levels.levelPercent),
           t.kind == stats::BoundKind::Tolerance ? Number(t.levels.reliabilityPercent)
                                                 : QStringLiteral("-"),
           Number(v.life), Number(v.lower, 8), Number(v.upper, 8),
           TestedCell(BoundsTestedLives(report_.basis), v.life)});
    }
  }
  lblBounds->setText(notes.join(QLatin1Char('\n')));
}

std::vector<OverlayCurve> StatisticsWindow::OverlayCurves() const {
  if (busy_ && report_.lives.empty()) return {};
  return StatisticsOverlayCurves(session_, request_, report_, chkOverlayMl->isChecked(),
                                 chkOverlayBounds->isChecked());
}

QString StatisticsWindow::TabCsv(int tab) const {
  return GridCsv(tab == 0 ? gridComparison : tab == 1 ? gridMl : gridBounds);
}

bool StatisticsWindow::SaveTabCsv(int tab, const QString& path) const {
  QByteArray bytes(kCsvByteOrderMark.data(), static_cast<qsizetype>(kCsvByteOrderMark.size()));
  return WriteExportFile(path.toStdString(), bytes + TabCsv(tab).toUtf8(), ui_);
}

void StatisticsWindow::AskCsv(int tab) {
  // The program's own save dialog: the folder last used for these tables, the extension added
  // to a name typed without one, and no file read to tell its type.
  QtDialogPort port;
  CommonDialog dialog(port, this);
  const std::string path = host_.AskSave(dialog, SaveKind::Statistics).path;
  if (!path.empty()) SaveTabCsv(tab, QString::fromStdString(path));
}

}  // namespace sn::gui
