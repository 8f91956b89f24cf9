// The enhanced-metafile records that the metafile surface writes, built by libUEMF. Only
// UemfRecords.cpp includes libUEMF's C headers, whose unprefixed macros stay out of the rest of
// the program; the functions here take and return plain values and record bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "render/DrawingSurface.h"

namespace sn::out::emr {

// Record types as they appear in the records' first field.
enum class Type : std::uint32_t {
  Header = 1,
  Polygon = 3,
  Eof = 14,
  SetMapMode = 17,
  SetBkMode = 18,
  SetTextAlign = 22,
  SetTextColor = 24,
  MoveToEx = 27,
  SelectObject = 37,
  CreatePen = 38,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  Rectangle = 43,
  LineTo = 54,
  ExtCreateFontIndirectW = 82,
  ExtTextOutA = 83,
  Polygon16 = 86,
};

inline constexpr std::uint32_t kMapModeHiMetric = 3;  // MM_HIMETRIC: 0.01 mm, y upwards
inline constexpr std::uint32_t kTransparent = 1;      // SetBkMode: text keeps the background
inline constexpr std::uint32_t kBrushSolid = 0;
inline constexpr std::uint32_t kBrushNull = 1;

// Stock objects, selected to release the drawing's own objects before they are deleted.
inline constexpr std::uint32_t kStockWhiteBrush = 0x80000000;
inline constexpr std::uint32_t kStockBlackPen = 0x80000007;
inline constexpr std::uint32_t kStockSystemFont = 0x8000000D;

// The reference device written into the header: its size in pixels and in millimetres.
struct ReferenceDevice {
  std::int32_t widthPixels{0};
  std::int32_t heightPixels{0};
  std::int32_t widthMillimetres{0};
  std::int32_t heightMillimetres{0};
};

// The fields of a logical font; width, orientation, strike-out, precisions, quality and pitch
// are 0.
struct FontFields {
  std::int32_t height{0};
  std::int32_t escapement{0};
  std::int32_t weight{0};
  bool italic{false};
  bool underline{false};
  std::uint8_t charSet{128};
  std::string_view faceName;  // ASCII, at most 31 characters are kept
};

// The header with frame and bounds; its byte, record and handle counts are patched by
// PatchHeader once the recording is complete.
std::string Header(const Box& boundsPixels, const Box& frameHundredthsMm, const ReferenceDevice&);
void PatchHeader(std::string& file, std::uint32_t records, std::uint16_t handles);

std::string SetMapMode(std::uint32_t mode);
std::string SetBkMode(std::uint32_t mode);
std::string SetTextAlign(std::uint32_t align);
std::string SetTextColor(Colour colour);
std::string CreatePen(std::uint32_t handle, std::uint32_t style, std::int32_t width, Colour colour);
std::string CreateBrushIndirect(std::uint32_t handle, std::uint32_t style, Colour colour);
std::string ExtCreateFontIndirectW(std::uint32_t handle, const FontFields& font);
std::string SelectObject(std::uint32_t handle);
std::string DeleteObject(std::uint32_t handle);
std::string MoveToEx(Point p);
std::string LineTo(Point p);
// A polygon in 16-bit coordinates when every point fits, else in 32-bit coordinates.
std::string Polygon(const Box& boundsPixels, std::span<const Point> points);
std::string Rectangle(const Box& box);
std::string Ellipse(const Box& box);
// Text in the Japanese code page at the reference point, one advance per byte in logical units;
// the graphics mode is compatible, with scale the size of a device pixel in 0.01 mm.
std::string ExtTextOutA(Point reference,
                        std::string_view bytes,
                        std::span<const std::int32_t> advances,
                        float scale);
std::string Eof();

// Reading back: the type and size of the record at offset, false when no whole record is there.
bool RecordAt(std::string_view file, std::size_t offset, Type& type, std::uint32_t& size);

// libUEMF's own check that a record's fields and variable parts lie within its size.
bool RecordIsSound(std::string_view record);

}  // namespace sn::out::emr
