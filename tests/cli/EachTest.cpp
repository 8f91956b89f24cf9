// snfit --each: every file's outputs equal a run of that file alone, the refusals of the output
// patterns, the table, and the files run side by side.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/Each.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;
using sn::test::ReadBytes;
using sn::test::ScratchFolder;

const fs::path kData = SN_TEST_DATA_DIR;

// The outputs of every run, each as a pattern of --each and the name of a separate run's file.
const std::vector<std::pair<std::string, std::string>> kOutputs = {
    {"--json", "json"}, {"--png", "png"},     {"--bmp", "bmp"},       {"--svg", "svg"},
    {"--emf", "emf"},   {"--results", "dat"}, {"--curves-csv", "csv"}};

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The cells of a CSV line whose texts hold no quotes.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

QJsonObject JsonObject(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
      .object();
}

sn::test::SnfitOutcome Snfit(const std::vector<std::string>& args, const fs::path& dir) {
  return sn::test::RunSnfit(SNFIT_PATH, args, dir);
}

// A group of fixtures with the options they are analysed with.
struct FixtureCase {
  std::string folder;              // under tests/data
  std::vector<std::string> extra;  // the options beyond the outputs
};

class EachAsSeparateRuns : public ::testing::TestWithParam<FixtureCase> {};

// Every fixture's outputs, status, standard output and standard error under --each equal those of
// a run of that file alone, byte for byte; the table's status is that run's.
TEST_P(EachAsSeparateRuns, EveryOutputByteForByte) {
  const FixtureCase& c = GetParam();
  const ScratchFolder scratch("snfit_each");
  const std::vector<std::string> files = FilesIn(kData / c.folder);
  fs::create_directories(scratch / "each");
  std::vector<std::string> args = c.extra;
  args.insert(args.begin(), "--each");
  for (const auto& [option, extension] : kOutputs) {
    args.insert(args.end(), {option, (scratch / "each" / ("{name}." + extension)).string()});
  }
  args.insert(args.end(), {"--table", (scratch / "table.csv").string()});
  args.insert(args.end(), files.begin(), files.end());
  const sn::test::SnfitOutcome each = Snfit(args, scratch.Path());
  const std::vector<std::string> rows = Lines(ReadBytes(scratch / "table.csv"));
  ASSERT_EQ(rows.size(), files.size() + 1);

  std::string out;
  std::string err;
  bool allCompleted = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = fs::path(files[i]).stem().string();
    const fs::path alone = scratch / "alone" / name;
    fs::create_directories(alone);
    std::vector<std::string> single = c.extra;
    for (const auto& [option, extension] : kOutputs) {
      single.insert(single.end(), {option, (alone / ("o." + extension)).string()});
    }
    single.push_back(files[i]);
    const sn::test::SnfitOutcome separate = Snfit(single, alone);
    allCompleted = allCompleted && separate.status == 0;
    for (const auto& [option, extension] : kOutputs) {
      const fs::path mine = scratch / "each" / (name + "." + extension);
      const fs::path theirs = alone / ("o." + extension);
      ASSERT_EQ(fs::exists(mine), fs::exists(theirs)) << files[i] << ' ' << option;
      EXPECT_TRUE(ReadBytes(mine) == ReadBytes(theirs)) << files[i] << ' ' << option;
    }
    EXPECT_EQ(Cells(rows[i + 1]).at(2), std::to_string(separate.status)) << files[i];
    out += separate.out;
    for (const std::string& line : Lines(separate.err)) {
      err += (line.starts_with(files[i] + ": ") ? "" : files[i] + ": ") + line + '\n';
    }
  }
  EXPECT_EQ(each.status, allCompleted ? 0 : 1);
  EXPECT_EQ(each.out, out);
  EXPECT_EQ(each.err, err);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures,
    EachAsSeparateRuns,
    ::testing::Values(
        FixtureCase{"analysis", {"--axis", "semi", "--model", "linear", "--psn", "1"}},
        FixtureCase{"analysis",
                    {"--axis", "double", "--model", "bilinear", "--psn", "5", "--psn-coef", "2",
                     "--answer", "ok"}},
        FixtureCase{"analysis",
                    {"--axis", "semi", "--model", "hyperbola", "--psn", "3", "--ignore-range",
                     "--ignore-count", "--compare", "--ml", "--bounds", "tolerance", "--overlay"}},
        FixtureCase{"analysis",
                    {"--axis", "double", "--model", "curve", "--psn", "1", "--ignore-range",
                     "--ignore-count"}},
        FixtureCase{"gui", {"--axis", "semi", "--model", "curve", "--psn", "2"}},
        FixtureCase{"output",
                    {"--axis", "double", "--model", "hyperbola", "--psn", "1", "--frame", "FT2",
                     "--ignore-range", "--ignore-count"}},
        FixtureCase{"reader",
                    {"--axis", "double", "--model", "linear", "--psn", "4", "--psn-prob", "10",
                     "--ignore-range", "--ignore-count"}},
        FixtureCase{"statistics",
                    {"--axis", "semi", "--model", "bilinear", "--ignore-range", "--ignore-count",
                     "--fatigue-strength", "dixon-mood", "--fatigue-strength", "probit"}},
        FixtureCase{"importer",
                    {"--import", "--skip-bad-rows", "--axis", "double", "--model", "bilinear",
                     "--psn", "1", "--ignore-range", "--ignore-count"}}));

// A pattern set with every output; the runs refused below must write none of them.
struct Refusal {
  // {data} stands for the fixtures' folder and {out} for the test's folder, in both.
  std::vector<std::string> args;
  std::string reason;  // a part of the message on standard error
};

class EachRefusal : public ::testing::TestWithParam<Refusal> {};

// Options that would let files overwrite each other or an input are usage errors: status 2,
// nothing loaded or written.
TEST_P(EachRefusal, NothingRuns) {
  const ScratchFolder scratch("snfit_each");
  const auto fill = [&](std::string arg) {
    for (const auto& [field, value] :
         {std::pair<std::string, std::string>{"{data}", kData.string()},
          {"{out}", scratch.Path().string()}}) {
      if (const std::size_t at = arg.find(field); at != std::string::npos) {
        arg.replace(at, field.size(), value);
      }
    }
    return arg;
  };
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(fill(arg));
  const sn::test::SnfitOutcome run = Snfit(args, scratch.Path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(fill(GetParam().reason)), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) {
    if (!entry.path().filename().string().starts_with("snfit-")) written.push_back(entry.path());
  }
  EXPECT_EQ(written, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Patterns,
    EachRefusal,
    ::testing::Values(
        Refusal{{"--each", "--json", "{out}/all.json", "{data}/analysis/linear.dat"},
                "--json {out}/all.json: with --each an output needs {name}"},
        Refusal{{"--each", "--png", "{out}/{dir}.png", "{data}/analysis/linear.dat"},
                "--png {out}/{dir}.png: with --each an output needs {name}"},
        Refusal{{"--each", "--json", "-", "{data}/analysis/linear.dat"}, "--table -"},
        Refusal{{"--table", "{out}/t.csv", "{data}/analysis/linear.dat"}, "--table needs --each"},
        // Two files of one name in different folders, and one file given twice.
        Refusal{{"--each", "--json", "{out}/{name}.json", "{data}/analysis/bilinear.dat",
                 "{data}/output/bilinear.dat"},
                "name one file: {out}/bilinear.json"},
        Refusal{{"--each", "--png", "{out}/{name}.png", "{data}/analysis/linear.dat",
                 "{data}/analysis/linear.dat"},
                "name one file"},
        // An output onto an input file, and the table onto an output.
        Refusal{{"--each", "--results", "{dir}/{name}.dat", "{data}/analysis/linear.dat"},
                "--results of {data}/analysis/linear.dat and the input file"},
        Refusal{{"--each", "--json", "{out}/{name}.json", "--table", "{out}/linear.json",
                 "{data}/analysis/linear.dat"},
                "--json of {data}/analysis/linear.dat and --table name one file"}));

// A file that cannot be loaded and a run that stops do not stop the others; the table has a row
// for each, in the order given, and the run ends with status 1.
TEST(EachTable, FailuresStayInTheirRow) {
  const ScratchFolder scratch("snfit_each");
  const std::string missing = (scratch / "missing.dat").string();
  const std::string narrow = (kData / "analysis" / "narrow.dat").string();
  const std::string linear = (kData / "analysis" / "linear.dat").string();
  const sn::test::SnfitOutcome run =
      Snfit({"--each", "--axis", "semi", "--model", "linear", "--json",
             (scratch / "{name}.json").string(), "--table", "-", missing, narrow, linear},
            scratch.Path());
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  EXPECT_EQ(rows[0],
            "file,completed,exitStatus,modelName,brokenCount,runOutCount,fitCount,coefB,coefA,"
            "levelE,offsetD,shapeC,standardDeviation,kneeLife,message");
  const std::vector<std::string> failed = Cells(rows[1]);
  EXPECT_EQ(std::vector<std::string>(failed.begin(), failed.begin() + 14),
            (std::vector<std::string>{missing, "false", "2", "", "", "", "", "", "", "", "", "", "",
                                      ""}));
  EXPECT_NE(failed.at(14).find(missing), std::string::npos);
  const std::vector<std::string> stopped = Cells(rows[2]);
  EXPECT_EQ(stopped.at(1), "false");
  EXPECT_EQ(stopped.at(2), "1");
  EXPECT_NE(stopped.at(14), "");
  const std::vector<std::string> completed = Cells(rows[3]);
  EXPECT_EQ(completed.at(0), linear);
  EXPECT_EQ(completed.at(1), "true");
  EXPECT_EQ(completed.at(2), "0");
  EXPECT_EQ(completed.at(14), "");
  // The figures are those of the summary.
  const QJsonObject summary = JsonObject(ReadBytes(scratch / "linear.json"));
  EXPECT_EQ(completed.at(3), summary["settings"].toObject()["modelName"].toString().toStdString());
  EXPECT_EQ(std::stod(completed.at(4)), summary["testData"].toObject()["brokenCount"].toDouble());
  EXPECT_EQ(std::stod(completed.at(7)), summary["fit"].toObject()["coefB"].toDouble());
  EXPECT_EQ(std::stod(completed.at(8)), summary["fit"].toObject()["coefA"].toDouble());
  EXPECT_EQ(std::stod(completed.at(12)), summary["fit"].toObject()["standardDeviation"].toDouble());
  EXPECT_TRUE(fs::exists(scratch / "linear.json"));
  EXPECT_FALSE(fs::exists(scratch / "missing.json"));
  // Not on a terminal: no progress line.
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

// With statistics options the table adds their headline figures, equal to the summary's; a knee
// life where the model has a knee.
TEST(EachTable, StatisticsHeadlineFigures) {
  const ScratchFolder scratch("snfit_each");
  const std::string file = (kData / "statistics" / "staircase.dat").string();
  const sn::test::SnfitOutcome run = Snfit(
      {"--each", "--axis", "double", "--model", "bilinear", "--ignore-range", "--ignore-count",
       "--ml", "--fatigue-strength", "probit", "--fatigue-limit-from", "dixon-mood", "--json",
       (scratch / "{name}.json").string(), "--table", (scratch / "t.csv").string(), file},
      scratch.Path());
  const std::vector<std::string> rows = Lines(ReadBytes(scratch / "t.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].ends_with(
      ",kneeLife,message,mlA,mlB,mlSigma,medianStress:probit,medianStress:dixon-mood"))
      << rows[0];
  const std::vector<std::string> cells = Cells(rows[1]);
  ASSERT_EQ(cells.size(), 20u) << rows[1];
  const QJsonObject summary = JsonObject(ReadBytes(scratch / "staircase.json"));
  const QJsonObject ml = summary["ml"].toObject();
  const QJsonObject strength = summary["fatigueStrength"].toObject();
  EXPECT_EQ(std::stod(cells[15]), ml["a"].toDouble());
  EXPECT_EQ(std::stod(cells[16]), ml["b"].toDouble());
  EXPECT_EQ(std::stod(cells[17]), ml["sigma"].toDouble());
  EXPECT_EQ(std::stod(cells[18]), strength["probit"].toObject()["medianStress"].toDouble());
  EXPECT_EQ(std::stod(cells[19]), strength["dixonMood"].toObject()["medianStress"].toDouble());
  const double knee = summary["fit"].toObject()["kneeLogCycles"].toDouble();
  if (knee != 0) {
    EXPECT_DOUBLE_EQ(std::stod(cells[13]), std::pow(10.0, knee));
  }
  EXPECT_EQ(cells[13].empty(), knee == 0);
  EXPECT_EQ(cells[2], std::to_string(run.status));
}

// --table FILE.jsonl: one line per file, the file and its status followed by its summary exactly
// as --json writes it; a file that did not load has its messages.
TEST(EachTable, JsonLinesAreTheSummaries) {
  const ScratchFolder scratch("snfit_each");
  const std::string missing = (scratch / "missing.dat").string();
  const std::string steel = (kData / "analysis" / "steel.dat").string();
  Snfit({"--each", "--axis", "semi", "--model", "linear", "--psn", "1", "--json",
         (scratch / "{name}.json").string(), "--table", (scratch / "t.jsonl").string(), steel,
         missing},
        scratch.Path());
  const std::vector<std::string> lines = Lines(ReadBytes(scratch / "t.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  const std::string summary = ReadBytes(scratch / "steel.json");
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(lines[0] + '\n', "{\"file\":\"" + steel + "\",\"exitStatus\":0," + summary.substr(1));
  const QJsonObject failed = JsonObject(lines[1]);
  EXPECT_EQ(failed["file"].toString().toStdString(), missing);
  EXPECT_EQ(failed["exitStatus"].toInt(), 2);
  EXPECT_EQ(failed["completed"].toBool(true), false);
  EXPECT_NE(
      failed["messages"].toArray().at(0).toObject()["text"].toString().toStdString().find(missing),
      std::string::npos);
}

// The patterns fill {name} and {dir} wherever they stand, and only the pattern's own fields.
TEST(EachPatterns, FillNameAndFolder) {
  const struct {
    std::string pattern;
    std::string file;
    std::string filled;
  } cases[] = {
      {"out/{name}.json", "data/a.dat", "out/a.json"},
      {"{dir}/{name}-fit.png", "data/set 1/b.txt", "data/set 1/b-fit.png"},
      {"{dir}/{name}.json", "c.csv", "./c.json"},
      {"{name}/{name}.dat", "/abs/x.y.z", "x.y/x.y.dat"},
      {"{name}.json", "dir{name}/f.dat", "f.json"},
      {"{dir}.{name}", "{dir}/{name}.dat", "{dir}.{name}"},
      {"{Name}{nam}{name}", "q.dat", "{Name}{nam}q"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sn::cli::FillPattern(c.pattern, c.file), c.filled) << c.pattern << ' ' << c.file;
  }
}

// Runs finishing out of order are reported in order, on the calling thread, each once, while the
// runs do use several threads.
TEST(EachScheduling, ReportedInOrderOnTheCallingThread) {
  constexpr std::size_t kCount = 40;
  std::mutex mutex;
  std::vector<std::thread::id> runThreads;
  std::vector<std::size_t> reported;
  std::atomic<std::size_t> running{0};
  std::atomic<std::size_t> mostAtOnce{0};
  const std::thread::id caller = std::this_thread::get_id();
  bool doneOnCaller = true;
  std::size_t lastTick = 0;
  sn::cli::RunSideBySide(
      kCount, 4,
      [&](std::size_t i) {
        const std::size_t now = ++running;
        std::size_t most = mostAtOnce;
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
        // The early files take longest, so that later ones finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 == 0 ? 8 : 1));
        --running;
        const std::lock_guard<std::mutex> lock(mutex);
        runThreads.push_back(std::this_thread::get_id());
      },
      [&](std::size_t i) {
        doneOnCaller = doneOnCaller && std::this_thread::get_id() == caller;
        reported.push_back(i);
      },
      [&](std::size_t finished, std::chrono::duration<double>) { lastTick = finished; },
      std::chrono::milliseconds(1));
  std::vector<std::size_t> expected(kCount);
  for (std::size_t i = 0; i < kCount; ++i) expected[i] = i;
  EXPECT_EQ(reported, expected);
  EXPECT_TRUE(doneOnCaller);
  EXPECT_EQ(lastTick, kCount);
  EXPECT_GT(mostAtOnce.load(), 1u);
  EXPECT_LE(mostAtOnce.load(), 4u);
  EXPECT_EQ(std::count(runThreads.begin(), runThreads.end(), caller), 0);
}

}  // namespace
