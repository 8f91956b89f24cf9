// Tests of the fit's diagnostics beyond the standard: each finding on a data set that shows it
// (run as the Draw button runs it, or a fit's record set by hand at a finding's edge), and none on
// the sound fits of the test fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/RunAnalysis.h"
#include "core/ModelName.h"
#include "core/TestFile.h"
#include "regression/Engine.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

using test::Specimen;
namespace code = diagnostic_code;

std::vector<std::string> Codes(const std::vector<FitDiagnostic>& found) {
  std::vector<std::string> codes;
  for (const FitDiagnostic& d : found) codes.push_back(d.code);
  return codes;
}

void ChooseModel(Session& session, std::string_view modelName) {
  const std::optional<ModelIdentity> model = ParseModelName(modelName);
  ASSERT_TRUE(model.has_value()) << modelName;
  session.settings.axisName = model->DoubleLog() ? kDoubleLogarithmic : kSemiLogarithmic;
  session.settings.modelWord = std::string(modelName.substr(session.settings.axisName.size() + 1));
  session.settings.modelName = std::string(modelName);
}

// What a run of the analysis left, and the findings on its fit when it completed.
struct Diagnosed {
  bool completed{false};
  std::vector<std::string> messages;
  std::vector<FitDiagnostic> found;
};

// Runs the analysis of session as the Draw button does (a question is answered with OK, which
// stops the run as in the windows) and diagnoses the fit of a completed run.
Diagnosed RunAndDiagnose(Session& session) {
  RecordingSurface surface;
  ScreenCanvas canvas{surface};
  test::RecordingUserInterface ui;
  ui.answer = MessageAnswer::Ok;
  Diagnosed out;
  out.completed = RunAnalysis(session, canvas, ui);
  out.messages = ui.messages;
  if (out.completed) out.found = DiagnoseFit(session, ui.messages);
  return out;
}

// Data sets made to show the findings, run through the whole analysis.
struct RunCase {
  const char* name;
  std::vector<Specimen> broken;
  std::vector<Specimen> runOuts;
  const char* model;
  double fatigueLimit;  // MPa, known; 0 for none
  bool ignoreRange;
  bool ignoreCount;
  std::vector<std::string_view> codes;
};

const std::vector<RunCase>& RunCases() {
  static const std::vector<RunCase> cases = {
      // The kind of absurd fit: stresses within 11 % of each other and lives scattered at
      // random, fitted by the semi-logarithmic hyperbola with the range override. The fit
      // "completes" with B and C near 1e17 and 1e19, a standard deviation far beyond the spread
      // of the stresses, a knee at 6 cycles and a curve that climbs to 512 MPa among the data.
      {"runaway hyperbola",
       {{291.4, 7.567e+04},
        {287.7, 6.174e+04},
        {307.7, 5.09e+06},
        {280.6, 7.613e+05},
        {290.5, 5.91e+04},
        {286.6, 1.177e+05},
        {302.2, 3.23e+04},
        {283.0, 3.23e+05},
        {277.2, 8.776e+05},
        {297.3, 2.638e+06},
        {283.6, 1.429e+05},
        {295.1, 1.344e+05}},
       {{271.8, 1e7}, {261.2, 1e7}},
       "Semi-logarithmic hyperbola model",
       274.5,
       true,
       false,
       {code::kKneeOutsideLives, code::kCurveLeavesData, code::kLargeScatter,
        code::kHugeCoefficient}},
      // A known fatigue limit well below the data: the bilinear knee lands beyond the longest
      // life tested, although the line itself fits well.
      {"knee beyond the tested lives",
       {{420, 6.0e4},
        {400, 1.1e5},
        {380, 1.4e5},
        {350, 3.5e5},
        {330, 4.6e5},
        {300, 1.1e6},
        {280, 1.4e6},
        {260, 2.9e6}},
       {},
       "Semi-logarithmic bilinear model",
       150,
       false,
       false,
       {code::kKneeOutsideLives}},
      // Lives that do not fall with the stress: the line is nearly flat and the scatter about it
      // is as wide as the stresses' range.
      {"scatter as wide as the stresses",
       {{400, 1e4}, {400, 1e7}, {350, 1e5}, {350, 1e6}, {300, 1e4}, {300, 1e7}},
       {},
       "Semi-logarithmic linear model",
       0,
       false,
       false,
       {code::kLargeScatter}},
      // Five broken specimens meet the standard's count for the curve model (k + 2), but are fewer
      // than two for each of its three coefficients.
      {"five specimens for three coefficients",
       {{520, 1.5e4}, {470, 3.0e4}, {430, 6.2e4}, {390, 1.4e5}, {360, 3.1e5}},
       {},
       "Semi-logarithmic curve model",
       0,
       false,
       false,
       {code::kFewSpecimens}},
      // The narrow fixture's specimens fitted by the semi-logarithmic curve model with both
      // overrides: the fit stops with RES settled to three digits only.
      {"curve fit that did not settle",
       {{239, 1.0e5}, {230, 2.0e5}, {220, 4.0e5}, {210, 8.0e5}, {200, 1.5e6}},
       {},
       "Semi-logarithmic curve model",
       0,
       true,
       true,
       {code::kFewSpecimens, code::kNotSettled}},
  };
  return cases;
}

TEST(FitDiagnostics, EachFindingOnADataSetThatShowsIt) {
  for (const RunCase& c : RunCases()) {
    SCOPED_TRACE(c.name);
    Session session;
    session.data = test::MakeDataSet(c.broken, c.runOuts);
    ChooseModel(session, c.model);
    session.settings.fatigueLimit = c.fatigueLimit;
    session.settings.fatigueLimitKnown = c.fatigueLimit > 0;
    session.settings.ignoreStressRange = c.ignoreRange;
    session.settings.ignoreDataCount = c.ignoreCount;
    const Diagnosed d = RunAndDiagnose(session);
    ASSERT_TRUE(d.completed);
    EXPECT_EQ(Codes(d.found), std::vector<std::string>(c.codes.begin(), c.codes.end()));
    for (const FitDiagnostic& f : d.found) EXPECT_FALSE(f.text.empty()) << f.code;
  }
}

// The texts name what was found: the runaway hyperbola's knee and its tested lives, the largest
// coefficients, the excursion of the curve.
TEST(FitDiagnostics, TextsNameTheFigures) {
  const RunCase& c = RunCases().front();
  Session session;
  session.data = test::MakeDataSet(c.broken, c.runOuts);
  ChooseModel(session, c.model);
  session.settings.fatigueLimit = c.fatigueLimit;
  session.settings.ignoreStressRange = true;
  const Diagnosed d = RunAndDiagnose(session);
  ASSERT_EQ(d.found.size(), 4u);
  EXPECT_EQ(d.found[0].text,
            "限界繰返し数 Nw = 6.0516E+0 cycle が試験した寿命の範囲（3.2300E+4〜1.0000E+7 cycle）"
            "の手前にあります。折れ点の位置はデータに裏付けられていません。");
  EXPECT_NE(d.found[1].text.find("N = 7.6130E+5 cycle で σ = 512 MPa"), std::string::npos)
      << d.found[1].text;
  EXPECT_NE(d.found[2].text.find("標準偏差 172 MPa"), std::string::npos) << d.found[2].text;
  EXPECT_NE(d.found[3].text.find("A = 3.5929E+17、B = 4.5953E+17、C = 6.4828E+19"),
            std::string::npos)
      << d.found[3].text;
}

// A fit's record set by hand about a line through (x 4, 400 MPa) and (x 6, 300 MPa); each case
// changes one figure to either side of a finding's edge.
struct EdgeCase {
  const char* name;
  void (*change)(Session&, std::vector<std::string>&);
  std::vector<std::string_view> codes;
};

Session LineSession() {
  Session s;
  s.data = test::MakeDataSet({{400, 1e4}, {360, 1e5}, {340, 1e5}, {300, 1e6}});
  ChooseModel(s, "Semi-logarithmic linear model");
  s.result.coefA = 600;
  s.result.coefB = 50;
  s.result.fitCount = 4;
  s.result.standardDeviation = 20;  // the range's quarter is 25 MPa
  return s;
}

TEST(FitDiagnostics, EdgesOfEachFinding) {
  using M = std::vector<std::string>;
  const EdgeCase cases[] = {
      {"a sound line", [](Session&, M&) {}, {}},
      // The central lives run from x 4.3 to 5.7, where the sound line is at 385 MPa; beyond
      // them (x 4 to 4.3) the curve may overshoot as the specimen tested there scatters.
      {"curve 15 MPa beyond the range", [](Session& s, M&) { s.result.coefA = 630; }, {}},
      {"curve 25 MPa beyond the range",
       [](Session& s, M&) { s.result.coefA = 640; },
       {code::kCurveLeavesData}},
      {"curve 25 MPa below the range",
       [](Session& s, M&) { s.result.coefA = 560; },
       {code::kCurveLeavesData}},
      {"a bilinear curve down at its fatigue limit below the range",
       [](Session& s, M&) {
         ChooseModel(s, "Semi-logarithmic bilinear model");
         s.result.coefA = 560;  // at 275 MPa by x 5.7, the knee at 5.8
         s.result.levelE = 270;
       },
       {}},
      {"curve 25 MPa beyond, no standard deviation",
       [](Session& s, M&) {
         s.result.coefA = 640;
         s.result.standardDeviation = 0;
       },
       {}},
      {"scatter a quarter of the range",
       [](Session& s, M&) { s.result.standardDeviation = 25; },
       {}},
      {"scatter above a quarter of the range",
       [](Session& s, M&) { s.result.standardDeviation = 25.01; },
       {code::kLargeScatter}},
      {"coefficient of 1e12",
       [](Session& s, M&) { s.result.coefA = -1e12; },
       {code::kCurveLeavesData}},
      {"coefficient beyond 1e12",
       [](Session& s, M&) { s.result.coefB = -1.000001e12; },
       {code::kCurveLeavesData, code::kHugeCoefficient}},
      {"a linear fit's C is not fitted", [](Session& s, M&) { s.result.shapeC = 1e20; }, {}},
      {"three broken specimens for the line",
       [](Session& s, M&) {
         s.data = test::MakeDataSet({{400, 1e4}, {350, 1e5}, {300, 1e6}});
       },
       {code::kFewSpecimens}},
      {"knee at the shortest life",
       [](Session& s, M&) {
         ChooseModel(s, "Semi-logarithmic bilinear model");
         s.result.levelE = 400;
       },
       {}},
      {"knee before the shortest life",
       [](Session& s, M&) {
         ChooseModel(s, "Semi-logarithmic bilinear model");
         s.result.levelE = 401;
       },
       {code::kKneeOutsideLives}},
      {"knee at the longest life",
       [](Session& s, M&) {
         ChooseModel(s, "Semi-logarithmic bilinear model");
         s.result.levelE = 300;
       },
       {}},
      {"knee beyond the longest life",
       [](Session& s, M&) {
         ChooseModel(s, "Semi-logarithmic bilinear model");
         s.result.levelE = 299;
       },
       {code::kKneeOutsideLives}},
      {"a fit that settled to four digits",
       [](Session&, M& m) { m = {"残差2乗和の変化幅ΔRES=10^-nの指数がn=4です。"}; },
       {}},
      {"a fit that settled to three digits",
       [](Session&, M& m) {
         m = {"残差2乗和の変化幅ΔRES=10^-nの指数がn=12です。",
              "残差2乗和の変化幅ΔRES=10^-nの指数がn=3です。", "計算回数"};
       },
       {code::kNotSettled}},
      {"no fit", [](Session& s, M&) { s.result.coefA = s.result.coefB = 0; }, {}},
      {"no model", [](Session& s, M&) { s.settings.modelName = "linear"; }, {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = LineSession();
    std::vector<std::string> messages;
    c.change(session, messages);
    EXPECT_EQ(Codes(DiagnoseFit(session, messages)),
              std::vector<std::string>(c.codes.begin(), c.codes.end()));
  }
}

TEST(FitDiagnostics, NotSettledTextExplainsTheDigits) {
  Session session = LineSession();
  const auto found = DiagnoseFit(session, {"残差2乗和の変化幅ΔRES=10^-nの指数がn=2です。"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].text.find("ΔRES=10^-2"), std::string::npos) << found[0].text;
  EXPECT_NE(found[0].text.find("回帰モデルを変えて"), std::string::npos) << found[0].text;
}

// The manual gives every finding its sentence, under its code.
TEST(FitDiagnostics, ManualExplainsEveryCode) {
  std::ifstream in(std::filesystem::path(SN_TEST_DATA_DIR) / "../../docs/help/index.html");
  const std::string manual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(manual.empty());
  for (const std::string_view c :
       {code::kKneeOutsideLives, code::kCurveLeavesData, code::kLargeScatter,
        code::kHugeCoefficient, code::kFewSpecimens, code::kNotSettled}) {
    EXPECT_NE(manual.find("<tr><td><code>" + std::string(c) + "</code></td><td>"),
              std::string::npos)
        << c;
  }
}

// Every data fixture with every model: the runs that meet the standard's conditions without an
// override are sound fits, and give no finding; long-values.txt, made to fill the windows' boxes
// (1234.56789 MPa at 1.2e11 cycles among 400 MPa at 1e5), is the one that is no S-N data set,
// and its line is rightly found to explain nothing. (output/ holds results files, importer/ the
// same specimens as tables.)
TEST(FitDiagnostics, SoundFitsOfTheFixturesGiveNone) {
  const std::filesystem::path data(SN_TEST_DATA_DIR);
  int sound = 0;
  for (const char* folder : {"analysis", "gui", "reader"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      const bool notSnData = entry.path().filename() == "long-values.txt";
      for (const NamedModel& named : kNamedModels) {
        Session session;
        test::RecordingUserInterface ui;
        ASSERT_TRUE(LoadTestFile(session.data, session.settings, entry.path().string(), "", ui))
            << entry.path();
        ChooseModel(session, named.name);
        const Diagnosed d = RunAndDiagnose(session);
        if (!d.completed) continue;
        ++sound;
        const std::vector<std::string> expected =
            notSnData ? std::vector<std::string>{std::string(code::kLargeScatter)}
                      : std::vector<std::string>{};
        EXPECT_EQ(Codes(d.found), expected) << entry.path() << " " << named.name << ": "
                                            << (d.found.empty() ? "" : d.found[0].text);
      }
    }
  }
  EXPECT_GE(sound, 40);
}

}  // namespace
}  // namespace sn
