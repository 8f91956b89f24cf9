// The result window's export commands.
#include "gui/ExportCommands.h"

#include "analysis/FitDiagnostics.h"
#include "output/BitmapFile.h"
#include "output/CurvePoints.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"

namespace sn::gui {
namespace {

// Copies the text's bytes unchanged into the array, with the length taken from the string, so no
// conversion or terminator is involved.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ExportCommands::FileLoaded(const std::string& path,
                                std::int32_t specimens,
                                const InputDigest& digest) {
  // The two lists grow together in load order; AskSave proposes the last path, and the report gets
  // the records.
  dataFiles_.push_back(path);
  inputs_.push_back(InputFileRecordOf(path, digest, specimens));
}

void ExportCommands::RunStarts() {
  // A new run drops the previous run's messages, diagnostics and P-S-N curves; running_ lets
  // RunMessage keep messages only between RunStarts and RunEnds.
  run_ = RunRecord{};
  running_ = true;
}

void ExportCommands::RunMessage(std::string_view text) {
  // A message that arrives outside a run is dropped.
  if (running_) run_.messages.emplace_back(text);
}

void ExportCommands::RunEnds(bool completed) {
  running_ = false;
  lastRunCompleted_ = completed;
  // A stopped run leaves lastRun_ and the diagnostics as they were, but lastRunCompleted_ now
  // makes AskPath refuse the curve points and the report.
  if (!completed) return;
  // The records are copied here, so the later exports show this run even when the settings window
  // changes session_ afterwards.
  lastRun_ = session_;
  run_.diagnostics = DiagnoseFit(session_, run_.messages);
}

void ExportCommands::PsnCurveDrawn(double coefficient) {
  // The column name is taken from the settings at the moment the curve is drawn, not at export
  // time.
  run_.psnCurves.push_back({coefficient, PsnColumnName(coefficient, session_.settings)});
}

CanvasPicture ExportCommands::Picture() const {
  return recorder_.Picture(canvas_.Width(), canvas_.Height());
}

FileChoice ExportCommands::AskSave(CommonDialog& dialog, SaveKind kind) {
  // With no file loaded since the last DataCleared, the records' own file title is proposed.
  const std::string title = dataFiles_.empty()
                                ? session_.data.fileTitle
                                : FileTitleOf(QString::fromStdString(dataFiles_.back()));
  return AskSavePath(dialog, kind, title, dataFiles_, ui_);
}

std::string ExportCommands::AskPath(CommonDialog& dialog, bool allowed, SaveKind kind) {
  if (!allowed) {
    // The refusal is a message only; the empty path makes every caller skip writing.
    ui_.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    return {};
  }
  return AskSave(dialog, kind).path;
}

void ExportCommands::SaveSvg(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, SaveKind::Svg);
  if (!path.empty()) WriteExportFile(path, DiagramSvg(Picture()), ui_);
}

void ExportCommands::SavePdf(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, SaveKind::Pdf);
  if (!path.empty()) WriteExportFile(path, DiagramPdf(Picture()), ui_);
}

void ExportCommands::SavePng(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, SaveKind::Png);
  if (path.empty()) return;
  // A failed image write is reported to the user with kMsgImageNotCreated.
  SaveImageFile(path, DiagramImage(Picture(), kDefaultPngDpi), "PNG", kMsgImageNotCreated, ui_);
}

void ExportCommands::SaveCurvePoints(CommonDialog& dialog,
                                     bool analysisCompleted,
                                     const std::vector<ExtraCurveColumn>& overlays) {
  // Both the caller's flag and this object's own record of the last run must hold.
  const std::string path =
      AskPath(dialog, analysisCompleted && lastRunCompleted_, SaveKind::CurvePoints);
  if (path.empty()) return;
  // The records come from the lastRun_ copy, while the P-S-N curves come from run_, which
  // RunStarts clears.
  const std::string csv = CurvePointsCsv(lastRun_.data, lastRun_.settings, lastRun_.drawing,
                                         lastRun_.result, run_.psnCurves, overlays);
  WriteExportFile(path, Bytes(csv), ui_);
}

void ExportCommands::SaveReport(CommonDialog& dialog,
                                bool analysisCompleted,
                                const ReportStatistics& statistics) {
  const std::string path =
      AskPath(dialog, analysisCompleted && lastRunCompleted_, SaveKind::Report);
  if (path.empty()) return;
  const ReportContent content =
      ReportContentOf(lastRun_, "sncurve", inputs_, run_, Picture(), statistics);
  WriteExportFile(path, ReportPdf(content), ui_);
}

}  // namespace sn::gui
