// The bitmap export: the diagram's pixels as a Windows bitmap file.
#include "output/BitmapFile.h"

#include "output/FileReplace.h"

namespace sn {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

std::string BitmapFileBytes(const PixelView& image) {
  const auto width = static_cast<std::uint32_t>(image.width > 0 ? image.width : 0);
  const auto height = static_cast<std::uint32_t>(image.height > 0 ? image.height : 0);
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t imageBytes = rowBytes * height;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

  std::string out;
  out.reserve(offset + imageBytes);
  out += "BM";
  Put32(out, offset + imageBytes);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offset);

  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: rows from the bottom up
  Put16(out, 1);       // planes
  Put16(out, 24);      // bits per pixel
  Put32(out, 0);       // no compression
  Put32(out, imageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used: none, no colour table
  Put32(out, 0);  // important colours: all

  for (std::uint32_t row = height; row-- > 0;) {
    const std::uint32_t* pixel = image.pixels + static_cast<std::size_t>(row) * image.stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      out += static_cast<char>(pixel[x] & 0xFF);          // blue
      out += static_cast<char>((pixel[x] >> 8) & 0xFF);   // green
      out += static_cast<char>((pixel[x] >> 16) & 0xFF);  // red
    }
    out.append(rowBytes - width * 3, '\0');
  }
  return out;
}

bool WriteBitmapFile(const std::string& path, const PixelView& image, UserInterface& ui) {
  return SaveFileContents(path, BitmapFileBytes(image), kMsgImageNotCreated, ui);
}

}  // namespace sn
