// The delimited-text reader of the importer: encodings, delimiters, quoted fields, line ends.
// This file has no dependencies beyond the C++ standard library and the C library's iconv.
#include "importer/DelimitedText.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/InputFile.h"

namespace sn {
namespace {

// Lines looked at to detect the delimiter.
constexpr int kDetectLines = 20;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The byte-order marks of UTF-8, UTF-16 little-endian and UTF-16 big-endian, as they stand at the
// start of the bytes.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Walks the bytes once: each lead byte must be followed by exactly its count of continuation bytes
// (10xxxxxx), and the decoded value is then checked; empty bytes are valid.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= s.size()) {
      // memcpy reads eight bytes without an aligned load; the mask tests the high bit of all
      // eight, so one non-ASCII byte ends the fast run and the byte-wise path below resumes at
      // that position.
      std::uint64_t word = 0;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end fails: with 5 bytes and a three-byte lead at i = 3, i + 2 = 5
    // is past the last index.
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// Encodes one code point as one to four bytes; U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, that is
// C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// An odd byte count fails. A high surrogate must be followed by a low one: D83D DE00 gives 0x10000
// + (0x3D << 10) + 0x200 = 0x1F600. A lone low surrogate fails. On failure text keeps what was
// decoded so far.
bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& text) {
  if (bytes.size() % 2 != 0) return false;
  text.clear();
  text.reserve(bytes.size());
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF) {
      // The low unit needs bytes i + 2 and i + 3.
      if (i + 3 >= bytes.size()) return false;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      // Together with the loop's own step this passes over both units of the pair.
      i += 2;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return false;
    }
    AppendUtf8(text, code);
  }
  return true;
}

// The descriptor lives in a heap iconv_t so that unique_ptr can own it and iconv_close runs on
// every return path.
struct IconvCloser {
  void operator()(iconv_t* cd) const {
    iconv_close(*cd);
    delete cd;
  }
};

// Code page 932 through the C library's converter; false at the first invalid sequence.
bool DecodeCp932(std::string_view bytes, std::string& text) {
  const iconv_t raw = iconv_open("UTF-8", "CP932");
  if (raw == reinterpret_cast<iconv_t>(-1)) return false;
  const std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(raw));
  // A first guess at the output size; each E2BIG doubles it, and the final resize trims it to what
  // was written.
  text.assign(bytes.size() * 3 / 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t written = 0;
  while (inLeft > 0) {
    // out is taken afresh on every pass because the resize below may move the string's buffer.
    char* out = text.data() + written;
    std::size_t outLeft = text.size() - written;
    // iconv advances in and out and lowers inLeft and outLeft; written is taken from outLeft
    // before any resize. Any failure other than a full output buffer, such as an invalid or
    // truncated sequence, ends the decoding with false.
    const std::size_t r = iconv(*cd, &in, &inLeft, &out, &outLeft);
    written = text.size() - outLeft;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) return false;
    text.resize(text.size() * 2);
  }
  text.resize(written);
  return true;
}

// Whether c separates fields under the delimiter.
bool IsSeparator(char c, Delimiter d) {
  switch (d) {
    case Delimiter::Comma:
      return c == ',';
    case Delimiter::Semicolon:
      return c == ';';
    case Delimiter::Tab:
      return c == '\t';
    // With blanks, a tab separates as a space does.
    case Delimiter::Blanks:
      return c == ' ' || c == '\t';
  }
  return false;
}

}  // namespace

// Both marks give Utf16; DecodeText finds the byte order. Empty bytes count as valid UTF-8.
TextEncoding DetectEncoding(std::string_view bytes) {
  if (StartsWith(bytes, kUtf8Bom)) return TextEncoding::Utf8;
  if (StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom)) {
    return TextEncoding::Utf16;
  }
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

bool DecodeText(std::string_view bytes,
                TextEncoding encoding,
                std::string& text,
                std::string& error) {
  bool ok = false;
  switch (encoding) {
    case TextEncoding::Utf8:
      if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
      ok = IsValidUtf8(bytes);
      if (ok) text.assign(bytes);
      break;
    case TextEncoding::Utf16: {
      // Without the big-endian mark the units are read little-endian, also when there is no mark
      // at all.
      const bool bigEndian = StartsWith(bytes, kUtf16BeBom);
      if (bigEndian || StartsWith(bytes, kUtf16LeBom)) bytes.remove_prefix(2);
      ok = DecodeUtf16(bytes, bigEndian, text);
      break;
    }
    case TextEncoding::Cp932:
      ok = DecodeCp932(bytes, text);
      break;
  }
  if (!ok) {
    // ParseDelimitedBytes adds the path to this message.
    error = std::string("文字コード ") + EncodingName(encoding) + " として読めない文字があります。";
  }
  return ok;
}

// Counts, for each line that has content, whether a tab, semicolon or comma stands outside quotes.
// A quote toggles across line ends, so a quoted field that spans lines counts as one line.
// Counting stops after 20 such lines.
Delimiter DetectDelimiter(std::string_view text) {
  int lines = 0;
  int withTab = 0;
  int withSemicolon = 0;
  int withComma = 0;
  bool tab = false;
  bool semicolon = false;
  bool comma = false;
  bool content = false;
  bool quoted = false;
  auto endLine = [&] {
    if (!content) return;
    ++lines;
    withTab += tab;
    withSemicolon += semicolon;
    withComma += comma;
    tab = semicolon = comma = content = false;
  };
  for (std::size_t i = 0; i < text.size() && lines < kDetectLines; ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') {
      endLine();
      continue;
    }
    // A line of spaces alone has no content and is not counted.
    if (c != ' ') content = true;
    tab = tab || c == '\t';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  endLine();
  // Nearly every line: a title line above the table may lack the delimiter.
  auto nearlyAll = [lines](int with) { return with > 0 && 10 * with >= 8 * lines; };
  if (nearlyAll(withTab)) return Delimiter::Tab;
  if (nearlyAll(withSemicolon)) return Delimiter::Semicolon;
  if (nearlyAll(withComma)) return Delimiter::Comma;
  return Delimiter::Blanks;
}

// rowNumbers keeps the 1-based line on which each row starts, which differs from the row's index
// once a quoted field spans lines.
ImportTable SplitDelimited(std::string_view text, Delimiter delimiter) {
  ImportTable table;
  std::vector<std::string> row;
  std::string cell;
  std::int64_t line = 1;
  std::int64_t rowStart = 1;
  bool rowHasCell = false;  // blanks as delimiter: a cell has begun on this row
  bool inCell = false;      // blanks as delimiter: inside a cell
  auto endCell = [&] {
    row.push_back(std::move(cell));
    cell.clear();
  };
  std::size_t width = 0;  // cells of the last row: room for the next
  auto endRow = [&] {
    // Other delimiters always close the last cell, so "a,b," yields three cells, the last empty.
    // With blanks, trailing blanks add no cell.
    if (delimiter != Delimiter::Blanks || inCell) endCell();
    width = row.size();
    table.rows.push_back(std::move(row));
    table.rowNumbers.push_back(rowStart);
    // row has been moved from; it gets a fresh vector with room for the width of the last row.
    row = std::vector<std::string>();
    row.reserve(width);
    rowHasCell = inCell = false;
  };
  // The characters that end a run of plain ones.
  std::array<bool, 256> stops{};
  // Built once per call, so the plain-run scan below costs one table lookup per byte.
  for (int c = 0; c < 256; ++c) {
    stops[static_cast<std::size_t>(c)] =
        c == '\r' || c == '\n' || c == '"' || IsSeparator(static_cast<char>(c), delimiter);
  }
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    // A quote opens a field only where a cell begins; in ab"c it is a plain character. Text after
    // the closing quote joins the same cell: "a"b gives ab.
    if (c == '"' && cell.empty() && (delimiter != Delimiter::Blanks || !inCell)) {
      // A quoted field: up to the closing quote; "" is one quote.
      inCell = rowHasCell = true;
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Line ends stay in the cell. LF counts a line, and CR counts only when no LF follows, so
        // CR LF counts once. A quote that is never closed runs to the end of the text.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
        cell += text[i++];
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      endRow();
      // CR LF is consumed as one line end.
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      rowStart = ++line;
      continue;
    }
    if (IsSeparator(c, delimiter)) {
      if (delimiter == Delimiter::Blanks) {
        // A run of blanks closes the cell only once, and blanks before the first cell close
        // nothing.
        if (inCell) endCell();
        inCell = false;
      } else {
        endCell();
      }
      ++i;
      continue;
    }
    // The plain characters up to the next separator, quote or line end, at once.
    inCell = rowHasCell = true;
    std::size_t end = i + 1;
    while (end < n && !stops[static_cast<unsigned char>(text[end])]) ++end;
    cell.append(text.data() + i, end - i);
    i = end;
  }
  // A last line without a line end still becomes a row. Text ending in a line end adds no empty
  // row, and empty text gives an empty table.
  if (!row.empty() || !cell.empty() || inCell) endRow();
  return table;
}

bool ParseDelimitedBytes(std::string bytes,
                         const std::string& path,
                         ImportSettings& settings,
                         bool detect,
                         ImportTable& table,
                         std::string& error) {
  // Delimiter detection needs the decoded text, and table detection needs the split table, so the
  // steps run in this order.
  if (detect) settings.encoding = DetectEncoding(bytes);
  std::string text;
  if (detect && settings.encoding == TextEncoding::Utf8 && !StartsWith(bytes, kUtf8Bom)) {
    // Detection has found the bytes valid UTF-8: they are the text.
    text = std::move(bytes);
  } else if (!DecodeText(bytes, settings.encoding, text, error)) {
    error += "\n\r" + path;
    return false;
  }
  // Frees the raw bytes before the table is built. After a move they may be in any state, so they
  // are reassigned.
  bytes = std::string();
  if (detect) settings.delimiter = DetectDelimiter(text);
  table = SplitDelimited(text, settings.delimiter);
  if (detect) DetectTableSettings(table, settings);
  return true;
}

bool ReadDelimitedBytes(const std::string& path,
                        std::string& bytes,
                        std::string& error,
                        InputDigest* digest) {
  // One read as the bytes come, so that a pipe is read too; a device is refused.
  return ReadWholeFile(path, kMaxTextFileBytes, "ファイルが大きすぎます (200 MB まで)。\n\r" + path,
                       bytes, error, digest);
}

bool ReadDelimitedFile(const std::string& path,
                       ImportSettings& settings,
                       bool detect,
                       ImportTable& table,
                       std::string& error,
                       InputDigest* digest) {
  std::string bytes;
  if (!ReadDelimitedBytes(path, bytes, error, digest)) return false;
  // The bytes are moved on, so a single copy of the file's contents is held.
  return ParseDelimitedBytes(std::move(bytes), path, settings, detect, table, error);
}

}  // namespace sn
