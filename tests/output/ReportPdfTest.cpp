// Tests of the analysis report: poppler renders it, and its text (read back by pdftotext)
// carries the input file's SHA-256, every setting that shaped the result, the result fields,
// the diagram's labels and the data, Japanese included, in the IPA fonts; the statistics and the
// fatigue strength stand in it as tables of rounded figures.
#include <gtest/gtest.h>

#include <QDateTime>
#include <string>

#include "ExportFixture.h"
#include "analysis/ReportContent_qt.h"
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
    c.sections.emplace_back().messages = {"Weibull shape 3.5"};
    return TextOf(c);
  }

  // The report's text as pdftotext reads it, with every run of blanks made one; its pages are
  // rendered by poppler on the way.
  std::string TextOf(const ReportContent& c) {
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

// Whether text holds a half-width katakana (U+FF65 to U+FF9F).
bool HasHalfWidthKatakana(const std::string& text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if (static_cast<unsigned char>(text[i]) == 0xEF &&
        ((b1 == 0xBD && b2 >= 0xA5) || (b1 == 0xBE && b2 <= 0x9F))) {
      return true;
    }
  }
  return false;
}

// The fatigue-strength section carries the staircase plot of the specimens as loaded, printed
// 138 mm wide, when one is given, and none otherwise.
TEST_F(ReportPdfTest, StaircasePlotStandsInTheStrengthSection) {
  Session session;
  test::RecordingUserInterface ui;
  ASSERT_TRUE(LoadTestFile(session.data, session.settings,
                           std::string(SN_TEST_DATA_DIR) + "/statistics/staircase.dat", "", ui));
  StatisticsRequest request;
  request.strength = true;
  request.strengthSettings.methods = {stats::StrengthMethod::DixonMood};
  const StatisticsReport report = RunStatistics(session, request);
  ASSERT_TRUE(report.strengthAsked);
  const ReportPicture plot = StaircaseReportPicture(
      StaircasePicture(report, stats::StrengthMethod::DixonMood, session.drawing));
  EXPECT_EQ(plot.widthMm, 138);
  EXPECT_DOUBLE_EQ(plot.heightMm, 138.0 * kStaircasePlotHeight / kStaircasePlotWidth);
  EXPECT_FALSE(plot.picture.calls.empty());

  const ReportSection with = FatigueStrengthSection(report.strength, plot);
  ASSERT_TRUE(with.picture.has_value());
  EXPECT_EQ(with.picture->picture.calls.size(), plot.picture.calls.size());
  EXPECT_FALSE(FatigueStrengthSection(report.strength, std::nullopt).picture.has_value());
}

// The statistics and the fatigue strength stand as tables under headings, their figures
// rounded for reading (z to four decimals, lives as 2.00E+6, the ML fit with its standard errors
// and log-likelihood); the fit's diagnostics stand under the result; the axis limits read as
// lives and stresses; and the report's own texts write katakana at full width (only the
// standard's captions keep their half-width forms).
TEST_F(ReportPdfTest, StatisticsStandAsRoundedTables) {
  test::AnalysedSteel steel(false);
  ASSERT_TRUE(steel.completed);
  RunRecord run;
  run.diagnostics = {{"largeScatter", "標準偏差が破断データの応力範囲の4分の1を超えています。"}};
  ReportStatistics statistics;
  statistics.computed = true;
  statistics.request.compare = true;
  statistics.request.ml = true;
  statistics.request.bounds = {stats::BoundKind::Confidence};
  statistics.request.lives = {1e5, 2e6, 1e8};
  statistics.report = RunStatistics(steel.session, statistics.request);
  ASSERT_TRUE(statistics.report.ml.ok);
  TestDataSet staircase;
  AnalysisSettings loaded;
  test::RecordingUserInterface ui;
  ASSERT_TRUE(LoadTestFile(staircase, loaded,
                           std::string(SN_TEST_DATA_DIR) + "/statistics/staircase.dat", "", ui));
  stats::StrengthSettings strength;
  strength.methods = {stats::StrengthMethod::DixonMood, stats::StrengthMethod::MaximumLikelihood,
                      stats::StrengthMethod::Probit};
  statistics.strength =
      stats::EvaluateFatigueStrength(stats::StrengthSpecimens(staircase), strength);
  ASSERT_TRUE(statistics.strength->dixonMood->ok);

  const std::string text =
      TextOf(ReportContentOf(steel.session, "sncurve", {}, run, steel.Picture(), statistics));
  const stats::CensoredFit& ml = statistics.report.ml;
  const std::string expected[] = {
      // the axes as lives and stresses, the fit's diagnostics
      "繰返し数軸の範囲 (cycles) 1.00E+4", "E+4 〜 1.00E+8", "応力軸の範囲 (MPa) 200.0",
      "200.0 〜 500.0", "当てはめの診断", run.diagnostics[0].text,
      // the comparison
      "全モデルの比較", "順位 モデル 応力範囲 データ数 p RMSE (MPa) AICc ΔAICc 重み",
      // the ML fit
      "最尤推定", "係数 推定値 標準誤差",
      "a (log10 cycles) " + FormatSignificantHalfAway(ml.a, 5) + " " +
          FormatSignificantHalfAway(ml.seA, 5),
      "対数尤度 ln L " + FormatFixed(ml.logLikelihood, 3),
      "破壊確率 P z N = 1.00E+5 N = 2.00E+6 N = 1.00E+8*", "1 % -2.3263",
      "* 試験した寿命の範囲外の値 (外挿)。",
      // the bounds refused for the bilinear model, with the message
      std::string(stats::kMsgBoundsLinearOnly),
      // the fatigue strength
      "疲労限度の評価", "項目 Dixon-Mood法 最尤法 プロビット法", "Dixon-Mood法の計算",
      "プロビット法の水準"};
  for (const std::string& e : expected) EXPECT_NE(text.find(e), std::string::npos) << e;
  for (const std::string_view gone : {"log10)", "ML: log10 N", "sigma ="}) {
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  }
  std::string own = text;
  for (const std::string caption : {result_caption::kModel, result_caption::kResPerDatum}) {
    for (std::size_t at = own.find(caption); at != std::string::npos; at = own.find(caption)) {
      own.erase(at, caption.size());
    }
  }
  EXPECT_FALSE(HasHalfWidthKatakana(own));
}

}  // namespace
}  // namespace sn
