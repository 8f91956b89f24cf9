// The fitted S-N curve and its P-S-N curves as a comma-separated table.
#include "output/CurvePoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "core/NumberText.h"
#include "output/CsvText.h"
#include "regression/FitRules.h"
#include "render/CurveSampling.h"
#include "render/Diagram.h"

namespace sn {
namespace {

// With the axis from 4 to 7 decades this gives (7 − 4) / 0.05 = 60 steps, so 61 rows plus a
// possible knee row.
constexpr double kLifeStep = 0.05;  // decades of life between two rows

// The model kind of a model name; nothing for a text that is none of the eight names.
std::optional<ModelKind> KindOf(const std::string& modelName) {
  const std::optional<ModelIdentity> model = ParseModelName(modelName);
  if (!model) return std::nullopt;
  return model->kind;
}

// Seventeen significant digits are enough for a spreadsheet to read back the same double.
std::string Number(double value) { return FormatSignificant(value, 17); }

// MPa of a stress coordinate; nullopt where it is no stress (not finite, or not above 0 MPa).
std::optional<double> Megapascal(double coordinate, bool doubleLog) {
  // On double-logarithmic axes the coordinate is log10 MPa, so 2.5 gives about 316 MPa; on
  // semi-logarithmic axes it is MPa already.
  const double mpa = doubleLog ? std::pow(10.0, coordinate) : coordinate;
  if (!std::isfinite(mpa) || mpa <= 0) return std::nullopt;
  return mpa;
}

// The overlay's stress coordinate at a life, linear between its samples.
std::optional<double> OverlayStressAt(const OverlayCurve& curve, double life) {
  const std::size_t n = std::min(curve.life.size(), curve.stress.size());
  // Lives outside the first and last sample give nothing; lower_bound below needs curve.life in
  // ascending order.
  if (n == 0 || life < curve.life.front() || life > curve.life[n - 1]) return std::nullopt;
  const auto upper = std::lower_bound(curve.life.begin(),
                                      curve.life.begin() + static_cast<std::ptrdiff_t>(n), life);
  const std::size_t i = static_cast<std::size_t>(upper - curve.life.begin());
  // i is the first sample not below life; an exact hit, or i == 0 (life equal to the first
  // sample), needs no interpolation. For samples 5.0 and 5.2 with stresses 2.4 and 2.3, life 5.05
  // gives t = 0.25 and 2.375.
  if (curve.life[i] == life || i == 0) return curve.stress[i];
  const double t = (life - curve.life[i - 1]) / (curve.life[i] - curve.life[i - 1]);
  return curve.stress[i - 1] + t * (curve.stress[i] - curve.stress[i - 1]);
}

// The mean stress coordinate of a curve's samples, to tell a band's sides apart.
double MeanStress(const OverlayCurve& curve) {
  double sum = 0;
  for (const double y : curve.stress) sum += y;
  // A curve without samples counts as mean 0.
  return curve.stress.empty() ? 0 : sum / static_cast<double>(curve.stress.size());
}

}  // namespace

std::vector<ExtraCurveColumn> OverlayCurveColumns(const std::vector<OverlayCurve>& curves,
                                                  bool doubleLog) {
  std::vector<ExtraCurveColumn> columns;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    std::string name = curves[k].label;
    // Only the first other curve with the same label is compared: the side with the smaller or
    // equal mean stress is named " lower".
    for (std::size_t j = 0; j < curves.size(); ++j) {
      if (j != k && curves[j].label == curves[k].label) {
        name += MeanStress(curves[k]) <= MeanStress(curves[j]) ? " lower" : " upper";
        break;
      }
    }
    const OverlayCurve& curve = curves[k];
    // The lambda captures the curve by value, so the column stays usable after curves is gone.
    columns.push_back({name, [curve, doubleLog](double life) -> std::optional<double> {
                         const std::optional<double> y = OverlayStressAt(curve, life);
                         return y ? Megapascal(*y, doubleLog) : std::nullopt;
                       }});
  }
  return columns;
}

std::string PsnColumnName(double coefficient, const AnalysisSettings& settings) {
  return "S" + PsnProbabilityText(coefficient, settings);
}

std::vector<double> CurvePointLives(const AnalysisSettings& settings,
                                    const DrawingSettings& drawing,
                                    const FitResult& result) {
  std::vector<double> lives;
  const double lower = drawing.lifeAxisLower;
  const double upper = drawing.lifeAxisUpper;
  // Non-finite or reversed limits give no lives, so the table holds only its header.
  if (!(std::isfinite(lower) && std::isfinite(upper)) || upper < lower) return lives;
  // Each life from the lower limit directly, so that no sum of steps drifts; a last step that
  // misses the upper limit by rounding only still counts.
  const auto steps = static_cast<long>(std::floor((upper - lower) / kLifeStep + 1e-9));
  for (long i = 0; i <= steps; ++i) lives.push_back(lower + static_cast<double>(i) * kLifeStep);
  const std::optional<ModelKind> kind = KindOf(settings.modelName);
  // An unknown model name gives nullopt, which equals neither kind, so no knee is added.
  if (kind == ModelKind::Bilinear || kind == ModelKind::Hyperbola) {
    const double knee = HyperbolaKnee(result);
    if (std::isfinite(knee) && knee > lower && knee < upper &&
        std::find(lives.begin(), lives.end(), knee) == lives.end()) {
      // The knee goes in only strictly inside the axis and when no row already has that exact
      // life; upper_bound keeps lives ascending.
      lives.insert(std::upper_bound(lives.begin(), lives.end(), knee), knee);
    }
  }
  return lives;
}

std::optional<double> FittedStressAt(const TestDataSet& data,
                                     const AnalysisSettings& settings,
                                     const DrawingSettings& drawing,
                                     const FitResult& result,
                                     double life) {
  const CurveFamily family = CurveFamilyOf(settings.modelName);
  // Without a curve family every S50 and P-S-N cell of the table stays empty.
  if (family == CurveFamily::None) return std::nullopt;
  const CurveInputs in = CurveInputsOf(data, settings, drawing, result);
  try {
    double y = ModelCurveStress(family, in, life);
    if (KindOf(settings.modelName) == ModelKind::Bilinear) y = BilinearValue(y, in.E);
    // For maxStress 400 MPa the ceiling is 420 MPa, or log10 420 (about 2.623) on
    // double-logarithmic axes.
    const double ceiling = in.doubleLog ? SafeLog10(1.05 * in.maxStress) : 1.05 * in.maxStress;
    if (!std::isfinite(y) || y > ceiling) return std::nullopt;
    if (!Megapascal(y, in.doubleLog)) return std::nullopt;
    return y;
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  } catch (const LogDomainError&) {
    return std::nullopt;
  }
}

std::string CurvePointsCsv(const TestDataSet& data,
                           const AnalysisSettings& settings,
                           const DrawingSettings& drawing,
                           const FitResult& result,
                           std::span<const PsnCurveColumn> psnCurves,
                           std::span<const ExtraCurveColumn> extraCurves) {
  const bool doubleLog = IsDoubleLog(settings.axisName);
  std::string text(kCsvByteOrderMark);
  text += "log10N,N,S50";
  for (const PsnCurveColumn& column : psnCurves) text += "," + CsvField(column.name);
  for (const ExtraCurveColumn& column : extraCurves) text += "," + CsvField(column.name);
  text += kCsvLineEnd;
  // Each cell appends its comma even when empty, so every row keeps as many fields as the header.
  const auto cell = [&text](const std::optional<double>& mpa) {
    text += ',';
    if (mpa) text += Number(*mpa);
  };
  for (const double life : CurvePointLives(settings, drawing, result)) {
    text += Number(life) + "," + Number(std::pow(10.0, life));
    const std::optional<double> fitted = FittedStressAt(data, settings, drawing, result, life);
    cell(fitted ? Megapascal(*fitted, doubleLog) : std::nullopt);
    for (const PsnCurveColumn& column : psnCurves) {
      // The shift is added in the stress coordinate before conversion: on double-logarithmic axes
      // z = 1.28155 with standardDeviation 0.05 adds about 0.064 in log10, a factor of about 1.16
      // in MPa.
      const double shift = column.coefficient * result.standardDeviation;
      cell(fitted ? Megapascal(*fitted + shift, doubleLog) : std::nullopt);
    }
    for (const ExtraCurveColumn& column : extraCurves) {
      // A column without a function, or one returning a non-finite value, leaves its cell empty.
      std::optional<double> mpa = column.stressAt ? column.stressAt(life) : std::nullopt;
      if (mpa && !std::isfinite(*mpa)) mpa.reset();
      cell(mpa);
    }
    text += kCsvLineEnd;
  }
  return text;
}

}  // namespace sn
