// The large diagram window: the result window's diagram drawn at the window's size, scaled as a
// whole, so that lines, markers and texts grow with the window and stay crisp on any screen.
#pragma once

#include <QWidget>

#include "render/CanvasRecorder.h"
#include "render/ScreenCanvas.h"

namespace sn::gui {

// Draws the canvas's present picture, kept by recorder, at the window's size whenever it paints;
// Redraw after every change of the canvas. The canvas's size gives the picture's proportions.
// Esc and Ctrl+W close it.
class DiagramWindow final : public QWidget {
  Q_OBJECT

 public:
  DiagramWindow(const CanvasRecorder& recorder, const ScreenCanvas& canvas, QWidget* owner);

  void Redraw() { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const CanvasRecorder& recorder_;
  const ScreenCanvas& canvas_;
};

}  // namespace sn::gui
