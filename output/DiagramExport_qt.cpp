// SVG, PDF and high-resolution PNG of the diagram, drawn from the screen canvas's picture.
#include "output/DiagramExport_qt.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "output/BitmapFile.h"
#include "output/FileReplace.h"
#include "render/PainterSurface_qt.h"

namespace sn {
namespace {

constexpr double kMmPerInch = 25.4;

// SVG user units of a tenth of a millimetre: 1380 x 1000 for the whole diagram.
constexpr int kSvgUnitsPerMm = 10;

int PixelsAt(double mm, int dpi) { return static_cast<int>(std::lround(mm / kMmPerInch * dpi)); }

}  // namespace

QByteArray DiagramSvg(const CanvasPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSize size(static_cast<int>(kDiagramWidthMm * kSvgUnitsPerMm),
                   static_cast<int>(kDiagramHeightMm * kSvgUnitsPerMm));
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  // Ten units a millimetre: the document's width and height come out as 138 mm and 100 mm.
  generator.setResolution(static_cast<int>(std::lround(kSvgUnitsPerMm * kMmPerInch)));
  generator.setTitle(QStringLiteral("S-N diagram"));
  QPainter painter(&generator);
  DrawCanvasPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
  painter.end();
  return bytes;
}

QByteArray DiagramPdf(const CanvasPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(
      QPageLayout(QPageSize(QSizeF(kDiagramWidthMm, kDiagramHeightMm), QPageSize::Millimeter),
                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer.setResolution(1200);
  writer.setTitle(QStringLiteral("S-N diagram"));
  writer.setCreator(QStringLiteral("sncurve"));
  QPainter painter(&writer);
  DrawCanvasPicture(painter, QRectF(0, 0, writer.width(), writer.height()), picture);
  painter.end();
  return bytes;
}

QImage DiagramImage(const CanvasPicture& picture, int dpi) {
  QImage image(PixelsAt(kDiagramWidthMm, dpi), PixelsAt(kDiagramHeightMm, dpi),
               QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMmPerInch * 1000.0));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Thousands of markers: each size and sub-pixel place is drawn once and copied from there.
  DrawCanvasPicture(painter, QRectF(image.rect()), picture, true);
  painter.end();
  return image;
}

bool WriteExportFile(const std::string& path, const QByteArray& bytes, UserInterface& ui) {
  if (bytes.isEmpty()) {
    ReportWriteFailure(kMsgImageNotCreated, path, "出力を作成できませんでした｡", ui);
    return false;
  }
  return SaveFileContents(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
      kMsgImageNotCreated, ui);
}

}  // namespace sn
