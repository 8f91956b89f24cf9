// A drawing surface that passes every call on and remembers the texts drawn since the last
// clear, so that the batch command can report the stress-axis labels as they were drawn.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/DrawingSurface.h"
#include "render/ScreenCanvas.h"

namespace sn {
struct DrawingSettings;
}  // namespace sn

namespace sn::cli {

class LabelTap : public DrawingSurface {
 public:
  explicit LabelTap(DrawingSurface& target) : target_(target) {}

  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override { target_.SelectPen(pen); }
  void SelectBrush(const Brush& brush) override { target_.SelectBrush(brush); }
  void SelectFont(const LogicalFont& font) override { target_.SelectFont(font); }
  void SetTextColor(Colour colour) override { target_.SetTextColor(colour); }
  void MoveTo(Point p) override { target_.MoveTo(p); }
  void LineTo(Point p) override { target_.LineTo(p); }
  void Polygon(std::span<const Point> points) override { target_.Polygon(points); }
  void Rectangle(const Box& box) override { target_.Rectangle(box); }
  void Ellipse(const Box& box) override { target_.Ellipse(box); }
  void TextOut(Point p, std::string_view text, TextAlign align) override;
  bool KeepsFigures() const override { return target_.KeepsFigures(); }
  void BeginFigureBatch() override { target_.BeginFigureBatch(); }
  void EndFigureBatch() override { target_.EndFigureBatch(); }

  // The stress-axis label values of the present picture, top to bottom in drawing order: the
  // numbers printed in the label column left of the plotting area, above its bottom edge.
  std::vector<double> StressLabels(const ScreenCanvas& canvas,
                                   const DrawingSettings& drawing) const;

 private:
  struct Text {
    Point at;
    std::string text;
  };
  DrawingSurface& target_;
  std::vector<Text> texts_;
};

}  // namespace sn::cli
