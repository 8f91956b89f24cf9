// The program's icon: a falling S-N curve over data points, drawn at start.
#pragma once

#include <QIcon>

namespace sn::gui {

QIcon ProgramIcon();

}  // namespace sn::gui
