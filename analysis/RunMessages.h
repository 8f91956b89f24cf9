// The messages and remarks of the analysis run, composed as the run shows them.
// Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/UserInterface.h"

namespace sn {

// M1: nothing loaded.
inline constexpr std::string_view kMsgEnterData = "データを入力してください｡";
// M2: the frame rejected the axis limits.
inline constexpr std::string_view kMsgBadScale = "X,Y軸の描画スケール設定に誤りがあります．";
// M8: no axis type or no model chosen.
inline constexpr std::string_view kMsgNoModel = "回帰モデルが選択されていません。";
// M9: the bilinear and hyperbola models need a fatigue limit: kMsgNoFatigueLimit
// (regression/FitRules.h), which the model comparison shows too.
// M10: too few data for the unbiased variance.
inline constexpr std::string_view kMsgNoVariance = "データ数不足で不偏分散は求められません．";

// R1 and R2: the remarks left when a precondition of the standard was overridden.
inline constexpr std::string_view kRemarkNarrowRange =
    "本解析は試験応力範囲が狭くVEXL標準を満足していません。";
inline constexpr std::string_view kRemarkFewData =
    "本解析はデータ数不足でVEXL標準を満足していません。";

// The pieces the longer messages are joined from.
inline constexpr std::string_view kMsgRangeFails = "破断データの負荷応力範囲が条件を満たしません。";
inline constexpr std::string_view kMsgRangeOverridden =
    "破断データの負荷応力範囲が条件を満たしませんが，解析を実行します。";
inline constexpr std::string_view kMsgCountFails =
    "破断データ数が不足しています。指定された回帰曲線に対しては、";
inline constexpr std::string_view kMsgCountOverridden =
    "破断データ数は不足していますが、解析を実行します。";
inline constexpr std::string_view kMsgHowToOverride =
    "条件を外して解析を実行したい場合には、「解析オプション」で設定して下さい。";
inline constexpr std::string_view kMsgAskOverride = "条件外で解析を実行しますか．";
inline constexpr std::string_view kMsgNotCompliant =
    "VEXL標準には準拠していませんので、解析結果の利用の際にはご注意下さい。";

// M3: the stress range of the broken specimens is too narrow; asks whether to run regardless.
std::string StressRangeQuestion();
// M4: the stress-range condition is overridden.
std::string StressRangeOverridden();
// M5: fewer broken specimens than the model needs (required = r); asks whether to run regardless.
std::string DataCountQuestion(std::int32_t required);
// M6: fewer broken specimens than the model has parameters (parameters = r - 2).
std::string TooFewForParameters(std::int32_t parameters);
// M7: the data-count condition is overridden.
std::string DataCountOverridden();

}  // namespace sn
