// The diagram's colours and fonts as Qt's: one conversion for the QImage canvas, the QPainter
// surface and the windows' colour controls.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "core/Records.h"
#include "render/DrawingSurface.h"

namespace sn {

// 0x00BBGGRR as a QColor.
QColor ToQtColour(Colour colour);

// The installed face that stands for a face name of the diagram (the metric twins of Times New
// Roman and Arial); other names are passed on.
QString ToQtFamily(const std::string& face);

// The face (IPAGothic standing in for Japanese glyphs), size, weight and style of a logical font
// as a QFont without hinting. A negative height is the character (em) height in device units; a
// positive one the cell height, taken as the em height too; 0 gives 16. Each surface adds its own
// style strategy (outlines, or no anti-aliasing).
QFont ToQtFont(const LogicalFont& font);

}  // namespace sn
