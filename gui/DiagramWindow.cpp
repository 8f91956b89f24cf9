// The large diagram window.
#include "gui/DiagramWindow.h"

#include <QPainter>

#include "gui/Controls.h"
#include "render/PainterSurface_qt.h"

namespace sn::gui {

DiagramWindow::DiagramWindow(const CanvasRecorder& recorder,
                             const ScreenCanvas& canvas,
                             QWidget* owner)
    : QWidget(owner, Qt::Window), recorder_(recorder), canvas_(canvas) {
  setObjectName(QStringLiteral("frmDiagram"));
  setWindowTitle(QStringLiteral("S-N線図"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(ScreenCanvas::kWidth / 2, ScreenCanvas::kHeight / 2);
  resize(2 * ScreenCanvas::kWidth, 2 * ScreenCanvas::kHeight);
  CloseWithEscapeAndCtrlW(this);
}

// Painted through the device-independent painter: on a screen with a scale factor the backing
// store has that many pixels per unit and the drawing uses every one of them.
void DiagramWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawCanvasPicture(painter, QRectF(rect()), recorder_, canvas_.Width(), canvas_.Height());
}

}  // namespace sn::gui
