// Tests of the analysis results file: exact bytes, refusals and failed writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "output/ResultsFile.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::RecordingUserInterface;

// A data set as the reader leaves it: broken specimens (stress descending, cycles ascending),
// then the run-outs of at least 1e6 cycles appended for the fit, and the run-outs.
TestDataSet MakeData(std::vector<std::pair<double, double>> broken,
                     std::vector<std::pair<double, double>> runOuts) {
  TestDataSet d;
  d.brokenCount = static_cast<std::int32_t>(broken.size());
  d.runOutCount = static_cast<std::int32_t>(runOuts.size());
  for (const auto& [s, n] : runOuts) {
    if (n >= 1e6) broken.emplace_back(s, n);
  }
  d.analysisCount = static_cast<std::int32_t>(broken.size());
  for (const auto& [s, n] : broken) {
    d.brokenStress.push_back(s);
    d.brokenCycles.push_back(n);
  }
  for (const auto& [s, n] : runOuts) {
    d.runOutStress.push_back(s);
    d.runOutCycles.push_back(n);
  }
  return d;
}

struct GoldenCase {
  const char* name;
  const char* golden;
  TestDataSet data;
  AnalysisSettings settings;
  FitResult result;
};

AnalysisSettings Model(const char* axis, const char* word, double fatigueLimit = 0) {
  AnalysisSettings s;
  s.axisName = axis;
  s.modelWord = word;
  s.modelName = std::string(axis) + " " + word;
  s.fatigueLimit = fatigueLimit;
  return s;
}

FitResult Fit(const char* equation,
              double res,
              std::int32_t fitCount,
              double deviation,
              double shownKnee = 0) {
  FitResult r;
  r.coefB = 1;
  r.coefA = 1;
  r.equationText = equation;
  r.res = res;
  r.fitCount = fitCount;
  r.standardDeviation = deviation;
  r.shownKneeLogCycles = shownKnee;
  return r;
}

std::vector<GoldenCase> GoldenCases() {
  return {
      // Linear model: cycles at full precision, run-outs of at least 1e6 cycles marked used,
      // the 999,999-cycle run-out not; ten rows widen the row number.
      {"LinearWithRunOuts", "linear_runouts.dat",
       MakeData({{450, 5000.5},
                 {400, 12345},
                 {350, 45678.9},
                 {300, 123456},
                 {300, 234567},
                 {250, 1234567.891}},
                {{240, 5e5}, {220, 1e6}, {220, 2e6}, {200, 999999}}),
       Model("Semi-logarithmic", "linear model"),
       Fit("σ =  - 1.2345E+2 * log(N) + 9.8765E+2", 1234.5678, 8, 15.713479558)},
      // Bilinear model: no run-out used, fatigue-limit and knee lines present.
      {"BilinearWithKnee", "bilinear.dat",
       MakeData({{420, 32000}, {380, 115000}, {330, 410000.25}, {300, 870000}},
                {{290, 1e7}, {280, 5e6}}),
       Model("Double logarithmic", "bilinear model", 287.5),
       Fit("log(σ) =  - 1.0000E-1 * log(N) + 3.0000E+0", 0.00123456, 4, 0.0351363060, 6.5)},
      // Three data on the linear model leave no degree of freedom: standard deviation 0.
      {"StandardDeviationZero", "sd_zero.dat", MakeData({{400, 1e4}, {300, 1e5}, {200, 1e6}}, {}),
       Model("Semi-logarithmic", "linear model"),
       Fit("σ =  - 5.0000E+1 * log(N) + 6.0000E+2", 12.5, 3, 0)},
  };
}

class ResultsFileTest : public ::testing::Test {
 protected:
  test::ScratchFolder folder_{"sn_results"};
  RecordingUserInterface ui_;
};

// The written file equals the golden file byte for byte (code page 932, CR LF, print zones).
TEST_F(ResultsFileTest, MatchesGoldenFiles) {
  for (auto& c : GoldenCases()) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / c.golden;
    ASSERT_TRUE(SaveResultsFile(path.string(), c.data, c.settings, c.result, ui_));
    EXPECT_EQ(ReadBytes(path), ReadBytes(fs::path(SN_TEST_DATA_DIR) / "output" / c.golden));
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// The hyperbola model, like the bilinear one, uses no run-out, however long it ran.
TEST_F(ResultsFileTest, HyperbolaUsesNoRunOut) {
  const auto data = MakeData({{400, 1e4}, {300, 1e5}}, {{250, 2e6}});
  const auto text =
      ResultsFileText(data, Model("Semi-logarithmic", "hyperbola model", 250), Fit("", 1, 2, 0, 6));
  EXPECT_NE(text.find("2.0000000000E+06       R\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("疲労限度 =  250  (MPa)\r\n限界繰返し数 = 1.0000E+6\r\n"), std::string::npos);
}

// A result that is not finite is written as the result window shows it, as an empty field: a
// knee life of 10^400 cycles (a hyperbola fit on broken specimens at nearly one stress), and RES
// per datum of a fit without data; no "INF" or "NAN" appears in the file.
TEST_F(ResultsFileTest, NonFiniteResultsLeaveTheFieldEmpty) {
  const auto data = MakeData({{400, 1e4}, {399.9999, 1e5}}, {});
  const auto text = ResultsFileText(data, Model("Semi-logarithmic", "hyperbola model", 250),
                                    Fit("", 1, 0, 0, 400));
  EXPECT_NE(text.find("\r\n限界繰返し数 = \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RES = 1.0000E+0             RES/解析データ数 = \r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("INF"), std::string::npos);
  EXPECT_EQ(text.find("NAN"), std::string::npos);
}

// Nothing loaded or no fit: the save is refused with its message and no file appears.
TEST_F(ResultsFileTest, RefusesWithoutDataOrFit) {
  const fs::path path = folder_ / "r.dat";
  const auto goodData = MakeData({{400, 1e4}, {300, 1e5}, {200, 1e6}}, {});
  struct Refusal {
    TestDataSet data;
    double coefB;
    std::string_view message;
  } refusals[] = {{TestDataSet{}, 1, kMsgNoAnalysisData}, {goodData, 0, kMsgNoRegressionCurve}};
  for (auto& r : refusals) {
    ui_.Clear();
    auto fit = Fit("", 1, 3, 0);
    fit.coefB = r.coefB;
    fit.coefA = 5;  // only coefB is tested
    EXPECT_FALSE(SaveResultsFile(path.string(), r.data, Model("Semi-logarithmic", "linear model"),
                                 fit, ui_));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0], r.message);
    EXPECT_EQ(ui_.buttons[0], MessageButtons::Ok);
    EXPECT_FALSE(fs::exists(path));
  }
}

// An existing file is replaced completely and no temporary file stays behind.
TEST_F(ResultsFileTest, ReplacesExistingFile) {
  const fs::path path = folder_ / "r.dat";
  std::ofstream(path) << std::string(5000, 'x');
  auto c = GoldenCases()[2];
  ASSERT_TRUE(SaveResultsFile(path.string(), c.data, c.settings, c.result, ui_));
  EXPECT_EQ(ReadBytes(path), ReadBytes(fs::path(SN_TEST_DATA_DIR) / "output" / c.golden));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

// A file that cannot be made or written is reported, returns false and leaves what was there.
TEST_F(ResultsFileTest, FailedWritesAreReportedAndKeepExistingFile) {
  auto c = GoldenCases()[0];
  // The full device: every write fails for lack of space.
  EXPECT_FALSE(SaveResultsFile("/dev/full", c.data, c.settings, c.result, ui_));
  // A folder that does not exist.
  const fs::path missing = folder_ / "no such folder" / "r.dat";
  EXPECT_FALSE(SaveResultsFile(missing.string(), c.data, c.settings, c.result, ui_));
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0], std::string(kMsgResultsNotWritten) + "\n\r/dev/full\n\r" +
                                 "ディスクの空き容量が不足しています｡");
  EXPECT_EQ(ui_.messages[1], std::string(kMsgResultsNotWritten) + "\n\r" + missing.string() +
                                 "\n\r" + "保存先のフォルダが見つかりません｡");
}

// A disk that fills up in the middle of the file (here a file-size limit below the file's
// length) leaves the previous file intact and no temporary file behind.
TEST_F(ResultsFileTest, DiskFullMidwayKeepsExistingFile) {
  const fs::path path = folder_ / "r.dat";
  const std::string previous = "previous results\r\n";
  std::ofstream(path, std::ios::binary) << previous;
  auto c = GoldenCases()[0];

  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  limit.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool written = SaveResultsFile(path.string(), c.data, c.settings, c.result, ui_);
  ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), previous);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].find("ディスクの空き容量が不足しています｡"), std::string::npos);
}

}  // namespace
}  // namespace sn
