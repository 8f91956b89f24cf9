// The composed messages of the analysis run.
#include "analysis/RunMessages.h"

#include <string>

namespace sn {

// The three pieces are joined with kLineBreak between them, so the failure, the way to override it
// in the analysis options and the question each stand on their own line of the message box.
std::string StressRangeQuestion() {
  std::string text(kMsgRangeFails);
  text += kLineBreak;
  text += kMsgHowToOverride;
  text += kLineBreak;
  text += kMsgAskOverride;
  return text;
}

// Both overridden messages end with the same kMsgNotCompliant line; the run also leaves the
// matching remark in the result.
std::string StressRangeOverridden() {
  std::string text(kMsgRangeOverridden);
  text += kLineBreak;
  text += kMsgNotCompliant;
  return text;
}

// Run::DataCountAllows passes r here, and std::to_string writes it as plain digits, so r = 5 puts
// 5 into the sentence ahead of the two override lines.
std::string DataCountQuestion(std::int32_t required) {
  std::string text(kMsgCountFails);
  text += "データは";
  text += std::to_string(required);
  text += "個以上必要です。";
  text += kLineBreak;
  text += kMsgHowToOverride;
  text += kLineBreak;
  text += kMsgAskOverride;
  return text;
}

// The run passes r - 2 here, e.g. 3 when the model needs 5.
std::string TooFewForParameters(std::int32_t parameters) {
  return "解析にはパラメータ数" + std::to_string(parameters) + "個以上の破断データが必要です。";
}

std::string DataCountOverridden() {
  std::string text(kMsgCountOverridden);
  text += kLineBreak;
  text += kMsgNotCompliant;
  return text;
}

}  // namespace sn
