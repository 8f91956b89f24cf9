// The imported specimens enter the records by the reader's own path: a CSV, TSV or workbook of
// the same specimens as a plain file gives the same records, analysis, results file and diagram.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "core/TestFile.h"
#include "importer/Workbook_qt.h"
#include "output/ResultsFile.h"
#include "render/RecordingSurface.h"
#include "render/ScreenCanvas.h"
#include "tests/importer/XlsxFixture.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/SameRecords.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

using test::ExpectSameRecords;
using test::Formula;
using test::RecordingUserInterface;
using test::XlsxCell;

const std::string kData = std::string(SN_TEST_DATA_DIR);
const std::string kPlain = kData + "/analysis/steel.dat";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one analysis shows and writes: the drawing calls, the result fields, the results file.
struct Outcome {
  bool completed{false};
  std::vector<SurfaceCall> calls;
  ResultFields fields;
  std::string resultsFile;
};

Outcome Analyse(Session& session, const std::string& model, const std::string& resultsPath) {
  const std::size_t blank = model.find(' ', model.find("log") + 1);
  session.settings.axisName = model.substr(0, blank);
  session.settings.modelWord = model.substr(blank + 1);
  session.settings.modelName = model;
  session.settings.psnEnabled = true;
  session.settings.psnSet = 3;
  RecordingSurface surface;
  ScreenCanvas canvas(surface);
  RecordingUserInterface ui;
  Outcome o;
  o.completed = RunAnalysis(session, canvas, ui);
  o.calls = surface.Calls();
  o.fields = session.fields;
  if (SaveResultsFile(resultsPath, session.data, session.settings, session.result, ui)) {
    o.resultsFile = ReadBytes(resultsPath);
  }
  return o;
}

// The steel specimens as workbook rows under a header; with formulas, the stress of the
// run-outs is a formula whose cached value the reader takes.
std::vector<test::XlsxSheet> SteelWorkbook(bool formulas) {
  const double rows[][3] = {{420, 6.0e4, 0}, {400, 1.1e5, 0}, {380, 1.4e5, 0}, {350, 3.5e5, 0},
                            {330, 4.6e5, 0}, {300, 1.1e6, 0}, {280, 1.4e6, 0}, {260, 2.9e6, 0},
                            {250, 1.0e7, 1}, {240, 1.2e7, 1}};
  test::XlsxRows sheet{{std::string("Stress (MPa)"), std::string("Cycles"), std::string("Runout")}};
  for (const auto& r : rows) {
    const XlsxCell stress = formulas && r[2] == 1 ? XlsxCell(Formula{"=200+50", r[0]}) : r[0];
    sheet.push_back({stress, r[1], r[2] == 1 ? XlsxCell(std::string("RO")) : XlsxCell()});
  }
  return {{"Sheet1", sheet}};
}

struct PairCase {
  std::string name;
  std::function<std::string(const test::ScratchFolder&)> file;  // writes or names the twin
};

class SameRecords : public ::testing::TestWithParam<PairCase> {
 protected:
  // Imports path with the detected settings, as the dialog's OK and snfit --import do.
  bool Import(Session& session, const std::string& path) {
    ImportSettings s;
    ImportTable table;
    std::string error;
    if (!ReadImportFile(path, s, true, table, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return AddImportedSpecimens(session.data, session.settings, path, MapRows(table, s), false, "",
                                ui);
  }

  RecordingUserInterface ui;
  test::ScratchFolder dir_{"sn_same_records"};
};

// Twice: the second load without Clear adds to the first, in both paths alike.
TEST_P(SameRecords, AnalysisResultsFileAndDiagramAreIdentical) {
  const std::string twin = GetParam().file(dir_);
  Session plain;
  Session imported;
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    ASSERT_TRUE(LoadTestFile(plain.data, plain.settings, kPlain, "", ui));
    ASSERT_TRUE(Import(imported, twin));
    EXPECT_EQ(imported.data.fileTitle, std::filesystem::path(twin).filename().string());
    ExpectSameRecords(imported.data, plain.data);
    EXPECT_EQ(imported.settings.fatigueLimit, plain.settings.fatigueLimit);
  }
  EXPECT_EQ(plain.data.brokenCount, 16);
  EXPECT_TRUE(ui.messages.empty());

  // The file name is the one thing that differs; the results file and title show it.
  imported.data.filePath = plain.data.filePath;
  imported.data.fileTitle = plain.data.fileTitle;
  for (const char* model : {"Semi-logarithmic linear model", "Double logarithmic bilinear model",
                            "Semi-logarithmic hyperbola model", "Double logarithmic curve model"}) {
    SCOPED_TRACE(model);
    const Outcome a = Analyse(plain, model, (dir_ / "plain.txt").string());
    const Outcome b = Analyse(imported, model, (dir_ / "imported.txt").string());
    EXPECT_EQ(a.completed, b.completed);
    EXPECT_FALSE(a.resultsFile.empty());
    EXPECT_EQ(a.resultsFile, b.resultsFile);
    EXPECT_EQ(a.fields.Text2, b.fields.Text2);
    EXPECT_EQ(a.fields.Text6, b.fields.Text6);
    EXPECT_TRUE(a.calls == b.calls);
  }
}

std::function<std::string(const test::ScratchFolder&)> Fixture(const std::string& name) {
  return [name](const test::ScratchFolder&) { return kData + "/importer/" + name; };
}

std::function<std::string(const test::ScratchFolder&)> Workbook(bool inlineStrings) {
  return [inlineStrings](const test::ScratchFolder& dir) {
    const std::string path = (dir / "steel.xlsx").string();
    EXPECT_TRUE(test::WriteXlsx(path, SteelWorkbook(inlineStrings), inlineStrings));
    return path;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Twins,
    SameRecords,
    ::testing::Values(PairCase{"csv_failure_words", Fixture("failure_words.csv")},
                      PairCase{"semicolon_decimal_comma", Fixture("semicolon_comma.csv")},
                      PairCase{"tsv_utf8_bom", Fixture("bom_tab.tsv")},
                      PairCase{"cp932", Fixture("cp932.csv")},
                      PairCase{"xlsx_shared_strings", Workbook(false)},
                      PairCase{"xlsx_inline_strings_formulas", Workbook(true)}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return param.param.name; });

}  // namespace
}  // namespace sn
