// The S-N diagram's enhanced metafile written to a file (the picture itself is
// render/MetafileDiagram.h).
#pragma once

#include <string>
#include <string_view>

#include "core/Records.h"
#include "core/UserInterface.h"
#include "render/Diagram.h"

namespace sn {

// Refusal of the image saves before an analysis, and the metafile's failure message.
inline constexpr std::string_view kMsgRunAnalysisFirst = "解析後に実行してください．";
inline constexpr std::string_view kMsgMetafileNotCreated = "作成に失敗しました。";
// The cause given when a record of the metafile could not be built.
inline constexpr std::string_view kMsgMetafileRecordFailed = "図形の記録を作成できませんでした｡";

// The metafile export after the save dialog: records the diagram (DrawMetafileDiagram) and
// writes it to path exactly as given, replacing an existing file only once the new one is
// complete. Refuses with kMsgRunAnalysisFirst when no fit or no completed screen drawing exists
// (coefB = coefA = 0, or axis spans not positive); reports kMsgMetafileNotCreated with the path
// and the cause when a record cannot be built (an arithmetic fault in a coordinate included) or
// the file cannot be created or written, leaving no new file and an existing file as it was; a
// logarithm below the guarded floor shows kLogDomainMessage. Returns true when written.
bool ExportMetafile(const std::string& path,
                    const TestDataSet& data,
                    const AnalysisSettings& settings,
                    const DrawingSettings& drawing,
                    const FitResult& result,
                    const DiagramScale& scale,
                    UserInterface& ui);

}  // namespace sn
