// What the exports of the result window and of snfit gather from the session: the result
// fields under the result window's captions, and the report's content. Header only, so that the
// windows and the batch command share it without a library of their own.
#pragma once

#include <QDateTime>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Session.h"
#include "output/CurvePoints.h"
#include "output/ReportPdf_qt.h"
#include "render/CanvasRecorder.h"

namespace sn {

// What a run leaves for the exports beyond the records.
struct RunRecord {
  std::vector<std::string> messages;      // message boxes of the last run, in order
  std::vector<PsnCurveColumn> psnCurves;  // P-S-N curves the last run drew
  std::vector<std::string> statistics;    // the statistics computed with it, as text lines
};

// The result fields in the result window's order, under its captions.
inline std::vector<std::pair<std::string, std::string>> ResultFieldRows(const ResultFields& f) {
  return {{"回帰ﾓﾃﾞﾙ", f.Text1},
          {"解析ファイル名", f.TreatFile},
          {"回帰式", f.Text2},
          {"疲労限度 σw (MPa)", f.Text3},
          {"限界繰返し数　Nw (cycle)", f.Text7},
          {"残差2乗和 (RES)", f.Text4},
          {"残差2乗和 / 解析に用いたﾃﾞｰﾀ数", f.Text5},
          {"標準偏差", f.Text6},
          {"備考", f.Text8}};
}

inline out::ReportContent ReportContentOf(const Session& session,
                                          std::string program,
                                          std::vector<out::InputFileRecord> inputs,
                                          const RunRecord& run,
                                          CanvasPicture picture) {
  out::ReportContent content;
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
