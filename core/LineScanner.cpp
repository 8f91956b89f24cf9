// The line scanner of the reader: eight ASCII bytes at a time where it can, byte by byte
// through the double-byte characters of the Japanese code page.
#include "core/LineScanner.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace sn {
namespace {

bool IsDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsNumberChar(unsigned char c) {
  return IsDecimalDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

// The files come in the Japanese code page (Shift-JIS), where only ASCII characters carry
// meaning: the second byte of a double-byte character may equal the code of R or r and must not
// turn a broken specimen with a Japanese comment into a run-out.
bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsShiftJisTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Eight bytes of text as one number, the first byte lowest, for looking at all eight at once.
std::uint64_t EightBytes(const char* p) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, sizeof w);
  } else {
    for (int k = 7; k >= 0; --k) w = (w << 8) | static_cast<unsigned char>(p[k]);
  }
  return w;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of w (all below 0x80) that equals c.
std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
  const std::uint64_t x = w ^ (kEachByte * c);
  return ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

// The high bit of each byte of w (all below 0x80) that is a digit 0-9.
std::uint64_t DigitBytes(std::uint64_t w) {
  return (w + kEachByte * (0x80 - '0')) & ~(w + kEachByte * (0x80 - '9' - 1)) & kHighBits;
}

// Finds the line end, the first CR or LF from p (or end), and notes digits and run-out marks on
// the way; lead tells that the byte before p opened a double-byte character. Bytes below 0x40
// (digits, blanks, comma, CR, LF) are never the second byte of a double-byte character.
const char* ScanLineMarks(const char* p, const char* end, bool& digit, bool& mark, bool& lead) {
  // Eight bytes at a time while they are all ASCII: no byte then opens or closes a double-byte
  // character. The first byte of 0x80 or above goes to the byte-wise loop below.
  if (!lead) {
    std::uint64_t digits = 0;
    std::uint64_t marks = 0;
    for (; end - p >= 8; p += 8) {
      const std::uint64_t w = EightBytes(p);
      if ((w & kHighBits) != 0) break;
      const std::uint64_t lineEnds = BytesEqual(w, '\r') | BytesEqual(w, '\n');
      // The bytes before the first line end, or all eight.
      const std::uint64_t before =
          lineEnds == 0 ? ~std::uint64_t{0} : (lineEnds & (0 - lineEnds)) - 1;
      digits |= DigitBytes(w) & before;
      marks |= (BytesEqual(w, 'R') | BytesEqual(w, 'r')) & before;
      if (lineEnds != 0) {
        digit = digit || digits != 0;
        mark = mark || marks != 0;
        return p + std::countr_zero(lineEnds) / 8;
      }
    }
    digit = digit || digits != 0;
    mark = mark || marks != 0;
  }
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x40) {
      if (c == '\r' || c == '\n') break;
      lead = false;
      digit = digit || IsDecimalDigit(c);
      continue;
    }
    if (lead) {
      lead = false;
      if (IsShiftJisTrail(c)) continue;
    }
    if (IsShiftJisLead(c)) {
      lead = true;
    } else if (c == 'R' || c == 'r') {
      mark = true;
    }
  }
  return p;
}

// Splits the text from p to end (no line end inside) into the line's first two fields, going on
// from state and fieldCount, and hands each piece of a field's text to append(index, begin, end).
// Fields are separated by a comma or by blanks, or by blanks around one comma; two commas enclose
// an empty field.
template <typename Append>
void SplitFields(
    const char* p, const char* end, TokenState& state, int& fieldCount, const Append& append) {
  while (p < end && fieldCount < kFields) {
    const auto c = static_cast<unsigned char>(*p);
    if (state != TokenState::InField) {
      if (IsBlank(c)) {
        ++p;
        continue;
      }
      if (c == ',') {
        if (state != TokenState::AfterBlank) ++fieldCount;  // an empty field before this comma
        state = TokenState::AfterComma;
        ++p;
        continue;
      }
      state = TokenState::InField;
    }
    const char* fieldEnd = p;
    while (fieldEnd < end && *fieldEnd != ',' && !IsBlank(static_cast<unsigned char>(*fieldEnd))) {
      ++fieldEnd;
    }
    append(fieldCount, p, fieldEnd);
    p = fieldEnd;
    if (p < end) {
      ++fieldCount;
      state = *p == ',' ? TokenState::AfterComma : TokenState::AfterBlank;
      ++p;
    }
  }
}

}  // namespace

bool HasForeignChar(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (!IsNumberChar(static_cast<unsigned char>(*p))) return true;
  }
  return false;
}

// Reads the line from begin to the first CR or LF (or end) into line and returns its end.
const char* ReadWholeLine(const char* begin, const char* end, WholeLine& line) {
  bool lead = false;
  line.hasDigit = false;
  line.hasRunOutMark = false;
  const char* const lineEnd = ScanLineMarks(begin, end, line.hasDigit, line.hasRunOutMark, lead);
  if (!line.hasDigit) return lineEnd;  // a skipped line: its fields are never read
  for (FieldText& f : line.fields) f = {};
  TokenState state = TokenState::Start;
  int fieldCount = 0;
  // From the start of a line each field is handed over in one piece.
  SplitFields(begin, lineEnd, state, fieldCount, [&line](int index, const char* b, const char* e) {
    FieldText& f = line.fields[index];
    assert(f.text.empty());
    const auto length = static_cast<std::size_t>(e - b);
    f.text = std::string_view(b, length);
    f.tooLong = length > kMaxFieldLength;
  });
  return lineEnd;
}

void LineState::Reset() {
  hasDigit_ = false;
  hasRunOutMark_ = false;
  pendingLead_ = false;
  tokenState_ = TokenState::Start;
  fieldCount_ = 0;
  for (Field& f : fields_) {
    f.text.clear();
    f.tooLong = false;
    f.foreign = false;
  }
}

const char* LineState::Feed(const char* begin, const char* end) {
  const char* lineEnd = ScanLineMarks(begin, end, hasDigit_, hasRunOutMark_, pendingLead_);
  SplitFields(begin, lineEnd, tokenState_, fieldCount_,
              [this](int index, const char* b, const char* e) { Append(fields_[index], b, e); });
  return lineEnd;
}

void LineState::Append(Field& field, const char* begin, const char* end) {
  if (!field.foreign) field.foreign = HasForeignChar(begin, end);
  const std::size_t room = kMaxFieldLength - field.text.size();
  const auto length = static_cast<std::size_t>(end - begin);
  if (length > room) field.tooLong = true;
  field.text.append(begin, length > room ? room : length);
}

}  // namespace sn
