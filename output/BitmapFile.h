// The bitmap export: the diagram's pixels as a Windows bitmap file (24 bits per pixel).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/UserInterface.h"

namespace sn {

// Rows of pixels, top row first, each pixel 0xAARRGGBB in one 32-bit word (alpha ignored);
// stride is the distance between the starts of two rows, in pixels. A QImage of format RGB32
// passes its constBits() and bytesPerLine() / 4.
struct PixelView {
  std::int32_t width{0};
  std::int32_t height{0};
  std::int32_t stride{0};
  const std::uint32_t* pixels{nullptr};
};

// Message when the bitmap file cannot be created or written; the cause follows on a new line.
inline constexpr std::string_view kMsgImageNotCreated = "作成に失敗しました。";

// The bytes of the bitmap file: file header, information header (40 bytes, 24 bits per pixel,
// no compression, 96 dpi), then the rows from the bottom up in blue, green, red order, each
// padded to a multiple of 4 bytes.
std::string BitmapFileBytes(const PixelView& image);

// Writes the bitmap file at path exactly as given (no extension is added), replacing an
// existing file only once the new one is complete. A failure is reported through ui and
// leaves an existing file as it was; returns true when the file was written.
bool WriteBitmapFile(const std::string& path, const PixelView& image, UserInterface& ui);

}  // namespace sn
