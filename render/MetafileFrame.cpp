// The frame of the metafile diagram: plotting area, watermark, decade lines, labels, emblem box,
// designation and the composed axis titles.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Arithmetic.h"
#include "core/ModelName.h"
#include "core/NumberText.h"
#include "render/DeviceCoordinate.h"
#include "render/MetafileDiagram.h"

namespace sn {
namespace {

constexpr double kLeft = 2123;  // plotting area, metafile units
constexpr double kRight = 12738;
constexpr double kTop = -400;
constexpr double kBottom = -8400;
constexpr double kEmblemLeft = 11100;  // box beside which the FT2 grid lines stop
constexpr double kEmblemRight = 12570;
constexpr double kEmblemBottom = -1900;
constexpr double kLabelX = 1910.7;  // right edge of the stress labels

// The one logical font of the drawing: each step changes the fields it names and selects it.
class FontRecord {
 public:
  explicit FontRecord(DrawingSurface& surface) : surface_(surface) {
    font_.height = -500;
    font_.weight = 500;
  }
  LogicalFont& operator*() { return font_; }
  LogicalFont* operator->() { return &font_; }
  void Select() { surface_.SelectFont(font_); }

 private:
  DrawingSurface& surface_;
  LogicalFont font_;
};

struct Frame {
  DrawingSurface& surface;
  const MetafileInputs& in;
  MetafileMapping map;
  double f;  // tick factor: 0.02 ticks, 0.995 grid
  bool grid;
};

// The grid line broken beside the emblem box: a stub from the top, and from the bottom up to the
// box's lower edge.
void BrokenVerticalLine(Frame& fr, double x) {
  Line(fr.surface, x, kTop, x, -630);
  Line(fr.surface, x, -8380, x, kEmblemBottom);
}

void DecadeLines(Frame& fr) {
  const std::int32_t decades = Nearest(fr.in.scale.lifeSpan - 1);
  for (std::int32_t j = 1; j <= decades; ++j) {
    const double x = (j * fr.map.ux + 2000) * kMetafileStretch;
    if (!fr.grid) {
      Line(fr.surface, x, kTop, x, -640);
      Line(fr.surface, x, -8380, x, -8160);
    } else if (x <= kEmblemLeft) {
      Line(fr.surface, x, kTop, x, kTop - 8000 * fr.f);
      Line(fr.surface, x, -8380, x, kBottom + 8000 * fr.f);
    } else {
      BrokenVerticalLine(fr, x);
    }
  }
  const double half = SafeLog10(0.5);
  const std::int32_t halves = Nearest(fr.in.scale.lifeSpan);
  for (std::int32_t j = 1; j <= halves; ++j) {
    const double x = ((j + half) * fr.map.ux + 2000) * kMetafileStretch;
    if (!fr.grid || x <= kEmblemLeft) {
      Line(fr.surface, x, kTop, x, kTop - 8000 * fr.f);
      Line(fr.surface, x, -8380, x, kBottom + 8000 * fr.f);
    } else {
      BrokenVerticalLine(fr, x);
    }
  }
}

void LifeLabels(Frame& fr, FontRecord& font) {
  const DrawingSettings& d = fr.in.drawing;
  for (std::int32_t j = Nearest(d.lifeAxisLower); j <= Nearest(d.lifeAxisUpper); ++j) {
    const double x = ((j - d.lifeAxisLower) * fr.map.ux + 2200) * kMetafileStretch;
    fr.surface.TextOut(At(x, -8570), "10", TextAlign::Right);
    font->height = -350;
    font.Select();
    fr.surface.TextOut(At(x + 180, -8500), std::to_string(j), TextAlign::Right);
    font->height = -550;
    font.Select();
  }
}

// A horizontal grid line or pair of ticks at height y, stopped beside the emblem box. The extra
// value of a double-logarithmic axis has its right-hand piece from the area's edge.
void HorizontalLine(Frame& fr, double y, bool extraValue = false) {
  if (fr.grid && y > kEmblemBottom) {
    Line(fr.surface, kLeft, y, kEmblemLeft, y);
  } else {
    Line(fr.surface, kLeft, y, kMetafileStretch * (2000 + 10000 * fr.f), y);
  }
  if (extraValue) {
    Line(fr.surface, kRight, y, kRight - 10615 * fr.f, y);
  } else if (fr.grid && y > kEmblemBottom) {
    Line(fr.surface, kEmblemRight, y, 12706, y);
  } else {
    Line(fr.surface, 12706, y, kMetafileStretch * (12000 - 10000 * fr.f), y);
  }
}

void SemiLogStressLabels(Frame& fr) {
  const DrawingSettings& d = fr.in.drawing;
  const double step = fr.in.scale.stressStep;
  const double first = std::nearbyint(d.stressAxisLower);
  const double count = StressTickCount(first, std::nearbyint(d.stressAxisUpper), step);
  for (std::int64_t k = 0; static_cast<double>(k) < count; ++k) {
    const double v = first + static_cast<double>(k) * step;
    const double y = fr.map.Y(v);
    if (d.stressAxisLower < v && v < d.stressAxisUpper) HorizontalLine(fr, y);
    fr.surface.TextOut(At(kLabelX, y + 262.5), FormatRounded(v), TextAlign::Right);
  }
}

void DoubleLogLabels(Frame& fr) {
  for (const StressLabel& label : DoubleLogStressLabels(fr.in.drawing, fr.in.scale)) {
    const std::string text = std::to_string(label.value);
    if (label.kind == StressLabelKind::Top) {
      fr.surface.TextOut(At(kLabelX, -200), text, TextAlign::Right);
      continue;
    }
    const double y = fr.map.Y(SafeLog10(static_cast<double>(label.value)));
    if (label.kind == StressLabelKind::Extra) {
      if (y > kBottom) HorizontalLine(fr, y, true);
      fr.surface.TextOut(At(kLabelX, y + 200), text, TextAlign::Right);
    } else {
      if (y > kBottom) HorizontalLine(fr, y);
      fr.surface.TextOut(At(kLabelX, y + 262.5), text, TextAlign::Right);
    }
  }
}

// The emblem box blanks the top-right corner of the plotting area; the emblem inside it is a
// black disc with a white ring and a falling S-N line running into its fatigue limit.
void EmblemBox(DrawingSurface& surface, Colour background) {
  surface.SelectPen(SolidPen(0, background));
  surface.SelectBrush(Brush{background, false});
  surface.Rectangle({Nearest(kEmblemLeft), -630, Nearest(kEmblemRight), Nearest(kEmblemBottom)});
  surface.SelectPen(SolidPen(0, kBlack));
  surface.SelectBrush(Brush{kBlack, false});
  surface.Ellipse({11500, -730, 12455, -1630});
  surface.SelectPen(SolidPen(0, kWhite));
  surface.SelectBrush(Brush{kWhite, false});
  surface.Ellipse({11590, -820, 12365, -1540});
  surface.SelectPen(SolidPen(0, kBlack));
  surface.SelectBrush(Brush{kBlack, false});
  surface.Ellipse({11680, -910, 12275, -1450});
  surface.SelectPen(SolidPen(0, kWhite));
  surface.SelectBrush(Brush{kWhite, false});
  const Point line[] = {{11760, -1010}, {11830, -1010}, {12010, -1230}, {12200, -1230},
                        {12200, -1300}, {11975, -1300}, {11760, -1080}};
  surface.Polygon(line);
}

}  // namespace

MetafileMapping MetafileMapping::Of(const DrawingSettings& drawing, const DiagramScale& scale) {
  MetafileMapping m;
  m.lifeAxisLower = drawing.lifeAxisLower;
  m.stressAxisUpper = drawing.stressAxisUpper;
  m.ux = 10000 / scale.lifeSpan;
  m.uy = 8000 / scale.stressSpan;
  return m;
}

void DrawMetafileFrame(DrawingSurface& surface, const MetafileInputs& in) {
  const DrawingSettings& d = in.drawing;
  const bool grid = d.frameType == FrameType::FT2;
  Frame fr{surface, in, MetafileMapping::Of(d, in.scale), grid ? 0.995 : 0.02, grid};
  const Pen frame = SolidPen(35, kBlack);
  FontRecord font(surface);

  // 1. Plotting area.
  surface.SelectPen(frame);
  surface.SelectBrush(Brush{d.backgroundColour, false});
  surface.Rectangle({Nearest(kLeft), Nearest(kTop), Nearest(kRight), Nearest(kBottom)});

  // 2. Watermark under everything that follows.
  if (in.settings.ignoreStressRange || in.settings.ignoreDataCount) {
    font->faceName = "Times New Roman";
    font->height = -1620;
    font->escapement = -450;
    font.Select();
    surface.SetTextColor(0xC0C0C0);
    surface.TextOut({6100, -4070}, "NOT SATISFIED", TextAlign::Centre);
  }

  // 3. Labels: right-aligned, black, Times New Roman.
  surface.SetTextColor(kBlack);
  font->faceName = "Times New Roman";
  font->height = -550;
  font->escapement = 0;
  font.Select();

  // 4, 5. Decade and half-decade lines.
  DecadeLines(fr);

  // 6. Life labels: "10" with the exponent raised after it.
  LifeLabels(fr, font);

  // 7. Stress labels and their lines.
  if (IsDoubleLog(in.settings.axisName)) {
    DoubleLogLabels(fr);
  } else {
    SemiLogStressLabels(fr);
  }

  // 8. Emblem box.
  EmblemBox(surface, d.backgroundColour);

  // 9. Designation.
  font->faceName = "Times New Roman";
  font->height = -310;
  font->escapement = 0;
  font.Select();
  surface.SetTextColor(kBlack);
  surface.TextOut({12580, -1600}, "RK-2-93", TextAlign::Right);

  // 10. Stress-axis title, reading upwards: "Stress amplitude, σa (MPa)".
  font->faceName = "Arial";
  font->escapement = 2700;
  font->height = -600;
  font.Select();
  surface.SetTextColor(kBlack);
  surface.TextOut({50, -3500}, "Stress amplitude,", TextAlign::Right);
  surface.TextOut({50, -2500}, "(MPa)", TextAlign::Left);
  font->height = -450;
  font.Select();
  surface.TextOut({320, -2950}, "a", TextAlign::Left);
  font->faceName = "Symbol";
  font->height = -650;
  font->italic = true;
  font.Select();
  surface.TextOut({-100, -3300}, "s", TextAlign::Left);

  // 11. Life-axis title: "Number of cycles to failure, Nf".
  font->faceName = "Times New Roman";
  font->italic = false;
  font->escapement = 0;
  font.Select();
  surface.SetTextColor(kBlack);
  surface.TextOut({7000, -9200}, "Number of cycles to failure, ", TextAlign::Centre);
  font->italic = true;
  font.Select();
  surface.TextOut({11500, -9200}, "N", TextAlign::Right);
  font->italic = false;
  font->height = -450;
  font.Select();
  surface.TextOut({11690, -9460}, "f", TextAlign::Right);

  surface.SelectPen(frame);
}

}  // namespace sn
