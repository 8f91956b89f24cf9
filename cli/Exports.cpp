// snfit's diagram exports, curve points and report.
#include "cli/Exports.h"

#include "analysis/StatisticsRun.h"
#include "cli/Statistics.h"
#include "output/BitmapFile.h"
#include "output/CurvePoints.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"
#include "regression/FitRules.h"

namespace sn::cli {

// The SVG, PDF and report are drawn from the recorded picture, and so is a PNG when --dpi is above
// zero. A PNG without --dpi is the canvas as it stands. The BMP, EMF and curve points need no
// picture here.
bool SnfitNeedsPicture(const SnfitOptions& options) {
  return !options.svgPath.empty() || !options.pdfPath.empty() || !options.reportPath.empty() ||
         (!options.pngPath.empty() && options.dpi > 0);
}

bool WriteSnfitPng(const SnfitOptions& options,
                   const QImage& canvas,
                   const CanvasPicture& picture,
                   UserInterface& ui) {
  // With --dpi above zero the picture is drawn again at that resolution. Otherwise the canvas
  // image is saved unchanged, so its pixel size is whatever the canvas had.
  const QImage image = options.dpi > 0 ? DiagramImage(picture, options.dpi) : canvas;
  return SaveImageFile(options.pngPath, image, "PNG", kMsgImageNotCreated, ui);
}

bool WriteSnfitExports(const SnfitOptions& options,
                       const Session& session,
                       const CanvasPicture& picture,
                       const RunRecord& run,
                       const std::vector<InputFileRecord>& inputs,
                       const SnfitStatistics& statistics,
                       const SnfitStrength& strength,
                       bool completed,
                       UserInterface& ui) {
  // The statistics of the run: their overlay curves as further columns of the curve points,
  // their figures as the report's statistics.
  const std::vector<ExtraCurveColumn> overlays =
      OverlayCurveColumns(statistics.overlays, IsDoubleLog(session.settings.axisName));
  // When neither the statistics nor the strength were asked for, this stays default-constructed,
  // with computed left at its default, and the report shows no statistics.
  ReportStatistics reportStatistics;
  if (statistics.asked) {
    reportStatistics.computed = true;
    reportStatistics.request = options.statistics.request;
    reportStatistics.report = statistics.report;
  }
  // The strength result goes into the report figures whether or not the other statistics were
  // asked for. The staircase plot is built only when a report will be written, since nothing else
  // uses it.
  if (strength.asked) {
    reportStatistics.strength = strength.result;
    if (!options.reportPath.empty()) {
      StatisticsReport evaluated;
      evaluated.strengthAsked = true;
      evaluated.strengthSpecimens = strength.specimens;
      evaluated.strength = strength.result;
      reportStatistics.staircasePlot =
          StaircaseReportPicture(StaircasePicture(evaluated, strength.plotted, session.drawing));
    }
  }
  // Each write is called before "&& ok" is tested, so one failed output never keeps the later
  // outputs from being attempted. Once ok is false it stays false.
  bool ok = true;
  if (!options.svgPath.empty()) {
    ok = WriteExportFile(options.svgPath, DiagramSvg(picture), ui) && ok;
  }
  if (!options.pdfPath.empty()) {
    ok = WriteExportFile(options.pdfPath, DiagramPdf(picture), ui) && ok;
  }
  if (!options.curvesCsvPath.empty()) {
    // The curve points need a fit: before one, as in the windows, the export is refused.
    if (HasFit(session.result)) {
      const std::string csv = CurvePointsCsv(session.data, session.settings, session.drawing,
                                             session.result, run.psnCurves, overlays);
      ok = WriteExportFile(options.curvesCsvPath,
                           QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), ui) &&
           ok;
    } else {
      // Without a fit the curve points are refused with the same message the windows give. Only ok
      // turns false, and the report below is still considered.
      ui.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
      ok = false;
    }
  }
  // A run that was stopped gives no report. The message goes through ui, and the other outputs
  // already written stay.
  if (!options.reportPath.empty() && !completed) {
    // The report records a result: after a run that stopped, as in the windows, it is refused.
    ui.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    ok = false;
  } else if (!options.reportPath.empty()) {
    // The report content names the program "snfit" and carries the input records, the run, the
    // picture and the statistics gathered above.
    const ReportContent content =
        ReportContentOf(session, "snfit", inputs, run, picture, reportStatistics);
    ok = WriteExportFile(options.reportPath, ReportPdf(content), ui) && ok;
  }
  return ok;
}

}  // namespace sn::cli
