// End-to-end tests of the batch command snfit: the built program is run on small test-result
// files, and its exit status, JSON summary and output files are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/Run.h"
#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(SN_TEST_DATA_DIR) + "/analysis/";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status{-1};
  std::string out;      // standard output
  std::string err;      // standard error: the message boxes
  QJsonObject summary;  // the JSON summary, if one was written
};

class Snfit : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("snfit-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Out(const std::string& name) const { return dir / name; }

  // Runs snfit with these arguments and reads what it wrote; shellBefore and shellAfter are
  // shell text put before and after the command (limits, redirections).
  Outcome Run(const std::vector<std::string>& args,
              const std::string& shellBefore = "",
              const std::string& shellAfter = "") const {
    const sn::test::SnfitOutcome run =
        sn::test::RunSnfit(SNFIT_PATH, args, dir, shellBefore, shellAfter);
    Outcome outcome;
    outcome.status = run.status;
    outcome.out = run.out;
    outcome.err = run.err;
    if (fs::exists(Out("summary.json"))) {
      const auto text = ReadFile(Out("summary.json"));
      outcome.summary =
          QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
              .object();
    }
    return outcome;
  }
};

std::string Text(const QJsonValue& v) { return v.toString().toStdString(); }

// One file per model family on both axis types: every run completes and every output appears.
TEST_F(Snfit, EachModelFamilyCompletesAndWritesEveryOutput) {
  struct Case {
    const char* file;
    const char* model;
    const char* axis;
    const char* modelName;
    int fitCount;
    bool knee;
  };
  const Case cases[] = {
      {"linear.dat", "linear", "semi", "Semi-logarithmic linear model", 8, false},
      {"linear.dat", "linear", "double", "Double logarithmic linear model", 8, false},
      {"curve.dat", "curve", "semi", "Semi-logarithmic curve model", 9, false},
      {"curve.dat", "curve", "double", "Double logarithmic curve model", 9, false},
      {"bilinear.dat", "bilinear", "semi", "Semi-logarithmic bilinear model", 8, true},
      {"bilinear.dat", "bilinear", "double", "Double logarithmic bilinear model", 8, true},
      {"hyperbola.dat", "hyperbola", "semi", "Semi-logarithmic hyperbola model", 9, true},
      {"hyperbola.dat", "hyperbola", "double", "Double logarithmic hyperbola model", 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelName);
    for (const auto* name : {"summary.json", "d.png", "d.bmp", "d.dat", "d.emf"}) {
      fs::remove(Out(name));
    }
    const auto o = Run({"--axis", c.axis, "--model", c.model, "--psn", "1", "--json",
                        Out("summary.json").string(), "--png", Out("d.png").string(), "--bmp",
                        Out("d.bmp").string(), "--results", Out("d.dat").string(), "--emf",
                        Out("d.emf").string(), kData + c.file});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.summary["completed"].toBool());
    EXPECT_EQ(Text(o.summary["settings"].toObject()["modelName"]), c.modelName);
    const auto fit = o.summary["fit"].toObject();
    const auto fields = o.summary["fields"].toObject();
    EXPECT_EQ(fit["fitCount"].toInt(), c.fitCount);
    EXPECT_GT(fit["standardDeviation"].toDouble(), 0.0);
    EXPECT_EQ(Text(fields["Text1"]), c.modelName);
    EXPECT_EQ(Text(fields["Text2"]), Text(fit["equationText"]));
    EXPECT_EQ(Text(fields["TreatFile"]), c.file);
    EXPECT_EQ(!Text(fields["Text7"]).empty(), c.knee);
    EXPECT_EQ(o.summary["psnCoefficients"].toArray().size(), 4);

    EXPECT_EQ(ReadFile(Out("d.png")).substr(1, 3), "PNG");
    const auto bmp = ReadFile(Out("d.bmp"));
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bmp[i]); };
    EXPECT_EQ(byte(18) | (byte(19) << 8), 389);  // the canvas width
    EXPECT_EQ(byte(22) | (byte(23) << 8), 317);  // and height
    EXPECT_EQ(ReadFile(Out("d.emf")).substr(40, 4), " EMF");
    const auto results = ReadFile(Out("d.dat"));
    EXPECT_NE(results.find(std::string("\r\n") + c.modelName + "\r\n"), std::string::npos);
  }
}

// The summary's axes, labels, P-S-N coefficients and the fatigue limit estimated from run-outs.
TEST_F(Snfit, SummaryReportsAxesLabelsAndCurves) {
  const auto o = Run({"--axis", "double", "--model", "bilinear", "--psn", "2", "--json",
                      Out("summary.json").string(), kData + "bilinear.dat"});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto data = o.summary["testData"].toObject();
  EXPECT_EQ(data["brokenCount"].toInt(), 8);
  EXPECT_EQ(data["runOutCount"].toInt(), 3);
  EXPECT_EQ(data["analysisCount"].toInt(), 11);
  // Lowest broken 270 MPa; the run-out at 265 MPa reached 1e7 cycles: (265 + 270) / 2.
  EXPECT_EQ(o.summary["settings"].toObject()["fatigueLimit"].toDouble(), 267.5);
  EXPECT_EQ(Text(o.summary["fields"].toObject()["Text3"]), "267.5");
  const auto axes = o.summary["axes"].toObject();
  // Stress 255..400 MPa padded to 240..414.5: limits 200 and 500 MPa.
  std::vector<double> labels;
  for (const auto v : axes["stressLabels"].toArray()) labels.push_back(v.toDouble());
  EXPECT_EQ(labels, (std::vector<double>{500, 400, 300, 200}));
  std::vector<double> psn;
  for (const auto v : o.summary["psnCoefficients"].toArray()) psn.push_back(v.toDouble());
  EXPECT_EQ(psn, (std::vector<double>{1.28155079437419, -1.28155079437419, 2.32634192798286,
                                      -2.32634192798286, 3.090232306, -3.090232306}));
  const auto fit = o.summary["fit"].toObject();
  EXPECT_EQ(fit["kneeLogCycles"].toDouble(), 0.0);
  EXPECT_NE(fit["shownKneeLogCycles"].toDouble(), 0.0);
}

// A run that stops with a message exits with 1; the questions are answered as told, and the
// summary and the canvas are still written.
TEST_F(Snfit, StoppedRunExitsWithOne) {
  for (const char* answer : {"ok", "cancel"}) {
    SCOPED_TRACE(answer);
    const auto o =
        Run({"--axis", "semi", "--model", "linear", "--answer", answer, "--json",
             Out("summary.json").string(), "--png", Out("d.png").string(), kData + "narrow.dat"});
    EXPECT_EQ(o.status, 1);
    EXPECT_FALSE(o.summary["completed"].toBool());
    const auto messages = o.summary["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    const auto m = messages[0].toObject();
    EXPECT_EQ(Text(m["icon"]), "warning");
    EXPECT_EQ(Text(m["buttons"]), "okcancel");
    EXPECT_EQ(Text(m["text"]).find("破断データの負荷応力範囲が条件を満たしません。\n\r"), 0u);
    // One line on standard error, its line breaks shown as " / ".
    EXPECT_EQ(o.err,
              "破断データの負荷応力範囲が条件を満たしません。 / "
              "条件を外して解析を実行したい場合には、「解析オプション」で設定して下さい。 / "
              "条件外で解析を実行しますか．\n");
    EXPECT_TRUE(fs::exists(Out("d.png")));
  }
  // Overriding the range condition lets the same data through with the warning and remark.
  const auto o = Run({"--axis", "semi", "--model", "linear", "--ignore-range", "--json",
                      Out("summary.json").string(), kData + "narrow.dat"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Text(o.summary["fields"].toObject()["Text8"]),
            "本解析は試験応力範囲が狭くVEXL標準を満足していません。");
}

// A fatigue-limit model without a fatigue limit stops; a typed one lets it run.
TEST_F(Snfit, FatigueLimitFromTheCommandLine) {
  auto o = Run({"--axis", "semi", "--model", "bilinear", "--json", Out("summary.json").string(),
                kData + "linear.dat"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "疲労限度の自動判別はできませんでした。値を入力してください。\n");
  o = Run({"--axis", "semi", "--model", "bilinear", "--fatigue-limit", "275.", "--json",
           Out("summary.json").string(), kData + "linear.dat"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.summary["settings"].toObject()["fatigueLimit"].toDouble(), 275.0);
}

// Two files load as Open without Clear does: the specimens of both count.
TEST_F(Snfit, FilesLoadInOrderWithoutClear) {
  const auto o = Run({"--axis", "semi", "--model", "linear", "--json", Out("summary.json").string(),
                      kData + "linear.dat", kData + "linear.dat"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.summary["testData"].toObject()["brokenCount"].toInt(), 16);
}

// A usage error or a failed load exits with 2 and writes nothing.
TEST_F(Snfit, UsageErrorsAndFailedLoadsWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--model", "parabola", kData + "linear.dat"},
      {"--axis", "semi"},
      {"--line-width", "3.2", kData + "linear.dat"},
      {"--axis", "semi", "--model", "linear", (dir / "missing.dat").string()},
  };
  for (auto args : cases) {
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"--json", Out("summary.json").string(), "--png", Out("d.png").string(),
                             "--results", Out("d.dat").string()});
    const auto o = Run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_FALSE(o.err.empty());
    EXPECT_FALSE(fs::exists(Out("summary.json")));
    EXPECT_FALSE(fs::exists(Out("d.png")));
    EXPECT_FALSE(fs::exists(Out("d.dat")));
  }
}

// A typed value the settings window refuses at Draw is refused with the window's message and
// exit status 2, before anything is loaded (the data file named does not exist) or written.
TEST_F(Snfit, TypedValuesTheWindowsRefuseAreRefused) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--axis", "semi", "--model", "bilinear", "--fatigue-limit", "abc"},
       "疲労限度の値「abc」は数値ではありません。「疲労限度の入力」タブの疲労限度 (MPa) には、0 "
       "より大きい数値を入力してください。"},
      {{"--axis", "double", "--model", "hyperbola", "--fatigue-limit", "-5"},
       "疲労限度の値「-5」は0 以下なので使えません。「疲労限度の入力」タブの疲労限度 (MPa) "
       "には、0 より大きい数値を入力してください。"},
      {{"--psn", "4", "--psn-prob", "100"},
       "破壊確率 Prの値「100」は0 より大きく 100 より小さい範囲にありません。「P-S-N曲線の設定」"
       "タブの Pr (%) には、0 より大きく 100 より小さい数値を入力してください。"},
      {{"--psn", "5", "--psn-coef", "1e400"},
       "標準偏差の係数の値「1e400」は大きすぎて扱える範囲を超えています。「P-S-N曲線の設定」タブの "
       "Pr=F(±σ) "
       "の欄には、標準偏差の係数を数値で入力してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--json", Out("summary.json").string(), (dir / "missing.dat").string()});
    const auto o = Run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "snfit: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(Out("summary.json")));
  }
  // The same texts are not checked where the run would not read them: the linear model has no
  // fatigue limit, and the probability counts only with option 4.
  const auto o = Run({"--axis", "semi", "--model", "linear", "--fatigue-limit", "abc", "--psn-prob",
                      "abc", "--json", Out("summary.json").string(), kData + "linear.dat"});
  EXPECT_EQ(o.status, 0) << o.err;
}

// The statistics options add every member they name to the summary, after a completed run.
TEST_F(Snfit, StatisticsAddTheirMembers) {
  const auto o =
      Run({"--axis", "semi", "--model", "linear", "--compare", "--ml", "--bounds", "tolerance",
           "--at-life", "1e6", "--json", Out("summary.json").string(), kData + "steel.dat"});
  ASSERT_EQ(o.status, 0) << o.err;
  const QJsonArray rows = o.summary["comparison"].toArray();
  ASSERT_EQ(rows.size(), 8);
  for (const char* key :
       {"modelName", "rangeOk",   "countOk", "message", "coefB",    "coefA",
        "levelE",    "offsetD",   "shapeC",  "res",     "fitCount", "standardDeviation",
        "kneeLife",  "nb",        "sse",     "rmse",    "p",        "aic",
        "aicc",      "deltaAicc", "weight",  "rank"}) {
    EXPECT_TRUE(rows[0].toObject().contains(key)) << key;
  }
  EXPECT_EQ(rows[0].toObject()["rank"].toInt(), 1);
  const QJsonObject ml = o.summary["ml"].toObject();
  for (const char* key : {"a", "b", "sigma", "seA", "seB", "seSigma", "logLikelihood", "iterations",
                          "broken", "runOuts"}) {
    EXPECT_TRUE(ml[key].isDouble()) << key;
  }
  EXPECT_EQ(ml["runOuts"].toInt(), 2);
  const QJsonArray curves = ml["curves"].toArray();
  ASSERT_EQ(curves.size(), 3);  // 50, then 10 and 90 with P-S-N off
  EXPECT_EQ(curves[0].toObject()["probability"].toDouble(), 50);
  const QJsonArray at = curves[0].toObject()["strengthAtLives"].toArray();
  ASSERT_EQ(at.size(), 1);
  EXPECT_EQ(at[0].toObject()["life"].toDouble(), 1e6);
  const QJsonObject tolerance = o.summary["bounds"].toObject()["tolerance"].toObject();
  EXPECT_EQ(tolerance["level"].toDouble(), 95);
  EXPECT_EQ(tolerance["reliability"].toDouble(), 90);
  const QJsonObject value = tolerance["valuesAtLives"].toArray()[0].toObject();
  EXPECT_LT(value["lower"].toDouble(), value["upper"].toDouble());
  EXPECT_TRUE(o.summary["statisticsMessages"].toArray().isEmpty());
}

// The fatigue strength of the staircase fixture: every member of the three methods, as the
// statistics unit's test checks them against independent figures (reference_values.py).
TEST_F(Snfit, FatigueStrengthAddsEveryField) {
  const std::string staircase = std::string(SN_TEST_DATA_DIR) + "/statistics/staircase.dat";
  const auto o =
      Run({"--axis", "semi", "--model", "linear", "--ignore-range", "--ignore-count",
           "--fatigue-strength", "dixon-mood", "--fatigue-strength", "ml", "--fatigue-strength",
           "probit", "--limit-cycles", "1e7", "--json", Out("summary.json").string(), staircase});
  ASSERT_EQ(o.status, 0) << o.err;
  const QJsonObject f = o.summary["fatigueStrength"].toObject();
  EXPECT_EQ(Text(f["scale"]), "normal");
  EXPECT_EQ(f["limitCycles"].toDouble(), 1e7);
  EXPECT_EQ(f["runOutsBelowLimit"].toInt(), 1);
  EXPECT_EQ(f["specimens"].toInt(), 16);
  const QJsonArray levels = f["levels"].toArray();
  ASSERT_EQ(levels.size(), 4);
  EXPECT_EQ(levels[3].toObject()["stress"].toDouble(), 300);
  EXPECT_EQ(levels[3].toObject()["broken"].toInt(), 3);
  EXPECT_EQ(levels[3].toObject()["runOuts"].toInt(), 0);
  const auto near = [](const QJsonValue& v, double expected) {
    EXPECT_NEAR(v.toDouble(), expected, 1e-6 * std::abs(expected));
  };
  const QJsonObject d = f["dixonMood"].toObject();
  EXPECT_EQ(Text(d["event"]), "runOut");
  for (const auto& [key, value] :
       std::vector<std::pair<const char*, double>>{{"step", 20},
                                                   {"lowestLevel", 240},
                                                   {"a", 5},
                                                   {"b", 7},
                                                   {"c", 7},
                                                   {"d", 24.0 / 49},
                                                   {"mean", 240 + 20 * (5.0 / 7 + 0.5)},
                                                   {"sd", 1.62 * 20 * (24.0 / 49 + 0.029)},
                                                   {"medianStress", 240 + 20 * (5.0 / 7 + 0.5)}}) {
    SCOPED_TRACE(key);
    near(d[key], value);
  }
  EXPECT_TRUE(d["valid"].toBool());
  const QJsonObject ml = f["ml"].toObject();
  for (const auto& [key, value] :
       std::vector<std::pair<const char*, double>>{{"mean", 261.4968718616},
                                                   {"sd", 23.83969297551},
                                                   {"seMean", 8.56190609},
                                                   {"seSd", 11.3834981},
                                                   {"logLikelihood", -8.149627499905},
                                                   {"confidence", 95},
                                                   {"meanLower", 222.94858683814607},
                                                   {"meanUpper", 284.40518377474496},
                                                   {"medianStress", 261.4968718616}}) {
    SCOPED_TRACE(key);
    near(ml[key], value);
  }
  const QJsonObject probit = f["probit"].toObject();
  const QJsonArray used = probit["levelsUsed"].toArray();
  ASSERT_EQ(used.size(), 3);
  const QJsonObject top = used[2].toObject();
  EXPECT_EQ(top["stress"].toDouble(), 280);
  EXPECT_EQ(top["n"].toInt(), 4);
  EXPECT_EQ(top["r"].toInt(), 3);
  near(top["probability"], 8.0 / 13);
  near(top["probit"], 0.29338123212119344);
  near(probit["mean"], 272.3386450825);
  near(probit["sd"], 30.45397439103);
  near(probit["ts"], 1.334561632868);
  near(probit["medianStress"], 272.3386450825);
  for (const QJsonObject& method : {d, ml, probit}) {
    const QJsonArray at = method["atProbabilities"].toArray();
    ASSERT_EQ(at.size(), 3);
    EXPECT_EQ(at[0].toObject()["probability"].toDouble(), 10);
    EXPECT_EQ(at[1].toObject()["stress"].toDouble(), method["medianStress"].toDouble());
  }
  EXPECT_TRUE(o.summary["statisticsMessages"].toArray().isEmpty());
}

// A refused method leaves its key out, its message in the summary and on standard error, and
// exits with 1; the scale is there all the same. Notes (an interval open on one side) do not.
TEST_F(Snfit, FatigueStrengthRefusalsExitWithOne) {
  const std::string staircase = std::string(SN_TEST_DATA_DIR) + "/statistics/staircase.dat";
  const auto refused = Run(
      {"--axis", "semi", "--model", "linear", "--ignore-range", "--ignore-count",
       "--fatigue-strength", "dixon-mood", "--fatigue-strength", "probit", "--strength-scale",
       "lognormal", "--strength-prob", "50", "--json", Out("summary.json").string(), staircase});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.summary["completed"].toBool());
  const QJsonObject f = refused.summary["fatigueStrength"].toObject();
  EXPECT_EQ(Text(f["scale"]), "lognormal");
  EXPECT_FALSE(f.contains("dixonMood"));
  ASSERT_TRUE(f.contains("probit"));
  EXPECT_EQ(f["probit"].toObject()["atProbabilities"].toArray().size(), 1);
  const QJsonArray messages = refused.summary["statisticsMessages"].toArray();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_NE(Text(messages[0]).find("等間隔"), std::string::npos);
  EXPECT_NE(refused.err.find("等間隔"), std::string::npos);

  std::ofstream(Out("open.dat")) << "300,1e6\n300,2e6\n300,1e7,R\n280,3e6\n280,1e7,R\n"
                                    "280,1e7,R\n260,1e7,R\n260,1e7,R\n260,1e7,R\n";
  const auto open = Run({"--axis", "semi", "--model", "linear", "--ignore-range", "--ignore-count",
                         "--fatigue-strength", "ml", "--json", Out("summary.json").string(),
                         Out("open.dat").string()});
  EXPECT_EQ(open.status, 0) << open.err;
  const QJsonObject ml = open.summary["fatigueStrength"].toObject()["ml"].toObject();
  EXPECT_TRUE(ml["meanUpper"].isNull());
  EXPECT_NEAR(ml["meanLower"].toDouble(), 269.36848514904557, 1e-6 * 269.4);
  EXPECT_EQ(open.summary["statisticsMessages"].toArray().size(), 1);
}

// --fatigue-limit-from: the bilinear run with the method's median as the known fatigue limit is
// the run with that value typed; a refused method exits with 1 and keeps the limit as it was.
TEST_F(Snfit, FatigueLimitFromAMethodIsTheTypedLimit) {
  const std::string staircase = std::string(SN_TEST_DATA_DIR) + "/statistics/staircase.dat";
  const std::vector<std::string> base{
      "--axis",         "semi",           "--model",        "bilinear",
      "--ignore-range", "--ignore-count", "--limit-cycles", "1e7"};
  auto taken = base, typed = base;
  taken.insert(taken.end(),
               {"--fatigue-limit-from", "dixon-mood", "--json", Out("summary.json").string(),
                "--results", Out("taken.dat").string(), staircase});
  const auto t = Run(taken);
  ASSERT_EQ(t.status, 0) << t.err;
  const double median =
      t.summary["fatigueStrength"].toObject()["dixonMood"].toObject()["medianStress"].toDouble();
  EXPECT_EQ(t.summary["settings"].toObject()["fatigueLimit"].toDouble(), median);
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", median);
  typed.insert(typed.end(), {"--fatigue-limit", text, "--json", Out("typed.json").string(),
                             "--results", Out("typed.dat").string(), staircase});
  ASSERT_EQ(Run(typed).status, 0);
  EXPECT_EQ(ReadFile(Out("taken.dat")), ReadFile(Out("typed.dat")));
  const auto typedSummary =
      QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(Out("typed.json")))).object();
  for (const char* member : {"settings", "fit", "fields", "axes", "messages"}) {
    EXPECT_EQ(t.summary[member], typedSummary[member]) << member;
  }

  auto refused = base;
  refused.insert(refused.end(), {"--fatigue-limit-from", "dixon-mood", "--strength-scale",
                                 "lognormal", "--json", Out("summary.json").string(), staircase});
  const auto r = Run(refused);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("疲労限として使えません"), std::string::npos) << r.err;
  EXPECT_NE(r.summary["settings"].toObject()["fatigueLimit"].toDouble(), median);
}

// Without --overlay the statistics change no standard output; with it only the PNG and bitmap
// change, while the metafile and the results file stay the standard's.
TEST_F(Snfit, StatisticsLeaveTheStandardOutputsAlone) {
  const auto outputs = [&](const std::string& tag) {
    return std::vector<std::string>{
        "--png", Out(tag + ".png").string(), "--bmp",     Out(tag + ".bmp").string(),
        "--emf", Out(tag + ".emf").string(), "--results", Out(tag + ".dat").string()};
  };
  std::vector<std::string> base{"--axis", "double", "--model",          "linear",
                                "--psn",  "1",      kData + "steel.dat"};
  auto plain = base, quiet = base, drawn = base;
  const auto plainOut = outputs("plain"), quietOut = outputs("quiet"), drawnOut = outputs("drawn");
  plain.insert(plain.end(), plainOut.begin(), plainOut.end());
  quiet.insert(quiet.end(), quietOut.begin(), quietOut.end());
  quiet.insert(quiet.end(), {"--compare", "--ml", "--bounds", "prediction"});
  drawn.insert(drawn.end(), drawnOut.begin(), drawnOut.end());
  drawn.insert(drawn.end(), {"--ml", "--bounds", "prediction", "--overlay"});
  for (const auto& args : {plain, quiet, drawn}) ASSERT_EQ(Run(args).status, 0);
  for (const char* ext : {".png", ".bmp", ".emf", ".dat"}) {
    EXPECT_EQ(ReadFile(Out(std::string("quiet") + ext)), ReadFile(Out(std::string("plain") + ext)))
        << ext;
  }
  EXPECT_NE(ReadFile(Out("drawn.png")), ReadFile(Out("plain.png")));
  EXPECT_NE(ReadFile(Out("drawn.bmp")), ReadFile(Out("plain.bmp")));
  EXPECT_EQ(ReadFile(Out("drawn.emf")), ReadFile(Out("plain.emf")));
  EXPECT_EQ(ReadFile(Out("drawn.dat")), ReadFile(Out("plain.dat")));
}

// A file name that is not UTF-8 is loaded under its own bytes, and the summary stays valid UTF-8:
// the stray bytes of the name in the title field become U+FFFD.
TEST_F(Snfit, ForeignFileNameKeepsTheSummaryValid) {
  const fs::path foreign = dir / "\xff\xfe.dat";
  fs::copy_file(kData + "linear.dat", foreign);
  const auto o = Run({"--axis", "semi", "--model", "linear", "--json", Out("summary.json").string(),
                      foreign.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string json = ReadFile(Out("summary.json"));
  EXPECT_EQ(json.find('\xff'), std::string::npos);
  EXPECT_NE(json.find("\"TreatFile\":\"\xef\xbf\xbd\xef\xbf\xbd.dat\""), std::string::npos) << json;
}

// --help prints the usage to standard output and exits 0; a usage error prints one line naming
// the fault, then the same usage, to standard error and exits 2.
TEST_F(Snfit, HelpAndUsageErrorsPrintTheUsage) {
  const auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  const std::string usage = help.out;
  EXPECT_EQ(usage.rfind("usage: snfit [options] FILE...\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("  --reliability PERCENT"), std::string::npos);
  const auto bad = Run({"--marker", "7", kData + "linear.dat"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "snfit: bad value for --marker: 7\n" + usage);
}

// An output over an input file or over another output is refused before anything is loaded or
// written, naming both: the same name, another spelling of it, and a link to it.
TEST_F(Snfit, OutputsOverInputsOrOtherOutputsAreRefused) {
  const std::string data = Out("data.txt").string();
  fs::copy_file(kData + "linear.dat", data);
  fs::create_symlink(data, Out("link.txt"));
  const std::string original = ReadFile(data);
  struct Case {
    std::vector<std::string> outputs;
    std::string named;  // a piece of the message that names both
  };
  const std::vector<Case> cases = {
      {{"--json", data}, "--json の出力先「" + data + "」は入力ファイル"},
      {{"--results", (dir / "." / "data.txt").string()}, "--results の出力先"},
      {{"--emf", Out("link.txt").string()}, "--emf の出力先"},
      {{"--png", Out("x").string(), "--svg", Out("x").string()}, "--png と --svg の出力先"},
      {{"--json", Out("x").string(), "--results", Out("x").string(), "--report", Out("x").string()},
       "--json と --results の出力先"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::vector<std::string> args = {"--axis", "semi", "--model", "linear"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    args.push_back(data);
    const auto o = Run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
    EXPECT_EQ(ReadFile(data), original);
    EXPECT_FALSE(fs::exists(Out("x")));
  }
  // Two names of a device are no conflict.
  const auto o = Run(
      {"--axis", "semi", "--model", "linear", "--svg", "/dev/null", "--pdf", "/dev/null", data});
  EXPECT_EQ(o.status, 0) << o.err;
}

// Inputs that might never end or cannot be waited on: a device is refused by name with exit 2,
// through the plain reader and through the importer alike (never "cannot open" when it opened);
// a pipe is read once as a stream by both.
TEST_F(Snfit, DevicesAreRefusedAndPipesRead) {
  for (const bool import : {false, true}) {
    for (const std::string device : {"/dev/null", "/dev/zero"}) {
      std::vector<std::string> args{"--json", Out("summary.json").string(), device};
      if (import) args.insert(args.begin(), "--import");
      const auto o = Run(args);
      SCOPED_TRACE(device + (import ? " --import" : ""));
      EXPECT_EQ(o.status, 2);
      EXPECT_NE(o.err.find("装置 (デバイス) のため読み込めません。 / " + device), std::string::npos)
          << o.err;
      EXPECT_EQ(o.err.find("ファイルを開けません"), std::string::npos) << o.err;
      EXPECT_FALSE(fs::exists(Out("summary.json")));
    }
  }
  const auto piped = [this](const std::string& file, bool import) {
    std::vector<std::string> args{"--axis",    "semi",   "--model",
                                  "linear",    "--json", Out("summary.json").string(),
                                  "/dev/stdin"};
    if (import) args.insert(args.begin(), "--import");
    return Run(args, "cat '" + file + "' | ");
  };
  const auto plain = piped(kData + "steel.dat", false);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.summary["testData"].toObject()["brokenCount"].toInt(), 8);
  fs::copy_file(kData + "steel.dat", Out("steel.csv"));
  const auto file = Run({"--import", "--axis", "semi", "--model", "linear", "--json",
                         Out("summary.json").string(), Out("steel.csv").string()});
  ASSERT_EQ(file.status, 0) << file.err;
  const auto imported = piped(Out("steel.csv").string(), true);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.summary["testData"], file.summary["testData"]);
}

// A load failure from a file's content names the file first, so that among several inputs the
// faulty one is known; a failure that names the file already (it cannot be opened) is left as
// it is, and a row error of the importer keeps naming the file at its end.
TEST_F(Snfit, LoadFailuresNameTheFile) {
  const std::string bad = Out("bad.dat").string();
  std::ofstream(bad, std::ios::binary) << "S, N\r\nabc, 1e5\r\n";
  const auto content = Run({"--axis", "semi", "--model", "linear", kData + "steel.dat", bad});
  EXPECT_EQ(content.status, 2);
  EXPECT_EQ(content.err, bad + ": 2行目: 応力が数値ではありません。\n");

  const std::string missing = Out("missing.dat").string();
  const auto unopened = Run({"--axis", "semi", "--model", "linear", missing});
  EXPECT_EQ(unopened.status, 2);
  EXPECT_EQ(unopened.err, "ファイルを開けません。 / " + missing + "\n");

  const std::string csv = Out("bad.csv").string();
  std::ofstream(csv, std::ios::binary) << "Stress,Cycles\n300,1e5\nabc,1e6\n";
  const auto imported = Run({"--import", "--axis", "semi", "--model", "linear", csv});
  EXPECT_EQ(imported.status, 2);
  EXPECT_EQ(imported.err.rfind("snfit: import " + csv, 0), 0u) << imported.err;
  EXPECT_EQ(imported.err.find(csv + ": 読み込めない行"), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find("3行目 Stress「abc」"), std::string::npos) << imported.err;
}

// A stress at or below 0 MPa is not defined: the ML curves that reach 10^10 cycles only there and
// the widest tolerance bound give null with a statistics message (exit 1), the other values stay.
TEST_F(Snfit, StressesAtOrBelowZeroAreNull) {
  const auto o = Run({"--axis",
                      "semi",
                      "--model",
                      "linear",
                      "--psn",
                      "2",
                      "--ml",
                      "--bounds",
                      "tolerance",
                      "--confidence",
                      "99.9999999",
                      "--reliability",
                      "99.9999999",
                      "--at-life",
                      "1e7",
                      "--at-life",
                      "1e10",
                      "--json",
                      Out("summary.json").string(),
                      kData + "steel.dat"});
  EXPECT_EQ(o.status, 1) << o.err;
  bool undefined = false;
  bool defined = false;
  for (const QJsonValue& curve : o.summary["ml"].toObject()["curves"].toArray()) {
    for (const QJsonValue& at : curve.toObject()["strengthAtLives"].toArray()) {
      const QJsonValue stress = at.toObject()["stress"];
      undefined = undefined || stress.isNull();
      defined = defined || stress.isDouble();
      if (stress.isDouble()) {
        EXPECT_GT(stress.toDouble(), 0);
      }
    }
  }
  EXPECT_TRUE(undefined);
  EXPECT_TRUE(defined);
  const QJsonArray values =
      o.summary["bounds"].toObject()["tolerance"].toObject()["valuesAtLives"].toArray();
  ASSERT_FALSE(values.isEmpty());
  for (const QJsonValue& v : values) {
    const QJsonValue lower = v.toObject()["lower"];
    EXPECT_TRUE(lower.isNull() || lower.toDouble() > 0);
  }
  EXPECT_TRUE(values.last().toObject()["lower"].isNull());
  const QJsonArray messages = o.summary["statisticsMessages"].toArray();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_NE(Text(messages[0]).find("0 MPa以下"), std::string::npos);
}

// A statistics failure is reported in the summary and on standard error and exits with 1, also
// when the standard's run completed; a malformed statistics value is a usage error.
TEST_F(Snfit, StatisticsFailuresExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a piece of the expected statistics message
  };
  const std::vector<Case> cases = {
      {{"--model", "curve", "--bounds", "confidence"}, "直線モデル"},
      {{"--model", "linear", "--bounds", "tolerance", "--reliability", "100"}, "信頼度"},
      {{"--model", "linear", "--bounds", "confidence", "--confidence", "50"}, "信頼水準"},
  };
  // (A P-S-N probability of 100 % no longer reaches the ML curves: it is refused before the
  // load, as the window refuses it at Draw; see TypedValuesTheWindowsRefuseAreRefused.)
  for (const Case& c : cases) {
    std::vector<std::string> args{"--axis", "semi", "--json", Out("summary.json").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(kData + "steel.dat");
    const auto o = Run(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.summary["completed"].toBool());
    const QJsonArray messages = o.summary["statisticsMessages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(Text(messages[0]).find(c.message), std::string::npos) << Text(messages[0]);
    EXPECT_NE(o.err.find(c.message), std::string::npos);
  }
  const auto o = Run({"--bounds", "widest", kData + "steel.dat"});
  EXPECT_EQ(o.status, 2);
}

// Scales that cannot be drawn end the run at once with the bad-scale message and exit 1: a
// specimen at 1e16 MPa, a life limit beyond the doubles, stress limits far apart.
TEST_F(Snfit, BadScalesEndTheRunAtOnce) {
  std::ofstream(Out("huge.dat")) << "400,10000\n300,100000\n10000000000000000,1000000\n";
  const std::vector<std::vector<std::string>> cases = {
      {Out("huge.dat").string()},
      {"--scale", "1e4,1e400,100,500", kData + "linear.dat"},
      {"--scale", "1e4,1e8,0,1e20", kData + "linear.dat"},
      {"--scale", "1e4,1e8,-1e20,500", kData + "linear.dat"},
      {"--scale", "1e4,1e8,100,1e308", kData + "linear.dat"},
      {"--scale", "1e4,1e8,100,1e30", kData + "linear.dat"},
  };
  for (auto args : cases) {
    SCOPED_TRACE(args.back() + (args.size() > 1 ? " " + args[1] : std::string()));
    args.insert(args.begin(), {"--axis", "semi", "--model", "linear", "--ignore-range",
                               "--ignore-count", "--json", Out("summary.json").string(), "--png",
                               Out("d.png").string(), "--emf", Out("d.emf").string()});
    const auto start = std::chrono::steady_clock::now();
    const auto o = Run(args);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("X,Y軸の描画スケール設定に誤りがあります．"), std::string::npos) << o.err;
    EXPECT_FALSE(o.summary["completed"].toBool());
  }
}

// The PNG and the JSON summary are written like the other outputs: a write that fails (a full
// device, a disk that fills up, standard output on a full device) is reported with the path
// and the cause and exits with 1; an earlier file stays whole and no partial file is left.
TEST_F(Snfit, FailedWritesAreReportedAndKeepEarlierFiles) {
  const std::vector<std::string> run = {"--axis", "semi", "--model", "linear",
                                        kData + "linear.dat"};
  const auto with = [&run](std::vector<std::string> more) {
    more.insert(more.end(), run.begin(), run.end());
    return more;
  };
  for (const char* option : {"--png", "--json"}) {
    SCOPED_TRACE(option);
    const auto o = Run(with({option, "/dev/full"}));
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("作成に失敗しました。 / /dev/full / ディスクの空き容量が不足しています｡"),
              std::string::npos)
        << o.err;
  }
  // Every write to standard output: the summary, the comparison table (exit 1 like any output)
  // and the usage of --help (exit 2 like any usage).
  struct StandardOutputCase {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<StandardOutputCase> standardOutput = {
      {with({"--json", "-"}), 1}, {with({"--compare"}), 1}, {{"--help"}, 2}};
  for (const StandardOutputCase& c : standardOutput) {
    SCOPED_TRACE(c.args[0]);
    const auto o = Run(c.args, "", " >/dev/full");
    EXPECT_EQ(o.status, c.status);
    EXPECT_NE(o.err.find("作成に失敗しました。 / 標準出力 / ディスクの空き容量が不足しています｡"),
              std::string::npos)
        << o.err;
  }

  const auto files = with({"--png", Out("d.png").string(), "--json", Out("d.json").string()});
  ASSERT_EQ(Run(files).status, 0);
  const std::string png = ReadFile(Out("d.png"));
  const std::string json = ReadFile(Out("d.json"));
  ASSERT_GT(png.size(), 1024u);
  ASSERT_GT(json.size(), 1024u);
  // A file-size limit of 1 KiB stands for a disk that fills up during the writes.
  const auto o = Run(files, "trap '' XFSZ; ulimit -f 1; ");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(Out("d.png").string() + " / ディスクの空き容量が不足しています｡"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find(Out("d.json").string() + " / ディスクの空き容量が不足しています｡"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(ReadFile(Out("d.png")), png);
  EXPECT_EQ(ReadFile(Out("d.json")), json);
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Runs snfit in this process, as its main does, with standard error captured.
Outcome RunInProcess(const std::vector<std::string>& args) {
  std::vector<std::string> all{"snfit"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream err;
  std::streambuf* const standardError = std::cerr.rdbuf(err.rdbuf());
  Outcome outcome;
  outcome.status = sn::cli::RunSnfit(static_cast<int>(all.size()), argv.data());
  std::cerr.rdbuf(standardError);
  outcome.err = err.str();
  return outcome;
}

// A run without an image output paints nothing, yet its summary is byte for byte that of a run
// that paints: on every fixture, model and axis, each marker shape and both frames.
TEST_F(Snfit, SummaryIsTheSameWithoutAnImage) {
  const char* const files[] = {"linear.dat",    "curve.dat",  "bilinear.dat",
                               "hyperbola.dat", "narrow.dat", "steel.dat"};
  const char* const models[] = {"linear", "curve", "bilinear", "hyperbola"};
  int i = 0;
  for (const char* file : files) {
    for (const char* axis : {"semi", "double"}) {
      for (const char* model : models) {
        ++i;
        const std::string psn = std::to_string(1 + i % 5);
        const std::string marker = std::to_string(i % 5);
        const std::string frame = i % 2 == 0 ? "FT1" : "FT2";
        // clang-format off
        const std::vector<std::string> args = {"--axis", axis, "--model", model, "--psn", psn,
            "--marker", marker, "--frame", frame, "--ignore-count", "--fatigue-limit", "260",
            kData + file};
        // clang-format on
        SCOPED_TRACE(std::string(file) + " " + axis + " " + model);
        std::vector<std::string> painted = args;
        painted.insert(painted.end(),
                       {"--json", Out("painted.json").string(), "--png", Out("d.png").string()});
        std::vector<std::string> blank = args;
        blank.insert(blank.end(), {"--json", Out("blank.json").string()});
        const auto withImage = RunInProcess(painted);
        const auto without = RunInProcess(blank);
        EXPECT_EQ(without.status, withImage.status);
        EXPECT_EQ(without.err, withImage.err);
        const std::string summary = ReadFile(Out("painted.json"));
        EXPECT_NE(summary.find("\"stressLabels\""), std::string::npos);
        EXPECT_EQ(ReadFile(Out("blank.json")), summary);
      }
    }
  }
}

}  // namespace
