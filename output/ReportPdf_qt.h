// The analysis report: one A4 PDF that says how a result was obtained (the input files with
// their SHA-256, the data, every setting, the result, the messages, the diagram as vector
// graphics, the data table and the statistics). Qt 6 Gui.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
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
  std::vector<std::string> statistics;  // lines of the statistics window; empty: not computed
};

// The report as PDF bytes, A4 portrait, Japanese text in the IPA fonts.
QByteArray ReportPdf(const ReportContent& content);

}  // namespace sn
