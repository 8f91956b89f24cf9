// Conversion of the program's UTF-8 texts to the Japanese ANSI code page (Shift-JIS, 932), in
// which the results file and the metafile's text records are written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sn {

// One character of a text: its Unicode code point and its bytes in code page 932 (one byte for
// ASCII and half-width katakana, two for the rest; "?" for a character the code page lacks).
struct EncodedCharacter {
  char32_t codePoint{0};
  std::string bytes;
};

// The characters of a UTF-8 text with their code-page-932 bytes. An invalid UTF-8 byte counts as
// one character U+FFFD, written "?".
std::vector<EncodedCharacter> EncodeCodePage932(std::string_view utf8);

// True when every byte is ASCII: such a text is the same in code page 932 and needs no
// conversion.
bool IsAscii(std::string_view text);

// The whole text in code page 932.
std::string ToCodePage932(std::string_view utf8);

// Width of a text in print columns: its byte count in code page 932.
std::size_t PrintColumns(std::string_view utf8);

}  // namespace sn
