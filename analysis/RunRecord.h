// What a run leaves for the exports beyond the records, and the result fields under the result
// window's captions: shared by the windows and the batch command.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/Session.h"
#include "render/CurveSampling.h"

namespace sn {

// What a run leaves for the exports beyond the records.
struct RunRecord {
  std::vector<std::string> messages;       // message boxes of the last run, in order
  std::vector<PsnCurveColumn> psnCurves;   // P-S-N curves the last run drew
  std::vector<FitDiagnostic> diagnostics;  // findings on the fit of a completed run (DiagnoseFit)
};

// The captions of the result window's fields, in the window's order.
namespace result_caption {
inline constexpr const char* kModel = "回帰ﾓﾃﾞﾙ";
inline constexpr const char* kTreatFile = "解析ファイル名";
inline constexpr const char* kEquation = "回帰式";
inline constexpr const char* kFatigueLimit = "疲労限度 σw (MPa)";
inline constexpr const char* kKneeLife = "限界繰返し数　Nw (cycle)";
inline constexpr const char* kRes = "残差2乗和 (RES)";
inline constexpr const char* kResPerDatum = "残差2乗和 / 解析に用いたﾃﾞｰﾀ数";
inline constexpr const char* kStandardDeviation = "標準偏差";
inline constexpr const char* kRemark = "備考";
}  // namespace result_caption

// The result fields in the result window's order, under its captions.
inline std::vector<std::pair<std::string, std::string>> ResultFieldRows(const ResultFields& f) {
  using namespace result_caption;
  return {{kModel, f.Text1},        {kTreatFile, f.TreatFile},     {kEquation, f.Text2},
          {kFatigueLimit, f.Text3}, {kKneeLife, f.Text7},          {kRes, f.Text4},
          {kResPerDatum, f.Text5},  {kStandardDeviation, f.Text6}, {kRemark, f.Text8}};
}

}  // namespace sn
