// A drawing surface that paints nothing, for a run whose pixels nobody reads (a batch run that
// writes no image). Standard library and core only.
#pragma once

#include <span>
#include <string_view>

#include "render/DrawingSurface.h"

namespace sn {

// Every device operation is accepted and dropped. The drawers compute the diagram's records (the
// scale, the curve trace, the equation text) before they hand pixels to a surface, so a run on
// this surface leaves the records exactly as a run on the screen canvas does, at no painting
// cost.
class BlankSurface final : public DrawingSurface {
 public:
  void Clear(Colour /*background*/) override {}
  void SelectPen(const Pen& /*pen*/) override {}
  void SelectBrush(const Brush& /*brush*/) override {}
  void SelectFont(const LogicalFont& /*font*/) override {}
  void SetTextColor(Colour /*colour*/) override {}
  void MoveTo(Point /*p*/) override {}
  void LineTo(Point /*p*/) override {}
  void Polygon(std::span<const Point> /*points*/) override {}
  void Rectangle(const Box& /*box*/) override {}
  void Ellipse(const Box& /*box*/) override {}
  void TextOut(Point /*p*/, std::string_view /*text*/, TextAlign /*align*/) override {}
  bool KeepsFigures() const override { return false; }
};

}  // namespace sn
