// End-to-end tests of snfit's exports: the diagram as SVG, PDF and PNG at a resolution, the
// curve points and the report, and the exit status when an output cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(SN_TEST_DATA_DIR) + "/analysis/";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SnfitExports : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("snfit-exports-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Out(const std::string& name) const { return (dir / name).string(); }

  // Runs a program (snfit, or a tool that reads what it wrote): its exit status, standard
  // output in out, standard error in err.
  int Run(const std::string& program, const std::vector<std::string>& args, std::string& err) {
    const sn::test::SnfitOutcome run = sn::test::RunSnfit(program, args, dir);
    out = run.out;
    err = run.err;
    return run.status;
  }
  int Snfit(const std::vector<std::string>& args, std::string& err) {
    return Run(SNFIT_PATH, args, err);
  }

  std::string out;  // standard output of the last run

  fs::path dir;
};

// Width and height of a PNG file from its header.
std::pair<int, int> PngSize(const std::string& png) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png.at(i)); };
  const auto word = [&](std::size_t i) {
    return (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3);
  };
  return {word(16), word(20)};
}

// All five exports of one run: the SVG with text elements, the PDF, the PNG at 150 dpi over
// 138 mm x 100 mm, the curve points with one column per P-S-N curve drawn, and the report that
// names the data file by its SHA-256.
TEST_F(SnfitExports, WritesEveryExport) {
  std::string err;
  const std::string data = kData + "bilinear.dat";
  ASSERT_EQ(
      Snfit({"--axis",         "double", "--model",    "bilinear",     "--psn",      "2",
             "--ignore-range", "--svg",  Out("d.svg"), "--pdf",        Out("d.pdf"), "--png",
             Out("d.png"),     "--dpi",  "150",        "--curves-csv", Out("d.csv"), "--report",
             Out("r.pdf"),     data},
            err),
      0)
      << err;
  const std::string svg = ReadFile(Out("d.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("Number of cycles to failure"), std::string::npos);
  EXPECT_EQ(ReadFile(Out("d.pdf")).rfind("%PDF", 0), 0u);
  EXPECT_EQ(PngSize(ReadFile(Out("d.png"))), std::make_pair(815, 591));
  const std::string csv = ReadFile(Out("d.csv"));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "\xEF\xBB\xBFlog10N,N,S50,S90,S10,S99,S1,S99.9,S0.1");

  ASSERT_EQ(Run("sha256sum", {data}, err), 0);
  const std::string sha = out.substr(0, 64);
  ASSERT_EQ(Run("pdftotext", {Out("r.pdf"), "-"}, err), 0) << err;
  const std::string text = out;
  EXPECT_NE(text.find(sha), std::string::npos);
  EXPECT_NE(text.find("Double logarithmic bilinear model"), std::string::npos);

  // Without --dpi the PNG is the canvas as drawn.
  ASSERT_EQ(Snfit({"--axis", "double", "--model", "bilinear", "--png", Out("c.png"), data}, err),
            0);
  EXPECT_EQ(PngSize(ReadFile(Out("c.png"))), std::make_pair(389, 317));
}

// The report records each input from the one read that the analysis made: a pipe with its true
// size and SHA-256 and the note that it was no regular file, through the plain reader and the
// importer; a file name that is not UTF-8 with its stray bytes shown as \xHH.
TEST_F(SnfitExports, ReportRecordsTheBytesRead) {
  std::string err;
  const std::string data = kData + "steel.dat";
  const std::string bytes = ReadFile(data);
  ASSERT_EQ(Run("sha256sum", {data}, err), 0);
  const std::string sha = out.substr(0, 64);
  for (const bool import : {false, true}) {
    std::vector<std::string> args{"--axis",   "semi",       "--model",   "linear",
                                  "--report", Out("r.pdf"), "/dev/stdin"};
    if (import) args.insert(args.begin(), "--import");
    const sn::test::SnfitOutcome run =
        sn::test::RunSnfit(SNFIT_PATH, args, dir, "cat '" + data + "' | ");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Run("pdftotext", {Out("r.pdf"), "-"}, err), 0) << err;
    SCOPED_TRACE(out);
    EXPECT_NE(out.find(sha), std::string::npos);
    EXPECT_NE(out.find(std::to_string(bytes.size()) + " バイト"), std::string::npos);
    EXPECT_NE(out.find("通常のファイルではない入力"), std::string::npos);
  }

  const fs::path foreign = dir / "\xff\xfe.dat";
  fs::copy_file(data, foreign);
  ASSERT_EQ(
      Snfit({"--axis", "semi", "--model", "linear", "--report", Out("f.pdf"), foreign.string()},
            err),
      0)
      << err;
  ASSERT_EQ(Run("pdftotext", {Out("f.pdf"), "-"}, err), 0) << err;
  EXPECT_NE(out.find("\\xFF\\xFE.dat"), std::string::npos) << out;
  EXPECT_NE(out.find(sha), std::string::npos);
  EXPECT_EQ(out.find("記録なし"), std::string::npos);
  EXPECT_EQ(out.find("通常のファイルではない入力"), std::string::npos);
}

// The report lists the first 1,000 specimens and says how many more there are.
TEST_F(SnfitExports, ReportListsAtMostAThousandSpecimens) {
  std::string file;
  for (int i = 0; i < 1005; ++i) {
    file += std::to_string(200 + i % 250) + ", " + std::to_string(100000 + 37 * i) + "\r\n";
  }
  std::ofstream(Out("many.dat"), std::ios::binary) << file;
  std::string err;
  ASSERT_EQ(
      Snfit({"--axis", "semi", "--model", "linear", "--report", Out("r.pdf"), Out("many.dat")},
            err),
      0)
      << err;
  ASSERT_EQ(Run("pdftotext", {"-layout", Out("r.pdf"), "-"}, err), 0) << err;
  EXPECT_NE(out.find("ほか 5 件の試験片は省略しました (全 1005 件は結果ファイルにあります)。"),
            std::string::npos);
  EXPECT_NE(out.find(" 1000 "), std::string::npos);
  EXPECT_EQ(out.find(" 1001 "), std::string::npos);
}

// Every output that cannot be written gives a message and exit status 1, the others still
// being written.
TEST_F(SnfitExports, AnOutputThatCannotBeWrittenFails) {
  const std::vector<std::vector<std::string>> outputs = {{"--png", "/dev/full"},
                                                         {"--png", "/dev/full", "--dpi", "96"},
                                                         {"--bmp", "/dev/full"},
                                                         {"--results", "/dev/full"},
                                                         {"--emf", "/dev/full"},
                                                         {"--json", "/dev/full"},
                                                         {"--svg", "/dev/full"},
                                                         {"--pdf", "/dev/full"},
                                                         {"--curves-csv", "/dev/full"},
                                                         {"--report", "/dev/full"},
                                                         {"--svg", "/nonexistent-folder/d.svg"}};
  for (const auto& output : outputs) {
    SCOPED_TRACE(output[0] + " " + output[1]);
    // One output that can be written, of another kind.
    const bool csv = output[0] == "--curves-csv";
    const std::string ok = Out(csv ? "ok.svg" : "ok.csv");
    std::vector<std::string> args = {
        "--axis", "semi", "--model", "linear", csv ? "--svg" : "--curves-csv", ok};
    args.insert(args.end(), output.begin(), output.end());
    args.push_back(kData + "linear.dat");
    fs::remove(ok);
    std::string err;
    EXPECT_EQ(Snfit(args, err), 1);
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(fs::exists(ok));
  }
}

// The report records a completed run: after a run that stopped it is refused with the message of
// the windows, while the other outputs are still written.
TEST_F(SnfitExports, ReportNeedsACompletedRun) {
  std::string err;
  EXPECT_EQ(Snfit({"--axis", "semi", "--model", "linear", "--report", Out("r.pdf"), "--svg",
                   Out("d.svg"), kData + "narrow.dat"},
                  err),
            1);
  EXPECT_NE(err.find("解析後に実行してください．"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Out("r.pdf")));
  EXPECT_TRUE(fs::exists(Out("d.svg")));
}

// The curve points need a fit: after a run that stopped before one they are refused.
TEST_F(SnfitExports, CurvePointsNeedAFit) {
  std::string err;
  EXPECT_EQ(Snfit({"--curves-csv", Out("d.csv"), kData + "linear.dat"}, err), 1);
  EXPECT_NE(err.find("解析後に実行してください．"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Out("d.csv")));
}

// A resolution outside 24 to 1200 dpi, or not a whole number, is a usage error.
TEST_F(SnfitExports, DpiOutsideItsRangeIsAUsageError) {
  for (const char* dpi : {"0", "23", "1201", "abc", "300x", ""}) {
    std::string err;
    EXPECT_EQ(Snfit({"--png", Out("d.png"), "--dpi", dpi, kData + "linear.dat"}, err), 2) << dpi;
    EXPECT_FALSE(fs::exists(Out("d.png")));
  }
}

}  // namespace
