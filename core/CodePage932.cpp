// Conversion of the program's UTF-8 texts to the Japanese ANSI code page (Shift-JIS, 932).
#include "core/CodePage932.h"

#include <iconv.h>

#include <algorithm>
#include <array>

namespace sn {
namespace {

// Marks an undecodable byte; EncodeCodePage932 writes it as "?" and does not pass it to iconv.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the UTF-8 sequence at text[i], advancing i past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  // The high bits of the lead byte give the sequence length, from one to four bytes. For example,
  // for C3 A9 the test 0xC3 & 0xE0 == 0xC0 gives length 2 and code 0x03. The continuation byte
  // then gives (0x03 << 6) | 0x29 = 0xE9.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    // A stray continuation byte or a lead of 0xF8 or above is replaced.
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text consumes only its lead byte. The bytes after it are
  // then decoded afresh as characters of their own.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // A missing continuation byte likewise consumes only the lead byte.
      ++i;
      return kReplacement;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return code;
}

// Owns one conversion descriptor UTF-8 -> CP932.
class Converter {
 public:
  // iconv_open signals failure with (iconv_t)-1. Both Convert and the destructor test for it:
  // Convert then answers "?", and the destructor skips iconv_close.
  Converter() : descriptor_(iconv_open("CP932", "UTF-8")) {}
  ~Converter() {
    if (descriptor_ != reinterpret_cast<iconv_t>(-1)) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The code-page bytes of one character given as UTF-8, or "?" when it has none.
  std::string Convert(std::string_view character) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) return "?";
    // Resets the conversion state, so that nothing left from the previous character affects this
    // one.
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 8> in{};
    std::array<char, 8> out{};
    // Sequences from DecodeUtf8 have at most four bytes, so they fit the eight-byte input buffer.
    character.copy(in.data(), in.size());
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = character.size();
    std::size_t outLeft = out.size();
    // A conversion error, or input left unconverted, gives "?"; this covers a character with no
    // code-page-932 form.
    if (iconv(descriptor_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0) {
      return "?";
    }
    return std::string(out.data(), out.size() - outLeft);
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::vector<EncodedCharacter> EncodeCodePage932(std::string_view utf8) {
  std::vector<EncodedCharacter> characters;
  // A single descriptor serves the whole text, and each call opens a fresh one.
  Converter converter;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t code = DecodeUtf8(utf8, i);
    EncodedCharacter c{code, {}};
    if (code < 0x80) {
      c.bytes.assign(1, static_cast<char>(code));
    } else if (code == kReplacement) {
      c.bytes = "?";
    } else {
      // start..i spans exactly the bytes DecodeUtf8 consumed for this character.
      c.bytes = converter.Convert(utf8.substr(start, i - start));
    }
    characters.push_back(std::move(c));
  }
  return characters;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ToCodePage932(std::string_view utf8) {
  // An all-ASCII text skips decoding and iconv.
  if (IsAscii(utf8)) return std::string(utf8);
  std::string bytes;
  for (const auto& c : EncodeCodePage932(utf8)) bytes += c.bytes;
  return bytes;
}

std::size_t PrintColumns(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  std::size_t columns = 0;
  // A two-byte character counts two columns; an unconvertible one counts one, as its "?".
  for (const auto& c : EncodeCodePage932(utf8)) columns += c.bytes.size();
  return columns;
}

}  // namespace sn
