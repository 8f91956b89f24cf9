// The metafile export: the diagram recorded afresh into a file of 138 mm x 100 mm.
#include "output/MetafileExport.h"

#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "output/FileReplace.h"
#include "regression/FitRules.h"
#include "render/EmfSurface.h"
#include "render/MetafileDiagram.h"
#include "render/UemfRecords.h"

namespace sn {

bool ExportMetafile(const std::string& path,
                    const TestDataSet& data,
                    const AnalysisSettings& settings,
                    const DrawingSettings& drawing,
                    const FitResult& result,
                    const DiagramScale& scale,
                    UserInterface& ui) {
  const bool semiLog = !IsDoubleLog(settings.axisName);
  if (!HasFit(result) || !(scale.lifeSpan > 0) || !(scale.stressSpan > 0) ||
      (semiLog && scale.stressStep <= 0) || !AxisLimitsDrawable(drawing, !semiLog)) {
    ui.ShowMessage(kMsgRunAnalysisFirst, MessageIcon::None, MessageButtons::Ok);
    return false;
  }
  EmfSurface surface(kMetafileFrame);
  surface.SetMapMode(kMapModeHiMetric);
  try {
    DrawMetafileDiagram(surface, data, settings, drawing, result, scale);
  } catch (const LogDomainError& e) {
    // A logarithm below the guarded floor ends the export like any other command.
    ui.ShowMessage(e.what(), MessageIcon::None, MessageButtons::Ok);
    return false;
  } catch (const ArithmeticFault&) {
    // An overflow or an invalid operation in a coordinate: the picture cannot be recorded.
    ReportWriteFailure(kMsgMetafileNotCreated, path, std::string(kMsgMetafileRecordFailed), ui);
    return false;
  }
  const std::string file = surface.Finish();
  if (surface.Failed()) {
    ReportWriteFailure(kMsgMetafileNotCreated, path, std::string(kMsgMetafileRecordFailed), ui);
    return false;
  }
  return SaveFileContents(path, file, kMsgMetafileNotCreated, ui);
}

}  // namespace sn
