// The batch command's record of the texts drawn on the canvas.
#include "cli/Labels.h"

#include <cstdlib>
#include <string>

#include "core/Records.h"
#include "render/Diagram.h"

namespace sn::cli {

void LabelTap::Clear(Colour background) {
  texts_.clear();
  target_.Clear(background);
}

void LabelTap::TextOut(Point p, std::string_view text, TextAlign align) {
  texts_.push_back({p, std::string(text)});
  target_.TextOut(p, text, align);
}

std::vector<double> LabelTap::StressLabels(const ScreenCanvas& canvas,
                                           const DrawingSettings& drawing) const {
  // The frame prints every stress label at 1.2 x dx left of the plotting area, dx being 9 % of
  // the life span; the life labels lie below the plotting area.
  const double lifeSpan = drawing.lifeAxisUpper - drawing.lifeAxisLower;
  const double labelLife = drawing.lifeAxisLower - 1.2 * 0.09 * lifeSpan;
  const std::int32_t column = canvas.ToPixel(labelLife, drawing.stressAxisLower).x;
  std::vector<double> labels;
  for (const auto& t : texts_) {
    if (t.at.x != column || t.at.y >= kPlotTop + kPlotHeight) continue;
    char* end = nullptr;
    const double value = std::strtod(t.text.c_str(), &end);
    if (end != t.text.c_str()) labels.push_back(value);
  }
  return labels;
}

}  // namespace sn::cli
