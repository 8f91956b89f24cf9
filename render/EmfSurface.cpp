// The drawing surface that records an enhanced metafile.
#include "render/EmfSurface.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "core/CodePage932.h"
#include "render/GlyphMetrics.h"
#include "render/UemfRecords.h"

namespace sn {

std::vector<std::int32_t> ByteAdvances(const LogicalFont& font, std::string_view utf8Text) {
  // One entry per character, each holding its code point and its encoded bytes; the advances are
  // measured on the code points.
  const auto characters = EncodeCodePage932(utf8Text);
  std::u32string codePoints;
  for (const auto& c : characters) codePoints += c.codePoint;
  const auto advances = CharacterAdvances(font, codePoints);
  std::vector<std::int32_t> bytes;
  double position = 0;
  auto placed = std::int32_t{0};
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // Rounding the running position rather than each advance keeps rounding errors from adding up.
    // For example, advances of 5.4 each give positions 5.4, 10.8 and 16.2, rounded to 5, 11 and
    // 16, so the bytes get 5, 6 and 5.
    position += advances[i];
    const auto next = static_cast<std::int32_t>(std::nearbyint(position));
    bytes.push_back(next - placed);
    placed = next;
    // Adds a 0 for each extra byte of the character, so the array has one entry per encoded byte.
    bytes.resize(bytes.size() + characters[i].bytes.size() - 1, 0);
  }
  return bytes;
}

EmfSurface::EmfSurface(const Box& frameHundredthsMm)
    : frame_(frameHundredthsMm), dc_(frameHundredthsMm) {}

void EmfSurface::SetMapMode(std::uint32_t mode) {
  // Kept so that Clear knows whether to negate the frame's y coordinates.
  mapMode_ = mode;
  dc_.SetMapMode(mode);
}

void EmfSurface::Replace(std::optional<std::uint32_t>& current, std::uint32_t created) {
  // The new object is selected before the old one is deleted, so a deleted object is never
  // selected; on the first selection current is empty and nothing is deleted.
  dc_.SelectObject(created);
  if (current) dc_.DeleteObject(*current);
  current = created;
}

void EmfSurface::Clear(Colour background) {
  // A frame-sized box in the background colour, without outline; the selection is kept.
  const auto pen = dc_.CreatePen(PenStyle::Null, 0, background);
  const auto brush = dc_.CreateBrush(Brush{background, false});
  dc_.SelectObject(pen);
  dc_.SelectObject(brush);
  // With y upwards the frame lies below the origin: {0, 0, 13800, 10000} is drawn as {0, 0, 13800,
  // -10000}.
  const std::int32_t sign = mapMode_ == kMapModeHiMetric ? -1 : 1;
  dc_.Rectangle({frame_.left, sign * frame_.top, frame_.right, sign * frame_.bottom});
  // The previous objects, or the stock ones, are selected again before the temporary pen and brush
  // are deleted. This frees their slots, so LiveObjects is the same as before Clear.
  dc_.SelectObject(pen_.value_or(kStockBlackPen));
  dc_.SelectObject(brush_.value_or(kStockWhiteBrush));
  dc_.DeleteObject(pen);
  dc_.DeleteObject(brush);
}

void EmfSurface::SelectPen(const Pen& pen) {
  Replace(pen_, dc_.CreatePen(pen.style, pen.width, pen.colour));
}

void EmfSurface::SelectBrush(const Brush& brush) { Replace(brush_, dc_.CreateBrush(brush)); }

void EmfSurface::SelectFont(const LogicalFont& font) {
  fontValue_ = font;
  Replace(font_, dc_.CreateFontIndirect(font));
}

void EmfSurface::SetTextColor(Colour colour) { dc_.SetTextColor(colour); }
void EmfSurface::MoveTo(Point p) { dc_.MoveToEx(p); }
void EmfSurface::LineTo(Point p) { dc_.LineTo(p); }
void EmfSurface::Polygon(std::span<const Point> points) { dc_.Polygon(points); }
void EmfSurface::Rectangle(const Box& box) { dc_.Rectangle(box); }
void EmfSurface::Ellipse(const Box& box) { dc_.Ellipse(box); }

void EmfSurface::TextOut(Point p, std::string_view text, TextAlign align) {
  // The background mode is recorded once per surface, before the first text.
  if (!transparentText_) {
    dc_.SetBkMode(kTransparent);
    transparentText_ = true;
  }
  // textAlign_ starts at 0, so a first text aligned with value 0 records no alignment.
  if (static_cast<std::int32_t>(align) != textAlign_) {
    textAlign_ = static_cast<std::int32_t>(align);
    dc_.SetTextAlign(static_cast<std::uint32_t>(textAlign_));
  }
  // Measured with the last font selected; before any SelectFont this is a default LogicalFont.
  const auto advances = ByteAdvances(fontValue_, text);
  dc_.TextOutA(p, ToCodePage932(text), advances);
}

std::string EmfSurface::Finish() {
  assert(!finished_ && "the metafile was finished twice");
  finished_ = true;
  if (pen_) {
    // A stock object replaces each created one before its deletion, so none of the deleted handles
    // stays selected.
    dc_.SelectObject(kStockBlackPen);
    dc_.DeleteObject(*pen_);
  }
  if (brush_) {
    dc_.SelectObject(kStockWhiteBrush);
    dc_.DeleteObject(*brush_);
  }
  if (font_) {
    dc_.SelectObject(kStockSystemFont);
    dc_.DeleteObject(*font_);
  }
  pen_.reset();
  brush_.reset();
  font_.reset();
  return dc_.Close();
}

}  // namespace sn
