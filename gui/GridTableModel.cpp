// The data grid's table model over the loaded specimens.
#include "gui/GridTableModel.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <numeric>
#include <vector>

#include "core/NumberText.h"

namespace sn::gui {
namespace {

// Column indexes of the model; kRunOutColumn exists only while run-outs are loaded, as columnCount
// gives 4 columns then and 3 otherwise.
constexpr int kRowNumberColumn = 0;
constexpr int kStressColumn = 1;
constexpr int kCyclesColumn = 2;
constexpr int kRunOutColumn = 3;

}  // namespace

// Two decimals and an exponent without leading zeros, as the grid shows cycles: 3.20E+4.
std::string GridExponentText(double value) { return FormatExponent(value, 2, 1); }

std::string GridGeneralText(double value) { return FormatShortest(value); }

int RowNumberColumnWidth(const QTableView& grid, int rows) {
  const QFontMetrics metrics = grid.fontMetrics();
  int digitWidth = 0;
  // The widest of the ten digits is used for every digit, so any row number of that length fits.
  for (char digit = '0'; digit <= '9'; ++digit) {
    digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
  }
  // Digits of the largest row number, at least one: 100000 rows give 6 digits, so 6 times the
  // widest digit.
  const int digits = static_cast<int>(QString::number(std::max(rows, 1)).size());
  // As the item delegate lays out a cell: the focus frame's margin and one pixel on each side,
  // and the grid line.
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return digits * digitWidth + 2 * margin + (grid.showGrid() ? 1 : 0);
}

void FitGridColumns(QTableView& grid, std::span<const int> designWidths) {
  const int columns = grid.model()->columnCount();
  const int rows = grid.model()->rowCount();
  std::vector<int> content(static_cast<std::size_t>(columns));
  std::vector<int> widths(content.size());
  for (int column = 0; column < columns; ++column) {
    const auto c = static_cast<std::size_t>(column);
    // The grid measures its header and some rows; the row-number column is then widened to hold
    // every row number.
    grid.resizeColumnToContents(column);
    content[c] = grid.columnWidth(column);
    if (column == kRowNumberColumn)
      content[c] = std::max(content[c], RowNumberColumnWidth(grid, rows));
    // A column beyond designWidths gets no design width, so its content width alone.
    widths[c] = std::max(content[c], c < designWidths.size() ? designWidths[c] : 0);
  }
  // The room inside the frame, less the vertical scroll bar when the rows do not all show.
  const int frame = 2 * grid.frameWidth();
  int room = grid.width() - frame;
  const int shownHeight = grid.height() - frame - grid.horizontalHeader()->height();
  // When every row at the default height is taller than the room between header and frame, a
  // vertical scroll bar takes part of the width.
  if (rows * grid.verticalHeader()->defaultSectionSize() > shownHeight) {
    room -= grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
  }
  // Excess is how far the widths overshoot the room: widths summing to 400 with room 380 give 20;
  // a stress column at 80 with content 60 gives up 20 and the cycles column keeps its width. A
  // column never drops below its content, so some excess may remain.
  int excess = std::accumulate(widths.begin(), widths.end(), 0) - room;
  for (const int column : {kStressColumn, kCyclesColumn}) {
    if (excess <= 0 || column >= columns) break;
    const auto c = static_cast<std::size_t>(column);
    const int given = std::min(excess, widths[c] - content[c]);
    widths[c] -= given;
    excess -= given;
  }
  for (int column = 0; column < columns; ++column) {
    grid.setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  }
}

GridTableModel::GridTableModel(const TestDataSet& data, QObject* parent)
    : QAbstractTableModel(parent), data_(data) {}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  // Counts come from the last Refill, not from data_, so the row count changes only inside a model
  // reset.
  return parent.isValid() ? 0 : brokenRows_ + runOutRows_;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return runOutRows_ > 0 ? 4 : 3;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // row is one-based; a broken row reads entry row, and a run-out row reads entry row -
  // brokenRows_: with 3 broken specimens, model row 3 gives row 4 and run-out entry 1. Entry 0 of
  // each sequence is never read here.
  const int row = index.row() + 1;
  const int column = index.column();
  if (role == Qt::TextAlignmentRole) {
    if (column == kRowNumberColumn || column == kRunOutColumn) return int(Qt::AlignCenter);
    return int(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::BackgroundRole && column == kRowNumberColumn) {
    // The row-number column takes the palette's button brush, so it looks like a header.
    return QApplication::palette().brush(QPalette::Button);
  }
  if (role != Qt::DisplayRole) return {};
  const bool broken = row <= brokenRows_;
  const std::size_t entry = static_cast<std::size_t>(broken ? row : row - brokenRows_);
  const Seq& stresses = broken ? data_.brokenStress : data_.runOutStress;
  const Seq& cycles = broken ? data_.brokenCycles : data_.runOutCycles;
  // A grid row whose entry a failing load has not yet put back shows nothing.
  if (entry >= stresses.size() || entry >= cycles.size()) return {};
  switch (column) {
    case kRowNumberColumn:
      return row;
    case kStressColumn:
      return QString::fromStdString(GridGeneralText(stresses[entry]));
    case kCyclesColumn:
      return QString::fromStdString(exponentForm_ ? GridExponentText(cycles[entry])
                                                  : GridGeneralText(cycles[entry]));
    case kRunOutColumn:
      return broken ? QString() : QStringLiteral("R");
    default:
      return {};
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // No vertical header text; the row numbers are a column of the model instead.
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case kStressColumn:
      return QStringLiteral("S");
    case kCyclesColumn:
      return QStringLiteral("N");
    case kRunOutColumn:
      return QStringLiteral("Run Out");
    default:
      return QString();
  }
}

void GridTableModel::Refill() {
  // A full reset, since a change of the run-out count also adds or removes the run-out column.
  beginResetModel();
  brokenRows_ = data_.brokenCount;
  runOutRows_ = data_.runOutCount;
  endResetModel();
}

void GridTableModel::SetExponentForm(bool exponentForm) {
  if (exponentForm_ == exponentForm) return;
  exponentForm_ = exponentForm;
  const int rows = rowCount();
  if (rows == 0) return;
  // Only the cycles column's text depends on the form; the range from the row-number column to it
  // covers every row.
  emit dataChanged(index(0, kRowNumberColumn), index(rows - 1, kCyclesColumn), {Qt::DisplayRole});
}

}  // namespace sn::gui
