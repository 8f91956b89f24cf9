// The four records of one analysis: loaded test data, analysis settings, drawing settings, result.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sn {

// A sequence of doubles indexed from 1; entry 0 exists and is never read.
using Seq = std::vector<double>;

// A 24-bit colour packed as 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;

// A specimen that reached this many cycles unbroken counts as a long run-out: it joins the data
// of the continuously falling models (linear and curve fits).
inline constexpr double kLongRunOutCycles = 1e6;

inline bool IsLongRunOut(double cycles) { return cycles >= kLongRunOutCycles; }

// One specimen as it was loaded, before the load sorts the specimens.
struct LoadedSpecimen {
  double stress{0};    // MPa
  double cycles{0};    // cycles reached
  bool runOut{false};  // stopped unbroken
  friend bool operator==(const LoadedSpecimen&, const LoadedSpecimen&) = default;
};

// The specimens loaded from one or more test-result files.
struct TestDataSet {
  std::string filePath;           // full path of the file last opened or saved
  std::string fileTitle;          // file name of filePath without its folder
  std::int32_t brokenCount{0};    // nb: broken specimens; 0 means no data
  std::int32_t runOutCount{0};    // nr: run-out specimens
  std::int32_t analysisCount{0};  // nb + run-outs of at least 1e6 cycles (linear and curve fits)
  Seq brokenStress{0.0};          // MPa, 1..nb broken (stress desc, cycles asc), then long run-outs
  Seq brokenCycles{0.0};          // cycles, same layout as brokenStress
  Seq brokenStressLog{0.0};       // log10 of brokenStress, entry by entry
  Seq brokenCyclesLog{0.0};       // log10 of brokenCycles, entry by entry
  Seq runOutStress{0.0};          // MPa, 1..nr run-outs (stress desc, cycles asc)
  Seq runOutCycles{0.0};          // cycles of the run-outs
  Seq runOutStressLog{0.0};       // log10 of runOutStress
  Seq runOutCyclesLog{0.0};       // log10 of runOutCycles
  double maxCycles{0};            // largest cycles over broken and run-out specimens
  double minCycles{0};            // smallest cycles over broken and run-out specimens
  double maxStress{0};            // MPa, largest stress over all specimens
  double minStress{0};            // MPa, smallest stress over all specimens
  double minBrokenStress{0};      // MPa, entry nb of brokenStress: lowest stress at which one broke
  double lowestLevelCycles{
      0};  // entry nb of brokenCycles: longest life at the lowest broken stress
  double estimateRunOutStress{0};  // MPa, stress of the run-out the fatigue-limit estimate used
  double estimateRunOutCycles{0};  // cycles of that run-out
  // Every specimen in the order of the files' lines, files in the order loaded: entries
  // 0..nb+nr-1 are the loaded ones (a staircase is read in this order); later entries are stale.
  std::vector<LoadedSpecimen> loadOrder;

  friend bool operator==(const TestDataSet&, const TestDataSet&) = default;
};

// What is to be fitted and how. Fields marked "control" are set from a control of the settings
// window: the command that reads them stores the controls first (StoreControlSettings), and the
// boxes and lists that set their records at once keep them current between commands.
struct AnalysisSettings {
  std::string axisName;      // "Semi-logarithmic" or "Double logarithmic"; empty until chosen
  std::string modelWord;     // "linear model", "bilinear model", "curve model", "hyperbola model"
  std::string modelName;     // axisName + " " + modelWord once both are chosen; empty before
  double fatigueLimit{0};    // MPa; 0 means no fatigue limit is determined
  double psnCoefficient{0};  // standard-normal coefficient of the P-S-N curve being drawn
  double psnProbability{0};  // percent, failure probability typed for the single P-S-N curve
  bool ignoreStressRange{false};  // control Check1: run despite a narrow stress range
  bool ignoreDataCount{false};    // control Check2: run despite too few broken data
  bool fatigueLimitKnown{false};  // controls optFLKnown_Main / optFLUnknown_Main
  bool psnEnabled{false};         // control Check_PSN: draw P-S-N curves
  std::int32_t psnSet{0};         // controls Option_PSN_1..5 as 1..5; 0 while none is chosen

  friend bool operator==(const AnalysisSettings&, const AnalysisSettings&) = default;
};

enum class FrameType { FT1, FT2 };  // the two frame styles of the diagram

// How the S-N diagram looks.
struct DrawingSettings {
  FrameType frameType{FrameType::FT1};  // controls FT1 / FT2
  Colour backgroundColour{kWhite};      // fill of the plotting area
  std::int32_t markerShape{
      0};  // control Mark: 0 circle, 1 diamond, 2 square, 3 up, 4 down triangle
  Colour markerFillColour{kWhite};    // fill of the data markers
  Colour markerBorderColour{kBlack};  // outline of the data markers
  Colour lineColour{kBlack};          // colour of the regression line
  double lineWidth{1.0};              // width of the regression line, 1.0 to 4.0 in steps of 0.5
  bool manualScale{false};            // controls Option3 (automatic) / Option4 (manual)
  std::string lifeLowerText;          // control X_Low: manual lower life limit as typed
  std::string lifeUpperText;          // control X_Up: manual upper life limit as typed
  std::string stressLowerText;        // control Y_Low: manual lower stress limit as typed
  std::string stressUpperText;        // control Y_Up: manual upper stress limit as typed
  bool exponentLifeDisplay{true};     // controls Option1 (exponent form) / Option2 (integer form)
  bool psnLabels{false};    // control chkPsnLabels: each P-S-N curve's probability at its right end
  double lifeAxisUpper{0};  // log10 cycles, upper life limit of the last drawing
  double lifeAxisLower{0};  // log10 cycles, lower life limit of the last drawing
  double stressAxisUpper{0};  // MPa (semi-log) or log10 MPa (double-log), upper stress limit
  double stressAxisLower{0};  // MPa (semi-log) or log10 MPa (double-log), lower stress limit
  std::string scaleState;     // "bad" when the frame rejected the axis limits; "" or "good" else

  friend bool operator==(const DrawingSettings&, const DrawingSettings&) = default;
};

// The outcome of the last analysis run.
struct FitResult {
  double coefB{0};    // slope B (linear, bilinear, hyperbola) or exponent p (curve); B=A=0: failed
  double coefA{0};    // intercept A, or log10 of the curve model's coefficient alpha
  double levelE{0};   // fatigue-limit level in the model's stress unit; 0 for the linear model
  double offsetD{0};  // MPa, stress offset of the curve model
  double shapeC{0};   // third parameter of the hyperbola model
  double kneeLogCycles{0};       // log10 of the knee life; 0 means none
  double shownKneeLogCycles{0};  // the last non-zero knee a run showed
  double res{0};                 // residual sum of squares in the fit's y unit
  std::int32_t fitCount{0};      // number of data given to the engine
  double standardDeviation{0};   // sqrt(res / (fitCount - k - 1)); 0 when the divisor is not > 0
  std::string equationText;      // the regression equation as the curve drawer wrote it
  std::string remark;            // empty, or the remark of the last overridden precondition
  // z of each P-S-N curve the last run drew, in drawing order; empty when it drew none.
  std::vector<double> psnCoefficients;

  friend bool operator==(const FitResult&, const FitResult&) = default;
};

}  // namespace sn
