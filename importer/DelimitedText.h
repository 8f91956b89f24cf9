// The delimited-text reader of the importer: encodings, delimiters, quoted fields, line ends.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <string>
#include <string_view>

#include "core/InputFile.h"
#include "importer/ImportSettings.h"
#include "importer/ImportTable.h"

namespace sn {

// The encoding of bytes: by a UTF-8 or UTF-16 byte-order mark, else UTF-8 if the bytes are
// valid UTF-8, else the Japanese code page 932.
TextEncoding DetectEncoding(std::string_view bytes);

// The bytes as UTF-8 without a byte-order mark; false with error set if they are not valid in
// the encoding.
bool DecodeText(std::string_view bytes,
                TextEncoding encoding,
                std::string& text,
                std::string& error);

// The delimiter of the first lines of text: tab, semicolon or comma if it stands on nearly
// every one of them (in this order of preference, so that decimal commas between semicolons
// do not count), else blanks.
Delimiter DetectDelimiter(std::string_view text);

// Splits UTF-8 text into rows and cells. Lines end at LF, CR LF or CR; a field that begins with
// a double quote runs to the closing quote, may hold delimiters and line ends, and writes a
// quote as two. Blanks as delimiter: runs of spaces and tabs separate, leading ones are dropped.
ImportTable SplitDelimited(std::string_view text, Delimiter delimiter);

// Reads the file at path. With detect, sets settings.encoding and settings.delimiter from the
// bytes first, then the table's settings (DetectTableSettings); without, uses settings as
// given. False with error (Japanese, naming the file) if the file names a device, cannot be
// read or decoded. The file is read once as its bytes come (a pipe too); with digest, their
// size and SHA-256 are set there.
bool ReadDelimitedFile(const std::string& path,
                       ImportSettings& settings,
                       bool detect,
                       ImportTable& table,
                       std::string& error,
                       InputDigest* digest = nullptr);

// ReadDelimitedFile in two steps, for a caller that parses the bytes of one read more than once:
// the file's bytes (limited to kMaxTextFileBytes), then their table. path only names the file in
// error.
bool ReadDelimitedBytes(const std::string& path,
                        std::string& bytes,
                        std::string& error,
                        InputDigest* digest = nullptr);
bool ParseDelimitedBytes(std::string bytes,
                         const std::string& path,
                         ImportSettings& settings,
                         bool detect,
                         ImportTable& table,
                         std::string& error);

// The largest text file the importer reads, in bytes.
inline constexpr std::uintmax_t kMaxTextFileBytes = std::uintmax_t{200} << 20;

}  // namespace sn
