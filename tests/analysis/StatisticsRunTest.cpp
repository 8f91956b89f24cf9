// Tests of what the statistics window and snfit share of the statistics: the lives typed in the
// window's box and the tested lives that tell an extrapolation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/StatisticsRun.h"
#include "tests/support/SpecimenData.h"

namespace sn {
namespace {

// Texts read as lives: blanks, semicolons and commas separate them, a comma before three digits
// that follow one to three digits groups thousands.
TEST(ReadLives, ReadsListsAndThousandsSeparators) {
  struct Case {
    const char* text;
    std::vector<double> lives;
  };
  const Case cases[] = {
      {"2e6, 1e7", {2e6, 1e7}},
      {"2,000,000", {2e6}},
      {"1,000, 2,500,000", {1e3, 2.5e6}},
      {"2,000,000.5", {2000000.5}},
      {"2e6,1e7", {2e6, 1e7}},    // a comma after an exponent groups nothing
      {"1000,2000", {1e3, 2e3}},  // nor after four digits
      {"1e6;5e6\t 2e7", {1e6, 5e6, 2e7}},
      {"1e30", {1e30}},  // a life far out is read; the tables mark it
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<double> lives{123};
    std::string message = "old";
    EXPECT_TRUE(ReadLives(c.text, lives, message)) << c.text << ": " << message;
    EXPECT_EQ(lives, c.lives) << c.text;
    EXPECT_EQ(message, "") << c.text;
  }
}

// A text that is no positive life within the range of a double, or a comma that may group
// thousands or separate lives (or be a decimal comma), is refused with a message naming the
// text; the lives read before stay.
TEST(ReadLives, RefusesWhatIsNoLifeNamingIt) {
  struct Case {
    const char* text;
    std::vector<std::string> named;  // each text the message must quote
  };
  const Case cases[] = {
      {"abc", {"「abc」は数値として読めません"}},
      {"0", {"「0」は正の数ではありません"}},
      {"-5", {"「-5」は正の数ではありません"}},
      {"-1,000", {"「-1,000」は正の数ではありません"}},
      {"1e400", {"「1e400」は大きすぎます"}},
      {"1e-400", {"「1e-400」は小さすぎます"}},
      {"inf", {"「inf」は数値として読めません"}},
      {"1,5", {"「1,5」のカンマが桁区切りか寿命の区切りか決められません"}},
      {"12,3456", {"「12,3456」のカンマ"}},
      {"2e6 abc 0", {"「abc」は数値として読めません", "「0」は正の数ではありません"}},
  };
  for (const Case& c : cases) {
    std::vector<double> lives{2e6};
    std::string message;
    EXPECT_FALSE(ReadLives(c.text, lives, message)) << c.text;
    EXPECT_EQ(lives, std::vector<double>{2e6}) << c.text;
    for (const std::string& part : c.named) {
      EXPECT_NE(message.find(part), std::string::npos) << c.text << ": " << message;
    }
  }
}

// The ML fit stands on every specimen's life, run-outs included; a life beyond either end is an
// extrapolation, the ends themselves are not.
TEST(TestedLives, MlLivesSpanEverySpecimen) {
  const TestDataSet data = test::MakeDataSet({{400, 1e4}, {300, 1e5}}, {{250, 1e7}});
  const TestedLives tested = MlTestedLives(data);
  EXPECT_DOUBLE_EQ(tested.lower, 4);
  EXPECT_DOUBLE_EQ(tested.upper, 7);
  EXPECT_FALSE(tested.Outside(1e4));
  EXPECT_FALSE(tested.Outside(1e7));
  EXPECT_FALSE(tested.Outside(2e6));
  EXPECT_TRUE(tested.Outside(9.9e3));
  EXPECT_TRUE(tested.Outside(1.1e7));
  EXPECT_TRUE(tested.Outside(1e30));
}

}  // namespace
}  // namespace sn
