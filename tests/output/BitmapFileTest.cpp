// Tests of the bitmap writer: headers, row order and padding, pixels read back, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "output/BitmapFile.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

namespace fs = std::filesystem;
using test::RecordingUserInterface;

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

// The pixel at (x, y) of a 24-bit bottom-up bitmap, as 0x00RRGGBB.
std::uint32_t PixelAt(const std::string& b, int x, int y) {
  const auto width = static_cast<std::int32_t>(U32(b, 18));
  const auto height = static_cast<std::int32_t>(U32(b, 22));
  const std::size_t row = (width * 3 + 3) / 4 * 4;
  const std::size_t at = U32(b, 10) + (height - 1 - y) * row + x * 3;
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16;
}

// A 3 x 2 image whose rows lie 4 pixels apart: the file has 24-bit rows padded to 12 bytes,
// the bottom row first, and every pixel reads back with its colour.
TEST(BitmapFile, HeadersRowsAndPixels) {
  const std::uint32_t pixels[] = {0xFF112233, 0xFF445566, 0xFF778899, 0xDEADBEEF,
                                  0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xDEADBEEF};
  const std::string b = BitmapFileBytes({3, 2, 4, pixels});
  ASSERT_EQ(b.size(), 14u + 40u + 2 * 12u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(U32(b, 2), b.size());  // file size
  EXPECT_EQ(U32(b, 10), 54u);      // offset of the pixels
  EXPECT_EQ(U32(b, 14), 40u);      // information header size
  EXPECT_EQ(U32(b, 18), 3u);       // width
  EXPECT_EQ(U32(b, 22), 2u);       // height, positive: bottom-up
  EXPECT_EQ(U16(b, 26), 1u);       // planes
  EXPECT_EQ(U16(b, 28), 24u);      // bits per pixel
  EXPECT_EQ(U32(b, 30), 0u);       // no compression
  EXPECT_EQ(U32(b, 34), 24u);      // image bytes
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, x, y), pixels[y * 4 + x] & 0xFFFFFF);
  }
  // The bottom row comes first in blue, green, red order; then 3 padding bytes.
  EXPECT_EQ(b.substr(54, 12), std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12));
}

// The path is used as typed, and a folder that does not exist is reported.
TEST(BitmapFile, WritesPathAsTypedAndReportsFailure) {
  const test::ScratchFolder folder("sn_bitmap");
  const std::uint32_t pixels[] = {0xFFFFFFFF};
  RecordingUserInterface ui;
  const fs::path path = folder / "diagram";
  ASSERT_TRUE(WriteBitmapFile(path.string(), {1, 1, 1, pixels}, ui));
  EXPECT_EQ(test::ReadBytes(path), BitmapFileBytes({1, 1, 1, pixels}));
  EXPECT_FALSE(fs::exists(folder / "diagram.bmp"));

  EXPECT_FALSE(WriteBitmapFile((folder / "missing" / "d.bmp").string(), {1, 1, 1, pixels}, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "作成に失敗しました。\n\r" + (folder / "missing" / "d.bmp").string() +
                                "\n\r保存先のフォルダが見つかりません｡");
}

}  // namespace
}  // namespace sn
