// A recording device context for enhanced metafiles: the object-handle table, selection and
// deletion of pens, brushes and fonts, and the drawing operations, each appended as a record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/DrawingSurface.h"

namespace sn {

class EmfDeviceContext {
 public:
  // Starts a metafile whose frame is frameHundredthsMm (0.01 mm units). The reference device
  // is 1600 x 1200 pixels on 400 x 300 mm: a pixel is 0.25 mm.
  explicit EmfDeviceContext(const Box& frameHundredthsMm);

  // Object creation records the object in the lowest free slot of the handle table and returns
  // its handle (1, 2, ...); deletion frees the slot.
  std::uint32_t CreatePen(PenStyle style, std::int32_t width, Colour colour);
  std::uint32_t CreateBrush(const Brush& brush);
  std::uint32_t CreateFontIndirect(const LogicalFont& font);
  void SelectObject(std::uint32_t handle);
  void DeleteObject(std::uint32_t handle);

  void SetMapMode(std::uint32_t mode);
  void SetBkMode(std::uint32_t mode);
  void SetTextAlign(std::uint32_t align);
  void SetTextColor(Colour colour);

  void MoveToEx(Point p);
  void LineTo(Point p);
  void Polygon(std::span<const Point> points);
  void Rectangle(const Box& box);
  void Ellipse(const Box& box);
  // Text in code page 932 with one advance per byte, in logical units.
  void TextOutA(Point p, std::string_view bytes, std::span<const std::int32_t> advances);

  // Appends the end record and returns the whole file, its header completed with the bounds
  // of the drawing, the byte and record counts and the size of the handle table. Nothing may be
  // recorded afterwards.
  std::string Close();

  // Objects created and not yet deleted.
  std::size_t LiveObjects() const;

  // True once a record could not be built (libUEMF returned none): the file would be unsound.
  bool Failed() const { return failed_; }

 private:
  std::uint32_t AllocateHandle();
  void Append(const std::string& record);
  void Include(Point logical);
  Box DeviceBox(std::span<const Point> points) const;

  Box frame_;
  std::vector<bool> handles_;  // slot 0 stands for the metafile itself
  std::uint16_t handlePeak_{1};
  std::string records_;
  std::uint32_t recordCount_{0};
  std::uint32_t mapMode_{1};
  bool hasBounds_{false};
  bool failed_{false};
  Box bounds_{};
};

}  // namespace sn
