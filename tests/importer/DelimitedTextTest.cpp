// Tests of the delimited-text reader: detection on the lab-style fixtures, splitting with quotes
// and line ends, and the encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/DelimitedText.h"
#include "importer/ImportTable.h"

namespace sn {
namespace {

using namespace std::literals;

const std::string kDir = std::string(SN_TEST_DATA_DIR) + "/importer/";

// The specimens of tests/data/analysis/steel.dat, in its order.
const std::vector<Specimen> kSteel = {{420, 6.0e4, false}, {400, 1.1e5, false}, {380, 1.4e5, false},
                                      {350, 3.5e5, false}, {330, 4.6e5, false}, {300, 1.1e6, false},
                                      {280, 1.4e6, false}, {260, 2.9e6, false}, {250, 1.0e7, true},
                                      {240, 1.2e7, true}};

void ExpectSpecimens(const std::vector<Specimen>& got, const std::vector<Specimen>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].stress, want[i].stress) << "row " << i;
    EXPECT_EQ(got[i].cycles, want[i].cycles) << "row " << i;
    EXPECT_EQ(got[i].runOut, want[i].runOut) << "row " << i;
  }
}

struct FixtureCase {
  const char* file;
  TextEncoding encoding;
  Delimiter delimiter;
  bool decimalComma;
  int stress, cycles, runOut;  // detected 0-based columns
};

// Each lab-style file holds the steel specimens; detection alone must read them all.
TEST(DelimitedText, DetectsLabFilesAndReadsTheSpecimens) {
  const FixtureCase cases[] = {
      {"failure_words.csv", TextEncoding::Utf8, Delimiter::Comma, false, 1, 2, 3},
      {"semicolon_comma.csv", TextEncoding::Utf8, Delimiter::Semicolon, true, 0, 1, 2},
      {"bom_tab.tsv", TextEncoding::Utf8, Delimiter::Tab, false, 0, 1, 2},
      {"cp932.csv", TextEncoding::Cp932, Delimiter::Comma, false, 0, 1, 2},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    ImportSettings s;
    ImportTable table;
    std::string error;
    ASSERT_TRUE(ReadDelimitedFile(kDir + c.file, s, true, table, error)) << error;
    EXPECT_EQ(s.encoding, c.encoding);
    EXPECT_EQ(s.delimiter, c.delimiter);
    EXPECT_EQ(s.decimalComma, c.decimalComma);
    EXPECT_TRUE(s.headerRow);
    EXPECT_EQ(s.stressColumn, c.stress);
    EXPECT_EQ(s.cyclesColumn, c.cycles);
    EXPECT_EQ(s.runOutColumn, c.runOut);
    EXPECT_EQ(s.runOutRule, RunOutRule::Column);
    EXPECT_EQ(s.unit, StressUnit::MPa);
    EXPECT_FALSE(s.stressRange);
    const ImportResult r = MapRows(table, s);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.brokenCount, 8);
    EXPECT_EQ(r.runOutCount, 2);
    ExpectSpecimens(r.specimens, kSteel);
  }
}

// A header "Stress range, ksi" (quoted, with the delimiter inside) gives ksi and ranges, and a
// column of 0 and 1 marks the run-outs with 1.
TEST(DelimitedText, KsiRangesAndZeroOneMarks) {
  ImportSettings s;
  ImportTable table;
  std::string error;
  ASSERT_TRUE(ReadDelimitedFile(kDir + "ksi_range.csv", s, true, table, error)) << error;
  EXPECT_EQ(s.unit, StressUnit::Ksi);
  EXPECT_TRUE(s.stressRange);
  EXPECT_EQ(s.runOutColumn, 2);
  const ImportResult r = MapRows(table, s);
  EXPECT_TRUE(r.errors.empty());
  ExpectSpecimens(r.specimens, {{60.9 * kMPaPerKsi / 2, 6.0e4, false},
                                {58 * kMPaPerKsi / 2, 1.1e5, false},
                                {55.1 * kMPaPerKsi / 2, 1.4e5, false},
                                {36.26 * kMPaPerKsi / 2, 1.0e7, true}});
}

struct SplitCase {
  std::string_view name;
  std::string_view text;
  Delimiter delimiter;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::int64_t> rowNumbers;
};

// Line ends, quotes that hold delimiters, line ends and doubled quotes, empty fields, blanks.
TEST(DelimitedText, SplitsRowsAndCells) {
  const SplitCase cases[] = {
      {"LF, CR LF and CR",
       "a,b\nc,d\r\ne,f\rg,h",
       Delimiter::Comma,
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}},
       {1, 2, 3, 4}},
      {"quoted",
       "\"x, y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\nlast,\"\"\n",
       Delimiter::Comma,
       {{"x, y", "say \"hi\""}, {"two\nlines", "z"}, {"last", ""}},
       {1, 2, 4}},
      {"empty fields", ";;3\n\n", Delimiter::Semicolon, {{"", "", "3"}, {""}}, {1, 2}},
      {"blanks",
       "  420 \t 6e4   R\n380\t1e5\n",
       Delimiter::Blanks,
       {{"420", "6e4", "R"}, {"380", "1e5"}},
       {1, 2}},
      {"tab keeps blanks inside", "a b\tc\n", Delimiter::Tab, {{"a b", "c"}}, {1}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportTable t = SplitDelimited(c.text, c.delimiter);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.rowNumbers, c.rowNumbers);
  }
}

struct DelimiterCase {
  std::string_view text;
  Delimiter want;
};

// Tab before semicolon before comma, so that decimal commas between semicolons do not decide;
// a title line above the table does not either; no delimiter at all means blanks.
TEST(DelimitedText, DetectsTheDelimiter) {
  const DelimiterCase cases[] = {
      {"S;N\n250,5;1,2e5\n240,0;3e5\n", Delimiter::Semicolon},
      {"S\tN\n250,5\t1,2e5\n", Delimiter::Tab},
      {"Test series 7\nS,N\n250,1e5\n240,2e5\n230,3e5\n220,4e5\n", Delimiter::Comma},
      {"\"a;b\",c\n1,2\n", Delimiter::Comma},
      {"420 6e4\n380 1e5 R\n", Delimiter::Blanks},
  };
  for (const DelimiterCase& c : cases) EXPECT_EQ(DetectDelimiter(c.text), c.want) << c.text;
}

struct EncodingCase {
  std::string_view name;
  std::string bytes;
  TextEncoding encoding;
  std::string text;  // decoded, UTF-8
};

// Byte-order marks decide; otherwise valid UTF-8 is UTF-8 and anything else code page 932.
TEST(DelimitedText, DetectsAndDecodesEncodings) {
  const EncodingCase cases[] = {
      {"UTF-8 BOM",
       "\xEF\xBB\xBF"
       "応力,N",
       TextEncoding::Utf8, "応力,N"},
      {"UTF-8", "σ,N", TextEncoding::Utf8, "σ,N"},
      {"UTF-16 LE",
       "\xFF\xFE"
       "S\0,\0\xDC\x5F"s,
       TextEncoding::Utf16, "S,応"},
      {"UTF-16 BE with a surrogate pair", "\xFE\xFF\x00S\xD8\x3D\xDE\x00"s, TextEncoding::Utf16,
       "S\xF0\x9F\x98\x80"},
      {"CP932", "\x89\x9E\x97\xCD,N", TextEncoding::Cp932, "応力,N"},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding);
    std::string text;
    std::string error;
    ASSERT_TRUE(DecodeText(c.bytes, c.encoding, text, error)) << error;
    EXPECT_EQ(text, c.text);
  }
}

// Bytes that the chosen encoding cannot read fail with a message instead of reading garbage.
TEST(DelimitedText, RefusesUndecodableBytes) {
  const std::pair<std::string, TextEncoding> cases[] = {
      {"\xFF\xFE"
       "a"s,
       TextEncoding::Utf16},                       // odd length
      {"\xFF\xFE\x00\xDC"s, TextEncoding::Utf16},  // lone low surrogate
      {"\x89\x9E\xC0\xAF", TextEncoding::Utf8},    // not UTF-8
      {"\x81\x20", TextEncoding::Cp932},           // lead byte without a trail byte
  };
  for (const auto& [bytes, encoding] : cases) {
    std::string text;
    std::string error;
    EXPECT_FALSE(DecodeText(bytes, encoding, text, error));
    EXPECT_NE(error.find(EncodingName(encoding)), std::string::npos);
  }
}

// A missing file fails with a message naming it.
TEST(DelimitedText, MissingFile) {
  ImportSettings s;
  ImportTable table;
  std::string error;
  EXPECT_FALSE(ReadDelimitedFile(kDir + "missing.csv", s, true, table, error));
  EXPECT_NE(error.find("missing.csv"), std::string::npos);
}

}  // namespace
}  // namespace sn
