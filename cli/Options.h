// The command line of the batch command snfit and how it sets the analysis records.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "cli/Import.h"
#include "cli/Statistics.h"
#include "core/ModelName.h"
#include "core/UserInterface.h"

namespace sn::cli {

struct SnfitOptions {
  bool each{false};       // --each: every file analysed on its own, output names are patterns
  std::string tablePath;  // --table: one row per file of --each ("-" standard output)
  std::vector<std::string> files;        // test-result files, loaded in this order
  std::vector<std::string> seriesFiles;  // --series: each a series of its own after the first
  std::vector<std::string> seriesNames;  // --series-name: the series' names, from the first
  std::optional<AxisType> axis;          // --axis; unset: no axis button marked
  std::optional<ModelKind> model;        // --model; unset: no model button marked
  std::optional<std::string> fatigueLimitText;  // text of the known-value box
  bool ignoreStressRange{false};
  bool ignoreDataCount{false};
  int psnOption{-1};               // -1: Check_PSN off; 0: on, no option chosen; 1..5 the option
  std::string psnProbabilityText;  // text of the probability box Text_PSN1
  std::string psnCoefficientText;  // text of the coefficient box Text_PSN
  bool exponentLifeDisplay{true};
  std::optional<std::array<std::string, 4>> scaleTexts;  // life lo, life up, stress lo, up
  FrameType frameType{FrameType::FT1};
  int markerShape{0};
  double lineWidth{1.0};
  bool psnLabels{false};  // --psn-labels: each P-S-N curve's probability at its right end
  std::optional<Colour> backgroundColour;
  std::optional<Colour> markerFillColour;
  std::optional<Colour> markerBorderColour;
  std::optional<Colour> lineColour;
  MessageAnswer answer{MessageAnswer::Cancel};  // answer to the questions M3 and M5
  std::string jsonPath;                         // "" none, "-" standard output
  std::string pngPath;
  std::string bmpPath;
  std::string resultsPath;
  std::string emfPath;
  std::string svgPath;        // the diagram as SVG
  std::string pdfPath;        // the diagram as PDF
  int dpi{0};                 // 0: --png writes the canvas as drawn; else its resolution
  std::string curvesCsvPath;  // the curve points as CSV
  std::string reportPath;     // the PDF report
  bool help{false};
  ImportOptions importer;             // --import and the overrides of the detected import settings
  SnfitStatisticsOptions statistics;  // statistics beyond the standard
};

// Reads argv[1..argc-1]: options as "--name value" or "--name=value", files anywhere (after "--"
// also those whose names begin with a dash), every argument byte for byte. Returns false with a
// one-line reason in error on a usage error.
bool ParseSnfitArguments(int argc,
                         const char* const argv[],
                         SnfitOptions& options,
                         std::string& error);

// One option of the command line: the table below drives the parsing and the usage text, and a
// test holds the README's option table to it.
struct SnfitOption {
  std::string_view name;         // the long name without "--"
  std::string_view placeholder;  // the value as the usage names it; empty for an option without
  // Sets the option from its value (empty for an option without one); false if the value is bad.
  bool (*set)(const std::string& value, SnfitOptions& options);
  std::string_view usage;  // the usage lines this option starts; empty when it shares a line
  bool statistics{false};  // one of the statistics beyond the standard
};

// Every option, in the order of the usage text.
std::span<const SnfitOption> SnfitOptionTable();

// The usage text printed by --help and after a usage error.
const std::string& SnfitUsage();

// An output option that names a file, and the member that holds its path.
struct OutputPathOption {
  std::string_view option;            // "--json"
  std::string SnfitOptions::*member;  // &SnfitOptions::jsonPath
};

// The output options that name a file, in the order of the usage text.
std::span<const OutputPathOption> OutputPathOptions();

// Refuses outputs that would overwrite what the run reads or writes: an output path that is one
// of the input files or another output's path (the same resolved path, or the same device and
// inode where the file exists; devices such as /dev/null may take several). False with a message
// naming both options in error.
bool CheckOutputPaths(const SnfitOptions& options, std::string& error);

// Sets the records as the settings window would after the user chose these options; the
// known-value box text is passed to the reader separately.
void ApplySnfitOptions(const SnfitOptions& options, Session& session);

// The message the settings window gives at Draw for a typed value the run must not use (a known
// fatigue limit, the P-S-N probability or coefficient), for the records the options set; nothing
// when every value is usable.
std::optional<std::string> RefuseTypedOptions(const SnfitOptions& options, const Session& session);

// "RRGGBB" (hexadecimal, as in web colours) to the 0x00BBGGRR record; false if malformed.
bool ParseRgbColour(const std::string& text, Colour& colour);

}  // namespace sn::cli
