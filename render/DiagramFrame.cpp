// The frame of the S-N diagram: axis limits, scale, plotting area, emblem, ticks and labels,
// designation, watermark and axis titles.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Arithmetic.h"
#include "core/NumberText.h"
#include "render/Diagram.h"

namespace sn {

namespace {

constexpr Colour kWatermarkGrey = 0xE6E6E6;  // RGB(230, 230, 230)

// log10 j for j = 1..9, and 1 for j = 10: the places of m x 10^k within a decade.
std::array<double, 11> DecadePlaces() {
  std::array<double, 11> t{};
  for (int j = 1; j <= 9; ++j) t[j] = SafeLog10(j);
  t[10] = 1;
  return t;
}

// Whole numbers of MPa are held as 64-bit integers up to this value.
constexpr double kWholeValueLimit = 9.0e18;

// A whole number of MPa held as a 64-bit integer; beyond its range the value saturates.
std::int64_t WholeValue(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(
      std::clamp(std::nearbyint(value), -kWholeValueLimit, kWholeValueLimit));
}

// The tick step of a linear stress axis spanning n whole MPa: the smallest multiple of 50 MPa
// that gives at most five whole steps, i.e. 50 x (n div 300 + 1).
double SemiLogStressStep(double n) { return n < 0 ? 50 : 50 * (std::trunc(n / 300) + 1); }

// The first j with floor(t) + T(j) > t.
int FirstPlaceAbove(const std::array<double, 11>& places, double t) {
  const double base = std::floor(t);
  int j = 1;
  while (j < 10 && !(base + places[j] > t)) ++j;
  return j;
}

struct AxisLimits {
  double lifeLower{0};
  double lifeUpper{0};
  double stressLower{0};
  double stressUpper{0};
  bool rejected{false};  // a manual limit of 0 or less on a logarithmic axis
};

// The automatic life limits: whole decades around the data, one more decade on a side where the
// data come within a tenth of their own span of the limit.
void AutomaticLifeLimits(const TestDataSet& data, AxisLimits& limits) {
  const double hi = SafeLog10(data.maxCycles);
  const double lo = SafeLog10(data.minCycles);
  const double r = hi - lo;
  double upper = std::floor(hi + 1);
  double lower = std::floor(lo);
  if (lo - lower < 0.1 * r) lower -= 1;
  if (upper - hi < 0.1 * r) upper += 1;
  limits.lifeLower = lower;
  limits.lifeUpper = upper;
}

// A manual limit on a logarithmic axis: the value as read is kept for the scale; a value of 0 or
// below has no logarithm and rejects the limits, any other replaces the limit by its log10.
void ManualLogLimit(double value, double& parsed, double& limit, bool& rejected) {
  parsed = value;
  if (value <= 0) {
    rejected = true;
  } else {
    limit = SafeLog10(value);
  }
}

// The manual life limits where the texts can be read; log10 of each value.
void ManualLifeLimits(const DrawingSettings& drawing, DiagramScale& scale, AxisLimits& limits) {
  if (const auto value = ParseLifeLimitText(drawing.lifeLowerText)) {
    ManualLogLimit(*value, scale.lifeLimitValues.lower, limits.lifeLower, limits.rejected);
  }
  if (const auto value = ParseLifeLimitText(drawing.lifeUpperText)) {
    ManualLogLimit(*value, scale.lifeLimitValues.upper, limits.lifeUpper, limits.rejected);
  }
}

// The linear stress axis: limits on the 50 MPa grid with a tenth of the data's span as margin,
// at most 200 MPa apart unless widened to whole hundreds; manual texts replace either limit.
void SemiLogStressLimits(const TestDataSet& data,
                         const DrawingSettings& drawing,
                         DiagramScale& scale,
                         AxisLimits& limits) {
  const double r = data.maxStress - data.minStress;
  double t = data.maxStress + 0.1 * r;
  double k = std::trunc(std::nearbyint(t) / 100);
  double upper = 100 * k + 50 > t ? 100 * k + 50 : 100 * k + 100;
  t = data.minStress - 0.1 * r;
  if (t < 0) t = 0;
  k = std::trunc(std::nearbyint(t) / 100);
  const double lower = 100 * k + 50 > t ? 100 * k : 100 * k + 50;
  if (upper - lower > 200) {
    const double span = 100 * std::trunc(std::nearbyint(upper - lower) / 100) + 100;
    upper = lower + span;
  }
  limits.stressLower = lower;
  limits.stressUpper = upper;
  if (drawing.manualScale) {
    if (const auto value = ParseStressLimitText(drawing.stressLowerText)) {
      scale.stressLimitValues.lower = *value;
      limits.stressLower = *value;
    }
    if (const auto value = ParseStressLimitText(drawing.stressUpperText)) {
      scale.stressLimitValues.upper = *value;
      limits.stressUpper = *value;
    }
  }
  const double n = std::nearbyint(limits.stressUpper - limits.stressLower);
  const double step = SemiLogStressStep(n);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  scale.stressStep = static_cast<std::int32_t>(std::min(step, kMax));
  scale.stressIntervals = static_cast<std::int32_t>(std::clamp(std::trunc(n / step), -kMax, kMax));
}

// The logarithmic stress axis: the nearest m x 10^k (m = 1..10) strictly above the padded maximum
// and at or below the padded minimum.
void DoubleLogStressLimits(const TestDataSet& data,
                           const DrawingSettings& drawing,
                           DiagramScale& scale,
                           AxisLimits& limits) {
  const auto places = DecadePlaces();
  const double hi = SafeLog10(data.maxStress);
  const double lo = SafeLog10(data.minStress);
  const double r = hi - lo;
  double t = hi + 0.1 * r;
  limits.stressUpper = std::floor(t) + places[FirstPlaceAbove(places, t)];
  t = lo - 0.1 * r;
  limits.stressLower = std::floor(t) + places[FirstPlaceAbove(places, t) - 1];
  if (drawing.manualScale) {
    if (const auto value = ParseStressLimitText(drawing.stressLowerText)) {
      ManualLogLimit(*value, scale.stressLimitValues.lower, limits.stressLower, limits.rejected);
    }
    if (const auto value = ParseStressLimitText(drawing.stressUpperText)) {
      ManualLogLimit(*value, scale.stressLimitValues.upper, limits.stressUpper, limits.rejected);
    }
  }
}

// A decimal number (ParseDecimal) with blanks or tabs around it allowed.
std::optional<double> ReadDecimal(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const ParsedNumber number = ParseDecimal(text);
  if (number.status != NumberStatus::Ok) return std::nullopt;
  return number.value;
}

// Draws the life axis: a tick (or grid line) and a label 10^i at every whole decade, and one
// minor tick per decade at 5 x 10^(i-1).
void DrawLifeTicks(Diagram& d, double f) {
  ScreenCanvas& canvas = d.canvas;
  const DrawingSettings& g = d.drawing;
  const double lifeSpan = d.scale.lifeSpan;
  const double stressSpan = d.scale.stressSpan;
  const bool grid = g.frameType == FrameType::FT2;
  for (std::int32_t i = Nearest(g.lifeAxisUpper); i >= Nearest(g.lifeAxisLower); --i) {
    if (grid) {
      canvas.Line(i, g.stressAxisUpper, i, g.stressAxisLower);
    } else {
      canvas.Line(i, g.stressAxisUpper, i, g.stressAxisUpper - 0.03 * stressSpan);
      canvas.Line(i, g.stressAxisLower, i, g.stressAxisLower + 0.03 * stressSpan);
    }
    canvas.SetFontSize(10);
    canvas.PrintText(i - 0.025 * lifeSpan, g.stressAxisLower - 0.015 * stressSpan, "10");
    canvas.SetFontSize(8);
    canvas.PrintNumber(i + 0.015 * lifeSpan, g.stressAxisLower - 0.0075 * stressSpan, i);
  }
  canvas.SetFontSize(10);
  const double half = SafeLog10(0.5);
  for (std::int32_t i = Nearest(g.lifeAxisUpper); i >= Nearest(g.lifeAxisLower + 1); --i) {
    const double x = i + half;
    canvas.Line(x, g.stressAxisUpper, x, g.stressAxisUpper - f * stressSpan);
    canvas.Line(x, g.stressAxisLower, x, g.stressAxisLower + f * stressSpan);
  }
}

// A stress tick at stress coordinate y on both sides (or a grid line across the area).
void StressTick(Diagram& d, double f, double y) {
  const DrawingSettings& g = d.drawing;
  const double lifeSpan = d.scale.lifeSpan;
  d.canvas.Line(g.lifeAxisUpper, y, g.lifeAxisUpper - f * lifeSpan, y);
  d.canvas.Line(g.lifeAxisLower, y, g.lifeAxisLower + f * lifeSpan, y);
}

// The linear stress axis: ticks and labels every stressStep from the first multiple of 50; a
// lower limit off that grid and an upper limit above the last label get a label of their own.
void DrawSemiLogStressTicks(Diagram& d, double f, double labelX) {
  ScreenCanvas& canvas = d.canvas;
  const double lower = d.drawing.stressAxisLower;
  const double upper = d.drawing.stressAxisUpper;
  const double span = d.scale.stressSpan;
  double first = lower;
  double last = lower;
  if (std::fmod(lower, 50) != 0) {
    canvas.PrintNumber(labelX, lower + 0.025 * span, lower);
    first = 50 * (std::floor(lower / 50) + 1);
  }
  // Counted, not stepped until the top: a step below the spacing of doubles at huge stresses
  // would not advance.
  const double step = d.scale.stressStep;
  const double count = StressTickCount(std::nearbyint(first), std::nearbyint(upper), step);
  for (std::int64_t k = 0; static_cast<double>(k) < count; ++k) {
    const double v = std::nearbyint(first) + static_cast<double>(k) * step;
    StressTick(d, f, v);
    canvas.PrintNumber(labelX, v + 0.025 * (upper - first), v);
    last = v;
  }
  if (last < upper) canvas.PrintNumber(labelX, upper + 0.025 * span, upper);
}

void DrawDoubleLogStressTicks(Diagram& d, double f, double labelX) {
  const double span = d.scale.stressSpan;
  for (const StressLabel& label : DoubleLogStressLabels(d.drawing, d.scale)) {
    const double value = static_cast<double>(label.value);
    if (label.kind == StressLabelKind::Top) {
      d.canvas.PrintNumber(labelX, d.drawing.stressAxisUpper + 0.025 * span, value);
      continue;
    }
    const double y = SafeLog10(value);
    StressTick(d, f, y);
    d.canvas.PrintNumber(labelX, y + 0.025 * span, value);
  }
}

// The emblem in the 32 x 32 box at (320, 20): a black disc with a white ring, a black core and a
// white cross-bar, all drawn without outline.
void DrawEmblem(DrawingSurface& dev, Colour background) {
  dev.SelectPen(Pen{PenStyle::Null, 1, kBlack});
  dev.SelectBrush(Brush{background, false});
  dev.Rectangle(Box{320, 20, 352, 52});
  dev.SelectBrush(Brush{kBlack, false});
  dev.Ellipse(Box{320, 20, 352, 52});
  dev.SelectBrush(Brush{kWhite, false});
  dev.Ellipse(Box{324, 24, 348, 48});
  dev.SelectBrush(Brush{kBlack, false});
  dev.Ellipse(Box{327, 27, 345, 45});
  dev.SelectBrush(Brush{kWhite, false});
  dev.Rectangle(Box{322, 34, 350, 38});
  dev.Rectangle(Box{334, 22, 338, 50});
}

LogicalFont TitleFont(std::int32_t height, std::int32_t escapement, const std::string& face) {
  LogicalFont font;
  font.height = height;
  font.escapement = escapement;
  font.weight = 500;
  font.faceName = face;
  return font;
}

// The designation box, the watermark when a precondition of the standard was overridden, the
// designation "RK-2-93" and the two axis titles, placed in pixels.
void DrawTitles(Diagram& d) {
  DrawingSurface& dev = d.canvas.Device();
  DiagramScale& scale = d.scale;
  const Colour background = d.drawing.backgroundColour;
  if (scale.lifeTitleTop != 310) SetTitleRows(scale, true);
  dev.SelectPen(Pen{PenStyle::Solid, 1, background});
  dev.SelectBrush(Brush{background, false});
  dev.Rectangle(Box{312, 51, 358, 64});
  std::string face = "Arial";
  if (d.settings.ignoreStressRange || d.settings.ignoreDataCount) {
    face = "Times New Roman";
    dev.SelectFont(TitleFont(-50, 450, face));
    dev.SetTextColor(kWatermarkGrey);
    dev.TextOut(Point{180, 120}, "NOT SATISFIED", TextAlign::Centre);
  }
  dev.SelectFont(TitleFont(-10, 0, face));
  dev.SetTextColor(kBlack);
  dev.TextOut(Point{317, 52}, "RK-2-93", TextAlign::Left);
  dev.SelectFont(TitleFont(-12, 900, face));
  dev.TextOut(Point{5, scale.stressTitleCentre}, "Stress amplitude  σa (MPa)", TextAlign::Centre);
  dev.SelectFont(TitleFont(-12, 0, face));
  dev.TextOut(Point{212, scale.lifeTitleTop}, "Number of cycles to failure  Nf", TextAlign::Centre);
}

}  // namespace

void SetTitleRows(DiagramScale& scale, bool statusBarVisible) {
  scale.lifeTitleTop = statusBarVisible ? 295 : 310;
  scale.stressTitleCentre = statusBarVisible ? 140 : 150;
}

std::optional<double> ParseLifeLimitText(std::string_view text) {
  std::size_t mark = text.find('^');
  if (mark == std::string_view::npos) mark = text.find('e');
  if (mark == std::string_view::npos) mark = text.find('E');
  if (mark == std::string_view::npos) return ReadDecimal(text);
  const auto exponent = ReadDecimal(text.substr(mark + 1));
  if (!exponent) return std::nullopt;
  return std::pow(10.0, *exponent);
}

std::optional<double> ParseStressLimitText(std::string_view text) { return ReadDecimal(text); }

double StressTickCount(double first, double last, double step) {
  if (!(step > 0) || !(last >= first)) return 0;
  return std::floor((last - first) / step) + 1;
}

bool AxisLimitsDrawable(const DrawingSettings& drawing, bool doubleLog) {
  const double lifeLower = drawing.lifeAxisLower;
  const double lifeUpper = drawing.lifeAxisUpper;
  const double stressLower = drawing.stressAxisLower;
  const double stressUpper = drawing.stressAxisUpper;
  for (const double limit : {lifeLower, lifeUpper, stressLower, stressUpper}) {
    if (!std::isfinite(limit)) return false;
  }
  if (std::nearbyint(lifeUpper) - std::nearbyint(lifeLower) + 1 > kMaxAxisTicks) return false;
  // The labels of a logarithmic stress axis are whole MPa held in 64 bits.
  if (doubleLog) return stressUpper <= std::log10(kWholeValueLimit);
  const double step = SemiLogStressStep(std::nearbyint(stressUpper - stressLower));
  return step <= std::numeric_limits<std::int32_t>::max() &&
         StressTickCount(std::nearbyint(stressLower), std::nearbyint(stressUpper), step) <=
             kMaxAxisTicks;
}

std::vector<StressLabel> DoubleLogStressLabels(const DrawingSettings& drawing,
                                               const DiagramScale& scale) {
  std::vector<StressLabel> labels;
  std::int64_t v = WholeValue(std::pow(10.0, drawing.stressAxisUpper));
  labels.push_back(StressLabel{v, StressLabelKind::Top});
  const double lowerValue = std::pow(10.0, drawing.stressAxisLower);
  int count = 0;
  // Down from the top by one leading digit at a time (400 -> 300, 450 -> 400, 100 -> 90) until
  // the lower limit is reached; every value decreases by at least 1, so the walk ends.
  while (!(std::floor(lowerValue + 0.1) >= static_cast<double>(v))) {
    ++count;
    std::int64_t g = 1;
    while (g <= (v - 1) / 10) g *= 10;  // the largest 10^k below v, without overflowing g
    v = v % g == 0 ? v - g : v / g * g;
    if (drawing.manualScale && static_cast<double>(v) < scale.stressLimitValues.lower) {
      labels.push_back(
          StressLabel{WholeValue(scale.stressLimitValues.lower), StressLabelKind::Tick});
      break;
    }
    labels.push_back(StressLabel{v, StressLabelKind::Tick});
  }
  // A single step below the top leaves the axis bare: one more value halfway up its first
  // decade step.
  if (count == 1) {
    std::int64_t w = WholeValue(lowerValue);
    if (w >= 1000) {
      w = WholeValue(lowerValue + 500);
    } else if (w >= 100) {
      w = WholeValue(lowerValue + 50);
    } else if (w >= 10) {
      w = WholeValue(lowerValue + 5);
    }
    labels.push_back(StressLabel{w, StressLabelKind::Extra});
  }
  return labels;
}

void DrawFrame(Diagram& d) {
  ScreenCanvas& canvas = d.canvas;
  DrawingSurface& dev = canvas.Device();
  DrawingSettings& g = d.drawing;
  DiagramScale& scale = d.scale;
  const bool doubleLog = IsDoubleLog(d.settings.axisName);

  // 1. Preparation.
  canvas.Clear();
  canvas.SetFontSize(10);
  dev.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
  dev.SelectBrush(Brush{g.backgroundColour, false});

  // 2.-5. Axis limits.
  AxisLimits limits;
  AutomaticLifeLimits(d.data, limits);
  if (g.manualScale) ManualLifeLimits(g, scale, limits);
  scale.lifeSpan = limits.lifeUpper - limits.lifeLower;
  if (doubleLog) {
    DoubleLogStressLimits(d.data, g, scale, limits);
  } else {
    SemiLogStressLimits(d.data, g, scale, limits);
  }
  g.lifeAxisLower = limits.lifeLower;
  g.lifeAxisUpper = limits.lifeUpper;
  g.stressAxisLower = limits.stressLower;
  g.stressAxisUpper = limits.stressUpper;

  // 6. Check: a reversed or empty axis, a logarithm of nothing, a limit beyond the doubles or an
  // axis with more ticks than can be drawn (absurd data or manual limits) draws no diagram.
  scale.stressSpan = limits.stressUpper - limits.stressLower;
  if (limits.rejected || !(scale.stressSpan > 0) || !(scale.lifeSpan > 0) ||
      !AxisLimitsDrawable(g, doubleLog)) {
    g.scaleState = "bad";
    return;
  }

  // 7. Mapping: the plotting area takes 301 x 253 of the 389 x 317 pixels.
  const double dx = 0.09 * scale.lifeSpan;
  const double dy = 0.05 * scale.stressSpan;
  canvas.SetScale(g.lifeAxisLower - 2.25 * dx, g.stressAxisUpper + dy, g.lifeAxisUpper + dx,
                  g.stressAxisLower - 4 * dy);
  scale.pxPerLife = kPlotWidth / scale.lifeSpan;
  scale.pxPerStress = kPlotHeight / scale.stressSpan;

  // 8. Plotting area, with the pen and brush of step 1.
  const std::int32_t left = Nearest(2.25 * dx * scale.pxPerLife);
  const std::int32_t top = Nearest(dy * scale.pxPerStress);
  const std::array<Point, 4> area{Point{left, top}, Point{left, top + kPlotHeight},
                                  Point{left + kPlotWidth, top + kPlotHeight},
                                  Point{left + kPlotWidth, top}};
  dev.Polygon(area);

  // 9. Emblem.
  DrawEmblem(dev, g.backgroundColour);

  // 10.-12. Ticks and labels.
  const double f = g.frameType == FrameType::FT1 ? 0.02 : 1;
  DrawLifeTicks(d, f);
  const double labelX = g.lifeAxisLower - 1.2 * dx;
  canvas.SetFontSize(10);
  if (doubleLog) {
    DrawDoubleLogStressTicks(d, f, labelX);
  } else {
    DrawSemiLogStressTicks(d, f, labelX);
  }

  // 13. Designation, watermark and titles.
  DrawTitles(d);
}

}  // namespace sn
