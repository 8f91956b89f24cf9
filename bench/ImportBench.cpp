// Benchmarks of the importer: a whole import (read, detect, map, add to the records) of a large
// CSV file and of a large workbook.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/CountingUserInterface.h"
#include "importer/DelimitedText.h"
#include "importer/ImportTable.h"
#if SN_WITH_XLSXWRITER
#include <xlsxwriter.h>

#include "importer/Workbook_qt.h"
#endif

namespace {

// One synthetic specimen a row: stress on 0.5-MPa steps between 150 and 450 MPa, lives from 1e4
// to 1e7 cycles falling with stress, one specimen in ten a run-out.
struct Row {
  double stress;
  double cycles;
  bool runOut;
};

template <typename Emit>
void SyntheticRows(std::int64_t rows, Emit emit) {
  std::mt19937_64 random(20240531);
  std::uniform_int_distribution<int> halfMpa(300, 900);
  std::uniform_real_distribution<double> scatter(-0.3, 0.3);
  std::uniform_int_distribution<int> tenth(0, 9);
  for (std::int64_t i = 0; i < rows; ++i) {
    const double stress = halfMpa(random) / 2.0;
    const double logLife = 4.0 + 3.0 * (450.0 - stress) / 300.0 + scatter(random);
    emit(Row{stress, std::round(std::pow(10.0, logLife)), tenth(random) == 0});
  }
}

// A file made once per benchmark and removed when it ends.
struct TempFile {
  explicit TempFile(const std::string& name)
      : path((std::filesystem::temp_directory_path() / name).string()) {}
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  std::string path;
};

void Import(benchmark::State& state,
            const std::string& path,
            const sn::ImportTable& table,
            const sn::ImportSettings& settings) {
  sn::bench::CountingUserInterface ui;
  const sn::ImportResult result = sn::MapRows(table, settings);
  sn::TestDataSet data;
  sn::AnalysisSettings analysis;
  if (!result.errors.empty() ||
      !sn::AddImportedSpecimens(data, analysis, path, result, false, "", ui)) {
    state.SkipWithError("import failed");
  }
  benchmark::DoNotOptimize(data.analysisCount);
}

// Lab-style CSV: specimen id, load, cycles and a Failure/Runout word, with a header row.
void BM_ImportCsv(benchmark::State& state) {
  TempFile file("sn_import_bench_" + std::to_string(state.range(0)) + ".csv");
  {
    std::ofstream out(file.path, std::ios::binary);
    out << "Specimen,Load (MPa),Cycles,Result\r\n";
    std::int64_t id = 0;
    char line[96];
    SyntheticRows(state.range(0), [&](const Row& r) {
      std::snprintf(line, sizeof line, "S%lld,%.1f,%.0f,%s\r\n", static_cast<long long>(++id),
                    r.stress, r.cycles, r.runOut ? "Runout" : "Failure");
      out << line;
    });
  }
  for (auto _ : state) {
    sn::ImportSettings settings;
    sn::ImportTable table;
    std::string error;
    if (!sn::ReadDelimitedFile(file.path, settings, true, table, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    Import(state, file.path, table, settings);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportCsv)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

#if SN_WITH_XLSXWRITER
// A workbook of the same rows, texts in the shared-string table as spreadsheet programs write.
void BM_ImportWorkbook(benchmark::State& state) {
  TempFile file("sn_import_bench_" + std::to_string(state.range(0)) + ".xlsx");
  {
    lxw_workbook* workbook = workbook_new(file.path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Results");
    worksheet_write_string(sheet, 0, 0, "Load (MPa)", nullptr);
    worksheet_write_string(sheet, 0, 1, "Cycles", nullptr);
    worksheet_write_string(sheet, 0, 2, "Result", nullptr);
    lxw_row_t row = 0;
    SyntheticRows(state.range(0), [&](const Row& r) {
      ++row;
      worksheet_write_number(sheet, row, 0, r.stress, nullptr);
      worksheet_write_number(sheet, row, 1, r.cycles, nullptr);
      worksheet_write_string(sheet, row, 2, r.runOut ? "Runout" : "Failure", nullptr);
    });
    if (workbook_close(workbook) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
  }
  for (auto _ : state) {
    sn::ImportSettings settings;
    sn::ImportTable table;
    std::string error;
    if (!sn::ReadWorkbook(file.path, settings, true, table, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    Import(state, file.path, table, settings);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportWorkbook)->Arg(100'000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
