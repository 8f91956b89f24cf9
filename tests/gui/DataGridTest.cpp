// Tests of the settings window's data grid as it is read: every column in sight with its header
// in full ("Run Out" included), and the row numbers of a large test series in full.
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "AppHarness.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// A data file of count specimens, every tenth a run-out.
QString WriteSpecimens(const QTemporaryDir& dir, int count) {
  const QString path = dir.filePath(QStringLiteral("many.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  QByteArray text;
  for (int i = 0; i < count; ++i) {
    text += QByteArray::number(200 + i % 300) + ", " + QByteArray::number(1e5 + i, 'g', 10) +
            (i % 10 == 9 ? ", R\n" : "\n");
  }
  file.write(text);
  return path;
}

}  // namespace

class DataGridTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  void EveryLabelShowsInFull_data() {
    QTest::addColumn<int>("specimens");
    QTest::newRow("ten") << 10;
    QTest::newRow("a hundred thousand") << 100000;
  }

  // Each column is at least as wide as its header and as the cell of the last row asks and lies
  // within the grid's visible part, and the header row is as high as its text: no label of the
  // grid is cut off.
  void EveryLabelShowsInFull() {
    QFETCH(int, specimens);
    QTemporaryDir dir;
    Harness h;
    h.main().show();
    h.Open(WriteSpecimens(dir, specimens));
    auto* grid = h.Main<QTableView>("MSFlexGrid1");
    QCOMPARE(grid->model()->rowCount(), specimens);
    QCOMPARE(grid->model()->columnCount(), 4);
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < 4; ++column) {
      const QString tag = header->model()->headerData(column, Qt::Horizontal).toString();
      QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(tag));
      const QModelIndex last = grid->model()->index(specimens - 1, column);
      QVERIFY2(grid->columnWidth(column) >= grid->sizeHintForIndex(last).width(),
               qPrintable(tag + QStringLiteral(": ") + last.data().toString()));
      QVERIFY2(grid->columnViewportPosition(column) + grid->columnWidth(column) <=
                   grid->viewport()->width(),
               qPrintable(tag));
    }
    QVERIFY(header->height() >= header->fontMetrics().height());
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::DataGridTest)
#include "DataGridTest.moc"
