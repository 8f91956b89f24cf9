// A recording device context for enhanced metafiles.
#include "render/EmfDeviceContext.h"

#include <algorithm>
#include <cmath>

#include "render/UemfRecords.h"

namespace sn {
namespace {

constexpr EmrReferenceDevice kDevice{1600, 1200, 400, 300};
// One pixel of the reference device is 400 mm / 1600 = 0.25 mm, that is 25 units of 0.01 mm;
// DeviceBox divides logical coordinates by it and TextOutA hands it to EmrExtTextOutA.
constexpr std::int32_t kHundredthsMmPerPixel = 25;

}  // namespace

// handles_ starts as {true}: slot 0 is taken for good, so the first object created gets handle 1,
// and handlePeak_ starts at 1 to count that slot.
EmfDeviceContext::EmfDeviceContext(const Box& frameHundredthsMm)
    : frame_(frameHundredthsMm), handles_(1, true) {}

std::uint32_t EmfDeviceContext::AllocateHandle() {
  // Searches from slot 1 for the lowest free slot; with none free, the handle is handles_.size()
  // and the table grows by one. Example: {true, true, false, true} reuses handle 2, while {true,
  // true} appends and returns 2.
  const auto free = std::find(handles_.begin() + 1, handles_.end(), false);
  const auto handle = static_cast<std::uint32_t>(free - handles_.begin());
  if (free == handles_.end()) {
    handles_.push_back(true);
  } else {
    *free = true;
  }
  // handlePeak_ is the largest table size ever needed (handle + 1), which Close writes into the
  // header; reusing a slot below the peak leaves it unchanged.
  handlePeak_ = std::max<std::uint16_t>(handlePeak_, static_cast<std::uint16_t>(handle + 1));
  return handle;
}

void EmfDeviceContext::Append(const std::string& record) {
  // A record libUEMF could not build leaves the file unsound; the export reports it.
  if (record.empty()) {
    failed_ = true;
    return;
  }
  records_ += record;
  ++recordCount_;
}

std::uint32_t EmfDeviceContext::CreatePen(PenStyle style, std::int32_t width, Colour colour) {
  const auto handle = AllocateHandle();
  Append(EmrCreatePen(handle, static_cast<std::uint32_t>(style), width, colour));
  return handle;
}

std::uint32_t EmfDeviceContext::CreateBrush(const Brush& brush) {
  const auto handle = AllocateHandle();
  Append(EmrCreateBrushIndirect(handle, brush.hollow ? kBrushNull : kBrushSolid, brush.colour));
  return handle;
}

std::uint32_t EmfDeviceContext::CreateFontIndirect(const LogicalFont& font) {
  const auto handle = AllocateHandle();
  EmrFontFields fields;
  fields.height = font.height;
  fields.escapement = font.escapement;
  fields.weight = font.weight;
  fields.italic = font.italic;
  fields.underline = font.underline;
  fields.faceName = font.faceName;
  Append(EmrExtCreateFontIndirectW(handle, fields));
  return handle;
}

void EmfDeviceContext::SelectObject(std::uint32_t handle) { Append(EmrSelectObject(handle)); }

void EmfDeviceContext::DeleteObject(std::uint32_t handle) {
  Append(EmrDeleteObject(handle));
  // The record is always appended, but only handles 1 to size - 1 free a slot; 0 and handles
  // beyond the table leave it untouched. A freed slot is the first one the next Create call
  // reuses.
  if (handle > 0 && handle < handles_.size()) handles_[handle] = false;
}

void EmfDeviceContext::SetMapMode(std::uint32_t mode) {
  // Kept because DeviceBox negates y only in MM_HIMETRIC; points recorded before this call are
  // measured with the initial mode 1.
  mapMode_ = mode;
  Append(EmrSetMapMode(mode));
}
void EmfDeviceContext::SetBkMode(std::uint32_t mode) { Append(EmrSetBkMode(mode)); }
void EmfDeviceContext::SetTextAlign(std::uint32_t align) { Append(EmrSetTextAlign(align)); }
void EmfDeviceContext::SetTextColor(Colour colour) { Append(EmrSetTextColor(colour)); }

void EmfDeviceContext::MoveToEx(Point p) { Append(EmrMoveToEx(p)); }

void EmfDeviceContext::LineTo(Point p) {
  // Only the end point widens the bounds; MoveToEx adds nothing, so a line's start counts only if
  // an earlier call included it.
  Include(p);
  Append(EmrLineTo(p));
}

void EmfDeviceContext::Polygon(std::span<const Point> points) {
  for (const auto& p : points) Include(p);
  // The polygon record carries its own device box; an empty span gives {0, 0, -1, -1}.
  Append(EmrPolygon(DeviceBox(points), points));
}

void EmfDeviceContext::Rectangle(const Box& box) {
  // The two opposite corners are enough for the bounds, as the box lies between them.
  Include({box.left, box.top});
  Include({box.right, box.bottom});
  Append(EmrRectangle(box));
}

void EmfDeviceContext::Ellipse(const Box& box) {
  Include({box.left, box.top});
  Include({box.right, box.bottom});
  Append(EmrEllipse(box));
}

void EmfDeviceContext::TextOutA(Point p,
                                std::string_view bytes,
                                std::span<const std::int32_t> advances) {
  Include(p);
  Append(EmrExtTextOutA(p, bytes, advances, static_cast<float>(kHundredthsMmPerPixel)));
}

// Device pixels of logical points: in MM_HIMETRIC a pixel is 25 units and y turns downwards.
Box EmfDeviceContext::DeviceBox(std::span<const Point> points) const {
  // Right below left marks an empty box, returned when points is empty.
  Box box{0, 0, -1, -1};
  bool first = true;
  for (const auto& p : points) {
    // Turned in double: the lowest 32-bit coordinate has no 32-bit negation.
    const double logicalY =
        mapMode_ == kMapModeHiMetric ? -static_cast<double>(p.y) : static_cast<double>(p.y);
    // floor rounds towards minus infinity: in MM_HIMETRIC (2123, -400) gives x = floor(84.92) = 84
    // and y = floor(400 / 25) = 16, and x = -10 gives -1, not 0.
    const auto x = static_cast<std::int32_t>(std::floor(p.x / double{kHundredthsMmPerPixel}));
    const auto y = static_cast<std::int32_t>(std::floor(logicalY / kHundredthsMmPerPixel));
    if (first) {
      // The first point seeds the box, so the empty {0, 0, -1, -1} never enters the min/max.
      box = {x, y, x, y};
      first = false;
    }
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

void EmfDeviceContext::Include(Point logical) {
  const Point one[] = {logical};
  // Each point becomes a one-pixel box merged into bounds_; the first one sets bounds_ outright.
  const Box b = DeviceBox(one);
  if (!hasBounds_) {
    bounds_ = b;
    hasBounds_ = true;
    return;
  }
  bounds_.left = std::min(bounds_.left, b.left);
  bounds_.top = std::min(bounds_.top, b.top);
  bounds_.right = std::max(bounds_.right, b.right);
  bounds_.bottom = std::max(bounds_.bottom, b.bottom);
}

std::string EmfDeviceContext::Close() {
  // The end record is appended first so that it is counted. The header is built afterwards because
  // it needs the final bounds, and the patched record count adds 1 for the header itself.
  Append(EmrEof());
  std::string file =
      EmrHeader(hasBounds_ ? bounds_ : Box{0, 0, -1, -1}, frame_, kDevice) + records_;
  EmrPatchHeader(file, recordCount_ + 1, handlePeak_);
  records_.clear();
  return file;
}

std::size_t EmfDeviceContext::LiveObjects() const {
  // Slot 0 is skipped: it is never freed and is not a created object.
  return static_cast<std::size_t>(std::count(handles_.begin() + 1, handles_.end(), true));
}

}  // namespace sn
