// Reading an enhanced metafile back for the tests: each record decoded into its fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "render/DrawingSurface.h"
#include "render/UemfRecords.h"

namespace sn::test {

using Type = EmrType;

// One record decoded. Only the fields its type uses are filled and the rest keep their defaults.
// raw keeps the record's own bytes so that a test can read any other field by offset.
struct EmfRecord {
  Type type{Type::Header};
  std::string raw;
  std::uint32_t handle{0};       // object records
  std::uint32_t value{0};        // modes, alignment, colours, pen and brush style
  std::int32_t width{0};         // pen width
  Colour colour{0};              // pen and brush colour, text colour
  std::vector<Point> points;     // MoveToEx, LineTo, polygons, text reference point
  Box box;                       // Rectangle, Ellipse, Header frame
  LogicalFont font;              // ExtCreateFontIndirectW (charSet in value)
  std::string text;              // ExtTextOutA, code-page bytes
  std::vector<std::int32_t> dx;  // ExtTextOutA
};

// Copies the bytes at offset at into the value with memcpy, so an unaligned offset inside the
// record is fine. The caller must keep at plus the width within b.
inline std::uint32_t U32(std::string_view b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline std::int32_t I32(std::string_view b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline std::int16_t I16(std::string_view b, std::size_t at) {
  std::int16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Every record of the file in order; an unreadable record ends the list.
inline std::vector<EmfRecord> ReadEmf(std::string_view file) {
  std::vector<EmfRecord> records;
  std::size_t at = 0;
  Type type;
  std::uint32_t size;
  while (EmrRecordAt(file, at, type, size)) {
    EmfRecord r;
    r.type = type;
    // The record is copied out so that every offset below counts from its own start. Bytes 0 to 7
    // hold the record's type and size, so offset 8 is its first field.
    r.raw = std::string(file.substr(at, size));
    const std::string_view b = r.raw;
    switch (type) {
      case Type::Header:
        r.box = {I32(b, 24), I32(b, 28), I32(b, 32), I32(b, 36)};
        break;
      case Type::SetMapMode:
      case Type::SetBkMode:
      case Type::SetTextAlign:
      case Type::SetTextColor:
        // The one word after type and size is stored both as value and as colour, because for
        // SetTextColor it is a colour and for the other three a mode.
        r.value = U32(b, 8);
        r.colour = U32(b, 8);
        break;
      case Type::MoveToEx:
      case Type::LineTo:
        r.points = {{I32(b, 8), I32(b, 12)}};
        break;
      case Type::SelectObject:
      case Type::DeleteObject:
        r.handle = U32(b, 8);
        break;
      case Type::CreatePen:
        r.handle = U32(b, 8);
        r.value = U32(b, 12);
        // The pen width is the x of a point; the y at offset 20 is skipped.
        r.width = I32(b, 16);
        r.colour = U32(b, 24);
        break;
      case Type::CreateBrushIndirect:
        r.handle = U32(b, 8);
        r.value = U32(b, 12);
        r.colour = U32(b, 16);
        break;
      case Type::ExtCreateFontIndirectW:
        r.handle = U32(b, 8);
        r.font.height = I32(b, 12);
        r.font.escapement = I32(b, 20);
        r.font.weight = I32(b, 28);
        r.font.italic = b[32] != 0;
        r.font.underline = b[33] != 0;
        // The character set byte goes into value, as the field comments say.
        r.value = static_cast<unsigned char>(b[35]);
        // The face name is stored as 16-bit units, of which only the low byte is kept. Reading
        // stops after 32 units or at the first unit whose low byte is zero, so "Times" gives the
        // bytes T, i, m, e, s.
        for (std::size_t k = 0; k < 32 && b[40 + 2 * k] != 0; ++k) r.font.faceName += b[40 + 2 * k];
        break;
      case Type::Rectangle:
      case Type::Ellipse:
        r.box = {I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20)};
        break;
      case Type::Polygon16:
        // The point count sits at 24, after the bounds box at 8 to 23, and each point takes 4
        // bytes: point 2 reads x at 36 and y at 38.
        for (std::uint32_t k = 0; k < U32(b, 24); ++k) {
          r.points.push_back({I16(b, 28 + 4 * k), I16(b, 30 + 4 * k)});
        }
        break;
      case Type::Polygon:
        for (std::uint32_t k = 0; k < U32(b, 24); ++k) {
          // Points here take 8 bytes each: point 1 reads x at 36 and y at 40.
          r.points.push_back({I32(b, 28 + 8 * k), I32(b, 32 + 8 * k)});
        }
        break;
      case Type::ExtTextOutA: {
        r.value = U32(b, 24);  // graphics mode
        r.points = {{I32(b, 36), I32(b, 40)}};
        const std::uint32_t n = U32(b, 44);
        // The string and advance offsets, at 48 and 72, are counted from the record's start. One
        // advance is read per byte, so the code-page text "\x83\xD0a" has n = 3 and three
        // advances.
        r.text = std::string(b.substr(U32(b, 48), n));
        for (std::uint32_t k = 0; k < n; ++k) r.dx.push_back(I32(b, U32(b, 72) + 4 * k));
        break;
      }
      default:
        break;
    }
    records.push_back(std::move(r));
    at += size;
  }
  return records;
}

// What a metafile draws, replayed from its records: lines with the pen in effect, texts with
// the font, alignment and colour in effect, figures with pen and brush.
struct DrawnLine {
  Point from;
  Point to;
  std::int32_t width{0};
  Colour colour{0};
  friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};
struct DrawnText {
  Point at;
  std::string text;  // code-page bytes
  std::uint32_t align{0};
  LogicalFont font;
  Colour colour{0};
  std::size_t record{0};  // index of the text record
};
struct DrawnFigure {
  Type type{Type::Rectangle};
  Box box;
  std::vector<Point> points;
  std::int32_t penWidth{0};
  Colour penColour{0};
  Colour brushColour{0};
  std::size_t record{0};
};
struct Drawing {
  std::vector<DrawnLine> lines;
  std::vector<DrawnText> texts;
  std::vector<DrawnFigure> figures;
  std::vector<std::size_t> lineRecords;  // index of each line's LineTo record
};

// Walks the records in order, keeping the state a player would: created objects by handle, the
// selected pen, brush and font, the alignment, the text colour and the current position.
inline Drawing Replay(const std::vector<EmfRecord>& records) {
  Drawing d;
  // Handles of 64 or more are neither stored nor selected, so selecting one leaves the current
  // pen, brush or font as it was.
  std::vector<const EmfRecord*> objects(64, nullptr);
  const EmfRecord* pen = nullptr;
  const EmfRecord* brush = nullptr;
  const EmfRecord* font = nullptr;
  std::uint32_t align = 0;
  Colour textColour = 0;
  Point position;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const EmfRecord& r = records[i];
    switch (r.type) {
      case Type::CreatePen:
      case Type::CreateBrushIndirect:
      case Type::ExtCreateFontIndirectW:
        // Creating only stores the record. A later record created under the same handle replaces
        // it, so a reused handle finds the newer object, while DeleteObject changes nothing.
        if (r.handle < objects.size()) objects[r.handle] = &r;
        break;
      case Type::SelectObject:
        if (r.handle < objects.size() && objects[r.handle] != nullptr) {
          // The slot is chosen by the creating record's type; anything that is not a pen or a
          // brush is taken as the font.
          const EmfRecord* o = objects[r.handle];
          (o->type == Type::CreatePen             ? pen
           : o->type == Type::CreateBrushIndirect ? brush
                                                  : font) = o;
        }
        break;
      case Type::SetTextAlign:
        align = r.value;
        break;
      case Type::SetTextColor:
        textColour = r.colour;
        break;
      case Type::MoveToEx:
        position = r.points[0];
        break;
      case Type::LineTo:
        // With no pen selected, width and colour are 0. The position moves to the end point, so
        // MoveTo(10,-20), LineTo(30,-40), LineTo(50,-60) gives two connected lines.
        d.lines.push_back({position, r.points[0], pen ? pen->width : 0, pen ? pen->colour : 0});
        d.lineRecords.push_back(i);
        position = r.points[0];
        break;
      case Type::ExtTextOutA:
        d.texts.push_back(
            {r.points[0], r.text, align, font ? font->font : LogicalFont{}, textColour, i});
        break;
      case Type::Rectangle:
      case Type::Ellipse:
      case Type::Polygon16:
      case Type::Polygon:
        // Rectangles and ellipses fill box and polygons fill points; the other field stays at its
        // default.
        d.figures.push_back({r.type, r.box, r.points, pen ? pen->width : 0, pen ? pen->colour : 0,
                             brush ? brush->colour : 0, i});
        break;
      default:
        break;
    }
  }
  return d;
}

}  // namespace sn::test
