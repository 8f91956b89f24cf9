// Tests of the analysis report: poppler renders it, and its text (read back by pdftotext)
// carries the input file's SHA-256, every setting that shaped the result, the result fields,
// the diagram's labels and the data, Japanese included, in the IPA fonts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <string>

#include "ExportFixture.h"
#include "core/NumberText.h"
#include "output/DiagramExport_qt.h"
#include "output/ReportPdf_qt.h"
#include "render/CurveSampling.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

using test::ReadAll;
using test::RunTool;

class ReportPdfTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureGuiApplication(); }

  // The report of the steel fixture with a manual scale and the single-probability P-S-N
  // option; its text as pdftotext reads it, with every run of blanks made one.
  std::string ReportText(test::AnalysedSteel& steel, const InputFileRecord& input) {
    ReportContent c;
    c.program = "snfit";
    c.created = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    c.inputs = {input};
    c.data = steel.session.data;
    c.settings = steel.session.settings;
    c.settings.psnSet = 4;
    c.settings.psnProbability = 95;
    c.drawing = steel.session.drawing;
    c.drawing.manualScale = true;
    c.drawing.lifeLowerText = "1e4";
    c.drawing.lifeUpperText = "10^8";
    c.drawing.stressLowerText = "150";
    c.drawing.stressUpperText = "550";
    c.result = steel.session.result;
    c.fields = {{"回帰式", steel.session.fields.Text2}, {"備考", steel.session.fields.Text8}};
    c.messages = steel.ui.messages;
    c.psnCurves = {{1.6459, "S95"}};
    c.picture = steel.Picture();
    c.statistics = {"Weibull shape 3.5"};
    const std::string pdf = (folder / "report.pdf").string();
    test::RecordingUserInterface ui;
    EXPECT_TRUE(WriteExportFile(pdf, ReportPdf(c), ui));
    EXPECT_EQ(RunTool("pdftoppm -r 30 -png '" + pdf + "' '" + (folder / "page").string() + "'",
                      folder / "out.txt"),
              0);
    EXPECT_TRUE(std::filesystem::exists(folder / "page-1.png"));
    EXPECT_EQ(RunTool("pdffonts '" + pdf + "'", folder / "fonts.txt"), 0);
    EXPECT_EQ(RunTool("pdftotext -layout '" + pdf + "' -", folder / "text.txt"), 0);
    std::string text;
    for (const char ch : ReadAll(folder / "text.txt")) {
      const char c2 = ch == '\n' ? ' ' : ch;
      if (!(c2 == ' ' && !text.empty() && text.back() == ' ')) text += c2;
    }
    return text;
  }

  test::ScratchFolder folder{"report"};
};

// The SHA-256 is that of the file's bytes (as sha256sum computes it), and the report shows it
// with the file's name, size and the specimens read.
TEST_F(ReportPdfTest, NamesTheInputFileByItsSha256) {
  test::AnalysedSteel steel(false);
  ASSERT_TRUE(steel.completed);
  InputFileRecord input;
  ASSERT_TRUE(DescribeInputFile(test::kSteelFile, 10, input));
  ASSERT_EQ(RunTool("sha256sum '" + test::kSteelFile + "'", folder / "sum.txt"), 0);
  EXPECT_EQ(input.sha256, ReadAll(folder / "sum.txt").substr(0, 64));
  EXPECT_EQ(input.size, std::filesystem::file_size(test::kSteelFile));
  EXPECT_EQ(input.name, "steel.dat");

  const std::string text = ReportText(steel, input);
  for (const std::string& expected :
       {input.sha256, std::string("steel.dat"), std::to_string(input.size) + " バイト",
        std::string("読み込んだ試験片数 10")}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  InputFileRecord missing;
  EXPECT_FALSE(DescribeInputFile((folder / "gone.dat").string(), 1, missing));
}

// Every setting that shaped the result appears, with the remark that an override leaves the
// result outside the standard; so do the result fields, the diagram's labels, the data and the
// statistics, in Japanese where the report speaks Japanese, set in the IPA fonts.
TEST_F(ReportPdfTest, ShowsEverySettingAndTheResult) {
  test::AnalysedSteel steel(false);
  ASSERT_TRUE(steel.completed);
  InputFileRecord input;
  ASSERT_TRUE(DescribeInputFile(test::kSteelFile, 10, input));
  const std::string text = ReportText(steel, input);
  const FitResult& r = steel.session.result;
  const std::string expected[] = {
      "S-N曲線解析レポート", "2026-12-16 09:30", "snfit",
      // settings
      "Semi-logarithmic", "Semi-logarithmic bilinear model", "未破断データから推定",
      FormatShortest(steel.session.settings.fatigueLimit), "応力範囲の条件を無視 する",
      "データ数の条件を無視 しない", "この結果は規格に適合しません", "破壊確率を指定: 95 %", "S95",
      "手動", "1e4 / 10^8", "150 / 550",
      // result, messages, diagram, data, statistics
      "log(N) +", FormatScientific4(r.coefA), steel.session.fields.Text8,
      "Number of cycles to failure", "Stress amplitude", "RK-2-93", "420 60000 破断",
      "240 12000000 未破断", "Weibull shape 3.5"};
  for (const std::string& e : expected) EXPECT_NE(text.find(e), std::string::npos) << e;
  EXPECT_NE(ReadAll(folder / "fonts.txt").find("IPA"), std::string::npos);
}

}  // namespace
}  // namespace sn
