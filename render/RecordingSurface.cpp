// The recording drawing surface of the tests.
#include "render/RecordingSurface.h"

#include <cstdio>

#include "core/NumberText.h"

namespace sn {

namespace {

// Only op is set. Every other field keeps its default, so calls of one operation compare equal
// when their recorded fields match.
SurfaceCall Call(SurfaceOp op) {
  SurfaceCall call;
  call.op = op;
  return call;
}

// The digits follow the stored value's own byte order masked to 24 bits, not red-green-blue:
// 0x123456 gives "#123456".
std::string Hex(Colour colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
  return buffer;
}

std::string PointText(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

std::string BoxText(const Box& b) {
  return std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.right) +
         " " + std::to_string(b.bottom);
}

// An align outside the three enumerators falls through the switch and is written as "?".
const char* AlignText(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return "left";
    case TextAlign::Right:
      return "right";
    case TextAlign::Centre:
      return "centre";
  }
  return "?";
}

}  // namespace

// Each device call appends one SurfaceCall in call order. Nothing is filtered, so a pen selected
// twice in a row is recorded twice.
void RecordingSurface::Clear(Colour background) {
  SurfaceCall call = Call(SurfaceOp::Clear);
  call.colour = background;
  calls_.push_back(std::move(call));
}

void RecordingSurface::SelectPen(const Pen& pen) {
  SurfaceCall call = Call(SurfaceOp::SelectPen);
  call.pen = pen;
  calls_.push_back(std::move(call));
}

void RecordingSurface::SelectBrush(const Brush& brush) {
  SurfaceCall call = Call(SurfaceOp::SelectBrush);
  call.brush = brush;
  calls_.push_back(std::move(call));
}

void RecordingSurface::SelectFont(const LogicalFont& font) {
  SurfaceCall call = Call(SurfaceOp::SelectFont);
  call.font = font;
  calls_.push_back(std::move(call));
}

void RecordingSurface::SetTextColor(Colour colour) {
  SurfaceCall call = Call(SurfaceOp::SetTextColor);
  call.colour = colour;
  calls_.push_back(std::move(call));
}

void RecordingSurface::MoveTo(Point p) {
  SurfaceCall call = Call(SurfaceOp::MoveTo);
  call.points.push_back(p);
  calls_.push_back(std::move(call));
}

void RecordingSurface::LineTo(Point p) {
  SurfaceCall call = Call(SurfaceOp::LineTo);
  call.points.push_back(p);
  calls_.push_back(std::move(call));
}

void RecordingSurface::Polygon(std::span<const Point> points) {
  SurfaceCall call = Call(SurfaceOp::Polygon);
  call.points.assign(points.begin(), points.end());
  calls_.push_back(std::move(call));
}

// Polyline keeps its fractional points as given, in fractional, and leaves points empty.
void RecordingSurface::Polyline(std::span<const PointF> points) {
  SurfaceCall call = Call(SurfaceOp::Polyline);
  call.fractional.assign(points.begin(), points.end());
  calls_.push_back(std::move(call));
}

void RecordingSurface::Rectangle(const Box& box) {
  SurfaceCall call = Call(SurfaceOp::Rectangle);
  call.box = box;
  calls_.push_back(std::move(call));
}

void RecordingSurface::Ellipse(const Box& box) {
  SurfaceCall call = Call(SurfaceOp::Ellipse);
  call.box = box;
  calls_.push_back(std::move(call));
}

void RecordingSurface::TextOut(Point p, std::string_view text, TextAlign align) {
  SurfaceCall call = Call(SurfaceOp::TextOut);
  call.points.push_back(p);
  call.text = std::string(text);
  call.align = align;
  calls_.push_back(std::move(call));
}

// Replays the calls with a pen and position that start at their defaults. A LineTo before any
// MoveTo therefore starts from a default Point. Each LineTo moves the position to its end: MoveTo
// 0 0, LineTo 5 0, LineTo 5 5 gives two lines, 0 0 to 5 0 and 5 0 to 5 5.
std::vector<RecordedLine> RecordingSurface::Lines() const {
  std::vector<RecordedLine> lines;
  Pen pen;
  Point position;
  for (const SurfaceCall& call : calls_) {
    if (call.op == SurfaceOp::SelectPen) pen = call.pen;
    if (call.op == SurfaceOp::MoveTo) position = call.points.front();
    if (call.op == SurfaceOp::LineTo) {
      lines.push_back(RecordedLine{position, call.points.front(), pen});
      position = call.points.front();
    }
  }
  return lines;
}

// Only the pen is tracked; a polyline neither reads nor moves the position that Lines follows.
std::vector<RecordedPolyline> RecordingSurface::Polylines() const {
  std::vector<RecordedPolyline> polylines;
  Pen pen;
  for (const SurfaceCall& call : calls_) {
    if (call.op == SurfaceOp::SelectPen) pen = call.pen;
    if (call.op == SurfaceOp::Polyline) polylines.push_back(RecordedPolyline{call.fractional, pen});
  }
  return polylines;
}

// The font starts at its default and the colour at black. A Clear resets neither, so both carry
// over from earlier pictures in the list.
std::vector<RecordedText> RecordingSurface::Texts() const {
  std::vector<RecordedText> texts;
  LogicalFont font;
  Colour colour = kBlack;
  for (const SurfaceCall& call : calls_) {
    if (call.op == SurfaceOp::SelectFont) font = call.font;
    if (call.op == SurfaceOp::SetTextColor) colour = call.colour;
    if (call.op == SurfaceOp::TextOut) {
      texts.push_back(RecordedText{call.points.front(), call.text, call.align, font, colour});
    }
  }
  return texts;
}

// A polygon's corners are in points and a rectangle's or ellipse's corners are in box. The other
// field is left empty or default, and the current pen and brush are copied into each figure.
std::vector<RecordedFigure> RecordingSurface::Figures() const {
  std::vector<RecordedFigure> figures;
  Pen pen;
  Brush brush;
  for (const SurfaceCall& call : calls_) {
    if (call.op == SurfaceOp::SelectPen) pen = call.pen;
    if (call.op == SurfaceOp::SelectBrush) brush = call.brush;
    if (call.op == SurfaceOp::Polygon || call.op == SurfaceOp::Rectangle ||
        call.op == SurfaceOp::Ellipse) {
      figures.push_back(RecordedFigure{call.op, call.points, call.box, pen, brush});
    }
  }
  return figures;
}

// A SelectFont of height -12, escapement 0, weight 700, italic, face Arial reads "SelectFont -12 0
// 700 italic Arial". Underline is added after italic in the same way.
std::string RecordingSurface::Describe(const SurfaceCall& call) {
  switch (call.op) {
    case SurfaceOp::Clear:
      return "Clear " + Hex(call.colour);
    case SurfaceOp::SelectPen:
      return std::string("SelectPen ") + (call.pen.style == PenStyle::Null ? "null " : "solid ") +
             std::to_string(call.pen.width) + " " + Hex(call.pen.colour);
    case SurfaceOp::SelectBrush:
      return std::string("SelectBrush ") + (call.brush.hollow ? "hollow" : Hex(call.brush.colour));
    case SurfaceOp::SelectFont:
      return "SelectFont " + std::to_string(call.font.height) + " " +
             std::to_string(call.font.escapement) + " " + std::to_string(call.font.weight) +
             (call.font.italic ? " italic" : "") + (call.font.underline ? " underline" : "") + " " +
             call.font.faceName;
    case SurfaceOp::SetTextColor:
      return "SetTextColor " + Hex(call.colour);
    case SurfaceOp::MoveTo:
      return "MoveTo " + PointText(call.points.front());
    case SurfaceOp::LineTo:
      return "LineTo " + PointText(call.points.front());
    case SurfaceOp::Polygon: {
      std::string text = "Polygon";
      for (const Point& p : call.points) text += " " + PointText(p);
      return text;
    }
    case SurfaceOp::Polyline: {
      std::string text = "Polyline";
      for (const PointF& p : call.fractional) {
        text += " " + FormatShortest(p.x) + " " + FormatShortest(p.y);
      }
      return text;
    }
    case SurfaceOp::Rectangle:
      return "Rectangle " + BoxText(call.box);
    case SurfaceOp::Ellipse:
      return "Ellipse " + BoxText(call.box);
    case SurfaceOp::TextOut:
      return "TextOut " + PointText(call.points.front()) + " " + AlignText(call.align) + " \"" +
             call.text + "\"";
  }
  // Reached only by an op outside the enum.
  return "?";
}

// Each call gives one line ending in a newline, so an empty list gives an empty string.
std::string RecordingSurface::Dump() const {
  std::string text;
  for (const SurfaceCall& call : calls_) {
    text += Describe(call);
    text += '\n';
  }
  return text;
}

}  // namespace sn
