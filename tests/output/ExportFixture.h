// A completed analysis of the steel fixture drawn through the canvas recorder, and the running
// of the PDF and SVG readers, for the tests of the Qt exports.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "core/TestFile.h"
#include "render/CanvasRecorder.h"
#include "render/ScreenCanvas.h"
#include "tests/support/RecordingUserInterface.h"

namespace sn::test {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "output_export_test";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

inline const std::string kSteelFile = std::string(SN_TEST_DATA_DIR) + "/analysis/steel.dat";

// The steel fixture fitted by the bilinear model with the P-S-N curves of option 1 and the
// stress-range override ticked (so the watermark is drawn), on either axis type.
struct AnalysedSteel {
  Session session;
  RecordingUserInterface ui;
  CanvasRecorder recorder;
  bool completed{false};

  explicit AnalysedSteel(bool doubleLog) {
    AnalysisSettings& s = session.settings;
    s.axisName = doubleLog ? "Double logarithmic" : "Semi-logarithmic";
    s.modelWord = "bilinear model";
    s.modelName = s.axisName + " " + s.modelWord;
    s.ignoreStressRange = true;
    s.psnEnabled = true;
    s.psnSet = 1;
    if (!LoadTestFile(session.data, session.settings, kSteelFile, "", ui)) return;
    ScreenCanvas canvas(recorder);
    completed = RunAnalysis(session, canvas, ui);
  }

  CanvasPicture Picture() const { return recorder.Picture(389, 317); }
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command; its exit status, and what it printed on standard output in out.
inline int RunTool(const std::string& command, const std::filesystem::path& out) {
  const int raw = std::system((command + " >'" + out.string() + "' 2>/dev/null").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace sn::test
