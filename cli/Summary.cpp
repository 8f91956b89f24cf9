// The JSON summary of one snfit run.
#include "cli/Summary.h"

namespace sn::cli {
namespace {

// Maps a message icon to its word in the summary; None, and any value outside the enumeration,
// falls out of the switch to the final "none".
const char* IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::None:
      break;
  }
  return "none";
}

}  // namespace

// Indent -1 puts the whole value on one line, and ensure_ascii false keeps non-ASCII characters as
// raw UTF-8 instead of escapes; the replace handler substitutes invalid bytes instead of throwing.
std::string JsonText(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

// Json is ordered_json, so the members appear in the order assigned below: testData, settings,
// fit, axes, fields, psnCoefficients, messages, completed, diagnostics. Moving an assignment moves
// its member in the output.
Json SummaryJson(const Session& session,
                 const DrawnContent& drawn,
                 const std::vector<ShownMessage>& messages,
                 bool completed,
                 const std::vector<FitDiagnostic>& diagnostics) {
  const auto& data = session.data;
  const auto& settings = session.settings;
  const auto& drawing = session.drawing;
  const auto& result = session.result;
  const auto& fields = session.fields;
  Json summary;
  summary["testData"] = {{"brokenCount", data.brokenCount},
                         {"runOutCount", data.runOutCount},
                         {"analysisCount", data.analysisCount},
                         {"maxCycles", data.maxCycles},
                         {"minCycles", data.minCycles},
                         {"maxStress", data.maxStress},
                         {"minStress", data.minStress},
                         {"minBrokenStress", data.minBrokenStress},
                         {"lowestLevelCycles", data.lowestLevelCycles}};
  summary["settings"] = {{"axisName", settings.axisName},
                         {"modelWord", settings.modelWord},
                         {"modelName", settings.modelName},
                         {"fatigueLimit", settings.fatigueLimit}};
  // Fit figures are copied as they stand; one left non-finite by the analysis is written as null
  // by JsonText.
  summary["fit"] = {{"coefB", result.coefB},
                    {"coefA", result.coefA},
                    {"levelE", result.levelE},
                    {"offsetD", result.offsetD},
                    {"shapeC", result.shapeC},
                    {"kneeLogCycles", result.kneeLogCycles},
                    {"shownKneeLogCycles", result.shownKneeLogCycles},
                    {"res", result.res},
                    {"fitCount", result.fitCount},
                    {"standardDeviation", result.standardDeviation},
                    {"equationText", result.equationText},
                    {"remark", result.remark}};
  // The four axis limits come from the session's drawing state, while the tick step, interval
  // count and labels come from what this run actually drew.
  summary["axes"] = {{"lifeAxisLower", drawing.lifeAxisLower},
                     {"lifeAxisUpper", drawing.lifeAxisUpper},
                     {"stressAxisLower", drawing.stressAxisLower},
                     {"stressAxisUpper", drawing.stressAxisUpper},
                     {"stressStep", drawn.stressStep},
                     {"stressIntervals", drawn.stressIntervals},
                     {"stressLabels", drawn.stressLabels}};
  summary["fields"] = {
      {"Text1", fields.Text1}, {"Text2", fields.Text2}, {"Text3", fields.Text3},
      {"Text4", fields.Text4}, {"Text5", fields.Text5}, {"Text6", fields.Text6},
      {"Text7", fields.Text7}, {"Text8", fields.Text8}, {"TreatFile", fields.TreatFile}};
  // The vector becomes a JSON array, keeping its drawing order.
  summary["psnCoefficients"] = drawn.psnCoefficients;
  Json list = Json::array();
  for (const ShownMessage& message : messages) {
    // Every button set other than OkCancel is written "ok".
    list.push_back({{"text", message.text},
                    {"icon", IconWord(message.icon)},
                    {"buttons", message.buttons == MessageButtons::OkCancel ? "okcancel" : "ok"}});
  }
  summary["messages"] = std::move(list);
  summary["completed"] = completed;
  Json found = Json::array();
  // Each finding becomes a code and text object, in the order given; the array is written even for
  // a run that did not complete.
  for (const FitDiagnostic& d : diagnostics) found.push_back({{"code", d.code}, {"text", d.text}});
  summary["diagnostics"] = std::move(found);
  return summary;
}

}  // namespace sn::cli
