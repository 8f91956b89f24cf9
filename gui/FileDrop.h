// Files dropped onto a window: accepted when they are local files, handed on in their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace sn::gui {

// Lets window accept dropped local files; open receives their paths in the order dropped, after
// the drop event has returned (a queued call), so that the dragging program is not held up by
// what opening them shows.
void AcceptFileDrops(QWidget* window, std::function<void(const std::vector<std::string>&)> open);

}  // namespace sn::gui
