// The JSON summary of one snfit run.
#include "app/ConsoleSummary.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace sn {
namespace {

// MessageIcon::None, and any value the switch does not name, fall through to "none".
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

// Writes "name": value pairs separated by commas.
class ObjectWriter {
 public:
  // The opening brace is written at construction, and Close adds the closing one. Close must be
  // called once after the last member, and writers that share one string must close in nesting
  // order.
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  // first_ puts ", " only between members. json is inserted as given, so it must already be valid
  // JSON, such as a nested object or array.
  void Raw(std::string_view name, const std::string& json) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += JsonString(name);
    out_ += ": ";
    out_ += json;
  }
  void Number(std::string_view name, double value) { Raw(name, JsonNumber(value)); }
  void Text(std::string_view name, std::string_view value) { Raw(name, JsonString(value)); }
  void Close() { out_ += '}'; }

 private:
  // Refers to the caller's string, which must outlive the writer.
  std::string& out_;
  bool first_{true};
};

// Elements that are not finite become null through JsonNumber, so {1.5, inf} gives "[1.5, null]".
std::string NumberArray(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += JsonNumber(values[i]);
  }
  return out + "]";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The unsigned copy keeps bytes above 0x7F from comparing as negative, so multibyte UTF-8 text
    // passes through unescaped.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  // JSON has no infinity or NaN, so those values are written as null.
  if (!std::isfinite(value)) return "null";
  char buffer[40];
  // %.17g gives enough digits for a double to read back as the same value; for example, 0.1 prints
  // as 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string SummaryJson(const Session& session,
                        const DrawnContent& drawn,
                        const std::vector<ShownMessage>& messages,
                        bool completed) {
  const auto& data = session.data;
  const auto& settings = session.settings;
  const auto& drawing = session.drawing;
  const auto& result = session.result;
  const auto& fields = session.fields;
  std::string out;
  ObjectWriter top(out);

  // One section string is reused for each nested object: it is cleared, filled by its own writer
  // and then inserted into the top object as raw JSON.
  std::string section;
  ObjectWriter testData(section);
  testData.Number("brokenCount", data.brokenCount);
  testData.Number("runOutCount", data.runOutCount);
  testData.Number("analysisCount", data.analysisCount);
  testData.Number("maxCycles", data.maxCycles);
  testData.Number("minCycles", data.minCycles);
  testData.Number("maxStress", data.maxStress);
  testData.Number("minStress", data.minStress);
  testData.Number("minBrokenStress", data.minBrokenStress);
  testData.Number("lowestLevelCycles", data.lowestLevelCycles);
  testData.Close();
  top.Raw("testData", section);

  section.clear();
  ObjectWriter settingsOut(section);
  settingsOut.Text("axisName", settings.axisName);
  settingsOut.Text("modelWord", settings.modelWord);
  settingsOut.Text("modelName", settings.modelName);
  settingsOut.Number("fatigueLimit", settings.fatigueLimit);
  settingsOut.Close();
  top.Raw("settings", section);

  section.clear();
  ObjectWriter fit(section);
  fit.Number("coefB", result.coefB);
  fit.Number("coefA", result.coefA);
  fit.Number("levelE", result.levelE);
  fit.Number("offsetD", result.offsetD);
  fit.Number("shapeC", result.shapeC);
  fit.Number("kneeLogCycles", result.kneeLogCycles);
  fit.Number("shownKneeLogCycles", result.shownKneeLogCycles);
  fit.Number("res", result.res);
  fit.Number("fitCount", result.fitCount);
  fit.Number("standardDeviation", result.standardDeviation);
  fit.Text("equationText", result.equationText);
  fit.Text("remark", result.remark);
  fit.Close();
  top.Raw("fit", section);

  section.clear();
  ObjectWriter axes(section);
  axes.Number("lifeAxisLower", drawing.lifeAxisLower);
  axes.Number("lifeAxisUpper", drawing.lifeAxisUpper);
  axes.Number("stressAxisLower", drawing.stressAxisLower);
  axes.Number("stressAxisUpper", drawing.stressAxisUpper);
  axes.Number("stressStep", drawn.stressStep);
  axes.Number("stressIntervals", drawn.stressIntervals);
  axes.Raw("stressLabels", NumberArray(drawn.stressLabels));
  axes.Close();
  top.Raw("axes", section);

  section.clear();
  ObjectWriter fieldsOut(section);
  fieldsOut.Text("Text1", fields.Text1);
  fieldsOut.Text("Text2", fields.Text2);
  fieldsOut.Text("Text3", fields.Text3);
  fieldsOut.Text("Text4", fields.Text4);
  fieldsOut.Text("Text5", fields.Text5);
  fieldsOut.Text("Text6", fields.Text6);
  fieldsOut.Text("Text7", fields.Text7);
  fieldsOut.Text("Text8", fields.Text8);
  fieldsOut.Text("TreatFile", fields.TreatFile);
  fieldsOut.Close();
  top.Raw("fields", section);

  top.Raw("psnCoefficients", NumberArray(drawn.psnCoefficients));

  std::string list = "[";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i > 0) list += ", ";
    // Each message writer appends straight to list, giving each message its own braces inside the
    // array.
    ObjectWriter message(list);
    message.Text("text", messages[i].text);
    message.Text("icon", IconWord(messages[i].icon));
    // Any button choice other than OkCancel is reported as "ok".
    message.Text("buttons", messages[i].buttons == MessageButtons::OkCancel ? "okcancel" : "ok");
    message.Close();
  }
  list += "]";
  top.Raw("messages", list);
  top.Raw("completed", completed ? "true" : "false");
  top.Close();
  // A newline follows the closing brace. AppendJsonMembers inserts before the last '}', so this
  // newline stays at the end.
  out += '\n';
  return out;
}

}  // namespace sn
