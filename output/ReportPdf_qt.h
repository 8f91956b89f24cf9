// The analysis report: one A4 PDF that says how a result was obtained (the input files with
// their SHA-256, the data, every setting, the result, the messages, the diagram as vector
// graphics, the data table and the statistics). Qt 6 Gui.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/InputFile.h"
#include "core/Records.h"
#include "output/CurvePoints.h"
#include "render/CanvasRecorder.h"

namespace sn {

// A test-result file as it was loaded.
struct InputFileRecord {
  std::string path;           // full path as opened, the system's bytes (not always UTF-8)
  std::string name;           // file name without its folder, likewise
  std::uint64_t size{0};      // bytes
  std::string sha256;         // 64 lower-case hexadecimal digits
  std::int32_t specimens{0};  // specimens the load added (broken and run-out)
  bool regularFile{true};     // false: a pipe or the like, read once as a stream
};

// The record of the input at path from what its load read (digest) and added.
InputFileRecord InputFileRecordOf(const std::string& path,
                                  const InputDigest& digest,
                                  std::int32_t specimens);

// Reads the file at path for its size and SHA-256. False (record untouched) if it cannot be
// read.
bool DescribeInputFile(const std::string& path, std::int32_t specimens, InputFileRecord& record);

// A table of the report: a header row over rows of cells, each column with its width and its
// alignment (numbers right-aligned), and lines under it that explain its marks.
struct ReportTable {
  std::string caption;                         // a line above the table; empty: none
  std::vector<std::string> header;             // one text per column
  std::vector<double> widthsMm;                // one width per column, millimetres
  std::vector<bool> rightAligned;              // one per column: true for numbers
  std::vector<std::vector<std::string>> rows;  // the cells, one vector per row
  std::vector<std::string> notes;              // lines under the table (marks, units)
};

// A drawing placed in the report at its own size, scaled from its canvas units.
struct ReportPicture {
  CanvasPicture picture;  // the drawing's device calls and its canvas size
  double widthMm{0};      // printed width
  double heightMm{0};     // printed height
};

// A section beyond the standard's result (statistics, fatigue strength): a heading, then caption
// and value lines, its tables, a drawing and its messages, in that order.
struct ReportSection {
  std::string heading;
  std::vector<std::pair<std::string, std::string>> pairs;  // caption and value
  std::vector<ReportTable> tables;
  std::optional<ReportPicture> picture;
  std::vector<std::string> messages;  // listed as bullets at its end
};

// Numbers as the report shows them for reading: a stress in MPa to four significant digits
// without an exponent (282.35 -> "282.4", 1197.98 -> "1198", 0 -> "0"), "-" when not a number.
std::string ReportStressText(double mpa);
// A life in cycles to three significant digits in exponent form: 2e6 -> "2.00E+6".
std::string ReportLifeText(double cycles);

// Everything the report shows, gathered by the command that writes it.
struct ReportContent {
  std::string program;  // the command that made it: "sncurve" or "snfit"
  QDateTime created;
  std::vector<InputFileRecord> inputs;
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  std::vector<std::pair<std::string, std::string>> fields;  // caption and text of Text1..Text8
  std::vector<std::string> messages;                        // message boxes of the run, in order
  std::vector<PsnCurveColumn> psnCurves;                    // P-S-N curves the run drew
  CanvasPicture picture;                                    // the diagram as on screen
  std::vector<std::string> diagnostics;  // texts of the fit's diagnostics; empty: none found
  std::vector<ReportSection> sections;   // statistics and fatigue strength, when computed
};

// The report as PDF bytes, A4 portrait, Japanese text in the IPA fonts.
QByteArray ReportPdf(const ReportContent& content);

}  // namespace sn
