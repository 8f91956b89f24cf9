// The recorder of the screen canvas's picture, and its replay on another surface.
#include "render/CanvasRecorder.h"

namespace sn {

void CanvasRecorder::Clear(Colour background) {
  if (behind_ != nullptr) behind_->Clear(background);
  Reset();
  RecordingSurface::Clear(background);
}

void CanvasRecorder::SelectPen(const Pen& pen) {
  if (behind_ != nullptr) behind_->SelectPen(pen);
  RecordingSurface::SelectPen(pen);
}

void CanvasRecorder::SelectBrush(const Brush& brush) {
  if (behind_ != nullptr) behind_->SelectBrush(brush);
  RecordingSurface::SelectBrush(brush);
}

void CanvasRecorder::SelectFont(const LogicalFont& font) {
  if (behind_ != nullptr) behind_->SelectFont(font);
  RecordingSurface::SelectFont(font);
}

void CanvasRecorder::SetTextColor(Colour colour) {
  if (behind_ != nullptr) behind_->SetTextColor(colour);
  RecordingSurface::SetTextColor(colour);
}

void CanvasRecorder::MoveTo(Point p) {
  if (behind_ != nullptr) behind_->MoveTo(p);
  RecordingSurface::MoveTo(p);
}

void CanvasRecorder::LineTo(Point p) {
  if (behind_ != nullptr) behind_->LineTo(p);
  RecordingSurface::LineTo(p);
}

void CanvasRecorder::Polygon(std::span<const Point> points) {
  if (behind_ != nullptr) behind_->Polygon(points);
  RecordingSurface::Polygon(points);
}

void CanvasRecorder::Rectangle(const Box& box) {
  if (behind_ != nullptr) behind_->Rectangle(box);
  RecordingSurface::Rectangle(box);
}

void CanvasRecorder::Ellipse(const Box& box) {
  if (behind_ != nullptr) behind_->Ellipse(box);
  RecordingSurface::Ellipse(box);
}

void CanvasRecorder::TextOut(Point p, std::string_view text, TextAlign align) {
  if (behind_ != nullptr) behind_->TextOut(p, text, align);
  RecordingSurface::TextOut(p, text, align);
}

CanvasPicture CanvasRecorder::Picture(std::int32_t width, std::int32_t height) const {
  return CanvasPicture{width, height, Calls()};
}

void Replay(std::span<const SurfaceCall> calls, DrawingSurface& target) {
  for (const SurfaceCall& call : calls) {
    switch (call.op) {
      case SurfaceOp::Clear:
        target.Clear(call.colour);
        break;
      case SurfaceOp::SelectPen:
        target.SelectPen(call.pen);
        break;
      case SurfaceOp::SelectBrush:
        target.SelectBrush(call.brush);
        break;
      case SurfaceOp::SelectFont:
        target.SelectFont(call.font);
        break;
      case SurfaceOp::SetTextColor:
        target.SetTextColor(call.colour);
        break;
      case SurfaceOp::MoveTo:
        target.MoveTo(call.points.front());
        break;
      case SurfaceOp::LineTo:
        target.LineTo(call.points.front());
        break;
      case SurfaceOp::Polygon:
        target.Polygon(call.points);
        break;
      case SurfaceOp::Rectangle:
        target.Rectangle(call.box);
        break;
      case SurfaceOp::Ellipse:
        target.Ellipse(call.box);
        break;
      case SurfaceOp::TextOut:
        target.TextOut(call.points.front(), call.text, call.align);
        break;
    }
  }
}

}  // namespace sn
