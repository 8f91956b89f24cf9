// The drawing surface that records an enhanced metafile: the S-N diagram drawn on it becomes a
// vector picture of fixed physical size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/DrawingSurface.h"
#include "render/EmfDeviceContext.h"

namespace sn {

// The metafile's frame: 138 mm x 100 mm in 0.01 mm.
inline constexpr Box kMetafileFrame{0, 0, 13800, 10000};

class EmfSurface final : public DrawingSurface {
 public:
  explicit EmfSurface(const Box& frameHundredthsMm = kMetafileFrame);

  // MM_HIMETRIC (3) makes a unit 0.01 mm with y upwards from the frame's top-left corner.
  void SetMapMode(std::uint32_t mode);

  // Each selection creates the object, selects it and deletes the one it replaces, so that at
  // most one pen, one brush and one font are alive.
  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogicalFont& font) override;
  void SetTextColor(Colour colour) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  // Text in code page 932 on a transparent background, its alignment set when it changes, with
  // the advance of every byte taken from the glyphs of the face that will show it.
  void TextOut(Point p, std::string_view text, TextAlign align) override;

  // Releases the pen, brush and font still selected, ends the recording and returns the file's
  // bytes. The surface records nothing afterwards.
  std::string Finish();

  // True when a record of the drawing could not be built; the finished file must not be used.
  bool Failed() const { return dc_.Failed(); }

 private:
  void Replace(std::optional<std::uint32_t>& current, std::uint32_t created);

  Box frame_;
  EmfDeviceContext dc_;
  std::optional<std::uint32_t> pen_;
  std::optional<std::uint32_t> brush_;
  std::optional<std::uint32_t> font_;
  LogicalFont fontValue_;
  std::uint32_t mapMode_{1};
  std::int32_t textAlign_{0};
  bool transparentText_{false};
  bool finished_{false};
};

// The advance of every byte of a text in code page 932, in the units of font.height, rounded so
// that the sum of the first k advances is the rounded width of the first characters: a double-
// byte character gives its advance to its first byte and 0 to its second.
std::vector<std::int32_t> ByteAdvances(const LogicalFont& font, std::string_view utf8Text);

}  // namespace sn
