// Writing an output file so that a failure never leaves a half-written file in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/UserInterface.h"

namespace sn {

// Writes bytes as the whole content of the file at path, replacing an existing file only once
// the new content is complete: the bytes go to a temporary file in the same folder, which is
// flushed to the disk and then renamed over path. A symbolic link is written through: its
// target (at the end of a chain of links) receives the content and is created if it does not
// exist, and the link stays; a loop of links is refused. A path naming an existing device or
// pipe (not a regular file) is written directly. The temporary name is short (".sn" and eight
// random digits), so any name the system allows can be written. On failure returns false, removes
// the temporary file, leaves an existing file untouched and sets reason to a Japanese description
// of the cause (missing folder, no rights, disk full, ...).
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason);

// Hands the content of a file on piece by piece: every call appends its bytes.
using ByteSink = std::function<void(std::string_view)>;

// As ReplaceFileContents, with the content produced by produce, which passes it to its sink in
// pieces; the pieces are written through a small buffer, so a large file never lies in memory
// whole. After a write error the remaining pieces are dropped.
bool ReplaceFileWith(const std::string& path,
                     const std::function<void(const ByteSink&)>& produce,
                     std::string& reason);

// Writes bytes to the program's standard output, whole; a closed pipe is a failure (EPIPE), not
// the end of the program. False with reason set on failure.
bool WriteStandardOutput(std::string_view bytes, std::string& reason);

// A Japanese description of a system error number (errno), for messages.
std::string DescribeWriteError(int error);

// A failed save shown through ui: heading, then the path, then the cause, on lines of their own.
void ReportWriteFailure(std::string_view heading,
                        const std::string& path,
                        const std::string& reason,
                        UserInterface& ui);

// ReplaceFileContents with its failure reported through ReportWriteFailure; true when written.
bool SaveFileContents(const std::string& path,
                      std::string_view bytes,
                      std::string_view failureHeading,
                      UserInterface& ui);

}  // namespace sn
