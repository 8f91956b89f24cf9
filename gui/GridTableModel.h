// The data grid of the settings window as a table model over the loaded specimens: the grid
// reads the test data in place, so that a hundred thousand specimens load, scroll and change
// their display form at once.
#pragma once

#include <QAbstractTableModel>
#include <span>
#include <string>

class QTableView;

#include "core/Records.h"

namespace sn::gui {

// Cycles in the grid's exponent form "0.00E+0": 32000 gives "3.20E+4".
std::string GridExponentText(double value);
// The shortest general decimal form with up to 15 significant digits: 420 gives "420", 0.5 gives
// "0.5", 1.5E+7 gives "15000000".
std::string GridGeneralText(double value);

// The width the grid's row-number column needs to show every row number of rows in full, in the
// grid's font and style. The grid fits a column to its contents by measuring its first thousand
// rows only, which at a hundred thousand specimens leaves the longer numbers cut off.
int RowNumberColumnWidth(const QTableView& grid, int rows);

// Fits the grid's columns to its model: each at least as wide as its widest text (its header,
// the rows the grid measures, every row number) and, where the grid has room, as its design
// width. Where the design widths would push the last column ("Run Out") partly out of sight,
// the stress and then the cycles column give up their room beyond their texts.
void FitGridColumns(QTableView& grid, std::span<const int> designWidths);

// Rows: the broken specimens 1..nb, then the run-outs; columns: the row number, "S", "N" and,
// when run-outs are loaded, "Run Out" with an "R" on each run-out row.
class GridTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridTableModel(const TestDataSet& data, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section,
                      Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The specimens changed (a load or Clear): the grid is filled anew from the data.
  void Refill();
  // Cycles in exponent form ("0.00E+0") or in the shortest general form.
  void SetExponentForm(bool exponentForm);
  bool ExponentForm() const { return exponentForm_; }

 private:
  const TestDataSet& data_;
  // The counts the grid was last filled with; the data may change under it until Refill.
  int brokenRows_{0};
  int runOutRows_{0};
  bool exponentForm_{true};
};

}  // namespace sn::gui
