// Fuzz target of the test-result reader: any bytes either load into a consistent data set or
// fail with one message and leave the data set exactly as it was.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/Arithmetic.h"
#include "core/NumberText.h"
#include "core/TestFile.h"
#include "fuzz/RecordChecks.h"

using sn::fuzz::Baseline;
using sn::fuzz::CheckLoaded;
using sn::fuzz::CountingUi;
using sn::fuzz::SameRecords;
using sn::fuzz::TempPath;
using sn::fuzz::WriteFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const double typed =
      sn::NumericTextValue(std::string_view(reinterpret_cast<const char*>(bytes), size));
  SN_FUZZ_CHECK(std::isfinite(typed));

  // The input file, removed when the fuzzer exits.
  static const struct InputFile {
    std::string path = TempPath("sn_reader_fuzz_");
    ~InputFile() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } input;
  const std::string& path = input.path;
  WriteFile(path, bytes, size);
  sn::TestDataSet data = Baseline();
  sn::AnalysisSettings settings;
  settings.fatigueLimit = 123;
  CountingUi ui;
  const bool loaded = sn::LoadTestFile(data, settings, path, "", ui);
  SN_FUZZ_CHECK(data.filePath == path);
  SN_FUZZ_CHECK(data.fileTitle == std::filesystem::path(path).filename().string());
  if (loaded) {
    SN_FUZZ_CHECK(ui.shown == 0);
    CheckLoaded(data, settings);
  } else {
    SN_FUZZ_CHECK(ui.shown == 1);
    SN_FUZZ_CHECK(SameRecords(data, Baseline()));
    SN_FUZZ_CHECK(settings.fatigueLimit == 0);
  }
  return 0;
}
