// A drawing surface that records every device call as a list of SurfaceCall values. The canvas
// recorder replays its kept picture into one to hand the calls of the present picture to the
// diagram exports and the diagram window (CanvasRecorder::Calls, CanvasPicture), and the tests
// read back through it what the diagram drew: lines, figures, pens, fonts and texts. Standard
// library and core only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/DrawingSurface.h"

namespace sn {

enum class SurfaceOp {
  Clear,
  SelectPen,
  SelectBrush,
  SelectFont,
  SetTextColor,
  MoveTo,
  LineTo,
  Polygon,
  Polyline,
  Rectangle,
  Ellipse,
  TextOut
};

// One recorded device call; only the fields of its operation carry meaning.
struct SurfaceCall {
  SurfaceOp op{SurfaceOp::Clear};
  std::vector<Point> points;         // MoveTo, LineTo, TextOut: one point; Polygon: its vertices
  std::vector<PointF> fractional;    // Polyline: its points
  Box box;                           // Rectangle, Ellipse
  Pen pen;                           // SelectPen
  Brush brush;                       // SelectBrush
  LogicalFont font;                  // SelectFont
  Colour colour{0};                  // Clear, SetTextColor
  std::string text;                  // TextOut, UTF-8
  TextAlign align{TextAlign::Left};  // TextOut
  friend bool operator==(const SurfaceCall&, const SurfaceCall&) = default;
};

// A line drawn by MoveTo and LineTo, with the pen it was drawn with.
struct RecordedLine {
  Point from;
  Point to;
  Pen pen;
  friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

// A polyline with the pen it was drawn with.
struct RecordedPolyline {
  std::vector<PointF> points;
  Pen pen;
};

// A text with the font, colour and alignment in effect.
struct RecordedText {
  Point at;
  std::string text;
  TextAlign align{TextAlign::Left};
  LogicalFont font;
  Colour colour{0};
};

// A polygon, rectangle or ellipse with the pen and brush in effect.
struct RecordedFigure {
  SurfaceOp op{SurfaceOp::Polygon};
  std::vector<Point> points;  // Polygon
  Box box;                    // Rectangle, Ellipse
  Pen pen;
  Brush brush;
};

class RecordingSurface : public DrawingSurface {
 public:
  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogicalFont& font) override;
  void SetTextColor(Colour colour) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polygon(std::span<const Point> points) override;
  void Polyline(std::span<const PointF> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  void TextOut(Point p, std::string_view text, TextAlign align) override;

  const std::vector<SurfaceCall>& Calls() const { return calls_; }
  void Reset() { calls_.clear(); }
  // Hands the calls over and starts afresh.
  std::vector<SurfaceCall> TakeCalls() { return std::exchange(calls_, {}); }

  // The calls replayed into lines, texts and closed figures with the state each was drawn in.
  std::vector<RecordedLine> Lines() const;
  std::vector<RecordedPolyline> Polylines() const;
  std::vector<RecordedText> Texts() const;
  std::vector<RecordedFigure> Figures() const;

  // One readable line per call, e.g. "LineTo 362 13" or "SelectPen solid 1 #000000".
  std::string Dump() const;
  static std::string Describe(const SurfaceCall& call);

 private:
  std::vector<SurfaceCall> calls_;
};

}  // namespace sn
