// The analysis report's content gathered from a session and its run.
#include "analysis/ReportContent_qt.h"

#include <QDateTime>
#include <utility>

namespace sn {

ReportContent ReportContentOf(const Session& session,
                              std::string program,
                              std::vector<InputFileRecord> inputs,
                              const RunRecord& run,
                              CanvasPicture picture) {
  ReportContent content;
  content.program = std::move(program);
  content.created = QDateTime::currentDateTime();
  content.inputs = std::move(inputs);
  content.data = session.data;
  content.settings = session.settings;
  content.drawing = session.drawing;
  content.result = session.result;
  content.fields = ResultFieldRows(session.fields);
  content.messages = run.messages;
  content.psnCurves = run.psnCurves;
  content.picture = std::move(picture);
  content.statistics = run.statistics;
  return content;
}

}  // namespace sn
