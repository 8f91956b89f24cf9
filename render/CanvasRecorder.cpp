// The recorder of the screen canvas's picture, and its replay on another surface.
#include "render/CanvasRecorder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace sn {

namespace {

// Entries and polygon runs hold 32-bit indices, so each table position or size is narrowed to that
// width here.
std::uint32_t IndexOf(std::size_t index) { return static_cast<std::uint32_t>(index); }

// Appends the bytes of value to key.
template <class T>
void AddBytes(std::string& key, const T& value) {
  // The value's object bytes are copied as they are, so two keys match only when the same
  // arguments appear in the same order with byte-equal contents.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// The pen's style, width and colour go in a fixed order, so equal pens always give the same bytes
// within a key.
void AddPen(std::string& key, const Pen& pen) {
  AddBytes(key, pen.style);
  AddBytes(key, pen.width);
  AddBytes(key, pen.colour);
}

void AddBrush(std::string& key, const Brush& brush) {
  AddBytes(key, brush.colour);
  AddBytes(key, brush.hollow);
}

}  // namespace

// The batch start is the next entry to be kept; EndFigureBatch compacts only the entries from
// there on.
void CanvasRecorder::BeginFigureBatch() {
  if (behind_ != nullptr) behind_->BeginFigureBatch();
  batchStart_ = entries_.size();
}

void CanvasRecorder::EndFigureBatch() {
  if (behind_ != nullptr) behind_->EndFigureBatch();
  // A Clear inside the batch resets batchStart_, so a batch cut by a Clear is left as recorded.
  if (batchStart_) DropCoveredCopies();
  batchStart_.reset();
}

// The batch's calls fall into pieces that each end with a closed figure (the lines before it, a
// run-out's arrow, belong to it). A piece whose lines and figure, with the pen, brush and points
// they are drawn with, come again later is covered by that later copy and is left out. The pieces
// kept are written again with the pen, brush and position each needs, and the batch ends in the
// state it ended in.
void CanvasRecorder::DropCoveredCopies() {
  // Runs only while a batch is open; the entries before start are never reordered or dropped.
  const std::size_t start = *batchStart_;
  // The state at the start of the batch: the last pen, brush and position selected before it
  // (indices into their tables; none where nothing was selected).
  std::optional<std::uint32_t> pen;
  std::optional<std::uint32_t> brush;
  std::optional<std::uint32_t> position;
  // Scanning the calls kept before the batch gives the pen, brush and position in force when it
  // began, so the rewritten calls start from the same state.
  for (std::size_t k = 0; k < start; ++k) {
    const Entry& e = entries_[k];
    if (e.op == SurfaceOp::SelectPen) pen = e.index;
    if (e.op == SurfaceOp::SelectBrush) brush = e.index;
    if (e.op == SurfaceOp::MoveTo || e.op == SurfaceOp::LineTo) position = e.index;
  }
  // The state the kept pieces are written from.
  std::optional<std::uint32_t> shownPen = pen;
  std::optional<std::uint32_t> shownBrush = brush;
  std::optional<std::uint32_t> shownPosition = position;
  // A drawing call with the state it is drawn in.
  struct Drawn {
    Entry entry;
    std::optional<std::uint32_t> pen;
    std::optional<std::uint32_t> brush;
    std::optional<std::uint32_t> from;  // LineTo: the position it starts at
  };
  std::vector<Drawn> drawn;
  std::vector<std::size_t> pieceEnds;  // one past each piece's last drawing call in drawn
  for (std::size_t k = start; k < entries_.size(); ++k) {
    const Entry& e = entries_[k];
    switch (e.op) {
      case SurfaceOp::SelectPen:
        pen = e.index;
        break;
      case SurfaceOp::SelectBrush:
        brush = e.index;
        break;
      case SurfaceOp::MoveTo:
        position = e.index;
        break;
      case SurfaceOp::LineTo:
        // A line needs only its pen and where it starts; its end becomes the new position for the
        // next LineTo.
        drawn.push_back({e, pen, std::nullopt, position});
        position = e.index;
        break;
      case SurfaceOp::Polygon:
      case SurfaceOp::Rectangle:
      case SurfaceOp::Ellipse:
        // A closed figure ends the current piece; pieceEnds holds one past its index in drawn.
        drawn.push_back({e, pen, brush, std::nullopt});
        pieceEnds.push_back(drawn.size());
        break;
      // SelectFont, SetTextColor, TextOut and Polyline are not handled here, so any of them leaves
      // the whole batch exactly as recorded.
      default:  // text or fonts in a batch: its calls stay as they are
        return;
    }
  }
  // Lines after the last figure form one more piece, and a batch with no figure at all becomes a
  // single piece (empty when nothing was drawn), so it never compacts.
  if (pieceEnds.empty() || pieceEnds.back() != drawn.size()) pieceEnds.push_back(drawn.size());

  const Pen noPen{};
  const Brush noBrush{};
  const Point origin{};
  // The key holds argument values, not table indices, because one pen selected twice with another
  // in between gets two indices. A missing pen, brush or start position is keyed as a default Pen,
  // a default Brush or the origin.
  const auto pieceKey = [&](std::size_t first, std::size_t end) {
    std::string key;
    for (std::size_t d = first; d < end; ++d) {
      const Drawn& c = drawn[d];
      AddBytes(key, c.entry.op);
      AddPen(key, c.pen ? pens_[*c.pen] : noPen);
      switch (c.entry.op) {
        case SurfaceOp::LineTo:
          AddBytes(key, c.from ? points_[*c.from] : origin);
          AddBytes(key, points_[c.entry.index]);
          break;
        case SurfaceOp::Polygon: {
          AddBrush(key, c.brush ? brushes_[*c.brush] : noBrush);
          const PolygonRun& run = polygons_[c.entry.index];
          AddBytes(key, run.count);
          for (std::uint32_t i = 0; i < run.count; ++i) {
            AddBytes(key, polygonPoints_[run.first + i]);
          }
          break;
        }
        default:  // Rectangle, Ellipse
          AddBrush(key, c.brush ? brushes_[*c.brush] : noBrush);
          AddBytes(key, boxes_[c.entry.index]);
          break;
      }
    }
    return key;
  };
  // The last piece of each key, and each piece's entry in that table (its nodes stay put).
  std::unordered_map<std::string, std::size_t> last;
  std::vector<const std::size_t*> lastOf(pieceEnds.size());
  // A later piece with the same key overwrites the slot, so each slot ends up holding its last
  // piece. The pointers stay valid because rehashing an unordered_map does not move its elements.
  // Example: pieces A, B, A again leave A's slot at 2, and piece 0 is found to be covered.
  for (std::size_t p = 0, first = 0; p < pieceEnds.size(); first = pieceEnds[p++]) {
    std::size_t& slot = last[pieceKey(first, pieceEnds[p])];
    slot = p;
    lastOf[p] = &slot;
  }
  // Every piece has its own key, so nothing is covered and the entries stay as recorded.
  if (last.size() == pieceEnds.size()) return;  // no copies

  // The end state is read before the entries are cut back to start, so the pen, brush and position
  // after the batch can be restored at the end.
  const std::optional<std::uint32_t> endPen = pen;
  const std::optional<std::uint32_t> endBrush = brush;
  const std::optional<std::uint32_t> endPosition = position;
  // Only the entries are cut; the argument tables keep their contents, so the rewritten calls
  // reuse the indices they were recorded with.
  entries_.resize(start);
  // A select is written only when the pen wanted differs in value from the one in force. When no
  // pen was ever selected, nothing is written.
  const auto selectPen = [&](const std::optional<std::uint32_t>& wanted) {
    if (wanted && (!shownPen || !(pens_[*shownPen] == pens_[*wanted]))) {
      Keep(SurfaceOp::SelectPen, *wanted);
      shownPen = wanted;
    }
  };
  const auto selectBrush = [&](const std::optional<std::uint32_t>& wanted) {
    if (wanted && (!shownBrush || !(brushes_[*shownBrush] == brushes_[*wanted]))) {
      Keep(SurfaceOp::SelectBrush, *wanted);
      shownBrush = wanted;
    }
  };
  // Positions are compared by value. A line whose start was never set is keyed from the origin, so
  // when the origin is wanted and another position is in force, the origin is added to points_ to
  // give the MoveTo an index.
  const auto moveTo = [&](const std::optional<std::uint32_t>& wanted) {
    const Point at = wanted ? points_[*wanted] : origin;
    const Point shown = shownPosition ? points_[*shownPosition] : origin;
    if (!(at == shown)) {
      if (!wanted) {
        points_.push_back(origin);
        Keep(SurfaceOp::MoveTo, points_.size() - 1);
        shownPosition = IndexOf(points_.size() - 1);
        return;
      }
      Keep(SurfaceOp::MoveTo, *wanted);
      shownPosition = wanted;
    }
  };
  // Pieces are written in their original order, and a piece is skipped when its key's slot names a
  // later piece.
  for (std::size_t p = 0, first = 0; p < pieceEnds.size(); first = pieceEnds[p++]) {
    if (*lastOf[p] != p) continue;
    for (std::size_t d = first; d < pieceEnds[p]; ++d) {
      const Drawn& c = drawn[d];
      selectPen(c.pen);
      if (c.entry.op == SurfaceOp::LineTo) {
        moveTo(c.from);
        // After a line the position is its end point, so the next line of the piece needs no
        // MoveTo when it starts there.
        shownPosition = c.entry.index;
      } else {
        selectBrush(c.brush);
      }
      entries_.push_back(c.entry);
    }
  }
  // The state in force after the batch is put back, so calls kept after it draw as they would have
  // without compaction.
  selectPen(endPen);
  selectBrush(endBrush);
  moveTo(endPosition);
}

void CanvasRecorder::Keep(SurfaceOp op, std::size_t index) {
  entries_.push_back(Entry{op, IndexOf(index)});
}

// Every entry index points into these tables, so all of them are emptied together with the
// entries.
void CanvasRecorder::Forget() {
  entries_.clear();
  colours_.clear();
  pens_.clear();
  brushes_.clear();
  fonts_.clear();
  points_.clear();
  polygons_.clear();
  polygonPoints_.clear();
  polylines_.clear();
  polylinePoints_.clear();
  boxes_.clear();
  texts_.clear();
}

// Everything kept before is painted over, so it is forgotten, and any open batch loses its start.
// The background then becomes colour 0 of the new picture.
void CanvasRecorder::Clear(Colour background) {
  if (behind_ != nullptr) behind_->Clear(background);
  Forget();
  batchStart_.reset();
  colours_.push_back(background);
  Keep(SurfaceOp::Clear, colours_.size() - 1);
}

// A marker selects the same pen and brush again and again: an argument equal to the last one
// kept is shared.
void CanvasRecorder::SelectPen(const Pen& pen) {
  if (behind_ != nullptr) behind_->SelectPen(pen);
  // Only the last pen kept is compared: selecting pens A, B, A stores three pens, while A, A, A
  // stores one.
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
  // Text colours are always appended; the colours table is not shared the way pens, brushes and
  // fonts are.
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
  // Each polygon is a run in one flat point table. Polygons of 3 and then 4 points give the runs
  // {0, 3} and {3, 4}.
  polygons_.push_back(PolygonRun{IndexOf(polygonPoints_.size()), IndexOf(points.size())});
  polygonPoints_.insert(polygonPoints_.end(), points.begin(), points.end());
  Keep(SurfaceOp::Polygon, polygons_.size() - 1);
}

void CanvasRecorder::Polyline(std::span<const PointF> points) {
  if (behind_ != nullptr) behind_->Polyline(points);
  polylines_.push_back(PolygonRun{IndexOf(polylinePoints_.size()), IndexOf(points.size())});
  polylinePoints_.insert(polylinePoints_.end(), points.begin(), points.end());
  Keep(SurfaceOp::Polyline, polylines_.size() - 1);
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

// When count is not below the number of entries, nothing changes.
void CanvasRecorder::KeepFirst(std::size_t count) {
  if (count >= entries_.size()) return;
  entries_.resize(count);
  // Each table keeps the arguments up to the last one a call still kept uses.
  std::size_t colours = 0, pens = 0, brushes = 0, fonts = 0, points = 0, polygons = 0,
              polylines = 0, boxes = 0, texts = 0;
  for (const Entry& e : entries_) {
    const std::size_t used = std::size_t{e.index} + 1;
    switch (e.op) {
      case SurfaceOp::Clear:
      case SurfaceOp::SetTextColor:
        colours = std::max(colours, used);
        break;
      case SurfaceOp::SelectPen:
        pens = std::max(pens, used);
        break;
      case SurfaceOp::SelectBrush:
        brushes = std::max(brushes, used);
        break;
      case SurfaceOp::SelectFont:
        fonts = std::max(fonts, used);
        break;
      case SurfaceOp::MoveTo:
      case SurfaceOp::LineTo:
        points = std::max(points, used);
        break;
      case SurfaceOp::Polygon:
        polygons = std::max(polygons, used);
        break;
      case SurfaceOp::Polyline:
        polylines = std::max(polylines, used);
        break;
      case SurfaceOp::Rectangle:
      case SurfaceOp::Ellipse:
        boxes = std::max(boxes, used);
        break;
      case SurfaceOp::TextOut:
        texts = std::max(texts, used);
        break;
    }
  }
  colours_.resize(colours);
  pens_.resize(pens);
  brushes_.resize(brushes);
  fonts_.resize(fonts);
  points_.resize(points);
  // The point table is cut where the last kept run ends: if the last kept run is {3, 4}, seven
  // points stay.
  polygonPoints_.resize(polygons == 0 ? 0
                                      : polygons_[polygons - 1].first +
                                            std::size_t{polygons_[polygons - 1].count});
  polygons_.resize(polygons);
  polylinePoints_.resize(polylines == 0 ? 0
                                        : polylines_[polylines - 1].first +
                                              std::size_t{polylines_[polylines - 1].count});
  polylines_.resize(polylines);
  boxes_.resize(boxes);
  texts_.resize(texts);
}

// Polygons and polylines are handed over as subspans of their flat point tables, so no points are
// copied here.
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
      case SurfaceOp::Polyline: {
        const PolygonRun& run = polylines_[e.index];
        target.Polyline(std::span<const PointF>(polylinePoints_).subspan(run.first, run.count));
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

// SurfaceCall records are built only here, by replaying the compact entries onto a
// RecordingSurface and taking what it recorded.
std::vector<SurfaceCall> CanvasRecorder::Calls() const {
  RecordingSurface calls;
  ReplayOn(calls);
  return calls.TakeCalls();
}

// The size passed in is stored with the calls as given; no call is scaled to it.
CanvasPicture CanvasRecorder::Picture(std::int32_t width, std::int32_t height) const {
  return CanvasPicture{width, height, Calls()};
}

// MoveTo, LineTo and TextOut take the first entry of call.points, so each such record must hold at
// least one point. Polylines are drawn from the fractional points.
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
      case SurfaceOp::Polyline:
        target.Polyline(call.fractional);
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
