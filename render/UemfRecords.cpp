// The enhanced-metafile records that the metafile surface writes, built by libUEMF. This is the
// one source that includes libUEMF's headers.
#include "render/UemfRecords.h"

#include <uemf.h>
#include <uemf_safe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace sn {
namespace {

// Takes over a record that libUEMF allocated with malloc.
std::string Take(char* record) {
  // A null record from libUEMF gives an empty string, so every Emr function returns no bytes
  // instead of failing when a record cannot be built.
  if (record == nullptr) return {};
  // The length comes from the record's own size field in its leading U_EMR head, which counts the
  // variable parts too.
  const auto size = reinterpret_cast<const U_EMR*>(record)->nSize;
  std::string bytes(record, size);
  std::free(record);
  return bytes;
}

U_RECTL Rect(const Box& b) { return U_RECTL{b.left, b.top, b.right, b.bottom}; }
U_POINTL PointL(Point p) { return U_POINTL{p.x, p.y}; }
// Colour is 0x00BBGGRR with red in the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
U_COLORREF ColourRef(Colour c) {
  return colorref3_set(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

std::string EmrHeader(const Box& boundsPixels,
                      const Box& frameHundredthsMm,
                      const EmrReferenceDevice& device) {
  // No description string and no pixel format are written; the byte, record and handle counts are
  // left for EmrPatchHeader.
  return Take(U_EMRHEADER_set(Rect(boundsPixels), Rect(frameHundredthsMm), nullptr, 0, nullptr,
                              sizel_set(device.widthPixels, device.heightPixels),
                              sizel_set(device.widthMillimetres, device.heightMillimetres), 0));
}

// A file shorter than a header is left untouched.
void EmrPatchHeader(std::string& file, std::uint32_t records, std::uint16_t handles) {
  if (file.size() < sizeof(U_EMRHEADER)) return;
  U_EMRHEADER header;
  // Copying through a local header avoids reading the string's bytes as a U_EMRHEADER in place,
  // whose alignment std::string does not promise.
  std::memcpy(&header, file.data(), sizeof header);
  // nBytes is the whole file's size, so this is meaningful only once every record, the end-of-file
  // one included, has been appended.
  header.nBytes = static_cast<std::uint32_t>(file.size());
  header.nRecords = records;
  header.nHandles = handles;
  std::memcpy(file.data(), &header, sizeof header);
}

std::string EmrSetMapMode(std::uint32_t mode) { return Take(U_EMRSETMAPMODE_set(mode)); }
std::string EmrSetBkMode(std::uint32_t mode) { return Take(U_EMRSETBKMODE_set(mode)); }
std::string EmrSetTextAlign(std::uint32_t align) { return Take(U_EMRSETTEXTALIGN_set(align)); }
std::string EmrSetTextColor(Colour colour) {
  return Take(U_EMRSETTEXTCOLOR_set(ColourRef(colour)));
}

std::string EmrCreatePen(std::uint32_t handle,
                         std::uint32_t style,
                         std::int32_t width,
                         Colour colour) {
  // The pen's width goes in the x of the width point; its y stays 0.
  const U_LOGPEN pen = logpen_set(style, point32_set(width, 0), ColourRef(colour));
  return Take(U_EMRCREATEPEN_set(handle, pen));
}

std::string EmrCreateBrushIndirect(std::uint32_t handle, std::uint32_t style, Colour colour) {
  return Take(U_EMRCREATEBRUSHINDIRECT_set(handle, logbrush_set(style, ColourRef(colour), 0)));
}

std::string EmrExtCreateFontIndirectW(std::uint32_t handle, const EmrFontFields& font) {
  // The array starts zeroed and at most U_LF_FACESIZE - 1 characters are copied, so the face name
  // always keeps a terminating zero.
  std::uint16_t face[U_LF_FACESIZE] = {};
  const auto n = std::min<std::size_t>(font.faceName.size(), U_LF_FACESIZE - 1);
  // Each byte becomes one UTF-16 unit through unsigned char, so bytes above 0x7F are not
  // sign-extended; only ASCII names come out as the same characters.
  for (std::size_t i = 0; i < n; ++i) face[i] = static_cast<unsigned char>(font.faceName[i]);
  U_LOGFONT logFont =
      logfont_set(font.height, 0, font.escapement, 0, font.weight, font.italic ? 1 : 0,
                  font.underline ? 1 : 0, 0, font.charSet, 0, 0, 0, 0, face);
  return Take(
      U_EMREXTCREATEFONTINDIRECTW_set(handle, reinterpret_cast<const char*>(&logFont), nullptr));
}

std::string EmrSelectObject(std::uint32_t handle) { return Take(U_EMRSELECTOBJECT_set(handle)); }
std::string EmrDeleteObject(std::uint32_t handle) { return Take(U_EMRDELETEOBJECT_set(handle)); }
std::string EmrMoveToEx(Point p) { return Take(U_EMRMOVETOEX_set(PointL(p))); }
std::string EmrLineTo(Point p) { return Take(U_EMRLINETO_set(PointL(p))); }

std::string EmrPolygon(const Box& boundsPixels, std::span<const Point> points) {
  const auto fits16 = [](std::int32_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
  };
  // An empty span passes this test and is written as a 16-bit polygon of 0 points; one point such
  // as (40000, 10) forces 32-bit coordinates for all.
  const bool small = std::all_of(points.begin(), points.end(),
                                 [&](Point p) { return fits16(p.x) && fits16(p.y); });
  const auto count = static_cast<std::uint32_t>(points.size());
  if (small) {
    std::vector<U_POINT16> p16;
    for (const auto& p : points) {
      p16.push_back(point16_set(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)));
    }
    // The bounds are written as the caller gives them, not derived from the points.
    return Take(U_EMRPOLYGON16_set(Rect(boundsPixels), count, p16.data()));
  }
  std::vector<U_POINTL> p32;
  for (const auto& p : points) p32.push_back(PointL(p));
  return Take(U_EMRPOLYGON_set(Rect(boundsPixels), count, p32.data()));
}

std::string EmrRectangle(const Box& box) { return Take(U_EMRRECTANGLE_set(Rect(box))); }
std::string EmrEllipse(const Box& box) { return Take(U_EMRELLIPSE_set(Rect(box))); }

std::string EmrExtTextOutA(Point reference,
                           std::string_view bytes,
                           std::span<const std::int32_t> advances,
                           float scale) {
  // The copy is NUL-terminated because a string_view need not be.
  std::vector<char> text(bytes.begin(), bytes.end());
  text.push_back('\0');
  // After the resize below, dx has exactly one entry per byte: missing advances become 0 and extra
  // ones are dropped.
  std::vector<std::uint32_t> dx(advances.begin(), advances.end());
  // libUEMF refuses a missing advance array, which an empty text would otherwise give.
  dx.resize(std::max<std::size_t>(bytes.size(), 1), 0);
  // The rectangle {0, 0, -1, -1} is empty, and with U_ETO_NONE no clipping or opaque rectangle
  // applies.
  const U_RECTL noRect{0, 0, -1, -1};
  char* body = emrtext_set(PointL(reference), static_cast<U_NUM_STR>(bytes.size()), 1, text.data(),
                           U_ETO_NONE, noRect, dx.data());
  // When the text part cannot be built, no record is made.
  if (body == nullptr) return {};
  std::string record =
      Take(U_EMREXTTEXTOUTA_set(noRect, U_GM_COMPATIBLE, scale, scale, (PU_EMRTEXT)body));
  // The text part is freed here whether or not the record was built.
  std::free(body);
  return record;
}

std::string EmrEof() {
  EMFTRACK track{};
  return Take(U_EMREOF_set(0, nullptr, &track));
}

bool EmrRecordAt(std::string_view file, std::size_t offset, EmrType& type, std::uint32_t& size) {
  if (offset + sizeof(U_EMR) > file.size()) return false;
  U_EMR head;
  std::memcpy(&head, file.data() + offset, sizeof head);
  // Sizes smaller than the 8-byte head, not a multiple of 4, or running past the end are rejected;
  // a 100-byte file with a record at 96 claiming 16 bytes fails, since 112 > 100.
  if (head.nSize < sizeof(U_EMR) || head.nSize % 4 != 0 || offset + head.nSize > file.size()) {
    return false;
  }
  // The type is passed through as read, so values outside EmrType's enumerators can come back.
  type = static_cast<EmrType>(head.iType);
  size = head.nSize;
  return true;
}

bool EmrRecordIsSound(std::string_view record) {
  // libUEMF reads the fields in place, so the record is copied to aligned storage first.
  std::vector<char> copy(record.begin(), record.end());
  // An empty record is reported unsound without calling libUEMF's check.
  return !copy.empty() && U_emf_record_safe(copy.data()) != 0;
}

}  // namespace sn
