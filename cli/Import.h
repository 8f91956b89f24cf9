// The import options of the batch command snfit and loading through the importer.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "core/InputFile.h"
#include "core/UserInterface.h"
#include "importer/ImportSettings.h"

namespace sn::cli {

// What the command line overrides of the detected import settings; unset means detected.
struct ImportOptions {
  bool enabled{false};                      // --import
  std::optional<std::string> stressColumn;  // header name or 1-based number
  std::optional<std::string> cyclesColumn;
  std::optional<std::string> runOutColumn;              // "none": every specimen broken
  std::optional<std::vector<std::string>> runOutWords;  // --runout-marks W1,W2,...
  std::optional<double> runOutCycles;                   // --runout-at-cycles N
  std::optional<StressUnit> unit;
  bool stressRange{false};  // --range
  std::optional<Delimiter> delimiter;
  bool decimalComma{false};  // --decimal-comma
  std::optional<std::string> sheet;
  bool skipBadRows{false};
};

// What one imported file was read with, for standard error and the JSON summary.
struct ImportRecord {
  std::string file;
  bool workbook{false};
  ImportSettings settings;
  std::vector<std::string> header;
  std::int32_t brokenCount{0};
  std::int32_t runOutCount{0};
  std::size_t skippedRows{0};
};

// Reads path through the importer with the detected settings and the overrides, prints the
// settings to err and adds the specimens to the records. On failure the reason goes through
// ui, the records stay as they were and false is returned. With digest, the file's one read sets
// it to the size and SHA-256 of the bytes read.
bool ImportFile(const std::string& path,
                const ImportOptions& options,
                Session& session,
                std::string_view knownLimitText,
                UserInterface& ui,
                std::ostream& err,
                ImportRecord& record,
                InputDigest* digest = nullptr);

}  // namespace sn::cli
