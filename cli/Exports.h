// snfit's diagram exports (SVG, PDF, PNG at a chosen resolution), curve points and report.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "analysis/ReportContent_qt.h"
#include "analysis/Session.h"
#include "cli/Options.h"
#include "cli/Statistics.h"
#include "core/UserInterface.h"
#include "output/ReportPdf_qt.h"
#include "render/CanvasRecorder.h"

namespace sn::cli {

// True when an output asked for is drawn from the canvas's recorded picture.
bool SnfitNeedsPicture(const SnfitOptions& options);

// The PNG of --png: the canvas as drawn, or with --dpi the picture drawn at that resolution.
bool WriteSnfitPng(const SnfitOptions& options,
                   const QImage& canvas,
                   const CanvasPicture& picture,
                   UserInterface& ui);

// Writes --svg, --pdf, --curves-csv and --report, the last two with the run's statistics (the
// report also with the fatigue strength when it was asked for); the report only after a
// completed run. Every failure is a message through ui and
// makes the result false, the other outputs are still written.
bool WriteSnfitExports(const SnfitOptions& options,
                       const Session& session,
                       const CanvasPicture& picture,
                       const RunRecord& run,
                       const std::vector<InputFileRecord>& inputs,
                       const SnfitStatistics& statistics,
                       const SnfitStrength& strength,
                       bool completed,
                       UserInterface& ui);

}  // namespace sn::cli
