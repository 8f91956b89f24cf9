// The diagram as SVG, PDF and high-resolution PNG: the screen canvas's picture drawn once more,
// scaled as a whole, at the metafile's physical size of 138 mm x 100 mm. Qt 6 Gui and Svg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <string_view>

#include "core/UserInterface.h"
#include "render/CanvasRecorder.h"

namespace sn {

// The physical size of the exported diagram, as the metafile's frame.
inline constexpr double kDiagramWidthMm = 138.0;
inline constexpr double kDiagramHeightMm = 100.0;
// Resolution of a high-resolution PNG unless another is asked for, and the accepted range.
inline constexpr int kDefaultPngDpi = 300;
inline constexpr int kMinPngDpi = 24;
inline constexpr int kMaxPngDpi = 1200;

// The picture as an SVG document: lines, markers and figures as vector elements, the labels as
// text elements.
QByteArray DiagramSvg(const CanvasPicture& picture);
// The picture as a one-page PDF of 138 mm x 100 mm, its texts as searchable text.
QByteArray DiagramPdf(const CanvasPicture& picture);
// The picture drawn at dpi pixels per inch over 138 mm x 100 mm (300 dpi: 1630 x 1181 pixels).
QImage DiagramImage(const CanvasPicture& picture, int dpi);
// Writes bytes as the whole file at path through SaveFileContents (output/FileReplace.h): an
// earlier file is replaced only once the new one is complete. On failure shows
// "作成に失敗しました。" with the path and the cause and returns false; empty bytes (nothing
// could be made) are a failure too.
bool WriteExportFile(const std::string& path, const QByteArray& bytes, UserInterface& ui);

}  // namespace sn
