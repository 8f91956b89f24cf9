// The result window's export commands: the diagram as SVG, PDF and high-resolution PNG, the
// curve points as CSV and the analysis report as PDF, each through a save dialog.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "analysis/ReportContent_qt.h"
#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "core/UserInterface.h"
#include "gui/CommonDialog.h"
#include "gui/SaveDialogs.h"
#include "output/ReportPdf_qt.h"
#include "render/CanvasRecorder.h"
#include "render/ScreenCanvas.h"

namespace sn::gui {

// Keeps what the report needs beyond the records (the loaded files, the messages and P-S-N
// curves of the last run) and writes the exports. As a RunObserver it names each P-S-N curve
// while the run draws it.
class ExportCommands final : public RunObserver {
 public:
  ExportCommands(Session& session,
                 const CanvasRecorder& recorder,
                 const ScreenCanvas& canvas,
                 UserInterface& ui)
      : session_(session), recorder_(recorder), canvas_(canvas), ui_(ui) {}

  // A data file was loaded and added specimens, from the bytes digest describes (the report
  // records them as the load read them); the data were cleared.
  void FileLoaded(const std::string& path, std::int32_t specimens, const InputDigest& digest);
  void DataCleared() {
    inputs_.clear();
    dataFiles_.clear();
  }

  // The save dialog of a kind with its checks (SaveDialogs' AskSavePath): it proposes the name
  // of the data file loaded last (else the file title of the records) with the kind's extension
  // and asks before a path that names a loaded data file. Empty when cancelled.
  FileChoice AskSave(CommonDialog& dialog, SaveKind kind);

  // A run starts; its messages are kept until the next one.
  void RunStarts();
  void RunMessage(std::string_view text);
  // The run ended. After a completed run the curve points and the report show its records as
  // they are now, whatever the settings window changes afterwards, and the fit's diagnostics are
  // made; after a stopped one they are refused until the next completed run.
  void RunEnds(bool completed);
  // True when the last run completed (false before any run).
  bool LastRunCompleted() const { return lastRunCompleted_; }
  void PsnCurveDrawn(double coefficient) override;

  // The commands; each refuses before a completed analysis (the curve points and the report
  // also after a run that stopped), and a cancelled dialog does nothing. The file title of the
  // session stays the data file's.
  void SaveSvg(CommonDialog& dialog, bool analysisCompleted);
  void SavePdf(CommonDialog& dialog, bool analysisCompleted);
  void SavePng(CommonDialog& dialog, bool analysisCompleted);
  // overlays: the statistics overlay curves on the diagram, as further columns.
  void SaveCurvePoints(CommonDialog& dialog,
                       bool analysisCompleted,
                       const std::vector<ExtraCurveColumn>& overlays = {});
  // statistics: the statistics window's figures and the fatigue strength, when computed.
  void SaveReport(CommonDialog& dialog,
                  bool analysisCompleted,
                  const ReportStatistics& statistics = {});

  const std::vector<InputFileRecord>& Inputs() const { return inputs_; }
  const RunRecord& LastRun() const { return run_; }

 private:
  // The chosen path, or empty when refused or cancelled.
  std::string AskPath(CommonDialog& dialog, bool allowed, SaveKind kind);
  CanvasPicture Picture() const;

  Session& session_;
  const CanvasRecorder& recorder_;
  const ScreenCanvas& canvas_;
  UserInterface& ui_;
  std::vector<InputFileRecord> inputs_;
  std::vector<std::string> dataFiles_;  // the data files loaded, in order
  RunRecord run_;
  Session lastRun_;  // the records as the last run left them
  bool running_{false};
  bool lastRunCompleted_{false};
};

}  // namespace sn::gui
