// End-to-end tests of snfit --import: CSV, TSV and workbook twins of a plain file give the same
// results file, picture and summary; rows in error fail the load or are skipped; overrides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/importer/XlsxFixture.h"
#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(SN_TEST_DATA_DIR);
const std::string kPlain = kData + "/analysis/steel.dat";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status{-1};
  std::string err;
  QJsonObject summary;
  std::string results;  // the results file
  std::string png;
};

class SnfitImport : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("snfit-import-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs snfit with a bilinear fit, the summary, the results file and the picture.
  Outcome Run(std::vector<std::string> args) const {
    for (const char* name : {"s.json", "r.dat", "d.png"}) fs::remove(dir / name);
    args.insert(args.begin(), {"--axis", "double", "--model", "bilinear", "--psn", "1", "--json",
                               (dir / "s.json").string(), "--results", (dir / "r.dat").string(),
                               "--png", (dir / "d.png").string()});
    const sn::test::SnfitOutcome run = sn::test::RunSnfit(SNFIT_PATH, args, dir);
    Outcome o;
    o.status = run.status;
    o.err = run.err;
    const std::string json = ReadFile(dir / "s.json");
    o.summary =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())))
            .object();
    o.results = ReadFile(dir / "r.dat");
    o.png = ReadFile(dir / "d.png");
    return o;
  }
};

// Every twin, loaded twice (the second load adds), gives the plain file's outputs byte for byte.
TEST_F(SnfitImport, TwinsGiveThePlainFilesOutputs) {
  const std::string workbook = (dir / "steel.xlsx").string();
  sn::test::XlsxRows rows{{std::string("S (MPa)"), std::string("N"), std::string("Status")}};
  const double steel[][3] = {{420, 6.0e4, 0}, {400, 1.1e5, 0}, {380, 1.4e5, 0}, {350, 3.5e5, 0},
                             {330, 4.6e5, 0}, {300, 1.1e6, 0}, {280, 1.4e6, 0}, {260, 2.9e6, 0},
                             {250, 1.0e7, 1}, {240, 1.2e7, 1}};
  for (const auto& r : steel) {
    rows.push_back({r[0], r[1], std::string(r[2] == 1 ? "DNF" : "failure")});
  }
  ASSERT_TRUE(sn::test::WriteXlsx(workbook, {{"Results", rows}}));

  const Outcome plain = Run({kPlain, kPlain});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(plain.summary.contains("import"));
  for (const std::string& twin :
       {kData + "/importer/failure_words.csv", kData + "/importer/semicolon_comma.csv",
        kData + "/importer/bom_tab.tsv", kData + "/importer/cp932.csv", workbook}) {
    SCOPED_TRACE(twin);
    const Outcome o = Run({"--import", twin, twin});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.results, plain.results);
    EXPECT_EQ(o.png, plain.png);
    for (const char* member : {"testData", "settings", "fit", "axes", "psnCoefficients"}) {
      EXPECT_EQ(o.summary[member], plain.summary[member]) << member;
    }
    const QJsonArray imports = o.summary["import"].toArray();
    ASSERT_EQ(imports.size(), 2);
    EXPECT_EQ(imports[0].toObject()["file"].toString().toStdString(), twin);
    EXPECT_EQ(imports[0].toObject()["brokenCount"].toInt(), 8);
    EXPECT_EQ(imports[0].toObject()["runOutCount"].toInt(), 2);
    EXPECT_NE(o.err.find("snfit: import " + twin + ": "), std::string::npos);
  }
}

// A row in error fails the load with status 2 and names the row; --skip-bad-rows leaves it out
// and counts it.
TEST_F(SnfitImport, RowsInErrorFailOrAreSkipped) {
  const std::string csv = (dir / "bad.csv").string();
  std::ofstream(csv) << ReadFile(kData + "/importer/failure_words.csv") << "S11,abc,1e5,Failure\n";
  const Outcome refused = Run({"--import", csv});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("12行目 Load (MPa)「abc」: 数値ではありません。"), std::string::npos)
      << refused.err;
  EXPECT_TRUE(refused.results.empty());

  const Outcome skipped = Run({"--import", "--skip-bad-rows", csv});
  EXPECT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_EQ(skipped.summary["import"].toArray()[0].toObject()["skippedRows"].toInt(), 1);
  EXPECT_EQ(skipped.summary["testData"].toObject()["brokenCount"].toInt(), 8);
}

// Overrides replace what was detected; a column the file lacks fails the load.
TEST_F(SnfitImport, OverridesReplaceTheDetection) {
  const std::string ksi = kData + "/importer/ksi_range.csv";
  const Outcome detected = Run({"--import", "--ignore-count", "--ignore-range", ksi});
  const QJsonObject d = detected.summary["import"].toArray()[0].toObject();
  EXPECT_EQ(d["unit"].toString(), "ksi");
  EXPECT_TRUE(d["range"].toBool());
  EXPECT_DOUBLE_EQ(detected.summary["testData"].toObject()["maxStress"].toDouble(),
                   60.9 * 6.894757293168361 / 2);

  const Outcome forced =
      Run({"--import", "--ignore-count", "--ignore-range", "--unit", "MPa", "--runout-at-cycles",
           "1e5", "--stress-col", "1", "--cycles-col", "life", ksi});
  const QJsonObject f = forced.summary["import"].toArray()[0].toObject();
  EXPECT_EQ(f["unit"].toString(), "MPa");
  EXPECT_EQ(f["runOutRule"].toString(), "cycles");
  EXPECT_EQ(forced.summary["testData"].toObject()["maxStress"].toDouble(), 60.9 / 2);
  EXPECT_EQ(forced.summary["testData"].toObject()["runOutCount"].toInt(), 3);

  const Outcome missing = Run({"--import", "--runout-col", "Result", ksi});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--runout-col の列「Result」がありません。"), std::string::npos);
  const Outcome badValue = Run({"--import", "--unit", "psi", ksi});
  EXPECT_EQ(badValue.status, 2);
  EXPECT_NE(badValue.err.find("bad value for --unit: psi"), std::string::npos);
}

// A delimiter given on the command line splits the bytes of the one read: a pipe, which gives its
// bytes only once, imports as the same file does.
TEST_F(SnfitImport, DelimiterOverrideReadsOnce) {
  // A semicolon on every line makes the detection choose it; the fields are split by commas.
  const std::string csv = (dir / "commas.csv").string();
  std::ofstream out(csv, std::ios::binary);
  out << "Load (MPa),Cycles,Note;remark\n";
  for (const char* row : {"420,6.0E+04", "400,1.1E+05", "380,1.4E+05", "350,3.5E+05", "330,4.6E+05",
                          "300,1.1E+06", "280,1.4E+06", "260,2.9E+06"}) {
    out << row << ",a;b\n";
  }
  out.close();
  const auto summary = [this](const std::string& input, const std::string& shellBefore) {
    const sn::test::SnfitOutcome run =
        sn::test::RunSnfit(SNFIT_PATH,
                           {"--axis", "semi", "--model", "linear", "--json",
                            (dir / "p.json").string(), "--import", "--delimiter", "comma", input},
                           dir, shellBefore);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string json = ReadFile(dir / "p.json");
    return QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())))
        .object()["testData"]
        .toObject();
  };
  const QJsonObject file = summary(csv, "");
  EXPECT_EQ(file["brokenCount"].toInt(), 8);
  EXPECT_EQ(summary("/dev/stdin", "cat '" + csv + "' | "), file);
}

// A column of run-out marks under a header that names no role is kept: an unknown mark in it
// fails the load with status 2 naming the row and the text, and one column given two roles
// is refused.
TEST_F(SnfitImport, RunOutMarksAreNeverDropped) {
  const std::string csv = (dir / "note.csv").string();
  std::ofstream(csv) << "Stress,Cycles,Note\n300,1e5,ok\n200,1e7,R\n210,1e7,ｒｕｎｏｕｔ\n";
  const Outcome unknown = Run({"--import", csv});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("2行目 Note「ok」: 破断・未破断の印として読めません。"),
            std::string::npos)
      << unknown.err;

  const Outcome twoRoles = Run({"--import", "--cycles-col", "Stress", csv});
  EXPECT_EQ(twoRoles.status, 2);
  EXPECT_NE(twoRoles.err.find("列「Stress」が応力と繰返し数の両方に指定されています。"),
            std::string::npos)
      << twoRoles.err;
}

}  // namespace
