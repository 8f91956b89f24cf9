// Fields of the comma-separated tables the program writes (curve points, statistics).
#pragma once

#include <string>
#include <string_view>

namespace sn {

// One field of a CSV line: the text as it is, or quoted (inner quotes doubled) when it holds a
// comma, a quote or a line break, so that a spreadsheet reads it back as one cell.
std::string CsvField(std::string_view text);

}  // namespace sn
