// The program's one instance of each analysis record, and the result fields of the result window.
#pragma once

#include <string>

#include "core/Records.h"
#include "render/Diagram.h"

namespace sn {

// The texts the analysis run writes into the result window's fields.
struct ResultFields {
  std::string Text1;      // model name
  std::string Text2;      // regression equation
  std::string Text3;      // fatigue limit (bilinear and hyperbola models)
  std::string Text4;      // RES, "0.0000E+0"
  std::string Text5;      // RES per datum, "0.0000E+0"
  std::string Text6;      // standard deviation, "0.0000E+0"
  std::string Text7;      // knee life
  std::string Text8;      // remark
  std::string TreatFile;  // title of the analysed file
};

struct Session {
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  ResultFields fields;
  DiagramScale scale;  // the frame's scale of the last drawing, read by the metafile export
  CurveTrace trace;    // what the last fitted-curve drawer left for the P-S-N drawers
};

}  // namespace sn
