// Tests of the large diagram window: it draws the result window's diagram at its own size,
// scaled as a whole, and follows every change of the canvas; it and the help window close with
// Esc and Ctrl+W.
#include <QImage>
#include <QTest>
#include <QTextBrowser>

#include "AppHarness.h"
#include "gui/HelpViewer.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test
namespace {

// Where a canvas point lands in a window of size: scaled uniformly to fit, centred.
struct Placement {
  double scale;
  double left;
  double top;
  QPoint At(double x, double y) const {
    return QPoint(static_cast<int>(left + x * scale), static_cast<int>(top + y * scale));
  }
};

Placement PlacementIn(QSize size) {
  const double scale = std::min(size.width() / 389.0, size.height() / 317.0);
  return {scale, (size.width() - 389 * scale) / 2, (size.height() - 317 * scale) / 2};
}

bool Dark(const QImage& image, QPoint p) { return qGray(image.pixel(p)) < 128; }

// Width of the dark pixels in the band of the life-axis title (canvas rows 293 to 309).
int TitleWidth(const QImage& image, const Placement& at) {
  const QPoint from = at.At(80, 293);
  const QPoint to = at.At(340, 309);
  int left = image.width();
  int right = -1;
  for (int y = from.y(); y <= to.y(); ++y) {
    for (int x = from.x(); x <= to.x(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right - left + 1;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  int count{0};

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

}  // namespace

class DiagramWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseWindowFont(); }

  // At two window sizes the plotting area's edge and the axis title lie at the scaled places
  // of the canvas: the drawing grows as a whole, its text with it.
  void RedrawsAtTwoSizes() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Main("optSemiLog_Main")->click();
    h.Main("optLinear_Main")->click();
    h.Main("cmdDraw_Main")->click();
    h.Draw<QAction>("View_Large")->trigger();
    DiagramWindow* window = h.app->largeDiagram();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());

    std::vector<double> titleWidthPerScale;
    for (const QSize size : {QSize(600, 400), QSize(1400, 1100)}) {
      window->resize(size);
      // In device pixels: on a screen with a scale factor the image has that many more.
      const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
      QCOMPARE(image.size(), size * window->devicePixelRatio());
      const Placement at = PlacementIn(image.size());
      QVERIFY(Dark(image, at.At(61.5, 150)));   // left edge of the plotting area
      QVERIFY(Dark(image, at.At(362.5, 150)));  // right edge
      QVERIFY(!Dark(image, at.At(200, 290)));   // below the area, above the title
      titleWidthPerScale.push_back(TitleWidth(image, at) / at.scale);
    }
    QVERIFY(titleWidthPerScale[0] > 100);
    QVERIFY(std::abs(titleWidthPerScale[0] - titleWidthPerScale[1]) < 4);
  }

  // Delete clears the large window with the canvas, and a redraw brings the diagram back: each
  // change of the canvas repaints the window.
  void FollowsEveryRedraw() {
    Harness h;
    h.Open(DataFile("specimens.txt"));
    h.Main("optSemiLog_Main")->click();
    h.Main("optLinear_Main")->click();
    h.Main("cmdDraw_Main")->click();
    h.Draw<QAction>("View_Large")->trigger();
    DiagramWindow* window = h.app->largeDiagram();
    window->resize(800, 650);
    const Placement at = PlacementIn(window->size() * window->devicePixelRatio());
    PaintCounter paints;
    window->installEventFilter(&paints);
    QCoreApplication::processEvents();
    paints.count = 0;

    h.Draw<QAction>("Delete")->trigger();
    QTRY_VERIFY(paints.count > 0);
    QVERIFY(AllWhite(window->grab().toImage().convertToFormat(QImage::Format_RGB32)));
    paints.count = 0;
    h.Draw<QAction>("ReDraw")->trigger();
    QTRY_VERIFY(paints.count > 0);
    QVERIFY(Dark(window->grab().toImage(), at.At(61.5, 150)));
  }

  void EscAndCtrlWClose_data() {
    QTest::addColumn<bool>("help");  // the help window, else the large diagram window
    QTest::addColumn<QKeySequence>("key");
    const QKeySequence escape(Qt::Key_Escape);
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    QTest::newRow("diagram Esc") << false << escape;
    QTest::newRow("diagram Ctrl+W") << false << ctrlW;
    QTest::newRow("help Esc") << true << escape;
    QTest::newRow("help Ctrl+W") << true << ctrlW;
  }

  // The windows of their own close with Esc and with Ctrl+W, the help window also while its
  // page has the focus; the large diagram window opens again from the menu.
  void EscAndCtrlWClose() {
    QFETCH(bool, help);
    QFETCH(QKeySequence, key);
    Harness h;
    HelpWindow helpWindow;
    QWidget* window = &helpWindow;
    QWidget* focus = helpWindow.HelpBrowser;
    if (!help) {
      h.Open(DataFile("specimens.txt"));
      h.Main("cmdDraw_Main")->click();
      h.Draw<QAction>("View_Large")->trigger();
      window = focus = h.app->largeDiagram();
    }
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    focus->setFocus();
    QTest::keySequence(focus, key);
    QVERIFY(!window->isVisible());
    if (help) return;
    h.Draw<QAction>("View_Large")->trigger();
    QVERIFY(h.app->largeDiagram()->isVisible());
  }
};

}  // namespace sn::test

QTEST_MAIN(sn::test::DiagramWindowTest)
#include "DiagramWindowTest.moc"
