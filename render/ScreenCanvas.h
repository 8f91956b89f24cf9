// The screen canvas of the S-N diagram: scaled line, box, circle and print operations in user
// coordinates on top of a pixel DrawingSurface. Standard library and core only.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Records.h"
#include "render/DeviceCoordinate.h"
#include "render/DrawingSurface.h"

namespace sn {

enum class FillStyle { Transparent, Solid };

// Maps user coordinates to the pixels of a DrawingSurface and draws with its device operations.
// SetScale fixes which user coordinates lie at the top-left and bottom-right corners of the
// client area; the mapping always follows the canvas's present pixel size, so a canvas made
// taller (status bar hidden) stretches every scaled item downwards while pixel-placed items stay.
// Every user coordinate goes to the nearest pixel, halves to even.
class ScreenCanvas {
 public:
  static constexpr std::int32_t kWidth = 389;              // client width in pixels
  static constexpr std::int32_t kHeight = 317;             // client height with the status bar
  static constexpr std::int32_t kHeightNoStatusBar = 334;  // client height without it

  explicit ScreenCanvas(DrawingSurface& device,
                        std::int32_t width = kWidth,
                        std::int32_t height = kHeight);

  // The pixel surface underneath, for the items the diagram places in pixels.
  DrawingSurface& Device() { return device_; }

  // A new client size in pixels; the user scale is kept and follows the new size.
  void Resize(std::int32_t width, std::int32_t height);
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // Fills the whole canvas with its background colour (white).
  void Clear();

  // (x1, y1) lies at the client area's top-left corner, (x2, y2) at its bottom-right corner;
  // with y1 > y2 the user y axis grows upwards.
  void SetScale(double x1, double y1, double x2, double y2);

  // Pixel of a user point, each coordinate to the nearest integer, halves to even.
  Point ToPixel(double x, double y) const;
  // Unrounded pixel position of a user point.
  double PixelX(double x) const;
  double PixelY(double y) const;

  // A line of the present draw width, in the foreground colour or in colour.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, Colour colour);
  // Outline of the axis-parallel box with corners (x1, y1) and (x2, y2), both corners included,
  // filled per the fill style.
  void Box(double x1, double y1, double x2, double y2, Colour colour);
  // The same box with its second corner given relative to the first.
  void BoxStep(double x1, double y1, double dx, double dy, Colour colour);
  // Circle about (x, y); the radius is in horizontal user units. Filled per the fill style.
  void Circle(double x, double y, double radius, Colour colour);

  void SetFillStyle(FillStyle style) { fillStyle_ = style; }
  FillStyle GetFillStyle() const { return fillStyle_; }
  void SetFillColour(Colour colour) { fillColour_ = colour; }
  Colour FillColour() const { return fillColour_; }
  // Width of scaled lines and outlines in pixels.
  void SetDrawWidth(std::int32_t pixels) { drawWidth_ = pixels; }
  std::int32_t DrawWidth() const { return drawWidth_; }
  void SetForeColour(Colour colour) { foreColour_ = colour; }
  Colour ForeColour() const { return foreColour_; }
  void SetBackColour(Colour colour) { backColour_ = colour; }
  Colour BackColour() const { return backColour_; }
  // Size of printed text in points (96 pixels per inch).
  void SetFontSize(double points) { fontSize_ = points; }
  double FontSize() const { return fontSize_; }

  // Text with its top-left corner at (x, y) in the canvas's own font and foreground colour.
  void PrintText(double x, double y, std::string_view text);
  // A number printed as the canvas prints numbers: a blank (or the minus sign) before it and a
  // blank after it, in the shortest general decimal form (120 -> " 120 ", -3 -> "-3 ").
  void PrintNumber(double x, double y, double value);

  // Face of the canvas's own print font.
  static constexpr std::string_view kPrintFace = "Arial";

 private:
  void SelectLinePen(Colour colour);
  void SelectFillBrush();

  DrawingSurface& device_;
  std::int32_t width_;
  std::int32_t height_;
  double scaleLeft_{0};
  double scaleTop_{0};
  double scaleWidth_{static_cast<double>(kWidth)};
  double scaleHeight_{static_cast<double>(kHeight)};
  FillStyle fillStyle_{FillStyle::Transparent};
  Colour fillColour_{kBlack};
  std::int32_t drawWidth_{1};
  Colour foreColour_{kBlack};
  Colour backColour_{kWhite};
  double fontSize_{10.0};
};

}  // namespace sn
