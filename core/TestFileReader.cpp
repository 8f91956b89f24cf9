// The reader of the test-result file: the file in chunks as it comes, or a large file read whole
// and its pieces read on two threads, with the checks of each data line's fields.
#include "core/TestFileReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Arithmetic.h"
#include "core/InputFile.h"
#include "core/LineScanner.h"
#include "core/NumberText.h"
#include "core/UserInterface.h"
#include "core/WorkSharing.h"

namespace sn {
namespace {

// Size of one read from the file; lines may straddle two reads.
constexpr std::size_t kChunkSize = std::size_t{1} << 16;

// Checks one field of a data line and converts it; on failure writes what is wrong with it.
bool FieldValue(const FieldText& field, const char* name, double& value, std::string& failure) {
  // A number needs no check for foreign characters: no text that holds one is a number.
  if (!field.text.empty() && !field.tooLong) {
    const ParsedNumber n = ParseDecimal(field.text);
    if (n.status == NumberStatus::Ok && n.value >= kLogFloor) {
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
      case NumberStatus::Ok:  // 0 or below, or too small for its logarithm
        problem = n.value > 0 ? "を対数で表せません。" : "が0以下です。";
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

// The longest line the reader takes, line end not counted: far above any line of test
// results, it keeps a file without line ends (a device, a binary file) from being read without
// bound into one line.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
constexpr const char* kLineTooLong = "行が長すぎます (1 MB まで)。";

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
    target_.loadOrder.push_back({stress, cycles, runOut});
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
  std::vector<LoadedSpecimen> loadOrder;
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
    if (static_cast<std::size_t>(eol - p) > kMaxLineBytes) {
      failure = kLineTooLong;
      return false;
    }
    if (!collector.TakeLine(whole, failure)) return false;
    if (eol == end) break;
    ++lineNumber;
    p = eol + 1;
    if (*eol == '\r' && p < end && *p == '\n') ++p;
  }
  return true;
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
    staged.loadOrder.insert(staged.loadOrder.end(), lists.loadOrder.begin(), lists.loadOrder.end());
  }
  return true;
}

}  // namespace

// Cuts the stress and cycles sequences back to the specimens already loaded (entries 1..nb and
// 1..nr), so that step 3 appends the new ones after them in place of the long run-outs of the
// earlier load, which step 13 appends again.
void KeepLoadedEntries(TestDataSet& staged) {
  staged.brokenStress.resize(static_cast<std::size_t>(staged.brokenCount) + 1);
  staged.brokenCycles.resize(staged.brokenStress.size());
  staged.runOutStress.resize(static_cast<std::size_t>(staged.runOutCount) + 1);
  staged.runOutCycles.resize(staged.runOutStress.size());
  staged.loadOrder.resize(static_cast<std::size_t>(staged.brokenCount) +
                          static_cast<std::size_t>(staged.runOutCount));
}

bool ReadSpecimens(const std::string& path,
                   TestDataSet& staged,
                   std::string& failure,
                   InputDigest* digest) {
  InputFile file;
  if (!file.Open(path, digest != nullptr, failure)) return false;
  KeepLoadedEntries(staged);
  const std::string readFailure =
      std::string("ファイルを読み込めません。") + std::string(kLineBreak) + path;
  // The digest of what was read, once the whole file has been read.
  const auto finished = [&file, digest] {
    if (digest != nullptr) *digest = file.Finish();
    return true;
  };

  const std::optional<std::uintmax_t> fileSize = file.RegularSize();
  if (fileSize && *fileSize >= kTwoThreadReadBytes && *fileSize < kWholeFileBytes &&
      staged.brokenCount < kTwoThreadCountLimit && staged.runOutCount < kTwoThreadCountLimit) {
    // The whole file, if it still has the size it had: one byte more shows that it has grown.
    // Without the memory for it, the file is read as it comes.
    const auto size = static_cast<std::size_t>(*fileSize);
    const std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (text) {
      const std::size_t got = file.Read(text.get(), size + 1);
      if (file.Failed()) {
        failure = readFailure;
        return false;
      }
      if (got == size) {
        return ReadTextOnTwoThreads({text.get(), size}, staged, failure) && finished();
      }
      file.Rewind();  // the file has changed: read it as it comes
    }
  }

  SpecimenCollector<TestDataSet> collector(staged);
  WholeLine whole;
  LineState line;                   // a line that straddles two reads
  bool straddling = false;          // line holds the start of the line being read
  std::size_t straddlingBytes = 0;  // the length of that line so far
  std::uint64_t lineNumber = 1;
  bool skipLineFeed = false;  // the last read ended in a CR whose LF may open the next read
  // A small file needs no full-size buffer; a file whose size is unknown gets the full size.
  const std::size_t bufferSize =
      fileSize && *fileSize < kChunkSize ? static_cast<std::size_t>(*fileSize) + 1 : kChunkSize;
  const std::unique_ptr<char[]> buffer(new char[bufferSize]);
  for (;;) {
    const std::size_t got = file.Read(buffer.get(), bufferSize);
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
        straddlingBytes += static_cast<std::size_t>(eol - p);
        if (straddlingBytes > kMaxLineBytes) {
          failure = LineFailure(lineNumber, kLineTooLong);
          return false;
        }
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
          straddlingBytes = static_cast<std::size_t>(end - p);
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
  if (file.Failed()) {
    failure = readFailure;
    return false;
  }
  if (collector.TakeLine(line, failure)) return finished();
  failure = LineFailure(lineNumber, failure);
  return false;
}

}  // namespace sn
