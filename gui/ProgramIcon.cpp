// The program's icon, drawn with QPainter so that no image file has to be shipped.
#include "gui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sn::gui {
namespace {

QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(1.5, 1.5, 29, 29));
  // Axes, a curve falling to its fatigue limit, and four specimens.
  painter.setPen(QPen(Qt::black, 1.2));
  painter.drawLine(QPointF(6, 5), QPointF(6, 26));
  painter.drawLine(QPointF(6, 26), QPointF(28, 26));
  QPainterPath curve(QPointF(7, 8));
  curve.cubicTo(QPointF(13, 14), QPointF(17, 19), QPointF(27, 19.5));
  painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(curve);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  for (const QPointF centre : {QPointF(9, 9.5), QPointF(13, 14), QPointF(18, 17.5)}) {
    painter.drawEllipse(centre, 1.8, 1.8);
  }
  painter.drawLine(QPointF(23, 19.5), QPointF(27, 19.5));
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(DrawIcon(size));
  return icon;
}

}  // namespace sn::gui
