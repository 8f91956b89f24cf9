// The workbook reader of the importer (.xlsx: a zip archive of XML parts), and the one entry
// that reads any importable file. Uses QtCore and libzip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/InputFile.h"
#include "importer/ImportSettings.h"
#include "importer/ImportTable.h"

namespace sn {

// A workbook whose parts unpack to more than this many bytes, or whose sheet has more rows, is
// refused: a small archive can unpack to gigabytes, and no fatigue test series is that long.
inline constexpr std::uint64_t kMaxWorkbookBytes = std::uint64_t{200} << 20;
inline constexpr std::int64_t kMaxWorkbookRows = 1'000'000;

// What the read workbook may hold in memory, whatever its size on the disk: the cells of the
// table (each row as wide as its last cell, as the table stores it, so one cell far to the right
// costs the whole row), the shared strings, and the bytes of all texts (each cell that repeats
// a shared string counts it again). A few megabytes of archive stay well under 300 MB.
inline constexpr std::int64_t kMaxWorkbookCells = 3'000'000;
inline constexpr std::int64_t kMaxSharedStrings = 1'000'000;
inline constexpr std::uint64_t kMaxWorkbookTextBytes = std::uint64_t{32} << 20;

// The last row number a sheet can have; a larger one is damage, not data.
inline constexpr std::int64_t kSheetRowLimit = 1'048'576;

struct WorkbookLimits {
  std::uint64_t bytes{kMaxWorkbookBytes};          // unpacked size of all parts read
  std::int64_t rows{kMaxWorkbookRows};             // rows of the sheet
  std::int64_t cells{kMaxWorkbookCells};           // cells of the table, empty ones included
  std::int64_t sharedStrings{kMaxSharedStrings};   // items of the shared-string table
  std::uint64_t textBytes{kMaxWorkbookTextBytes};  // bytes of shared strings and cell texts
};

// Reads the sheet settings.sheet (the first when empty) of the workbook at path into table:
// numbers as written, shared and inline strings, the cached values of formulas. With detect,
// then detects the table's settings. sheetNames, when given, receives the names of all sheets.
// False with error (Japanese, naming the file) for a damaged archive, a missing sheet or a
// workbook over the limits. The file is read once into memory (no more than limits.bytes of it);
// with digest, the size and SHA-256 of those bytes are set there.
bool ReadWorkbook(const std::string& path,
                  ImportSettings& settings,
                  bool detect,
                  ImportTable& table,
                  std::string& error,
                  std::vector<std::string>* sheetNames = nullptr,
                  const WorkbookLimits& limits = {},
                  InputDigest* digest = nullptr);

// Whether path names a workbook (by its extension .xlsx, any case).
bool IsWorkbookPath(const std::string& path);

// Reads a workbook or a delimited text file, by the extension of path. With digest, sets it to
// the size and SHA-256 of the bytes read.
bool ReadImportFile(const std::string& path,
                    ImportSettings& settings,
                    bool detect,
                    ImportTable& table,
                    std::string& error,
                    std::vector<std::string>* sheetNames = nullptr,
                    InputDigest* digest = nullptr);

}  // namespace sn
