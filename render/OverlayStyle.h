// The one palette of the overlays beyond the standard: a colour per kind of line and a dash
// pattern per member of a kind, chosen to stay apart when printed in grey. Standard library and
// core only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Records.h"

namespace sn {

// What an overlay line shows. The kind fixes its colour, so the same statistic always has the
// same colour whichever other overlays are on.
enum class OverlayKind {
  Other,            // a producer's own colour and the plain dash
  MlCurve,          // censored ML curve of one failure probability
  LeastSquares,     // least-squares line of the broken specimens alone
  ConfidenceBound,  // confidence band of the standard's line
  PredictionBound,  // prediction band
  ToleranceBound,   // tolerance band
  FatigueStrength,  // fatigue strength at the limit life, one line per failure probability
  Series,           // a further test series drawn beside the analysed one
};

// Lengths along the line in canvas pixels: drawn, left out, drawn, ... (an even count).
struct DashPattern {
  std::array<double, 6> lengths{};
  std::size_t count{0};
  std::span<const double> Lengths() const { return {lengths.data(), count}; }
  double Period() const;
  friend bool operator==(const DashPattern&, const DashPattern&) = default;
};

// The patterns the members of a kind take in turn (the first probability or series the first):
// enough for the nine probabilities of the widest P-S-N option and eight series. None of them is
// the dotted pattern, which marks extrapolation.
inline constexpr std::size_t kDashPatternCount = 10;
DashPattern MemberDash(std::size_t member);
// Dots: where a line leaves the lives it stands on.
DashPattern ExtrapolationDash();

// Colour and dash of one line.
struct OverlayStyle {
  Colour colour{kBlack};  // 0x00BBGGRR
  DashPattern dash;
};

// The style of member `member` (0-based) of kind. Bands have one member; the probabilities of a
// kind and the series are numbered in the order they are drawn. Other keeps `own` as its colour.
OverlayStyle StyleOf(OverlayKind kind, std::size_t member, Colour own = kBlack);

// Up to eight series have colours of their own (the analysed series the first); further series
// repeat them.
inline constexpr std::size_t kSeriesColourCount = 8;
Colour SeriesColour(std::size_t series);

// Advance of text in the canvas's print face at a height of `pixels`, from the face's character
// widths: close enough to place labels and size the legend's box around what a surface prints.
double LabelTextWidth(std::string_view text, double pixels);

// Luminance of a colour as a grey print shows it, 0 (black) to 255 (white) (ITU-R BT.601).
double GreyLevel(Colour colour);

}  // namespace sn
