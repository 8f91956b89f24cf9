// Writing an output file so that a failure never leaves a half-written file in its place.
#pragma once

#include <string>
#include <string_view>

namespace sn::out {

// Writes bytes as the whole content of the file at path, replacing an existing file only once
// the new content is complete: the bytes go to a temporary file in the same folder, which is
// flushed to the disk and then renamed over path. A path naming an existing device or pipe
// (not a regular file) is written directly. On failure returns false, removes the temporary
// file, leaves an existing file untouched and sets reason to a Japanese description of the
// cause (missing folder, no rights, disk full, ...).
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace sn::out
