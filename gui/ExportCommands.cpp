// The result window's export commands.
#include "gui/ExportCommands.h"

#include "gui/SaveDialogs.h"
#include "output/BitmapFile.h"
#include "output/CurvePoints.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"

namespace sn::gui {
namespace {

const QString kSvgFilter = QStringLiteral("画像ファイル(*.svg)|*.svg|すべてのファイル(*.*)|*.*");
const QString kPdfFilter = QStringLiteral("PDFファイル(*.pdf)|*.pdf|すべてのファイル(*.*)|*.*");
const QString kPngFilter = QStringLiteral("画像ファイル(*.png)|*.png|すべてのファイル(*.*)|*.*");
const QString kCsvFilter = QStringLiteral("CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*");

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ExportCommands::FileLoaded(const std::string& path, std::int32_t specimens) {
  InputFileRecord record;
  if (DescribeInputFile(path, specimens, record)) inputs_.push_back(record);
}

void ExportCommands::RunStarts() {
  run_ = RunRecord{};
  running_ = true;
}

void ExportCommands::RunMessage(std::string_view text) {
  if (running_) run_.messages.emplace_back(text);
}

void ExportCommands::RunEnds(bool completed) {
  running_ = false;
  lastRunCompleted_ = completed;
  if (completed) lastRun_ = session_;
}

void ExportCommands::PsnCurveDrawn(double coefficient) {
  run_.psnCurves.push_back({coefficient, PsnColumnName(coefficient, session_.settings)});
}

CanvasPicture ExportCommands::Picture() const {
  return recorder_.Picture(canvas_.Width(), canvas_.Height());
}

std::string ExportCommands::AskPath(CommonDialog& dialog,
                                    bool allowed,
                                    const QString& filter,
                                    const QString& extension) {
  if (!allowed) {
    ui_.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    return {};
  }
  return dialog.ShowSave(SaveTitle(), filter, ProposedSaveName(session_.data.fileTitle, extension))
      .path;
}

void ExportCommands::SaveSvg(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, kSvgFilter, QStringLiteral(".svg"));
  if (!path.empty()) WriteExportFile(path, DiagramSvg(Picture()), ui_);
}

void ExportCommands::SavePdf(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, kPdfFilter, QStringLiteral(".pdf"));
  if (!path.empty()) WriteExportFile(path, DiagramPdf(Picture()), ui_);
}

void ExportCommands::SavePng(CommonDialog& dialog, bool analysisCompleted) {
  const std::string path = AskPath(dialog, analysisCompleted, kPngFilter, QStringLiteral(".png"));
  if (path.empty()) return;
  SaveImageFile(path, DiagramImage(Picture(), kDefaultPngDpi), "PNG", kMsgImageNotCreated, ui_);
}

void ExportCommands::SaveCurvePoints(CommonDialog& dialog,
                                     bool analysisCompleted,
                                     const std::vector<ExtraCurveColumn>& overlays) {
  const std::string path =
      AskPath(dialog, analysisCompleted && lastRunCompleted_, kCsvFilter, QStringLiteral(".csv"));
  if (path.empty()) return;
  const std::string csv = CurvePointsCsv(lastRun_.data, lastRun_.settings, lastRun_.drawing,
                                         lastRun_.result, run_.psnCurves, overlays);
  WriteExportFile(path, Bytes(csv), ui_);
}

void ExportCommands::SaveReport(CommonDialog& dialog,
                                bool analysisCompleted,
                                const std::vector<std::string>& statistics) {
  const std::string path =
      AskPath(dialog, analysisCompleted && lastRunCompleted_, kPdfFilter, QStringLiteral(".pdf"));
  if (path.empty()) return;
  RunRecord run = run_;
  run.statistics = statistics;
  const ReportContent content = ReportContentOf(lastRun_, "sncurve", inputs_, run, Picture());
  WriteExportFile(path, ReportPdf(content), ui_);
}

}  // namespace sn::gui
