// The overlay palette: colours by kind, dash patterns by member.
#include "render/OverlayStyle.h"

namespace sn {
namespace {

// 0x00BBGGRR from red, green, blue.
constexpr Colour Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// The kinds' colours lie at least 25 grey levels apart wherever two kinds share a dash pattern
// (the bands each have a pattern of their own, so a grey print still tells every line apart).
constexpr Colour kMlColour = Rgb(170, 0, 0);                // dark red, grey 51
constexpr Colour kConfidenceColour = Rgb(0, 90, 230);       // blue, grey 79
constexpr Colour kPredictionColour = Rgb(0, 150, 50);       // green, grey 94
constexpr Colour kToleranceColour = Rgb(150, 50, 200);      // purple, grey 97
constexpr Colour kLeastSquaresColour = Rgb(110, 110, 110);  // grey 110
constexpr Colour kStrengthColour = Rgb(230, 140, 0);        // orange, grey 151

constexpr std::array<Colour, kSeriesColourCount> kSeriesColours = {
    Rgb(0, 0, 0),      Rgb(0, 90, 230),  Rgb(200, 30, 30),   Rgb(0, 150, 50),
    Rgb(150, 50, 200), Rgb(230, 140, 0), Rgb(120, 120, 120), Rgb(0, 170, 190)};

constexpr std::array<DashPattern, kDashPatternCount> kMemberDashes = {{
    {{6, 4}, 2},               // dashes
    {{12, 4}, 2},              // long dashes
    {{8, 3, 2, 3}, 4},         // dash and dot
    {{3, 3}, 2},               // short dashes
    {{8, 3, 2, 3, 2, 3}, 6},   // dash and two dots
    {{12, 3, 4, 3}, 4},        // long and short
    {{2, 2}, 2},               // fine dashes
    {{16, 4}, 2},              // very long dashes
    {{4, 2, 1, 2}, 4},         // short dash and dot
    {{12, 3, 4, 3, 4, 3}, 6},  // long and two short
}};

// Each band its own pattern, none of them the first: the ML median next to a band differs in
// colour and pattern.
std::size_t BandDash(OverlayKind kind) {
  switch (kind) {
    case OverlayKind::ConfidenceBound:
      return 1;
    case OverlayKind::PredictionBound:
      return 2;
    case OverlayKind::ToleranceBound:
      return 4;
    default:
      return 3;  // the least-squares line
  }
}

}  // namespace

double DashPattern::Period() const {
  double period = 0;
  for (const double length : Lengths()) period += length;
  return period;
}

DashPattern MemberDash(std::size_t member) { return kMemberDashes[member % kDashPatternCount]; }

DashPattern ExtrapolationDash() { return {{1, 3}, 2}; }

Colour SeriesColour(std::size_t series) { return kSeriesColours[series % kSeriesColourCount]; }

OverlayStyle StyleOf(OverlayKind kind, std::size_t member, Colour own) {
  switch (kind) {
    case OverlayKind::MlCurve:
      return {kMlColour, MemberDash(member)};
    case OverlayKind::FatigueStrength:
      return {kStrengthColour, MemberDash(member)};
    case OverlayKind::Series:
      return {SeriesColour(member), MemberDash(member)};
    case OverlayKind::ConfidenceBound:
      return {kConfidenceColour, MemberDash(BandDash(kind))};
    case OverlayKind::PredictionBound:
      return {kPredictionColour, MemberDash(BandDash(kind))};
    case OverlayKind::ToleranceBound:
      return {kToleranceColour, MemberDash(BandDash(kind))};
    case OverlayKind::LeastSquares:
      return {kLeastSquaresColour, MemberDash(BandDash(kind))};
    case OverlayKind::Other:
      break;
  }
  return {own, MemberDash(0)};
}

double LabelTextWidth(std::string_view text, double pixels) {
  double em = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Digits and what is not listed below are 0.556 em wide.
    if (c == '%') {
      em += 0.889;
    } else if (c == ' ' || c == '.' || c == ',' || c == '/' || c == '|' || c == 'i' || c == 'l' ||
               c == 'I') {
      em += 0.278;
    } else if (c == 'M' || c == 'W' || c == 'm' || c == 'w') {
      em += 0.833;
    } else if (c >= 'A' && c <= 'Z') {
      em += 0.667;
    } else {
      em += 0.556;
    }
  }
  return em * pixels;
}

double GreyLevel(Colour colour) {
  const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

}  // namespace sn
