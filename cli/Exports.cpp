// snfit's diagram exports, curve points and report.
#include "cli/Exports.h"

#include <cstdio>
#include <sstream>

#include "analysis/StatisticsRun.h"
#include "cli/Statistics.h"
#include "output/BitmapFile.h"
#include "output/CurvePoints.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "output/MetafileExport.h"
#include "regression/FitRules.h"

namespace sn {
namespace {

std::string Format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// The statistics asked for on the command line, as lines of the report.
std::vector<std::string> StatisticsLines(const StatisticsRequest& request,
                                         const StatisticsReport& report) {
  std::vector<std::string> lines;
  if (request.compare) {
    std::ostringstream table;
    PrintComparisonTable(table, report.comparison);
    std::istringstream rows(table.str());
    for (std::string line; std::getline(rows, line);) lines.push_back(line);
  }
  if (report.mlAsked && report.ml.ok) {
    const stats::CensoredFit& ml = report.ml;
    lines.push_back("ML: log10 N = " + Format("%.6g", ml.a) + " + " + Format("%.6g", ml.b) +
                    " x, sigma = " + Format("%.6g", ml.sigma));
    for (const MlCurveValues& curve : report.mlCurves) {
      std::string line = "ML P" + Format("%g", curve.curve.probability) + "%:";
      for (std::size_t i = 0; i < curve.stress.size() && i < report.lives.size(); ++i) {
        line +=
            " N=" + Format("%g", report.lives[i]) + " " + Format("%.5g", curve.stress[i]) + " MPa";
      }
      lines.push_back(line);
    }
  }
  for (const stats::BoundTable& table : report.bounds) {
    if (!table.ok) continue;
    std::string line(stats::BoundKindName(table.kind));
    line += " C" + Format("%g", table.levels.levelPercent) + "%";
    if (table.kind == stats::BoundKind::Tolerance) {
      line += " R" + Format("%g", table.levels.reliabilityPercent) + "%";
    }
    line += ":";
    for (const stats::BoundValue& v : table.values) {
      line += " N=" + Format("%g", v.life) + " " + Format("%.5g", v.lower) + ".." +
              Format("%.5g", v.upper) + " MPa";
    }
    lines.push_back(line);
  }
  for (const std::string& message : report.messages) lines.push_back(message);
  return lines;
}

}  // namespace

bool SnfitNeedsPicture(const SnfitOptions& options) {
  return !options.svgPath.empty() || !options.pdfPath.empty() || !options.reportPath.empty() ||
         (!options.pngPath.empty() && options.dpi > 0);
}

bool WriteSnfitPng(const SnfitOptions& options,
                   const QImage& canvas,
                   const CanvasPicture& picture,
                   UserInterface& ui) {
  const QImage image = options.dpi > 0 ? DiagramImage(picture, options.dpi) : canvas;
  return SaveImageFile(options.pngPath, image, "PNG", kMsgImageNotCreated, ui);
}

bool WriteSnfitExports(const SnfitOptions& options,
                       const Session& session,
                       const CanvasPicture& picture,
                       const RunRecord& run,
                       const std::vector<InputFileRecord>& inputs,
                       UserInterface& ui) {
  // The statistics asked for, once more for the curve points and the report: their overlay
  // curves as further columns, their tables as the report's statistics.
  std::vector<ExtraCurveColumn> overlays;
  RunRecord withStatistics = run;
  const SnfitStatisticsOptions& statistics = options.statistics;
  if ((statistics.request.Any() || statistics.overlay) &&
      (!options.curvesCsvPath.empty() || !options.reportPath.empty())) {
    const StatisticsReport report = RunStatistics(session, statistics.request);
    if (statistics.overlay && session.drawing.lifeAxisUpper > session.drawing.lifeAxisLower) {
      overlays = OverlayCurveColumns(
          StatisticsOverlayCurves(session, statistics.request, report, true, true),
          IsDoubleLog(session.settings.axisName));
    }
    withStatistics.statistics = StatisticsLines(statistics.request, report);
  }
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
      ui.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
      ok = false;
    }
  }
  if (!options.reportPath.empty()) {
    const ReportContent content =
        ReportContentOf(session, "snfit", inputs, withStatistics, picture);
    ok = WriteExportFile(options.reportPath, ReportPdf(content), ui) && ok;
  }
  return ok;
}

}  // namespace sn
