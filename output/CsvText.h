// Fields of the comma-separated tables the program writes (curve points, statistics), and the
// form of their files.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Every CSV file the program writes is UTF-8 that begins with this byte-order mark and ends each
// line in CR LF: a spreadsheet program set up for Japanese reads a CSV file without the mark as
// CP932, and would garble every Japanese column name and text cell.
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// One field of a CSV line: the text as it is, or quoted (inner quotes doubled) when it holds a
// comma, a quote or a line break, so that a spreadsheet reads it back as one cell.
std::string CsvField(std::string_view text);

}  // namespace sn
