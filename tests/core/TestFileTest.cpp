// Tests of the test-result reader, the Shell sorts and the numeric-text rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Arithmetic.h"
#include "core/InputFile.h"
#include "core/NumberText.h"
#include "core/ShellSort.h"
#include "core/TestFile.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SameRecords.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

using test::ExpectSameRecords;
using test::RecordingUserInterface;

// Entries 1..count of a sequence.
std::vector<double> Entries(const Seq& s, std::int32_t count) {
  return std::vector<double>(s.begin() + 1, s.begin() + 1 + count);
}

class Reader : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const std::string& name = "data.txt") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Loads bytes as a file into data; the known-value box holds knownText.
  bool Load(const std::string& bytes, std::string_view knownText = "") {
    return LoadTestFile(data, settings, Write(bytes), knownText, ui);
  }

  TestDataSet data;
  AnalysisSettings settings;
  RecordingUserInterface ui;
  test::ScratchFolder dir_{"sn_reader"};
};

// The example file: header skipped, two broken specimens, one long run-out appended.
TEST_F(Reader, ExampleFileWithHeader) {
  const std::string path = std::string(SN_TEST_DATA_DIR) + "/reader/example.txt";
  ASSERT_TRUE(LoadTestFile(data, settings, path, "", ui));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(data.filePath, path);
  EXPECT_EQ(data.fileTitle, "example.txt");
  EXPECT_EQ(data.brokenCount, 2);
  EXPECT_EQ(data.runOutCount, 1);
  EXPECT_EQ(data.analysisCount, 3);
  EXPECT_EQ(Entries(data.brokenStress, 3), (std::vector<double>{420, 380, 300}));
  EXPECT_EQ(Entries(data.brokenCycles, 3), (std::vector<double>{32000, 115000, 1e7}));
  EXPECT_EQ(Entries(data.runOutStress, 1), (std::vector<double>{300}));
  EXPECT_EQ(Entries(data.runOutCycles, 1), (std::vector<double>{1e7}));
  for (std::int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(data.brokenStressLog[i], SafeLog10(data.brokenStress[i]));
    EXPECT_EQ(data.brokenCyclesLog[i], SafeLog10(data.brokenCycles[i]));
  }
  EXPECT_EQ(data.runOutStressLog[1], SafeLog10(300));
  EXPECT_EQ(data.runOutCyclesLog[1], SafeLog10(1e7));
  EXPECT_EQ(data.maxStress, 420);
  EXPECT_EQ(data.minStress, 300);
  EXPECT_EQ(data.maxCycles, 1e7);
  EXPECT_EQ(data.minCycles, 32000);
  EXPECT_EQ(data.minBrokenStress, 380);
  EXPECT_EQ(data.lowestLevelCycles, 115000);
  EXPECT_EQ(settings.fatigueLimit, 0);  // the run-out lies above the lowest broken stress
}

struct LineCase {
  const char* line;
  std::int32_t broken;  // 1 if the line is a broken specimen
  std::int32_t runOut;  // 1 if it is a run-out
  double stress;
  double cycles;
};

// Each line alone after one broken specimen at 100 MPa: skipped, broken or run-out.
TEST_F(Reader, ClassifiesAndSplitsLines) {
  const LineCase cases[] = {
      {"S(MPa), N(cycles)", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {"  \t ", 0, 0, 0, 0},
      {"420, 3.2E+04", 1, 0, 420, 32000},
      {"380 1.15e5", 1, 0, 380, 115000},
      {"380\t\t1.15e5", 1, 0, 380, 115000},
      {"  380 ,  115000  ", 1, 0, 380, 115000},
      {"+380,115000.", 1, 0, 380, 115000},
      {"380, .5e6, 7, 8", 1, 0, 380, 500000},
      {"300, 1.0E+07, R", 0, 1, 300, 1e7},
      {"300 15000000 r", 0, 1, 300, 1.5e7},
      {"300 1.5E7 run-out at 1.5E7", 0, 1, 300, 1.5e7},
      {"250, 2e5 broken", 0, 1, 250, 2e5},  // the r of broken marks a run-out
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    data = TestDataSet{};
    ASSERT_TRUE(Load(std::string("100, 5e5\r\n") + c.line + "\r\n"));
    EXPECT_EQ(data.brokenCount, 1 + c.broken);
    EXPECT_EQ(data.runOutCount, c.runOut);
    if (c.broken == 1) {
      EXPECT_EQ(data.brokenStress[1], c.stress);
      EXPECT_EQ(data.brokenCycles[1], c.cycles);
    }
    if (c.runOut == 1) {
      EXPECT_EQ(data.runOutStress[1], c.stress);
      EXPECT_EQ(data.runOutCycles[1], c.cycles);
    }
  }
}

// Only ASCII letters mark a run-out: the second byte 0x72 of a Shift-JIS character does not.
TEST_F(Reader, ShiftJisCommentIsNoRunOutMark) {
  const std::string path = std::string(SN_TEST_DATA_DIR) + "/reader/shift_jis_comment.txt";
  ASSERT_TRUE(LoadTestFile(data, settings, path, "", ui));
  EXPECT_EQ(data.brokenCount, 1);
  EXPECT_EQ(data.runOutCount, 1);
  EXPECT_EQ(data.brokenStress[1], 420);
}

// CR LF, a lone CR and a lone LF each end one line; the last line needs no line end.
TEST_F(Reader, LineEnds) {
  const char* files[] = {
      "S\r\n420 1e5\r\n380 2e5\r\n300 1e7 R\r\n",
      "S\n420 1e5\n380 2e5\n300 1e7 R\n",
      "S\r420 1e5\r380 2e5\r300 1e7 R\r",
      "S\r\n420 1e5\n380 2e5\r300 1e7 R",
  };
  for (const char* file : files) {
    SCOPED_TRACE(::testing::PrintToString(std::string(file)));
    data = TestDataSet{};
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(data.brokenCount, 2);
    EXPECT_EQ(data.runOutCount, 1);
    EXPECT_EQ(Entries(data.brokenStress, 3), (std::vector<double>{420, 380, 300}));
  }
  // Each line end counts one line: the bad line is the fourth in every spelling.
  for (const char* file : {"S\r\n\r\n1 1\r\n2\r\n", "S\n\n1 1\n2\n", "S\r\r1 1\r2\r"}) {
    ui.Clear();
    EXPECT_FALSE(Load(file));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "4行目: 繰返し数がありません。");
  }
}

// Every record takes its fields from its own line, whatever the number of fields of the others.
TEST_F(Reader, ExtraFieldsDoNotShiftLaterRecords) {
  ASSERT_TRUE(Load("420, 32000, 7\r\n300 1e7 R long run-out\r\n380, 115000\r\n200 2e6 R\r\n"));
  EXPECT_EQ(Entries(data.brokenStress, 2), (std::vector<double>{420, 380}));
  EXPECT_EQ(Entries(data.brokenCycles, 2), (std::vector<double>{32000, 115000}));
  EXPECT_EQ(Entries(data.runOutStress, 2), (std::vector<double>{300, 200}));
  EXPECT_EQ(Entries(data.runOutCycles, 2), (std::vector<double>{1e7, 2e6}));
}

// Broken specimens by stress descending, equal stress by cycles ascending; the same for run-outs.
TEST_F(Reader, SortsByStressThenCycles) {
  ASSERT_TRUE(
      Load("300 4e5\r\n400 2e4\r\n300 1e5\r\n350 9e4\r\n300 2e5\r\n400 1e4\r\n"
           "250 3e6 R\r\n280 2e6 R\r\n450 1e5 R\r\n250 1e6 R\r\n"));
  EXPECT_EQ(Entries(data.brokenStress, 6), (std::vector<double>{400, 400, 350, 300, 300, 300}));
  EXPECT_EQ(Entries(data.brokenCycles, 6), (std::vector<double>{1e4, 2e4, 9e4, 1e5, 2e5, 4e5}));
  EXPECT_EQ(Entries(data.runOutStress, 4), (std::vector<double>{450, 280, 250, 250}));
  EXPECT_EQ(Entries(data.runOutCycles, 4), (std::vector<double>{1e5, 2e6, 1e6, 3e6}));
  EXPECT_EQ(data.minBrokenStress, 300);
  EXPECT_EQ(data.lowestLevelCycles, 4e5);  // the longest life at the lowest broken stress
  EXPECT_EQ(data.maxStress, 450);          // both extremes of stress from the run-outs
  EXPECT_EQ(data.minStress, 250);
  EXPECT_EQ(data.maxCycles, 3e6);
  EXPECT_EQ(data.minCycles, 1e4);
}

// Run-outs of at least 1e6 cycles follow the broken specimens, in run-out order; 999,999 does not.
TEST_F(Reader, LongRunOutsJoinTheAnalysisData) {
  ASSERT_TRUE(Load("400 1e5\r\n300 2e5\r\n200 999999 R\r\n250 1000000 R\r\n150 5e6 R\r\n"));
  EXPECT_EQ(data.brokenCount, 2);
  EXPECT_EQ(data.runOutCount, 3);
  EXPECT_EQ(data.analysisCount, 4);
  EXPECT_EQ(Entries(data.brokenStress, 4), (std::vector<double>{400, 300, 250, 150}));
  EXPECT_EQ(Entries(data.brokenCycles, 4), (std::vector<double>{1e5, 2e5, 1e6, 5e6}));
  EXPECT_EQ(data.brokenStressLog[3], data.runOutStressLog[1]);
  EXPECT_EQ(data.brokenCyclesLog[4], data.runOutCyclesLog[3]);
  EXPECT_EQ(data.brokenCyclesLog[3], SafeLog10(1e6));
}

// A second load appends: every specimen twice, the analysis data rebuilt after all broken ones.
TEST_F(Reader, LoadingTwiceDoublesTheSpecimens) {
  const std::string file = "400 1e5\r\n300 2e5\r\n250 2e6 R\r\n";
  ASSERT_TRUE(Load(file));
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(data.brokenCount, 4);
  EXPECT_EQ(data.runOutCount, 2);
  EXPECT_EQ(data.analysisCount, 6);
  EXPECT_EQ(Entries(data.brokenStress, 6), (std::vector<double>{400, 400, 300, 300, 250, 250}));
  EXPECT_EQ(Entries(data.brokenCycles, 6), (std::vector<double>{1e5, 1e5, 2e5, 2e5, 2e6, 2e6}));
  // A third file widens the extremes over everything loaded.
  ASSERT_TRUE(Load("500 5e3\r\n100 3e7 R\r\n"));
  EXPECT_EQ(data.brokenCount, 5);
  EXPECT_EQ(data.maxStress, 500);
  EXPECT_EQ(data.minStress, 100);
  EXPECT_EQ(data.maxCycles, 3e7);
  EXPECT_EQ(data.minCycles, 5e3);
  EXPECT_EQ(data.minBrokenStress, 300);
  EXPECT_EQ(data.analysisCount, 5 + 3);
}

// A file without a data line (empty, or headers only) fails into an empty set with a message
// that names it.
TEST_F(Reader, FileWithoutDataIsNamed) {
  for (const std::string bytes : {"", "S(MPa), N(cycles)\r\n\r\n"}) {
    ui.messages.clear();
    EXPECT_FALSE(LoadTestFile(data, settings, Write(bytes, "empty.txt"), "", ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "ファイル「empty.txt」には試験データの行がありません。");
    ExpectSameRecords(data, TestDataSet{});
  }
}

// The specimens in the order of the lines, files in the order loaded, whatever the sort does;
// a large file read in pieces on two threads keeps it too, and a cleared set starts afresh.
TEST_F(Reader, KeepsTheLoadOrder) {
  ASSERT_TRUE(Load("300 2e5\r\n250 2e6 R\r\n400 1e5\r\n250 3e6 R\r\n"));
  ASSERT_TRUE(Load("260 1e7 R\r\n500 5e3\r\n"));
  const std::vector<LoadedSpecimen> expected{{300, 2e5, false}, {250, 2e6, true},
                                             {400, 1e5, false}, {250, 3e6, true},
                                             {260, 1e7, true},  {500, 5e3, false}};
  EXPECT_EQ(data.loadOrder, expected);

  data.brokenCount = 0;  // as the Clear button leaves the set
  data.runOutCount = 0;
  std::string file;
  std::vector<LoadedSpecimen> large;
  for (int i = 1; i <= 90000; ++i) {
    const bool runOut = i % 3 == 0;
    large.push_back({100.0 + i % 7, 1000.0 + i, runOut});
    file += std::to_string(100 + i % 7) + ", " + std::to_string(1000 + i) +
            (runOut ? ", R\r\n" : "\r\n");
  }
  ASSERT_GT(file.size(), std::size_t{1} << 20);
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(data.loadOrder, large);
}

// Run-outs alone fail into an empty set, but join a set that already holds broken specimens.
TEST_F(Reader, RunOutsOnly) {
  EXPECT_FALSE(Load("S N\r\n250 2e6 R\r\n"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "破断したデータがありません。");
  EXPECT_EQ(ui.icons[0], MessageIcon::None);
  EXPECT_EQ(ui.buttons[0], MessageButtons::Ok);
  ExpectSameRecords(data, TestDataSet{});

  ASSERT_TRUE(Load("300 2e5\r\n"));
  ASSERT_TRUE(Load("250 2e6 R\r\n"));
  EXPECT_EQ(data.brokenCount, 1);
  EXPECT_EQ(data.runOutCount, 1);
  EXPECT_EQ(data.analysisCount, 2);
}

struct EstimateCase {
  const char* name;
  const char* runOuts;  // run-out lines added to broken specimens down to 200 MPa
  double limit;
  double referenceStress;  // the run-out kept as the estimate's reference
  double referenceCycles;
};

// The fatigue-limit estimate from the run-outs at or below the lowest broken stress.
TEST_F(Reader, FatigueLimitEstimate) {
  const EstimateCase cases[] = {
      {"worked example", "200 2e6 R\r\n190 1e7 R\r\n", 195, 190, 1e7},
      {"reference too low", "200 2e6 R\r\n170 1e7 R\r\n", 0, 170, 1e7},
      {"run-outs only above", "250 1e7 R\r\n", 0, 0, 0},
      {"no run-out", "", 0, 0, 0},
      {"too short", "200 2e6 R\r\n190 4999999 R\r\n", 0, 190, 4999999},
      {"long one at sigma_b", "200 5e6 R\r\n190 1e6 R\r\n", 195, 190, 1e6},
      {"all at sigma_b", "250 1e7 R\r\n200 1e6 R\r\n200 5e6 R\r\n", 200, 200, 1e6},
      {"first below is the reference", "195 1e7 R\r\n180 1e7 R\r\n", 197.5, 195, 1e7},
  };
  for (const EstimateCase& c : cases) {
    SCOPED_TRACE(c.name);
    data = TestDataSet{};
    settings.fatigueLimit = -1;
    ASSERT_TRUE(Load(std::string("300 1e5\r\n200 8e5\r\n") + c.runOuts));
    EXPECT_EQ(settings.fatigueLimit, c.limit);
    EXPECT_EQ(data.estimateRunOutStress, c.referenceStress);
    EXPECT_EQ(data.estimateRunOutCycles, c.referenceCycles);
  }
}

// A typed known fatigue limit replaces the estimate on every load, by the numeric-text rule.
TEST_F(Reader, KnownLimitTextIsReapplied) {
  const std::string file = "300 1e5\r\n200 8e5\r\n200 2e6 R\r\n190 1e7 R\r\n";
  ASSERT_TRUE(Load(file, "250"));
  EXPECT_EQ(settings.fatigueLimit, 250);
  ASSERT_TRUE(Load(file, "250"));
  EXPECT_EQ(settings.fatigueLimit, 250);
  ASSERT_TRUE(Load(file, "abc"));
  EXPECT_EQ(settings.fatigueLimit, 0);
  ASSERT_TRUE(Load(file, ""));
  EXPECT_EQ(settings.fatigueLimit, 195);
}

struct BadLineCase {
  std::string file;
  const char* message;
};

// A data line that cannot be read fails the load, names the line and leaves the records as
// they were; the file names and the fatigue limit keep the values set before reading.
TEST_F(Reader, BadLineFailsWholeLoad) {
  const std::vector<BadLineCase> cases = {
      {"S N\r\n420 3e4\r\n380\r\n", "3行目: 繰返し数がありません。"},
      {"420,,3e4\r\n", "1行目: 繰返し数がありません。"},
      {",420,3e4\r\n", "1行目: 応力がありません。"},
      {"420 3e4\r\n380, abc1\r\n", "2行目: 繰返し数が数値ではありません。"},
      {"420, 3.2E+04x\r\n", "1行目: 繰返し数が数値ではありません。"},
      {"300, 1e7R\r\n", "1行目: 繰返し数が数値ではありません。"},
      {"1.2.3 5\r\n", "1行目: 応力が数値ではありません。"},
      {"inf 5\r\n", "1行目: 応力が数値ではありません。"},
      {"420 1e\r\n", "1行目: 繰返し数が数値ではありません。"},
      {"Specimen 7\r\n420 3e4\r\n", "1行目: 応力が数値ではありません。"},
      {"0, 1000\r\n", "1行目: 応力が0以下です。"},
      {"-5, 1000\r\n", "1行目: 応力が0以下です。"},
      {"420 3e4\r\n420 -0\r\n", "2行目: 繰返し数が0以下です。"},
      {"420, 1e400\r\n", "1行目: 繰返し数が大きすぎます。"},
      {"1e-400, 1000\r\n", "1行目: 応力が小さすぎます。"},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000001"
       " 1000\r\n",
       "1行目: 応力が小さすぎます。"},
      {std::string("420 3e4\n\n5\0 1000\n"sv), "3行目: 応力が数値ではありません。"},
      {std::string(5000, '0') + "1 1000", "1行目: 応力の桁数が多すぎます。"},
      {"420 " + std::string(5000, '0') + "x", "1行目: 繰返し数が数値ではありません。"},
  };
  TestDataSet before;
  ASSERT_TRUE(LoadTestFile(before, settings, Write("400 1e5\r\n300 2e5\r\n250 2e6 R\r\n", "a.txt"),
                           "", ui));
  for (const BadLineCase& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 40));
    data = before;
    ui.Clear();
    settings.fatigueLimit = 123;
    EXPECT_FALSE(LoadTestFile(data, settings, Write(c.file, "bad.txt"), "250", ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], c.message);
    EXPECT_EQ(ui.icons[0], MessageIcon::None);
    EXPECT_EQ(ui.buttons[0], MessageButtons::Ok);
    ExpectSameRecords(data, before);
    EXPECT_EQ(data.fileTitle, "bad.txt");
    EXPECT_EQ(data.filePath, (dir_ / "bad.txt").string());
    EXPECT_EQ(settings.fatigueLimit, 0);
  }
}

// Lines and line ends that straddle two reads of a large file are read as one: a CR LF split
// between reads ends one line, and a record split between reads keeps both fields.
TEST_F(Reader, LargeFileReadAcrossChunks) {
  for (std::size_t shift = 0; shift < 4; ++shift) {
    SCOPED_TRACE(shift);
    std::string file = std::string((std::size_t{1} << 16) - 3 + shift, 'x') + "\r\n";
    for (int i = 1; i <= 20000; ++i) {
      file += std::to_string(100 + i % 7) + ", " + std::to_string(1000 + i) + "\r\n";
    }
    file += "9\r\n";
    data = TestDataSet{};
    ui.Clear();
    EXPECT_FALSE(Load(file));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "20002行目: 繰返し数がありません。");
    file.resize(file.size() - 3);
    ASSERT_TRUE(Load(file));
    ASSERT_EQ(data.brokenCount, 20000);
    double cyclesSum = 0;
    for (std::int32_t i = 1; i <= 20000; ++i) cyclesSum += data.brokenCycles[i];
    EXPECT_EQ(cyclesSum, 20000.0 * 1000 + 20000.0 * 20001 / 2);
    EXPECT_EQ(data.maxStress, 106);
    EXPECT_EQ(data.minStress, 100);
  }
}

// Binary bytes and an endless line end in a message, not a crash or a hang: a line is read up to
// 1 MB, line end not counted, whether the file is read whole or as it comes (a pipe).
TEST_F(Reader, BinaryAndEndlessLines) {
  EXPECT_FALSE(Load(std::string(3'000'000, '\0')));
  EXPECT_FALSE(Load(std::string(3'000'000, '7')));
  std::string noise(200'000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) % 251);
  EXPECT_FALSE(Load(noise));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0], "1行目: 行が長すぎます (1 MB まで)。");
  EXPECT_EQ(ui.messages[1], "1行目: 行が長すぎます (1 MB まで)。");
  ExpectSameRecords(data, TestDataSet{});

  // A data line with blanks up to exactly 1 MB is read; one byte more is refused, on the line
  // that holds it, from a file read whole and from a pipe (read as it comes) alike.
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  const std::string line = "420 3e4";
  const std::string longest = line + std::string(kLimit - line.size(), ' ');
  const std::string file = "400 1e5\r\n" + longest + "\r\n300 2e5\r\n";
  const std::string tooLong = "400 1e5\r\n" + longest + " \r\n300 2e5\r\n";
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(data.brokenCount, 3);
  ui.Clear();
  data = TestDataSet{};
  EXPECT_FALSE(Load(tooLong));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "2行目: 行が長すぎます (1 MB まで)。");
  for (const bool fits : {true, false}) {
    const std::string& bytes = fits ? file : tooLong;
    ui.Clear();
    data = TestDataSet{};
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    const bool loaded = LoadTestFile(data, settings, pipe.string(), "", ui);
    writer.join();
    fs::remove(pipe);
    EXPECT_EQ(loaded, fits) << (ui.messages.empty() ? "" : ui.messages[0]);
    if (!loaded) {
      EXPECT_EQ(ui.messages.at(0), "2行目: 行が長すぎます (1 MB まで)。");
    }
  }
}

// Character and block devices are refused by name before anything is read: such an input may
// never end.
TEST_F(Reader, DevicesAreRefused) {
  ASSERT_TRUE(Load("400 1e5\r\n"));
  const TestDataSet before = data;
  for (const std::string device : {"/dev/null", "/dev/zero"}) {
    ui.Clear();
    EXPECT_FALSE(LoadTestFile(data, settings, device, "", ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "ファイルではなく装置 (デバイス) のため読み込めません。\n\r" + device);
    ExpectSameRecords(data, before);
  }
}

// The load counts and hashes the bytes it reads, on the one read: of a small file, of a large one
// read whole on two threads, and of a pipe, which is no regular file.
TEST_F(Reader, DigestIsOfTheBytesRead) {
  std::string large;
  for (int i = 0; i < 100000; ++i) large += std::to_string(200 + i % 300) + ", 1.5e5\r\n";
  ASSERT_GE(large.size(), std::size_t{1} << 20);
  for (const std::string& bytes : {std::string("S N\r\n400 1e5\r\n300 2e6 R"), large}) {
    Sha256 expected;
    expected.Add(bytes.data(), bytes.size());
    const std::string sha = expected.HexDigest();
    InputDigest digest;
    data = TestDataSet{};
    ASSERT_TRUE(LoadTestFile(data, settings, Write(bytes), "", ui, &digest));
    EXPECT_EQ(digest.size, bytes.size());
    EXPECT_EQ(digest.sha256, sha);
    EXPECT_TRUE(digest.regularFile);

    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    InputDigest piped;
    data = TestDataSet{};
    const bool loaded = LoadTestFile(data, settings, pipe.string(), "", ui, &piped);
    writer.join();
    fs::remove(pipe);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(piped.size, bytes.size());
    EXPECT_EQ(piped.sha256, sha);
    EXPECT_FALSE(piped.regularFile);
  }
}

// A positive value too small for the logarithm fails the load on its line, as the other faults of
// a data line do.
TEST_F(Reader, LogarithmFloorFailsLoad) {
  ASSERT_TRUE(Load("400 1e5\r\n"));
  const TestDataSet before = data;
  EXPECT_FALSE(Load("400 1e5\r\n1e-300 1000\r\n"));
  EXPECT_FALSE(Load("400 1e5\r\n\r\n300 1e-300\r\n"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0], "2行目: 応力を対数で表せません。");
  EXPECT_EQ(ui.messages[1], "3行目: 繰返し数を対数で表せません。");
  EXPECT_EQ(ui.icons[0], MessageIcon::None);
  EXPECT_EQ(ui.buttons[0], MessageButtons::Ok);
  ExpectSameRecords(data, before);
  ASSERT_TRUE(Load("400 1e5\r\n1e-255 1000\r\n"));  // exactly 1e-255 has a logarithm
}

// An estimate that overflows ends the load like any other arithmetic fault.
TEST_F(Reader, OverflowingEstimateFailsLoad) {
  EXPECT_FALSE(Load("1.7e308 1e5\r\n1.7e308 6e6 R\r\n"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "数値が大きすぎて計算できません。");
  ExpectSameRecords(data, TestDataSet{});
}

// A file that cannot be opened or read fails with a message and leaves the records alone.
TEST_F(Reader, UnreadableFile) {
  ASSERT_TRUE(Load("400 1e5\r\n"));
  const TestDataSet before = data;
  const std::string missing = (dir_ / "missing.txt").string();
  EXPECT_FALSE(LoadTestFile(data, settings, missing, "", ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "ファイルを開けません。\n\r" + missing);
  EXPECT_EQ(data.fileTitle, "missing.txt");
  ExpectSameRecords(data, before);

  EXPECT_FALSE(LoadTestFile(data, settings, dir_.Path().string(), "", ui));
  ASSERT_EQ(ui.messages.size(), 2u);
  ExpectSameRecords(data, before);
}

// Specimens added from memory take the same path as a file's records: after a first file, the
// same second file and the same specimens in the same order give identical records, and a bad
// specimen leaves the records as they were.
TEST_F(Reader, AddedSpecimensMatchFileRecords) {
  const std::string first = Write("400 1e5\r\n300 2e5\r\n250 2e6 R\r\n", "first.txt");
  const std::string second = "350 1.5e5\r\n350 1.2e5\r\n240 1e7 R\r\n240 9e5 R\r\n260 3e6\r\n";
  const std::vector<Specimen> specimens{{350, 1.5e5, false},
                                        {350, 1.2e5, false},
                                        {240, 1e7, true},
                                        {240, 9e5, true},
                                        {260, 3e6, false}};
  TestDataSet fromFile;
  AnalysisSettings fileSettings;
  ASSERT_TRUE(LoadTestFile(fromFile, fileSettings, first, "", ui));
  TestDataSet added = fromFile;
  AnalysisSettings addedSettings;
  ASSERT_TRUE(LoadTestFile(fromFile, fileSettings, Write(second, "second.txt"), "", ui));
  ASSERT_TRUE(AddSpecimens(added, addedSettings, "second.csv", specimens, "", ui));
  ExpectSameRecords(added, fromFile);
  EXPECT_EQ(added.fileTitle, "second.csv");
  EXPECT_EQ(addedSettings.fatigueLimit, fileSettings.fatigueLimit);

  const TestDataSet before = added;
  const std::vector<Specimen> bad{{300, 1e5, false}, {0, 1e5, false}};
  EXPECT_FALSE(AddSpecimens(added, addedSettings, "bad.csv", bad, "", ui));
  ExpectSameRecords(added, before);
  const std::vector<Specimen> runOutsOnly{{300, 1e7, true}};
  TestDataSet empty;
  EXPECT_FALSE(AddSpecimens(empty, addedSettings, "r.csv", runOutsOnly, "", ui));
  EXPECT_EQ(empty.brokenCount, 0);
  EXPECT_EQ(empty.runOutCount, 0);
  EXPECT_EQ(ui.messages.size(), 2u);
}
struct TextCase {
  std::string_view text;
  double value;
};

// The numeric-text rule: a decimal number ending in a digit or a point, else 0.
TEST(NumericTextValue, Table) {
  const TextCase cases[] = {
      {"250", 250}, {"250.", 250}, {"2.5E2", 250},   {"", 0},      {"250 ", 0},  {"-5", -5},
      {"12.", 12},  {"1e3", 1000}, {"abc", 0},       {".", 0},     {"1.2.3", 0}, {"+7.5", 7.5},
      {".5", 0.5},  {"-.5", -0.5}, {"1e", 0},        {"1e400", 0}, {" 250", 0},  {"+-5", 0},
      {"1,000", 0}, {"0x10", 0},   {"2.5e-1", 0.25}, {"1e-5.", 0}, {"-", 0},     {"250R", 0},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NumericTextValue(c.text), c.value) << c.text;
}

// MaxMinOf only widens the bounds it is given, over entries 1..count.
TEST(MaxMinOf, WidensGivenBounds) {
  const Seq values{99, 3, 7, 5, -99};
  double max = 4;
  double min = 4;
  MaxMinOf(values, 3, max, min);
  EXPECT_EQ(max, 7);
  EXPECT_EQ(min, 3);
  max = 100;
  min = -100;
  MaxMinOf(values, 4, max, min);
  EXPECT_EQ(max, 100);
  EXPECT_EQ(min, -100);
}

// Entries 1..count are sorted and the carried sequence moves along; entry 0 stays.
TEST(ShellSort, SortsWithCarriedSequence) {
  Seq key{-1, 3, 9, 1, 7, 5, 9, 2, 8, 6, 4, 0};
  Seq carried{-2, 30, 90, 10, 70, 50, 91, 20, 80, 60, 40, 0};
  ShellSortDescending(carried, key, 10);
  EXPECT_EQ(key, (Seq{-1, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(carried, (Seq{-2, 90, 91, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  ShellSortAscending(key, carried, 10);
  EXPECT_EQ(key, (Seq{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 0}));
  EXPECT_EQ(carried, (Seq{-2, 10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 0}));
  Seq one{0, 5};
  Seq oneCarried{0, 6};
  ShellSortAscending(one, oneCarried, 1);
  EXPECT_EQ(one, (Seq{0, 5}));
}

// The increments are 1, 4, 13, ...: with five entries a stride-4 pass moves the last entry past
// the first before the final pass, so equal keys need not keep their order; with four entries
// only the stride-1 pass runs and they do.
TEST(ShellSort, IncrementsDecideOrderOfEqualKeys) {
  Seq key{0, 1, 5, 5, 5, 5};
  Seq carried{0, 1, 2, 3, 4, 5};
  ShellSortDescending(carried, key, 5);
  EXPECT_EQ(key, (Seq{0, 5, 5, 5, 5, 1}));
  EXPECT_EQ(carried, (Seq{0, 5, 2, 3, 4, 1}));

  Seq key4{0, 1, 5, 5, 5};
  Seq carried4{0, 1, 2, 3, 4};
  ShellSortDescending(carried4, key4, 4);
  EXPECT_EQ(carried4, (Seq{0, 2, 3, 4, 1}));

  Seq up{0, 9, 2, 2, 2, 2};
  Seq upCarried{0, 1, 2, 3, 4, 5};
  ShellSortAscending(up, upCarried, 5);
  EXPECT_EQ(upCarried, (Seq{0, 5, 2, 3, 4, 1}));
}

// The Shell sort as it always was, one sequence beside the other, as the reference for the
// faster one: the same increments and the same moves, so the same order of equal keys.
template <typename Before>
void ReferenceShellSort(Seq& key, Seq& carried, std::int32_t count, Before before) {
  if (count < 2) return;
  std::int64_t h = 1;
  while (h < count) h = 3 * h + 1;
  while (h > 1) {
    h = (h - 1) / 3;
    for (std::int64_t i = h + 1; i <= count; ++i) {
      const double k = key[i];
      const double c = carried[i];
      std::int64_t j = i;
      while (j > h && before(k, key[j - h])) {
        key[j] = key[j - h];
        carried[j] = carried[j - h];
        j -= h;
      }
      key[j] = k;
      carried[j] = c;
    }
  }
}

// Both sorts move every entry exactly as the reference does, on keys with many equal values (and
// on keys with zeros of both signs and NaNs, which compare equal or not at all), at the sizes
// around the increments 1, 4, 13, 40, 121, ... and on sizes whose large strides run on two
// threads. Entry 0 and the entries after count stay as they are.
TEST(ShellSort, MovesAsTheReferenceDoes) {
  std::vector<std::int32_t> sizes{1, 2, 3, 4, 5, 6, 13, 14, 40, 41, 121, 122, 364, 365, 1093, 1094};
  for (std::int32_t n : {3280, 9841, 29524, 70000, 88573}) sizes.push_back(n);
  std::mt19937_64 random(11);
  for (const std::int32_t n : sizes) {
    for (const int levels : {2, 7, 601}) {
      for (const bool oddValues : {false, true}) {
        if (n > 1094 && (oddValues || levels == 7)) continue;
        SCOPED_TRACE(::testing::Message() << n << " entries, " << levels << " levels"
                                          << (oddValues ? ", with zeros and NaNs" : ""));
        Seq key(static_cast<std::size_t>(n) + 3);
        Seq carried(key.size());
        for (std::size_t i = 0; i < key.size(); ++i) {
          key[i] = static_cast<double>(random() % static_cast<unsigned>(levels)) / 2;
          carried[i] = static_cast<double>(i);
          if (oddValues && random() % 5 == 0) {
            const double odd[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN()};
            key[i] = odd[random() % 3];
          }
        }
        // NaNs never compare equal: compare the bits.
        const auto bits = [](const Seq& s) {
          std::vector<std::uint64_t> b;
          for (double v : s) b.push_back(std::bit_cast<std::uint64_t>(v));
          return b;
        };
        Seq downKey = key;
        Seq downCarried = carried;
        ShellSortDescending(downCarried, downKey, n);
        Seq refKey = key;
        Seq refCarried = carried;
        ReferenceShellSort(refKey, refCarried, n, [](double a, double b) { return a > b; });
        EXPECT_EQ(bits(downKey), bits(refKey));
        EXPECT_EQ(downCarried, refCarried);

        Seq upKey = key;
        Seq upCarried = carried;
        ShellSortAscending(upKey, upCarried, n);
        refKey = key;
        refCarried = carried;
        ReferenceShellSort(refKey, refCarried, n, [](double a, double b) { return a < b; });
        EXPECT_EQ(bits(upKey), bits(refKey));
        EXPECT_EQ(upCarried, refCarried);
      }
    }
  }
}

// One way of writing a value in a file.
struct Spelling {
  const char* text;
  double value;
};

// A result file of `lines` lines in every spelling the reader takes: numbers with and without
// fraction and exponent, separators of commas and blanks, run-out marks, comments in ASCII and
// Shift-JIS (whose second bytes may equal r), headers, blank and overlong comment lines, and CR,
// LF and CR LF line ends. The specimens it holds are appended to specimens in file order.
std::string ResultFileText(std::int32_t lines,
                           std::uint64_t seed,
                           std::vector<Specimen>& specimens) {
  const Spelling stresses[] = {
      {"420", 420},
      {"420.0", 420},
      {"4.2E+02", 420},
      {"4.2e2", 420},
      {"+420", 420},
      {"0420", 420},
      {".42e3", 420},
      {"420.", 420},
      {"380.5", 380.5},
      {"3.805E+02", 380.5},
      {"300", 300},
      {"250.25", 250.25},
      {"2e2", 200},
      {"200", 200},
      {"150.5", 150.5},
      {"9007199254740993", 9007199254740993.0},
      {"12345678901234567890", 12345678901234567890.0},
      {"123.456e-20", 123.456e-20},
  };
  const Spelling cycles[] = {
      {"1e5", 1e5},         {"1.0E+05", 1e5},           {"100000", 1e5},
      {"3.2E+04", 3.2e4},   {"1.15e5", 1.15e5},         {"1.0E+07", 1e7},
      {"999999", 999999},   {"1000000", 1e6},           {"5e6", 5e6},
      {"4999999", 4999999}, {"12345.6789", 12345.6789}, {"2e+06", 2e6},
      {"0.1e8", 1e7},       {"1.5E7", 1.5e7},
  };
  const char* separators[] = {",", " ", ", ", "\t", " , ", ",\t", "  "};
  // What follows the cycles, and whether it marks a run-out.
  const std::pair<const char*, bool> tails[] = {
      {"", false},          {", R", true},        {" r", true},          {"\tR", true},
      {" run-out", true},   {" broken", true},    {", 7, 8", false},     {" \x82\xa0", false},
      {" \x82\x72", false}, {" \xe0\x72", false}, {" \x83\x52 R", true}, {",R", true},
  };
  const char* comments[] = {"S(MPa), N(cycles)", "", "\x8e\x8e\x8c\xb1", "# no digits here", "   "};
  const char* lineEnds[] = {"\r\n", "\n", "\r"};
  std::mt19937_64 random(seed);
  const auto pick = [&random](const auto& list) -> const auto& {
    return list[random() % std::size(list)];
  };
  std::string text;
  for (std::int32_t i = 0; i < lines; ++i) {
    if (random() % 30 == 0) {
      text += random() % 50 == 0 ? std::string(70000, 'x') : std::string(pick(comments));
    } else {
      const Spelling& stress = pick(stresses);
      const Spelling& life = pick(cycles);
      const auto& [tail, runOut] = pick(tails);
      text += std::string(stress.text) + pick(separators) + life.text + tail;
      specimens.push_back({stress.value, life.value, runOut});
    }
    if (i + 1 < lines || random() % 2 == 0) text += pick(lineEnds);
  }
  return text;
}

// A file reads as the specimens it was written from, whether it is read in pieces (lines that
// straddle two reads among them) or whole on two threads, and appended to data already loaded.
TEST_F(Reader, ReadsTheSpecimensWrittenInEverySpelling) {
  for (const std::int32_t lines : {0, 1, 2, 3000, 12000, 80000}) {
    SCOPED_TRACE(lines);
    std::vector<Specimen> first;
    std::vector<Specimen> second;
    const std::string firstText = ResultFileText(40, 5, first);
    const std::string secondText =
        ResultFileText(lines, 100 + static_cast<unsigned>(lines), second);
    data = TestDataSet{};
    ASSERT_TRUE(Load(firstText));
    ASSERT_TRUE(Load(secondText));
    EXPECT_TRUE(ui.messages.empty());

    TestDataSet expected;
    AnalysisSettings expectedSettings;
    ASSERT_TRUE(AddSpecimens(expected, expectedSettings, "first.txt", first, "", ui));
    ASSERT_TRUE(AddSpecimens(expected, expectedSettings, "second.txt", second, "", ui));
    ExpectSameRecords(data, expected);
    EXPECT_EQ(settings.fatigueLimit, expectedSettings.fatigueLimit);
  }
}

// In a large file, read on two threads, the first bad line in the file is the one reported, by
// its number in the whole file, whichever half it lies in; the data set stays as it was.
TEST_F(Reader, FirstBadLineOfALargeFileIsReported) {
  std::vector<Specimen> specimens;
  std::string text;
  std::vector<std::size_t> lineStarts;
  const std::int32_t lines = 90000;
  for (std::int32_t i = 0; i < lines; ++i) {
    lineStarts.push_back(text.size());
    text += std::to_string(200 + i % 50) + ", " + std::to_string(10000 + i) + ".5" +
            (i % 3 == 0   ? "\r\n"
             : i % 3 == 1 ? "\n"
                          : "\r");
  }
  ASSERT_GT(text.size(), std::size_t{1} << 20);
  ASSERT_TRUE(Load("400 1e5\r\n"));
  const TestDataSet before = data;
  struct BadLine {
    std::int32_t line;  // 1-based
    const char* text;
    const char* message;
  };
  const BadLine bad[] = {
      {7, "200, abc", "7行目: 繰返し数が数値ではありません。"},
      {45000, "1e400, 5", "45000行目: 応力が大きすぎます。"},
      {45001, "200", "45001行目: 繰返し数がありません。"},
      {60000, "0, 5", "60000行目: 応力が0以下です。"},
      {89999, "200 1e-400", "89999行目: 繰返し数が小さすぎます。"},
  };
  for (std::size_t k = 0; k < std::size(bad); ++k) {
    // The bad line alone, then together with every later one.
    for (const bool withLater : {false, true}) {
      std::string file = text;
      for (std::size_t m = std::size(bad); m-- > k;) {
        if (m != k && !withLater) continue;
        const auto at = lineStarts[static_cast<std::size_t>(bad[m].line - 1)];
        const auto length = file.find_first_of("\r\n", at) - at;
        file.replace(at, length, bad[m].text);
      }
      SCOPED_TRACE(bad[k].line);
      ui.Clear();
      EXPECT_FALSE(Load(file));
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0], bad[k].message);
      ExpectSameRecords(data, before);
    }
  }
  // A long line across the middle, a bad line after it: the bad line is named; a line beyond
  // 1 MB is itself the fault.
  for (const std::size_t length : {900'000, 2'000'000}) {
    std::string file = text.substr(0, lineStarts[20000]) + std::string(length, 'x') + "\r\n" +
                       text.substr(lineStarts[20000], lineStarts[30000] - lineStarts[20000]) +
                       "200 x\r\n";
    ui.Clear();
    EXPECT_FALSE(Load(file));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], length < 1'000'000 ? "30002行目: 繰返し数が数値ではありません。"
                                                 : "20001行目: 行が長すぎます (1 MB まで)。");
  }
}

}  // namespace
}  // namespace sn
