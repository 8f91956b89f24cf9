// The analysis report's content gathered from a session and its run, for the windows and the
// batch command alike.
#pragma once

#include <string>
#include <vector>

#include "analysis/RunRecord.h"
#include "analysis/Session.h"
#include "output/ReportPdf_qt.h"
#include "render/CanvasRecorder.h"

namespace sn {

// The report of the session's last run, stamped with the present time.
ReportContent ReportContentOf(const Session& session,
                              std::string program,
                              std::vector<InputFileRecord> inputs,
                              const RunRecord& run,
                              CanvasPicture picture);

}  // namespace sn
