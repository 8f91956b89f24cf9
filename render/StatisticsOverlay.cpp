// Overlay curves of the statistics beyond the standard, in the overlay palette on the screen
// canvas, with their legend in the emptiest corner.
#include "render/StatisticsOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/ModelName.h"
#include "core/NumberText.h"
#include "render/DeviceCoordinate.h"

namespace sn {
namespace {

constexpr std::int32_t kFontHeight = 9;     // pixels, the legend's text
constexpr std::int32_t kRow = 11;           // pixels from one legend line to the next
constexpr std::int32_t kPad = 3;            // pixels inside the legend's box
constexpr std::int32_t kInset = 4;          // pixels between the box and the plotting area's edge
constexpr std::int32_t kSample = 22;        // pixels of line before an entry of one member
constexpr std::int32_t kMemberSample = 18;  // pixels of line before each listed probability
constexpr double kMarkerWeight = 25;        // curve points (2 pixels apart) a marker counts for
constexpr Colour kLegendBorder = 0xC0C0C0;  // light grey
// The emblem's box in the canvas's pixels: a legend over it would hide it.
constexpr std::array<std::int32_t, 4> kEmblem = {320, 20, 352, 52};

struct Limits {
  double lifeLower, lifeUpper, stressLower, stressUpper;
};

Limits LimitsOf(const DrawingSettings& drawing) {
  return {std::min(drawing.lifeAxisLower, drawing.lifeAxisUpper),
          std::max(drawing.lifeAxisLower, drawing.lifeAxisUpper),
          std::min(drawing.stressAxisLower, drawing.stressAxisUpper),
          std::max(drawing.stressAxisLower, drawing.stressAxisUpper)};
}

// Clips the segment to the limits (Liang-Barsky); false when nothing of it lies inside.
bool Clip(const Limits& l, double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - l.lifeLower, l.lifeUpper - x1, y1 - l.stressLower, l.stressUpper - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

PointF Between(const PointF& a, const PointF& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Draws the polyline in the pattern's dashes, each dash one polyline (so that a dash turning at
// a vertex stays one stroke); the pattern runs on across the vertices.
void DrawDashed(DrawingSurface& device, const std::vector<PointF>& line, const DashPattern& dash) {
  const std::span<const double> lengths = dash.Lengths();
  if (lengths.empty() || !(dash.Period() > 0)) return;
  std::size_t k = 0;
  double left = lengths[0];
  std::vector<PointF> piece;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const PointF a = line[i - 1], b = line[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0) || !std::isfinite(length)) continue;
    double s = 0;
    while (s < length) {
      const double run = std::min(left, length - s);
      if (k % 2 == 0) {
        if (piece.empty()) piece.push_back(Between(a, b, s / length));
        piece.push_back(Between(a, b, (s + run) / length));
      }
      s += run;
      left -= run;
      if (left <= 1e-9) {
        if (!piece.empty()) device.Polyline(piece);
        piece.clear();
        k = (k + 1) % lengths.size();
        left = lengths[k];
      }
    }
  }
  if (piece.size() > 1) device.Polyline(piece);
}

// The curve in pixels, clipped to the limits, as runs that lie wholly inside or wholly outside
// the tested lives, left to right.
struct Run {
  bool tested{true};
  std::vector<PointF> points;
};

std::vector<Run> PixelRuns(const ScreenCanvas& canvas,
                           const Limits& limits,
                           const OverlayCurve& c) {
  std::vector<Run> runs;
  const double testedLower = std::min(c.testedLifeLower, c.testedLifeUpper);
  const double testedUpper = std::max(c.testedLifeLower, c.testedLifeUpper);
  const std::size_t n = std::min(c.life.size(), c.stress.size());
  for (std::size_t i = 1; i < n; ++i) {
    double x1 = c.life[i - 1], y1 = c.stress[i - 1];
    double x2 = c.life[i], y2 = c.stress[i];
    if (!std::isfinite(x1 + y1 + x2 + y2)) continue;
    if (!Clip(limits, x1, y1, x2, y2)) continue;
    // Split at the tested range so that the extrapolated parts are dotted.
    std::array<double, 4> cuts{x1, 0, 0, 0};
    int count = 1;
    for (const double edge : {testedLower, testedUpper}) {
      if (edge > std::min(x1, x2) && edge < std::max(x1, x2)) cuts[count++] = edge;
    }
    if (x2 < x1) std::reverse(cuts.begin() + 1, cuts.begin() + count);
    cuts[count] = x2;
    const auto yAt = [&](double x) {
      return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    };
    for (int k = 0; k < count; ++k) {
      const double a = cuts[k], b = cuts[k + 1];
      const double middle = (a + b) / 2;
      const bool tested = middle >= testedLower && middle <= testedUpper;
      const PointF from{canvas.PixelX(a), canvas.PixelY(yAt(a))};
      const PointF to{canvas.PixelX(b), canvas.PixelY(yAt(b))};
      if (!runs.empty() && runs.back().tested == tested && runs.back().points.back() == from) {
        runs.back().points.push_back(to);
      } else {
        runs.push_back(Run{tested, {from, to}});
      }
    }
  }
  return runs;
}

// The member number of each curve: its series number, or the place of its probability among
// the distinct probabilities of its kind and group in the order they come.
std::vector<std::size_t> Members(const std::vector<OverlayCurve>& curves) {
  std::vector<std::size_t> members(curves.size(), 0);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const OverlayCurve& c = curves[i];
    if (c.member >= 0) {
      members[i] = static_cast<std::size_t>(c.member);
      continue;
    }
    if (std::isnan(c.probability)) continue;
    std::vector<double> seen;
    for (std::size_t j = 0; j < i; ++j) {
      const OverlayCurve& o = curves[j];
      if (o.kind == c.kind && o.group == c.group && !std::isnan(o.probability) &&
          std::find(seen.begin(), seen.end(), o.probability) == seen.end()) {
        seen.push_back(o.probability);
      }
    }
    const auto at = std::find(seen.begin(), seen.end(), c.probability);
    members[i] = static_cast<std::size_t>(at - seen.begin());
  }
  return members;
}

OverlayStyle StyleOfCurve(const OverlayCurve& c, std::size_t member) {
  return StyleOf(c.kind, member, c.colour);
}

// Where each listed probability of an entry starts, in pixels from the entry's left edge, and
// on which of the entry's lines: the members run on after the entry's text and wrap, under the
// first member, where a line would grow wider than `room`.
struct MemberPlace {
  double x{0};
  std::int32_t line{0};
};

double MemberWidth(const std::string& member) {
  return kMemberSample + 2 + LabelTextWidth(member, kFontHeight) + 5;
}

std::vector<MemberPlace> MemberPlaces(const LegendEntry& e, double room) {
  std::vector<MemberPlace> places;
  const double start = LabelTextWidth(e.text, kFontHeight) + 4;
  MemberPlace at{start, 0};
  for (const std::string& m : e.members) {
    if (at.x > start && at.x + MemberWidth(m) > room) at = MemberPlace{start, at.line + 1};
    places.push_back(at);
    at.x += MemberWidth(m);
  }
  return places;
}

// Width and lines of an entry within room pixels.
std::pair<std::int32_t, std::int32_t> EntrySize(const LegendEntry& e, double room) {
  if (e.members.empty()) {
    return {kSample + 3 + Nearest(LabelTextWidth(e.text, kFontHeight)), 1};
  }
  const std::vector<MemberPlace> places = MemberPlaces(e, room);
  double width = 0;
  for (std::size_t m = 0; m < places.size(); ++m) {
    width = std::max(width, places[m].x + MemberWidth(e.members[m]));
  }
  return {Nearest(width), places.back().line + 1};
}

// Pixel box of the plotting area: left, top, right, bottom.
std::array<double, 4> PlotBox(const ScreenCanvas& canvas, const DrawingSettings& drawing) {
  const double x1 = canvas.PixelX(drawing.lifeAxisLower), x2 = canvas.PixelX(drawing.lifeAxisUpper);
  const double y1 = canvas.PixelY(drawing.stressAxisLower);
  const double y2 = canvas.PixelY(drawing.stressAxisUpper);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Box LegendBox(const std::array<double, 4>& plot, Corner corner, std::int32_t w, std::int32_t h) {
  const bool left = corner == Corner::LowerLeft || corner == Corner::UpperLeft;
  const bool upper = corner == Corner::UpperLeft || corner == Corner::UpperRight;
  const std::int32_t x = left ? Nearest(plot[0]) + kInset : Nearest(plot[2]) - kInset - w;
  const std::int32_t y = upper ? Nearest(plot[1]) + kInset : Nearest(plot[3]) - kInset - h;
  return Box{x, y, x + w, y + h};
}

void DrawLegend(ScreenCanvas& canvas,
                const DrawingSettings& drawing,
                const std::vector<OverlayCurve>& curves,
                const DiagramContent& content) {
  const std::vector<LegendEntry> entries = LegendEntries(curves);
  if (entries.empty()) return;
  const std::array<double, 4> plot = PlotBox(canvas, drawing);
  const double room = plot[2] - plot[0] - 2 * kInset - 2 * kPad;
  std::int32_t width = 0, lines = 0;
  for (const LegendEntry& e : entries) {
    const auto [w, n] = EntrySize(e, room);
    width = std::max(width, w);
    lines += n;
  }
  width += 2 * kPad;
  const std::int32_t height = lines * kRow + 2 * kPad - 1;
  const Corner corner = LegendCorner(canvas, drawing, curves, content, width, height);
  const Box box = LegendBox(plot, corner, width, height);

  DrawingSurface& device = canvas.Device();
  device.SelectPen(Pen{PenStyle::Solid, 1, kLegendBorder});
  device.SelectBrush(Brush{drawing.backgroundColour, false});
  device.Rectangle(box);
  LogicalFont font;
  font.height = -kFontHeight;
  font.faceName = std::string(ScreenCanvas::kPrintFace);
  device.SelectFont(font);
  const auto sample = [&](const OverlayStyle& style, double x, double y, double length) {
    device.SelectPen(Pen{PenStyle::Solid, 1, style.colour});
    DrawDashed(device, {{x, y}, {x + length, y}}, style.dash);
  };
  std::int32_t y = box.top + kPad;
  for (const LegendEntry& e : entries) {
    const Colour colour = e.styles.front().colour;
    device.SetTextColor(colour);
    const double middle = y + 6;
    double x = box.left + kPad;
    if (e.members.empty()) {
      sample(e.styles.front(), x, middle, kSample);
      device.TextOut({Nearest(x) + kSample + 3, y}, e.text, TextAlign::Left);
    } else {
      device.TextOut({Nearest(x), y}, e.text, TextAlign::Left);
      const std::vector<MemberPlace> places = MemberPlaces(e, room);
      for (std::size_t m = 0; m < e.members.size(); ++m) {
        const double mx = x + places[m].x;
        const std::int32_t my = y + places[m].line * kRow;
        sample(e.styles[m], mx, my + 6, kMemberSample);
        device.TextOut({Nearest(mx + kMemberSample + 2), my}, e.members[m], TextAlign::Left);
      }
      y += places.back().line * kRow;
    }
    y += kRow;
  }
}

// Adds to count the points every two pixels along the pixel segment that lie in the box.
void CountAlong(const PointF& a, const PointF& b, const Box& box, double& count) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!std::isfinite(length)) return;
  const int steps = std::min(4000, static_cast<int>(length / 2) + 1);
  for (int i = 0; i <= steps; ++i) {
    const PointF p = Between(a, b, static_cast<double>(i) / steps);
    if (p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom) count += 1;
  }
}

}  // namespace

std::vector<LegendEntry> LegendEntries(const std::vector<OverlayCurve>& curves) {
  std::vector<LegendEntry> entries;
  std::vector<std::pair<OverlayKind, std::string>> keys;
  const std::vector<std::size_t> members = Members(curves);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const OverlayCurve& c = curves[i];
    if (!c.inLegend) continue;
    const OverlayStyle style = StyleOfCurve(c, members[i]);
    const bool grouped = c.kind != OverlayKind::Other && !c.group.empty();
    const std::pair<OverlayKind, std::string> key{c.kind, grouped ? c.group : c.label};
    std::size_t at =
        static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    if (!grouped || at == keys.size()) {
      at = keys.size();
      keys.push_back(key);
      entries.push_back(LegendEntry{key.second, {}, {}, {}});
    }
    LegendEntry& entry = entries[at];
    if (!grouped) {
      entry.styles.push_back(style);
      continue;
    }
    const std::string text =
        std::isnan(c.probability) ? c.label : FormatSignificant(c.probability, 4) + "%";
    if (std::find(entry.members.begin(), entry.members.end(), text) == entry.members.end()) {
      entry.members.push_back(text);
      entry.styles.push_back(style);
      entry.probabilities.push_back(c.probability);
    }
  }
  // The probabilities listed from the lowest up, as the lines lie from the lowest stress up.
  for (LegendEntry& e : entries) {
    if (e.members.empty()) continue;
    std::vector<std::size_t> order(e.members.size());
    for (std::size_t m = 0; m < order.size(); ++m) order[m] = m;
    std::stable_sort(order.begin(), order.end(), [&e](std::size_t a, std::size_t b) {
      return e.probabilities[a] < e.probabilities[b];
    });
    LegendEntry sorted{e.text, {}, {}, {}};
    for (const std::size_t m : order) {
      sorted.styles.push_back(e.styles[m]);
      sorted.members.push_back(e.members[m]);
      sorted.probabilities.push_back(e.probabilities[m]);
    }
    e = std::move(sorted);
  }
  return entries;
}

Corner LegendCorner(const ScreenCanvas& canvas,
                    const DrawingSettings& drawing,
                    const std::vector<OverlayCurve>& curves,
                    const DiagramContent& content,
                    std::int32_t width,
                    std::int32_t height) {
  const std::array<double, 4> plot = PlotBox(canvas, drawing);
  const Limits limits = LimitsOf(drawing);
  const auto pixel = [&](double life, double stress) {
    return PointF{canvas.PixelX(life), canvas.PixelY(stress)};
  };
  Corner best = Corner::LowerLeft;
  double fewest = 0;
  for (const Corner corner :
       {Corner::LowerLeft, Corner::LowerRight, Corner::UpperLeft, Corner::UpperRight}) {
    Box box = LegendBox(plot, corner, width, height);
    double count = 0;
    if (box.left < kEmblem[2] && box.right > kEmblem[0] && box.top < kEmblem[3] &&
        box.bottom > kEmblem[1]) {
      count += 1e9;
    }
    // A marker near the edge still shows under the box: the markers count a little beyond it.
    // A hidden specimen costs what a line hidden over the marker's size and more does.
    const Box near{box.left - 3, box.top - 3, box.right + 3, box.bottom + 3};
    for (const DiagramPoint& m : content.markers) {
      const PointF p = pixel(m.life, m.stress);
      if (p.x >= near.left && p.x <= near.right && p.y >= near.top && p.y <= near.bottom) {
        count += kMarkerWeight;
      }
    }
    for (const CurveSegment& s : content.curves) {
      double x1 = s.fromLife, y1 = s.fromStress, x2 = s.toLife, y2 = s.toStress;
      if (!std::isfinite(x1 + y1 + x2 + y2) || !Clip(limits, x1, y1, x2, y2)) continue;
      CountAlong(pixel(x1, y1), pixel(x2, y2), box, count);
    }
    for (const OverlayCurve& c : curves) {
      for (const Run& run : PixelRuns(canvas, limits, c)) {
        for (std::size_t i = 1; i < run.points.size(); ++i) {
          CountAlong(run.points[i - 1], run.points[i], box, count);
        }
      }
    }
    if (corner == Corner::LowerLeft || count < fewest) {
      best = corner;
      fewest = count;
    }
  }
  return best;
}

DiagramContent DiagramContentOf(const TestDataSet& data,
                                const AnalysisSettings& settings,
                                const DrawingSettings& drawing,
                                const FitResult& result) {
  DiagramContent content;
  const bool doubleLog = IsDoubleLog(settings.axisName);
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    content.markers.push_back(
        {data.brokenCyclesLog[i], doubleLog ? data.brokenStressLog[i] : data.brokenStress[i]});
  }
  for (std::int32_t j = 1; j <= data.runOutCount; ++j) {
    content.markers.push_back(
        {data.runOutCyclesLog[j], doubleLog ? data.runOutStressLog[j] : data.runOutStress[j]});
  }
  if (result.coefA == 0 && result.coefB == 0) return content;
  CurveTrace trace;
  content.curves = SampleRegressionCurve(data, settings, drawing, result, trace);
  if (!settings.psnEnabled) return content;
  AnalysisSettings psn = settings;
  for (const double z : result.psnCoefficients) {
    psn.psnCoefficient = z;
    const std::vector<CurveSegment> curve = SamplePsnCurve(data, psn, drawing, result, trace);
    content.curves.insert(content.curves.end(), curve.begin(), curve.end());
  }
  return content;
}

void DrawStatisticsOverlay(ScreenCanvas& canvas,
                           const DrawingSettings& drawing,
                           const std::vector<OverlayCurve>& curves,
                           const DiagramContent& content) {
  if (curves.empty()) return;
  const Limits limits = LimitsOf(drawing);
  const std::vector<std::size_t> members = Members(curves);
  DrawingSurface& device = canvas.Device();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const OverlayStyle style = StyleOfCurve(curves[i], members[i]);
    device.SelectPen(Pen{PenStyle::Solid, 1, style.colour});
    for (const Run& run : PixelRuns(canvas, limits, curves[i])) {
      DrawDashed(device, run.points, run.tested ? style.dash : ExtrapolationDash());
    }
  }
  DrawLegend(canvas, drawing, curves, content);
}

}  // namespace sn
