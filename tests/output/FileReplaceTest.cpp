// Tests of the safe writing of output files: long names, symbolic links and their loops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "output/FileReplace.h"
#include "tests/support/ScratchFolder.h"

namespace sn::test {
namespace {

namespace fs = std::filesystem;

// Every name the system allows is written, up to 255 bytes: the temporary file beside it must
// not make the name too long.
TEST(ReplaceFileContents, NamesUpToTheSystemsLimit) {
  test::ScratchFolder dir("sn_filereplace");
  for (const std::size_t length : {1u, 200u, 245u, 255u}) {
    const std::string path = (dir / std::string(length, 'n')).string();
    std::string reason;
    EXPECT_TRUE(ReplaceFileContents(path, "first", reason)) << length << ": " << reason;
    EXPECT_TRUE(ReplaceFileContents(path, "second", reason)) << length << ": " << reason;
    EXPECT_EQ(test::ReadBytes(path), "second") << length;
  }
  // Only the written files remain: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
  std::string reason;
  EXPECT_FALSE(ReplaceFileContents((dir / std::string(256, 'n')).string(), "x", reason));
  EXPECT_EQ(reason, "ファイル名が長すぎます｡");
}

// A symbolic link is written through to its target, which is created when it does not exist
// yet, relative links read from their own folder; the link stays a link. A loop is refused and
// nothing is written.
TEST(ReplaceFileContents, WritesThroughSymbolicLinks) {
  test::ScratchFolder dir("sn_filereplace");
  fs::create_directories(dir / "out");
  struct Case {
    const char* link;
    fs::path target;   // what the link says
    fs::path written;  // the file that receives the content
  };
  const Case cases[] = {
      {"existing", dir / "out/existing.json", dir / "out/existing.json"},
      {"dangling", dir / "out/new.json", dir / "out/new.json"},
      {"relative", "out/relative.json", dir / "out/relative.json"},
      {"chain", "dangling", dir / "out/new.json"},
  };
  std::ofstream(dir / "out/existing.json") << "old";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.target, dir / c.link);
    std::string reason;
    ASSERT_TRUE(ReplaceFileContents((dir / c.link).string(), c.link, reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(test::ReadBytes(c.written), c.link);
  }

  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  fs::create_symlink("self", dir / "self");
  for (const char* link : {"loop-a", "self"}) {
    std::string reason;
    EXPECT_FALSE(ReplaceFileContents((dir / link).string(), "x", reason)) << link;
    EXPECT_EQ(reason, "保存先のシンボリックリンクが循環しています｡");
    EXPECT_TRUE(fs::is_symlink(dir / link));
  }
}

}  // namespace
}  // namespace sn::test
