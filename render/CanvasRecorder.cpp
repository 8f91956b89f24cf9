// The recorder of the screen canvas's picture, and its replay on another surface.
#include "render/CanvasRecorder.h"

namespace sn {

namespace {

std::uint32_t IndexOf(std::size_t index) { return static_cast<std::uint32_t>(index); }

}  // namespace

void CanvasRecorder::Keep(SurfaceOp op, std::size_t index) {
  entries_.push_back(Entry{op, IndexOf(index)});
}

void CanvasRecorder::Forget() {
  entries_.clear();
  colours_.clear();
  pens_.clear();
  brushes_.clear();
  fonts_.clear();
  points_.clear();
  polygons_.clear();
  polygonPoints_.clear();
  boxes_.clear();
  texts_.clear();
}

void CanvasRecorder::Clear(Colour background) {
  if (behind_ != nullptr) behind_->Clear(background);
  Forget();
  colours_.push_back(background);
  Keep(SurfaceOp::Clear, colours_.size() - 1);
}

// A marker selects the same pen and brush again and again: an argument equal to the last one
// kept is shared.
void CanvasRecorder::SelectPen(const Pen& pen) {
  if (behind_ != nullptr) behind_->SelectPen(pen);
  if (pens_.empty() || !(pens_.back() == pen)) pens_.push_back(pen);
  Keep(SurfaceOp::SelectPen, pens_.size() - 1);
}

void CanvasRecorder::SelectBrush(const Brush& brush) {
  if (behind_ != nullptr) behind_->SelectBrush(brush);
  if (brushes_.empty() || !(brushes_.back() == brush)) brushes_.push_back(brush);
  Keep(SurfaceOp::SelectBrush, brushes_.size() - 1);
}

void CanvasRecorder::SelectFont(const LogicalFont& font) {
  if (behind_ != nullptr) behind_->SelectFont(font);
  if (fonts_.empty() || !(fonts_.back() == font)) fonts_.push_back(font);
  Keep(SurfaceOp::SelectFont, fonts_.size() - 1);
}

void CanvasRecorder::SetTextColor(Colour colour) {
  if (behind_ != nullptr) behind_->SetTextColor(colour);
  colours_.push_back(colour);
  Keep(SurfaceOp::SetTextColor, colours_.size() - 1);
}

void CanvasRecorder::MoveTo(Point p) {
  if (behind_ != nullptr) behind_->MoveTo(p);
  points_.push_back(p);
  Keep(SurfaceOp::MoveTo, points_.size() - 1);
}

void CanvasRecorder::LineTo(Point p) {
  if (behind_ != nullptr) behind_->LineTo(p);
  points_.push_back(p);
  Keep(SurfaceOp::LineTo, points_.size() - 1);
}

void CanvasRecorder::Polygon(std::span<const Point> points) {
  if (behind_ != nullptr) behind_->Polygon(points);
  polygons_.push_back(PolygonRun{IndexOf(polygonPoints_.size()), IndexOf(points.size())});
  polygonPoints_.insert(polygonPoints_.end(), points.begin(), points.end());
  Keep(SurfaceOp::Polygon, polygons_.size() - 1);
}

void CanvasRecorder::Rectangle(const Box& box) {
  if (behind_ != nullptr) behind_->Rectangle(box);
  boxes_.push_back(box);
  Keep(SurfaceOp::Rectangle, boxes_.size() - 1);
}

void CanvasRecorder::Ellipse(const Box& box) {
  if (behind_ != nullptr) behind_->Ellipse(box);
  boxes_.push_back(box);
  Keep(SurfaceOp::Ellipse, boxes_.size() - 1);
}

void CanvasRecorder::TextOut(Point p, std::string_view text, TextAlign align) {
  if (behind_ != nullptr) behind_->TextOut(p, text, align);
  texts_.push_back(Text{p, std::string(text), align});
  Keep(SurfaceOp::TextOut, texts_.size() - 1);
}

void CanvasRecorder::KeepFirst(std::size_t count) {
  if (count >= entries_.size()) return;
  entries_.resize(count);
  // Each table keeps the arguments up to the last call still kept that uses it.
  std::size_t colours = 0, pens = 0, brushes = 0, fonts = 0, points = 0, polygons = 0, boxes = 0,
              texts = 0;
  for (const Entry& e : entries_) {
    const std::size_t used = std::size_t{e.index} + 1;
    switch (e.op) {
      case SurfaceOp::Clear:
      case SurfaceOp::SetTextColor:
        colours = used;
        break;
      case SurfaceOp::SelectPen:
        pens = used;
        break;
      case SurfaceOp::SelectBrush:
        brushes = used;
        break;
      case SurfaceOp::SelectFont:
        fonts = used;
        break;
      case SurfaceOp::MoveTo:
      case SurfaceOp::LineTo:
        points = used;
        break;
      case SurfaceOp::Polygon:
        polygons = used;
        break;
      case SurfaceOp::Rectangle:
      case SurfaceOp::Ellipse:
        boxes = used;
        break;
      case SurfaceOp::TextOut:
        texts = used;
        break;
    }
  }
  colours_.resize(colours);
  pens_.resize(pens);
  brushes_.resize(brushes);
  fonts_.resize(fonts);
  points_.resize(points);
  polygonPoints_.resize(polygons == 0 ? 0
                                      : polygons_[polygons - 1].first +
                                            std::size_t{polygons_[polygons - 1].count});
  polygons_.resize(polygons);
  boxes_.resize(boxes);
  texts_.resize(texts);
}

void CanvasRecorder::ReplayOn(DrawingSurface& target) const {
  for (const Entry& e : entries_) {
    switch (e.op) {
      case SurfaceOp::Clear:
        target.Clear(colours_[e.index]);
        break;
      case SurfaceOp::SelectPen:
        target.SelectPen(pens_[e.index]);
        break;
      case SurfaceOp::SelectBrush:
        target.SelectBrush(brushes_[e.index]);
        break;
      case SurfaceOp::SelectFont:
        target.SelectFont(fonts_[e.index]);
        break;
      case SurfaceOp::SetTextColor:
        target.SetTextColor(colours_[e.index]);
        break;
      case SurfaceOp::MoveTo:
        target.MoveTo(points_[e.index]);
        break;
      case SurfaceOp::LineTo:
        target.LineTo(points_[e.index]);
        break;
      case SurfaceOp::Polygon: {
        const PolygonRun& run = polygons_[e.index];
        target.Polygon(std::span<const Point>(polygonPoints_).subspan(run.first, run.count));
        break;
      }
      case SurfaceOp::Rectangle:
        target.Rectangle(boxes_[e.index]);
        break;
      case SurfaceOp::Ellipse:
        target.Ellipse(boxes_[e.index]);
        break;
      case SurfaceOp::TextOut: {
        const Text& t = texts_[e.index];
        target.TextOut(t.at, t.text, t.align);
        break;
      }
    }
  }
}

std::vector<SurfaceCall> CanvasRecorder::Calls() const {
  RecordingSurface calls;
  ReplayOn(calls);
  return calls.TakeCalls();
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
