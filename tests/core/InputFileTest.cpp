// Tests of the input file read once: its SHA-256, and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/InputFile.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

std::string HashOf(const std::string& bytes) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  return hash.HexDigest();
}

// The published test vectors, and the same digest whatever the pieces the bytes come in (the
// pieces straddling the 64-byte blocks and the padding's boundary at 56 bytes).
TEST(Sha256, KnownDigestsInAnyPieces) {
  EXPECT_EQ(HashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(HashOf(std::string(1'000'000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37);
  for (const std::size_t piece : {1, 7, 55, 56, 63, 64, 65, 200}) {
    Sha256 hash;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(hash.HexDigest(), HashOf(bytes)) << piece;
  }
}

// Devices are refused by the reader and in the windows; a named pipe only in the windows, which
// a read waiting for its writer would hold; a regular file and a missing one by neither.
TEST(InputFile, RefusesDevicesAndStreams) {
  const test::ScratchFolder dir("sn_input");
  const std::string file = (dir / "data.txt").string();
  std::ofstream(file) << "400 1e5\n";
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string missing = (dir / "missing.txt").string();

  EXPECT_NE(DeviceRefusal("/dev/null").find("装置"), std::string::npos);
  EXPECT_NE(StreamRefusal("/dev/zero").find("装置"), std::string::npos);
  EXPECT_EQ(DeviceRefusal(pipe), "");
  EXPECT_EQ(StreamRefusal(pipe),
            "通常のファイルではない (名前付きパイプなど) ため開けません。\n\r" + pipe);
  for (const std::string& path : {file, missing}) {
    EXPECT_EQ(DeviceRefusal(path), "");
    EXPECT_EQ(StreamRefusal(path), "");
  }

  InputFile input;
  std::string failure;
  EXPECT_FALSE(input.Open("/dev/zero", true, failure));
  EXPECT_EQ(failure, "ファイルではなく装置 (デバイス) のため読み込めません。\n\r/dev/zero");
  ASSERT_TRUE(input.Open(file, true, failure));
  EXPECT_EQ(input.RegularSize(), 8u);
  char buffer[4];
  EXPECT_EQ(input.Read(buffer, sizeof buffer), 4u);
  input.Rewind();  // starts the count and the hash again
  while (input.Read(buffer, sizeof buffer) > 0) {
  }
  const InputDigest digest = input.Finish();
  EXPECT_EQ(digest.size, 8u);
  EXPECT_EQ(digest.sha256, HashOf("400 1e5\n"));
  EXPECT_TRUE(digest.regularFile);
}

}  // namespace
}  // namespace sn
