// The font of the windows' controls.
#pragma once

#include <QFont>

namespace sn::gui {

// A proportional Japanese gothic face at 9 points, with half-width katakana.
QFont WindowFont();

}  // namespace sn::gui
