// CSV fields: left as they are unless a spreadsheet would split or misread them.
#include <gtest/gtest.h>

#include "output/CsvText.h"

namespace sn::test {
namespace {

TEST(CsvText, QuotesOnlyWhatASpreadsheetWouldSplit) {
  const struct {
    std::string_view text;
    std::string_view field;
  } cases[] = {
      {"", ""},
      {"S50", "S50"},
      {"破壊確率 P (%)", "破壊確率 P (%)"},
      {"a,b", "\"a,b\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rend", "\"cr\rend\""},
      {" blank ", " blank "},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

}  // namespace
}  // namespace sn::test
