// The line scanner of the reader: a line's end, its digits and run-out marks, and its first two
// fields (stress and cycles), for a line that lies wholly in the read buffer and for one that
// straddles two reads. The files come in the Japanese code page (Shift-JIS).
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sn {

// Longest stress or cycles field that is kept for conversion. No decimal number of any sense is
// longer; the cap keeps a binary or runaway file from growing a field without bound.
inline constexpr std::size_t kMaxFieldLength = 4096;

// The number of fields of a line that the reader takes: stress and cycles.
inline constexpr int kFields = 2;

// Where the field split of a line stands between two pieces of its text.
enum class TokenState { Start, InField, AfterBlank, AfterComma };

// True when a character between begin and end is none that a decimal number holds.
bool HasForeignChar(const char* begin, const char* end);

// The text of a stress or cycles field as the checks see it.
struct FieldText {
  std::string_view text;  // the field as read, up to kMaxFieldLength characters or more
  bool tooLong{false};    // the field was longer than kMaxFieldLength
  bool foreign{false};    // the field holds a character that no decimal number holds; a view
                          // of the whole field leaves it to the checks to look at the text
};

// A line that lies wholly in the read buffer: its classification, and its fields as views into
// the buffer.
struct WholeLine {
  bool hasDigit{false};
  bool hasRunOutMark{false};
  FieldText fields[kFields];
};

// Reads the line from begin to the first CR or LF (or end) into line and returns its end.
const char* ReadWholeLine(const char* begin, const char* end, WholeLine& line);

// One line of the file as far as it has been read, for a line that straddles two reads: the
// flags that classify it and the texts of its first two fields (stress and cycles).
class LineState {
 public:
  void Reset();

  // Takes the text from begin up to the next CR or LF or to end, whichever comes first, and
  // returns where it stopped.
  const char* Feed(const char* begin, const char* end);

  bool HasDigit() const { return hasDigit_; }
  bool HasRunOutMark() const { return hasRunOutMark_; }
  FieldText FieldAt(int index) const {
    const Field& f = fields_[index];
    return {f.text, f.tooLong, f.foreign};
  }

 private:
  struct Field {
    std::string text;     // the field as read, up to kMaxFieldLength characters
    bool tooLong{false};  // the field was longer than kMaxFieldLength
    bool foreign{false};  // the field holds a character that no decimal number holds
  };

  static void Append(Field& field, const char* begin, const char* end);

  bool hasDigit_{false};
  bool hasRunOutMark_{false};
  bool pendingLead_{false};
  TokenState tokenState_{TokenState::Start};
  int fieldCount_{0};
  Field fields_[kFields];
};

}  // namespace sn
