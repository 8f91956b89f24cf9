// A QImage saved as an image file through the safe file replacement of output/FileReplace.h: a
// failed save leaves no partial file and an earlier file intact. Header only: Qt 6 Gui.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "core/UserInterface.h"
#include "output/FileReplace.h"

namespace sn {

// The bytes of image as a file of format ("PNG", "BMP", ...); nullopt when Qt cannot encode it.
inline std::optional<std::string> EncodedImage(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return std::nullopt;
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Encodes image in format and writes it at path as SaveFileContents does; a failure (of the
// encoding or of the write) is shown through ui under failureHeading. True when written.
inline bool SaveImageFile(const std::string& path,
                          const QImage& image,
                          const char* format,
                          std::string_view failureHeading,
                          UserInterface& ui) {
  const auto bytes = EncodedImage(image, format);
  if (!bytes) {
    ReportWriteFailure(failureHeading, path, "画像を符号化できませんでした｡", ui);
    return false;
  }
  return SaveFileContents(path, *bytes, failureHeading, ui);
}

}  // namespace sn
