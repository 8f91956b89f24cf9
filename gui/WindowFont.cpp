// The font of the windows' controls.
#include "gui/WindowFont.h"

#include <QStringList>

namespace sn::gui {

QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
  font.setPointSize(9);
  return font;
}

}  // namespace sn::gui
