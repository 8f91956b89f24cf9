// The diagram's colours and fonts as Qt's.
#include "render/QtConversions_qt.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace sn {

// Colour keeps red in its low byte, green in the next and blue in the third, and any top byte is
// dropped: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQtColour(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QString ToQtFamily(const std::string& face) {
  if (face == "Times New Roman") return QStringLiteral("Liberation Serif");
  if (face == "Arial") return QStringLiteral("Liberation Sans");
  return QString::fromStdString(face);
}

QFont ToQtFont(const LogicalFont& font) {
  QFont qfont;
  // IPAGothic comes second, so Qt uses it only for glyphs that the first family lacks.
  qfont.setFamilies(QStringList{ToQtFamily(font.faceName), QStringLiteral("IPAGothic")});
  // Height 0 gives 16 pixels, and -12 and 12 both give 12. Weight 0 gives 400, and other weights
  // are clamped to 1..1000.
  const int units = font.height == 0 ? 16 : std::abs(font.height);
  qfont.setPixelSize(std::max(units, 1));
  qfont.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setHintingPreference(QFont::PreferNoHinting);
  return qfont;
}

}  // namespace sn
