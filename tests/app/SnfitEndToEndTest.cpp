// End-to-end tests of the batch command snfit: the built program is run on small test-result
// files, and its exit status, JSON summary and output files are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifndef SNFIT_PATH
#define SNFIT_PATH ""
#endif

const std::string kData = std::string(SN_TEST_DATA_DIR) + "/analysis/";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status{-1};
  std::string err;      // standard error: the message boxes
  QJsonObject summary;  // the JSON summary, if one was written
};

class Snfit : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
#ifndef SNFIT_PATH
    GTEST_SKIP() << "built without the path of snfit (tests/app/snfit.cmake)";
#endif
    dir = fs::temp_directory_path() /
          ("snfit-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Out(const std::string& name) const { return dir / name; }

  // Runs snfit with these arguments (each single-quoted) and reads what it wrote; shellBefore
  // and shellAfter are shell text put before and after the command (limits, redirections).
  Outcome Run(const std::vector<std::string>& args,
              const std::string& shellBefore = "",
              const std::string& shellAfter = "") const {
    std::string command = shellBefore + "'" + std::string(SNFIT_PATH) + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>'" + Out("stderr.txt").string() + "'" + shellAfter;
    Outcome outcome;
    const int raw = std::system(command.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = ReadFile(Out("stderr.txt"));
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
  {
    const auto o = Run(with({"--json", "-"}), "", " >/dev/full");
    EXPECT_EQ(o.status, 1);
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

}  // namespace
