// The enhanced-metafile records that the metafile surface writes, built by libUEMF. Only
// UemfRecords.cpp includes libUEMF's C headers, whose unprefixed macros stay out of the rest of
// the program; the functions here take and return plain values and record bytes, each named
// Emr and the record it builds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "render/DrawingSurface.h"

namespace sn {

// Record types as they appear in the records' first field.
enum class EmrType : std::uint32_t {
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
struct EmrReferenceDevice {
  std::int32_t widthPixels{0};
  std::int32_t heightPixels{0};
  std::int32_t widthMillimetres{0};
  std::int32_t heightMillimetres{0};
};

// The fields of a logical font; width, orientation, strike-out, precisions, quality and pitch
// are 0.
struct EmrFontFields {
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
std::string EmrHeader(const Box& boundsPixels,
                      const Box& frameHundredthsMm,
                      const EmrReferenceDevice&);
void EmrPatchHeader(std::string& file, std::uint32_t records, std::uint16_t handles);

std::string EmrSetMapMode(std::uint32_t mode);
std::string EmrSetBkMode(std::uint32_t mode);
std::string EmrSetTextAlign(std::uint32_t align);
std::string EmrSetTextColor(Colour colour);
std::string EmrCreatePen(std::uint32_t handle,
                         std::uint32_t style,
                         std::int32_t width,
                         Colour colour);
std::string EmrCreateBrushIndirect(std::uint32_t handle, std::uint32_t style, Colour colour);
std::string EmrExtCreateFontIndirectW(std::uint32_t handle, const EmrFontFields& font);
std::string EmrSelectObject(std::uint32_t handle);
std::string EmrDeleteObject(std::uint32_t handle);
std::string EmrMoveToEx(Point p);
std::string EmrLineTo(Point p);
// A polygon in 16-bit coordinates when every point fits, else in 32-bit coordinates.
std::string EmrPolygon(const Box& boundsPixels, std::span<const Point> points);
std::string EmrRectangle(const Box& box);
std::string EmrEllipse(const Box& box);
// Text in the Japanese code page at the reference point, one advance per byte in logical units;
// the graphics mode is compatible, with scale the size of a device pixel in 0.01 mm.
std::string EmrExtTextOutA(Point reference,
                           std::string_view bytes,
                           std::span<const std::int32_t> advances,
                           float scale);
std::string EmrEof();

// Reading back: the type and size of the record at offset, false when no whole record is there.
bool EmrRecordAt(std::string_view file, std::size_t offset, EmrType& type, std::uint32_t& size);

// libUEMF's own check that a record's fields and variable parts lie within its size.
bool EmrRecordIsSound(std::string_view record);

}  // namespace sn
