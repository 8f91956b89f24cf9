// The reader of the test-result file, the Shell sorts and the numeric-text rule.
// This file has no dependencies beyond the C++ standard library.
#include "core/TestFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "core/Arithmetic.h"
#include "core/NumberText.h"

namespace sn {
namespace {

// A run-out at or below the lowest broken stress supports a fatigue-limit estimate only when it
// lasted at least this many cycles.
constexpr double kEstimateRunOutCycles = 5e6;
// The estimate (sigma_r + sigma_b) / 2 stands only if 1.05 times it reaches sigma_b.
constexpr double kEstimateFactor = 1.05;
// Size of one read from the file; lines may straddle two reads.
constexpr std::size_t kChunkSize = std::size_t{1} << 16;
// Longest stress or cycles field that is kept for conversion. No decimal number of any sense is
// longer; the cap keeps a binary or runaway file from growing a field without bound.
constexpr std::size_t kMaxFieldLength = 4096;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsNumberChar(unsigned char c) {
  return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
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

// A typed text by the numeric-text rule: only a text whose last character is a digit or a point
// can be a number.
ParsedNumber ReadNumericText(std::string_view text) {
  if (text.empty()) return {};
  const auto last = static_cast<unsigned char>(text.back());
  if (!IsDigit(last) && last != '.') return {};
  return ParseDecimal(text);
}

// Runs work(k) for the pieces k = 0..pieces-1 of a job on this thread and a second one, each
// taking the next piece that neither has taken yet, so that a second thread that gets no
// processor on a busy machine delays the job by one piece at most. Returns when every piece is
// done. work must not throw; the pieces must not write the same memory.
template <typename Work>
void ShareOutPieces(std::int32_t pieces, const Work& work) {
  std::atomic<std::int32_t> next{0};
  const auto takePieces = [&next, pieces, &work] {
    for (std::int32_t k = next.fetch_add(1); k < pieces; k = next.fetch_add(1)) work(k);
  };
  std::future<void> helper;
  if (pieces > 1) {
    try {
      helper = std::async(std::launch::async, takePieces);
    } catch (const std::system_error&) {
      // No second thread to be had: every piece on this one.
    }
  }
  takePieces();
  if (helper.valid()) helper.get();
}

// A key and the carried value that moves with it, side by side, so that each move of the sort
// touches one place in memory instead of two.
struct SortEntry {
  double key;
  double carried;
};

// From this many entries on, the strided passes of a Shell sort are shared between two threads.
constexpr std::int64_t kTwoThreadSortEntries = std::int64_t{1} << 16;
// The smallest stride whose pass is shared: the two threads then work on blocks of at least half
// this many neighbouring entries.
constexpr std::int64_t kTwoThreadStride = 100;
// A pass on two threads is shared out in pieces of at least this many chains, up to
// kMostSortPieces pieces.
constexpr std::int64_t kStridePiece = 256;
constexpr std::int64_t kMostSortPieces = 16;

// The entries i in h+1..count with (i - 1) mod h in [from, to) of the straight insertion pass with
// stride h. The pass is h independent chains of entries h apart; each chain is walked in index
// order, so any split of the chains between callers gives the same moves.
template <typename Before>
void InsertionPassChains(SortEntry* e,
                         std::int64_t count,
                         std::int64_t h,
                         std::int64_t from,
                         std::int64_t to,
                         Before before) {
  for (std::int64_t base = h + 1; base <= count; base += h) {
    const std::int64_t last = base + to <= count + 1 ? base + to : count + 1;
    for (std::int64_t i = base + from; i < last; ++i) {
      if (!before(e[i].key, e[i - h].key)) continue;  // already in place
      const SortEntry x = e[i];
      std::int64_t j = i;
      do {
        e[j] = e[j - h];
        j -= h;
      } while (j > h && before(x.key, e[j - h].key));
      e[j] = x;
    }
  }
}

// One straight insertion pass per increment of the sequence 1, 4, 13, ... (h = 3h + 1), largest
// first, over entries 1..count (entry 0 is not touched). An entry moves past another only where
// their keys differ. `before` tells whether key a belongs strictly before b. The passes of large
// strides on many entries run on two threads, each taking pieces of the chains: the moves, and so
// the order of equal keys, are the same as on one.
template <typename Before>
void ShellSortEntries(SortEntry* e, std::int64_t count, Before before) {
  if (count < 2) return;
  std::int64_t h = 1;
  while (h < count) h = 3 * h + 1;
  while (h > 1) {
    h = (h - 1) / 3;
    if (count >= kTwoThreadSortEntries && h >= kTwoThreadStride) {
      // Pieces of neighbouring chains, at least kStridePiece of them where there are enough.
      const auto pieces =
          static_cast<std::int32_t>(std::clamp<std::int64_t>(h / kStridePiece, 2, kMostSortPieces));
      ShareOutPieces(pieces, [e, count, h, pieces, before](std::int32_t k) {
        InsertionPassChains(e, count, h, h * k / pieces, h * (k + 1) / pieces, before);
      });
    } else {
      InsertionPassChains(e, count, h, 0, h, before);
    }
  }
}

// The Shell sort of entries 1..count of key, carrying carried, laid side by side in scratch for
// the sort and written back after it.
template <typename Before>
void ShellSortRange(double* key,
                    double* carried,
                    std::int32_t count,
                    Before before,
                    std::vector<SortEntry>& scratch) {
  if (count < 2) return;
  scratch.resize(static_cast<std::size_t>(count) + 1);
  SortEntry* const e = scratch.data();
  for (std::int32_t i = 1; i <= count; ++i) e[i] = {key[i], carried[i]};
  ShellSortEntries(e, count, before);
  for (std::int32_t i = 1; i <= count; ++i) {
    key[i] = e[i].key;
    carried[i] = e[i].carried;
  }
}

// Orders as function objects, so that each sort is compiled with its comparison inline.
struct Descending {
  bool operator()(double a, double b) const { return a > b; }
};
struct Ascending {
  bool operator()(double a, double b) const { return a < b; }
};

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
      digit = digit || IsDigit(c);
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

// Where the field split of a line stands between two pieces of its text.
enum class TokenState { Start, InField, AfterBlank, AfterComma };

// The number of fields of a line that the reader takes: stress and cycles.
constexpr int kFields = 2;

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

bool HasForeignChar(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (!IsNumberChar(static_cast<unsigned char>(*p))) return true;
  }
  return false;
}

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

// One line of the file as far as it has been read, for a line that straddles two reads: the
// flags that classify it and the texts of its first two fields (stress and cycles).
class LineState {
 public:
  void Reset() {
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

  // Takes the text from begin up to the next CR or LF or to end, whichever comes first, and
  // returns where it stopped.
  const char* Feed(const char* begin, const char* end) {
    const char* lineEnd = ScanLineMarks(begin, end, hasDigit_, hasRunOutMark_, pendingLead_);
    SplitFields(begin, lineEnd, tokenState_, fieldCount_,
                [this](int index, const char* b, const char* e) { Append(fields_[index], b, e); });
    return lineEnd;
  }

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

  static void Append(Field& field, const char* begin, const char* end) {
    if (!field.foreign) field.foreign = HasForeignChar(begin, end);
    const std::size_t room = kMaxFieldLength - field.text.size();
    const auto length = static_cast<std::size_t>(end - begin);
    if (length > room) field.tooLong = true;
    field.text.append(begin, length > room ? room : length);
  }

  bool hasDigit_{false};
  bool hasRunOutMark_{false};
  bool pendingLead_{false};
  TokenState tokenState_{TokenState::Start};
  int fieldCount_{0};
  Field fields_[kFields];
};

// Checks one field of a data line and converts it; on failure writes what is wrong with it.
bool FieldValue(const FieldText& field, const char* name, double& value, std::string& failure) {
  // A number needs no check for foreign characters: no text that holds one is a number.
  if (!field.text.empty() && !field.tooLong) {
    const ParsedNumber n = ParseDecimal(field.text);
    if (n.status == NumberStatus::Ok && n.value > 0) {
      value = n.value;
      return true;
    }
  }
  const char* problem = nullptr;
  if (field.text.empty()) {
    problem = "がありません。";
  } else if (field.foreign ||
             HasForeignChar(field.text.data(), field.text.data() + field.text.size())) {
    problem = "が数値ではありません。";
  } else if (field.tooLong) {
    problem = "の桁数が多すぎます。";
  } else {
    const ParsedNumber n = ParseDecimal(field.text);
    switch (n.status) {
      case NumberStatus::Ok:  // 0 or below: a positive number is taken above
        problem = "が0以下です。";
        break;
      case NumberStatus::NotANumber:
        problem = "が数値ではありません。";
        break;
      case NumberStatus::TooLarge:
        problem = "が大きすぎます。";
        break;
      case NumberStatus::TooSmall:
        problem = "が小さすぎます。";
        break;
    }
  }
  failure = std::string(name) + problem;
  return false;
}

// The message of a data line that cannot be read: the line number, then what is wrong.
std::string LineFailure(std::uint64_t lineNumber, const std::string& problem) {
  return std::to_string(lineNumber) + "行目: " + problem;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The new specimens of a file or of a part of it, appended to the stress and cycles sequences of
// target (a TestDataSet or SpecimenLists) and counted in its counts.
template <class Target>
class SpecimenCollector {
 public:
  explicit SpecimenCollector(Target& target) : target_(target) {}

  // Classifies a completed line and stores its record; false with failure set to what is wrong
  // if the line is a data line that cannot be read.
  bool TakeLine(const LineState& line, std::string& failure) {
    if (!line.HasDigit()) return true;
    return TakeRecord(line.FieldAt(0), line.FieldAt(1), line.HasRunOutMark(), failure);
  }
  bool TakeLine(const WholeLine& line, std::string& failure) {
    if (!line.hasDigit) return true;
    return TakeRecord(line.fields[0], line.fields[1], line.hasRunOutMark, failure);
  }

 private:
  bool TakeRecord(const FieldText& stressText,
                  const FieldText& cyclesText,
                  bool runOut,
                  std::string& failure) {
    double stress = 0;
    double cycles = 0;
    if (!FieldValue(stressText, "応力", stress, failure) ||
        !FieldValue(cyclesText, "繰返し数", cycles, failure)) {
      return false;
    }
    std::int32_t& count = runOut ? target_.runOutCount : target_.brokenCount;
    if (count == std::numeric_limits<std::int32_t>::max()) {
      failure = "データの数が多すぎます。";
      return false;
    }
    ++count;
    if (runOut) {
      target_.runOutStress.push_back(stress);
      target_.runOutCycles.push_back(cycles);
    } else {
      target_.brokenStress.push_back(stress);
      target_.brokenCycles.push_back(cycles);
    }
    return true;
  }

  Target& target_;
};

// The specimens read from the second half of a file, to be appended after those of the first.
struct SpecimenLists {
  std::int32_t brokenCount{0};
  std::int32_t runOutCount{0};
  Seq brokenStress;
  Seq brokenCycles;
  Seq runOutStress;
  Seq runOutCycles;
};

// Reads the lines of the text from p to end, which holds whole lines only (the last may lack its
// line end), numbering them from lineNumber on. False with failure set to what is wrong and
// lineNumber at the line where a data line cannot be read; else lineNumber ends one past the
// number of the last line end.
template <class Target>
bool ReadWholeLines(const char* p,
                    const char* const end,
                    SpecimenCollector<Target>& collector,
                    std::uint64_t& lineNumber,
                    std::string& failure) {
  WholeLine whole;
  while (p < end) {
    const char* const eol = ReadWholeLine(p, end, whole);
    if (!collector.TakeLine(whole, failure)) return false;
    if (eol == end) break;
    ++lineNumber;
    p = eol + 1;
    if (*eol == '\r' && p < end && *p == '\n') ++p;
  }
  return true;
}

// Cuts the stress and cycles sequences back to the specimens already loaded (entries 1..nb and
// 1..nr), so that step 3 appends the new ones after them in place of the long run-outs of the
// earlier load, which step 13 appends again.
void KeepLoadedEntries(TestDataSet& staged) {
  staged.brokenStress.resize(static_cast<std::size_t>(staged.brokenCount) + 1);
  staged.brokenCycles.resize(staged.brokenStress.size());
  staged.runOutStress.resize(static_cast<std::size_t>(staged.runOutCount) + 1);
  staged.runOutCycles.resize(staged.runOutStress.size());
}

// From this file size on, a file is read whole and its pieces are read on two threads; up
// to kWholeFileBytes, so that the copy of the file stays small beside the sequences it fills.
constexpr std::uintmax_t kTwoThreadReadBytes = std::uintmax_t{1} << 20;
constexpr std::uintmax_t kWholeFileBytes = std::uintmax_t{1} << 28;
// With counts below this before the load and a file below kWholeFileBytes, whose data lines take
// at least four bytes each, no count can reach the largest 32-bit value.
constexpr std::int32_t kTwoThreadCountLimit = std::int32_t{1} << 29;

// The most pieces that a file read whole is cut into for two threads.
constexpr std::size_t kMostReadPieces = 8;

// Step 3 for a file read whole into text: the text is cut into pieces of whole lines, which this
// thread and a second one read, each taking the next piece not yet taken; the first piece's
// records go straight into the staged set and those of the others are appended after them in
// order. The records, and the first failure in the file's order with its line number, are the
// same as one thread's.
bool ReadTextOnTwoThreads(std::string_view text, TestDataSet& staged, std::string& failure) {
  // Every place after an LF starts a line (an LF ends a line or the CR LF that ends one).
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 1; k < kMostReadPieces; ++k) {
    const std::size_t lineFeed =
        text.find('\n', std::max(text.size() * k / kMostReadPieces, starts.back()));
    if (lineFeed == std::string_view::npos || lineFeed + 1 == text.size()) break;
    starts.push_back(lineFeed + 1);
  }
  starts.push_back(text.size());
  const std::size_t pieces = starts.size() - 1;

  // What each piece read: its records (the first piece's in staged), where it stopped and why.
  struct PieceRead {
    SpecimenLists lists;
    std::uint64_t lineNumber{1};  // the failing line, else one past its number of line ends
    std::string failure;
    bool read{false};
    std::exception_ptr fault;
  };
  std::vector<PieceRead> reads(pieces);
  ShareOutPieces(static_cast<std::int32_t>(pieces), [&](std::int32_t k) {
    const auto piece = static_cast<std::size_t>(k);
    PieceRead& r = reads[piece];
    const char* const begin = text.data() + starts[piece];
    const char* const end = text.data() + starts[piece + 1];
    try {
      if (piece == 0) {
        SpecimenCollector<TestDataSet> collector(staged);
        r.read = ReadWholeLines(begin, end, collector, r.lineNumber, r.failure);
      } else {
        SpecimenCollector<SpecimenLists> collector(r.lists);
        r.read = ReadWholeLines(begin, end, collector, r.lineNumber, r.failure);
      }
    } catch (...) {
      r.fault = std::current_exception();
    }
  });

  std::uint64_t linesBefore = 0;  // the line ends of the pieces before
  for (PieceRead& r : reads) {
    if (r.fault) std::rethrow_exception(r.fault);
    if (!r.read) {
      failure = LineFailure(linesBefore + r.lineNumber, r.failure);
      return false;
    }
    linesBefore += r.lineNumber - 1;
  }
  for (std::size_t piece = 1; piece < pieces; ++piece) {
    const SpecimenLists& lists = reads[piece].lists;
    staged.brokenCount += lists.brokenCount;
    staged.runOutCount += lists.runOutCount;
    staged.brokenStress.insert(staged.brokenStress.end(), lists.brokenStress.begin(),
                               lists.brokenStress.end());
    staged.brokenCycles.insert(staged.brokenCycles.end(), lists.brokenCycles.begin(),
                               lists.brokenCycles.end());
    staged.runOutStress.insert(staged.runOutStress.end(), lists.runOutStress.begin(),
                               lists.runOutStress.end());
    staged.runOutCycles.insert(staged.runOutCycles.end(), lists.runOutCycles.begin(),
                               lists.runOutCycles.end());
  }
  return true;
}

// Step 3: reads the file's records into the staged set and counts them. False with failure set
// when the file cannot be opened or read or a data line cannot be read.
bool ReadSpecimens(const std::string& path, TestDataSet& staged, std::string& failure) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    failure = std::string("ファイルを開けません。") + std::string(kLineBreak) + path;
    return false;
  }
  KeepLoadedEntries(staged);
  const std::string readFailure =
      std::string("ファイルを読み込めません。") + std::string(kLineBreak) + path;

  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
  if (!sizeError && fileSize >= kTwoThreadReadBytes && fileSize < kWholeFileBytes &&
      staged.brokenCount < kTwoThreadCountLimit && staged.runOutCount < kTwoThreadCountLimit) {
    // The whole file, if it still has the size it had: one byte more shows that it has grown.
    // Without the memory for it, the file is read as it comes.
    const auto size = static_cast<std::size_t>(fileSize);
    const std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (text) {
      const std::size_t got = std::fread(text.get(), 1, size + 1, file.get());
      if (std::ferror(file.get())) {
        failure = readFailure;
        return false;
      }
      if (got == size) return ReadTextOnTwoThreads({text.get(), size}, staged, failure);
      std::rewind(file.get());  // the file has changed: read it as it comes
    }
  }

  SpecimenCollector<TestDataSet> collector(staged);
  WholeLine whole;
  LineState line;           // a line that straddles two reads
  bool straddling = false;  // line holds the start of the line being read
  std::uint64_t lineNumber = 1;
  bool skipLineFeed = false;  // the last read ended in a CR whose LF may open the next read
  // A small file needs no full-size buffer; a file whose size is unknown gets the full size.
  const std::size_t bufferSize =
      !sizeError && fileSize < kChunkSize ? static_cast<std::size_t>(fileSize) + 1 : kChunkSize;
  const std::unique_ptr<char[]> buffer(new char[bufferSize]);
  for (;;) {
    const std::size_t got = std::fread(buffer.get(), 1, bufferSize, file.get());
    if (got == 0) break;
    const char* p = buffer.get();
    const char* const end = p + got;
    if (skipLineFeed && *p == '\n') ++p;
    skipLineFeed = false;
    while (p < end) {
      const char* eol = nullptr;
      if (straddling) {
        // The rest of a line whose start came with the last read.
        eol = line.Feed(p, end);
        if (eol == end) break;
        if (!collector.TakeLine(line, failure)) {
          failure = LineFailure(lineNumber, failure);
          return false;
        }
        line.Reset();
        straddling = false;
      } else {
        eol = ReadWholeLine(p, end, whole);
        if (eol == end) {
          // The line goes on in the next read (or ends the file without a line end).
          line.Feed(p, end);
          straddling = true;
          break;
        }
        if (!collector.TakeLine(whole, failure)) {
          failure = LineFailure(lineNumber, failure);
          return false;
        }
      }
      ++lineNumber;
      p = eol + 1;
      if (*eol == '\r') {
        if (p == end) {
          skipLineFeed = true;
        } else if (*p == '\n') {
          ++p;
        }
      }
    }
  }
  if (std::ferror(file.get())) {
    failure = readFailure;
    return false;
  }
  if (collector.TakeLine(line, failure)) return true;
  failure = LineFailure(lineNumber, failure);
  return false;
}

// Step 7 for the groups that start at entries first..last (first starts a group; last ends one):
// sorts each run of equal stress by cycles ascending and takes the logarithms of every entry.
void SortGroupsAndTakeLogs(Seq& stress,
                           Seq& cycles,
                           Seq& stressLog,
                           Seq& cyclesLog,
                           std::int32_t first,
                           std::int32_t lastEntry) {
  std::vector<SortEntry> scratch;
  while (first <= lastEntry) {
    std::int32_t last = first;
    while (last < lastEntry && stress[last + 1] == stress[first]) ++last;
    // The group's entries are entries 1..size seen from the entry before its first.
    ShellSortRange(cycles.data() + (first - 1), stress.data() + (first - 1), last - first + 1,
                   Ascending{}, scratch);
    for (std::int32_t i = first; i <= last; ++i) {
      // An entry with the same bits as the one before has its logarithm too.
      const bool sameStress = i > first && SameBits(stress[i], stress[i - 1]);
      stressLog[i] = sameStress ? stressLog[i - 1] : SafeLog10(stress[i]);
      const bool sameCycles = i > first && SameBits(cycles[i], cycles[i - 1]);
      cyclesLog[i] = sameCycles ? cyclesLog[i - 1] : SafeLog10(cycles[i]);
    }
    first = last + 1;
  }
}

// From this many entries on, the groups of equal stress are sorted on two threads, in up to
// kMostGroupPieces pieces of whole groups.
constexpr std::int32_t kTwoThreadGroupEntries = std::int32_t{1} << 15;
constexpr std::int32_t kMostGroupPieces = 8;

// Step 7 for one specimen group: sorts each run of equal stress by cycles ascending and takes
// the logarithms of every entry. On many entries the groups are done on two threads in pieces of
// whole groups; the groups are independent, and a failure (a logarithm out of range) is raised as
// the one-thread walk raises it: that of the first piece that fails.
void SortLevelsAndTakeLogs(
    Seq& stress, Seq& cycles, Seq& stressLog, Seq& cyclesLog, std::int32_t n) {
  stressLog.resize(stress.size());
  cyclesLog.resize(stress.size());
  if (n < kTwoThreadGroupEntries) {
    SortGroupsAndTakeLogs(stress, cycles, stressLog, cyclesLog, 1, n);
    return;
  }
  // The first entry of each piece, and one past the last. A run of equal stress never spans a
  // place where an entry does not compare equal to the one before it, and every such place
  // starts a run.
  std::vector<std::int32_t> starts{1};
  for (std::int32_t k = 1; k < kMostGroupPieces; ++k) {
    std::int32_t start = static_cast<std::int32_t>(std::int64_t{n} * k / kMostGroupPieces) + 1;
    start = std::max(start, starts.back() + 1);
    while (start <= n && stress[start] == stress[start - 1]) ++start;
    if (start > n) break;
    starts.push_back(start);
  }
  starts.push_back(n + 1);
  const auto pieces = static_cast<std::int32_t>(starts.size() - 1);
  std::vector<std::exception_ptr> faults(static_cast<std::size_t>(pieces));
  ShareOutPieces(pieces, [&](std::int32_t k) {
    const auto piece = static_cast<std::size_t>(k);
    try {
      SortGroupsAndTakeLogs(stress, cycles, stressLog, cyclesLog, starts[piece],
                            starts[piece + 1] - 1);
    } catch (...) {
      faults[piece] = std::current_exception();
    }
  });
  for (const std::exception_ptr& fault : faults) {
    if (fault) std::rethrow_exception(fault);
  }
}

// Step 11: the fatigue limit estimated from the run-outs at or below the lowest broken stress
// sigma_b, 0 when they give none. Keeps the run-out it took as reference in the data set.
double EstimateFatigueLimit(TestDataSet& d) {
  const double lowestBroken = d.minBrokenStress;
  d.estimateRunOutStress = 0;
  d.estimateRunOutCycles = 0;
  const std::int32_t nr = d.runOutCount;
  std::int32_t first = 1;
  while (first <= nr && d.runOutStress[first] > lowestBroken) ++first;
  if (first > nr) return 0;
  // The run-outs are sorted by stress descending, so every one from `first` on lies at or below
  // sigma_b. The reference is the first strictly below, else the first at sigma_b.
  std::int32_t reference = first;
  while (reference <= nr && !(d.runOutStress[reference] < lowestBroken)) ++reference;
  if (reference > nr) reference = first;
  bool lastedLongEnough = false;
  for (std::int32_t j = first; j <= nr; ++j) {
    if (d.runOutCycles[j] >= kEstimateRunOutCycles) {
      lastedLongEnough = true;
      break;
    }
  }
  d.estimateRunOutStress = d.runOutStress[reference];
  d.estimateRunOutCycles = d.runOutCycles[reference];
  if (!lastedLongEnough) return 0;
  const double referenceStress = d.runOutStress[reference];
  const double estimate = Checked((referenceStress + lowestBroken) / 2, "fatigue-limit estimate");
  if (Checked(kEstimateFactor * estimate, "fatigue-limit estimate") < lowestBroken) return 0;
  return estimate;
}

// Steps 4 to 13 on the staged copy of the data set, whose new specimens step 3 has appended
// after entries nb and nr and counted. False with failure set when the load fails; throws
// LogDomainError or ArithmeticFault from the logarithms and the estimate.
bool FillRecords(TestDataSet& d,
                 std::string_view knownLimitText,
                 double& fatigueLimit,
                 std::string& failure) {
  const std::int32_t nb = d.brokenCount;
  const std::int32_t nr = d.runOutCount;
  if (nb == 0) {
    failure = "破断したデータがありません。";
    return false;
  }
  // Room for the long run-outs that step 13 appends after the broken specimens.
  const std::size_t room = static_cast<std::size_t>(nb) + static_cast<std::size_t>(nr) + 1;
  for (Seq* s : {&d.brokenStress, &d.brokenCycles, &d.brokenStressLog, &d.brokenCyclesLog}) {
    s->reserve(room);
  }
  std::vector<SortEntry> scratch;
  ShellSortRange(d.brokenStress.data(), d.brokenCycles.data(), nb, Descending{}, scratch);
  ShellSortRange(d.runOutStress.data(), d.runOutCycles.data(), nr, Descending{}, scratch);
  scratch = {};

  d.maxStress = d.brokenStress[1];
  d.minStress = d.brokenStress[nb];
  if (nr > 0) {
    if (d.runOutStress[1] > d.maxStress) d.maxStress = d.runOutStress[1];
    if (d.runOutStress[nr] < d.minStress) d.minStress = d.runOutStress[nr];
  }

  SortLevelsAndTakeLogs(d.brokenStress, d.brokenCycles, d.brokenStressLog, d.brokenCyclesLog, nb);
  SortLevelsAndTakeLogs(d.runOutStress, d.runOutCycles, d.runOutStressLog, d.runOutCyclesLog, nr);

  d.maxCycles = d.brokenCycles[nb];
  d.minCycles = d.brokenCycles[1];
  MaxMinOf(d.brokenCycles, nb, d.maxCycles, d.minCycles);
  if (nr > 0) MaxMinOf(d.runOutCycles, nr, d.maxCycles, d.minCycles);

  d.minBrokenStress = d.brokenStress[nb];
  d.lowestLevelCycles = d.brokenCycles[nb];

  fatigueLimit = EstimateFatigueLimit(d);
  if (!knownLimitText.empty()) fatigueLimit = NumericTextValue(knownLimitText);

  std::int32_t appended = 0;
  for (std::int32_t j = 1; j <= nr; ++j) {
    if (!IsLongRunOut(d.runOutCycles[j])) continue;
    ++appended;
    d.brokenStress.push_back(d.runOutStress[j]);
    d.brokenCycles.push_back(d.runOutCycles[j]);
    d.brokenStressLog.push_back(d.runOutStressLog[j]);
    d.brokenCyclesLog.push_back(d.runOutCyclesLog[j]);
  }
  d.analysisCount = nb + appended;
  return true;
}

// Steps 1 to 13 around a reading step that appends the new specimens to the staged set.
bool LoadSpecimens(TestDataSet& data,
                   AnalysisSettings& settings,
                   const std::string& path,
                   std::string_view knownLimitText,
                   UserInterface& ui,
                   const std::function<bool(TestDataSet&, std::string&)>& read) {
  data.filePath = path;
  data.fileTitle = std::filesystem::path(path).filename().string();
  settings.fatigueLimit = 0;

  // The whole load works on a copy that replaces the data set only when every step succeeded,
  // so a failed load leaves the specimens of the earlier loads exactly as they were.
  std::string failure;
  try {
    TestDataSet staged = data;
    double fatigueLimit = 0;
    if (read(staged, failure) && FillRecords(staged, knownLimitText, fatigueLimit, failure)) {
      data = std::move(staged);
      settings.fatigueLimit = fatigueLimit;
      return true;
    }
  } catch (const LogDomainError&) {
    failure = kLogDomainMessage;
  } catch (const ArithmeticFault&) {
    failure = "数値が大きすぎて計算できません。";
  } catch (const std::bad_alloc&) {
    failure = "メモリが足りないため読み込めません。";
  }
  ui.ShowMessage(failure, MessageIcon::None, MessageButtons::Ok);
  return false;
}

}  // namespace

bool LoadTestFile(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::string_view knownLimitText,
                  UserInterface& ui) {
  return LoadSpecimens(data, settings, path, knownLimitText, ui,
                       [&path](TestDataSet& staged, std::string& failure) {
                         return ReadSpecimens(path, staged, failure);
                       });
}

bool AddSpecimens(TestDataSet& data,
                  AnalysisSettings& settings,
                  const std::string& path,
                  std::span<const Specimen> specimens,
                  std::string_view knownLimitText,
                  UserInterface& ui) {
  return LoadSpecimens(
      data, settings, path, knownLimitText, ui,
      [specimens](TestDataSet& staged, std::string& failure) {
        KeepLoadedEntries(staged);
        std::size_t row = 0;
        for (const Specimen& s : specimens) {
          ++row;
          std::int32_t& count = s.runOut ? staged.runOutCount : staged.brokenCount;
          if (count == std::numeric_limits<std::int32_t>::max()) {
            failure = std::to_string(row) + "件目: データの数が多すぎます。";
            return false;
          }
          ++count;
          (s.runOut ? staged.runOutStress : staged.brokenStress).push_back(s.stress);
          (s.runOut ? staged.runOutCycles : staged.brokenCycles).push_back(s.cycles);
        }
        return true;
      });
}

double EstimatedFatigueLimit(TestDataSet& data) {
  if (data.brokenCount <= 0) return 0;
  try {
    return EstimateFatigueLimit(data);
  } catch (const ArithmeticFault&) {
    return 0;
  }
}

bool IsNumericText(std::string_view text) {
  return ReadNumericText(text).status == NumberStatus::Ok;
}

double NumericTextValue(std::string_view text) {
  const ParsedNumber n = ReadNumericText(text);
  return n.status == NumberStatus::Ok ? n.value : 0;
}

void MaxMinOf(const Seq& values, std::int32_t count, double& max, double& min) {
  for (std::int32_t i = 1; i <= count; ++i) {
    if (values[i] > max) max = values[i];
    if (values[i] < min) min = values[i];
  }
}

void ShellSortDescending(Seq& carried, Seq& key, std::int32_t count) {
  if (count < 2) return;
  assert(key.size() > static_cast<std::size_t>(count) &&
         carried.size() > static_cast<std::size_t>(count));
  std::vector<SortEntry> scratch;
  ShellSortRange(key.data(), carried.data(), count, Descending{}, scratch);
}

void ShellSortAscending(Seq& key, Seq& carried, std::int32_t count) {
  if (count < 2) return;
  assert(key.size() > static_cast<std::size_t>(count) &&
         carried.size() > static_cast<std::size_t>(count));
  std::vector<SortEntry> scratch;
  ShellSortRange(key.data(), carried.data(), count, Ascending{}, scratch);
}

}  // namespace sn
