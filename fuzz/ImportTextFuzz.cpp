// Fuzz target of the delimited-text importer: any bytes, read with the detected settings (and
// with the first byte choosing whether rows in error are skipped), either add consistent
// records or fail with one message and leave the records exactly as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/RecordChecks.h"
#include "importer/DelimitedText.h"
#include "importer/ImportTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace sn;
  using namespace sn::fuzz;
  if (size == 0) return 0;
  const bool skipBadRows = (bytes[0] & 1) != 0;
  const std::string_view input(reinterpret_cast<const char*>(bytes) + 1, size - 1);

  // ReadDelimitedFile on bytes in memory.
  ImportSettings settings;
  settings.encoding = DetectEncoding(input);
  std::string text;
  std::string error;
  if (!DecodeText(input, settings.encoding, text, error)) {
    SN_FUZZ_CHECK(!error.empty());
    return 0;
  }
  settings.delimiter = DetectDelimiter(text);
  const ImportTable table = SplitDelimited(text, settings.delimiter);
  SN_FUZZ_CHECK(table.rows.size() == table.rowNumbers.size());
  for (std::size_t i = 1; i < table.rowNumbers.size(); ++i) {
    SN_FUZZ_CHECK(table.rowNumbers[i] > table.rowNumbers[i - 1]);
  }
  DetectTableSettings(table, settings);
  const ImportResult result = MapRows(table, settings);
  SN_FUZZ_CHECK(result.specimens.size() == result.specimenRows.size());
  SN_FUZZ_CHECK(static_cast<std::size_t>(result.brokenCount) +
                    static_cast<std::size_t>(result.runOutCount) ==
                result.specimens.size());
  for (const RowError& e : result.errors) SN_FUZZ_CHECK(!e.reason.empty() && e.row >= 1);

  TestDataSet data = Baseline();
  AnalysisSettings analysis;
  CountingUi ui;
  const bool loaded = AddImportedSpecimens(data, analysis, "fuzz.csv", result, skipBadRows, "", ui);
  if (loaded) {
    SN_FUZZ_CHECK(ui.shown == 0);
    SN_FUZZ_CHECK(skipBadRows || result.errors.empty());
    SN_FUZZ_CHECK(data.brokenCount == Baseline().brokenCount + result.brokenCount);
    SN_FUZZ_CHECK(data.runOutCount == Baseline().runOutCount + result.runOutCount);
    CheckLoaded(data, analysis);
  } else {
    SN_FUZZ_CHECK(ui.shown == 1);
    SN_FUZZ_CHECK(SameRecords(data, Baseline()));
  }
  return 0;
}
