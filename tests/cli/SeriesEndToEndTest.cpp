// End-to-end tests of snfit --series and --series-name: the JSON members of several series and
// their comparison, the names, the refusals and the exit status. The figures themselves are
// checked against independent references in tests/statistics/SeriesComparisonTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::string kExample = std::string(SN_TEST_DATA_DIR) + "/statistics/series_example.dat";
const std::string kSteel = std::string(SN_TEST_DATA_DIR) + "/analysis/steel.dat";
const std::string kLinear = std::string(SN_TEST_DATA_DIR) + "/analysis/linear.dat";

class SeriesSnfit : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("snfit-series-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs snfit with the summary on standard output; the summary is null when none was written.
  sn::test::SnfitOutcome Run(std::vector<std::string> args, Json& summary) const {
    args.insert(args.begin(), {"--json", "-", "--ignore-range", "--ignore-count"});
    const sn::test::SnfitOutcome run = sn::test::RunSnfit(SNFIT_PATH, args, dir);
    summary = Json::parse(run.out, nullptr, false);
    return run;
  }
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Every field, in the documented order; each series' own line is --ml on that file alone.
TEST_F(SeriesSnfit, TwoSeriesGiveEveryField) {
  Json s;
  const auto run = Run({"--axis", "double", "--model", "linear", kExample, "--series", kSteel}, s);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(s.is_object()) << run.out;
  ASSERT_EQ(s["series"].size(), 2U);
  EXPECT_EQ(Keys(s["series"][0]),
            (std::vector<std::string>{"name", "files", "brokenCount", "runOutCount", "ml"}));
  EXPECT_EQ(s["series"][0]["name"], "series_example.dat");
  EXPECT_EQ(s["series"][1]["files"], Json::array({"steel.dat"}));
  EXPECT_EQ(s["series"][1]["brokenCount"], 8);
  EXPECT_EQ(s["series"][1]["runOutCount"], 2);
  const std::vector<std::string> files{kExample, kSteel};
  for (std::size_t i = 0; i < files.size(); ++i) {
    Json alone;
    ASSERT_EQ(Run({"--axis", "double", "--model", "linear", "--ml", files[i]}, alone).status, 0);
    for (const char* key : {"a", "b", "sigma", "logLikelihood"}) {
      EXPECT_EQ(s["series"][i]["ml"][key], alone["ml"][key]) << files[i] << ' ' << key;
    }
  }
  const Json& c = s["seriesComparison"];
  EXPECT_EQ(Keys(c),
            (std::vector<std::string>{"axis", "confidence", "separate", "parallel", "single",
                                      "lrSlopes", "lrLines", "fSlopes", "fLines", "lifeFactors"}));
  EXPECT_EQ(c["axis"], "double");
  EXPECT_EQ(c["confidence"], 95);
  EXPECT_EQ(c["separate"]["a"].size(), 2U);
  EXPECT_EQ(c["separate"]["b"].size(), 2U);
  EXPECT_EQ(c["parallel"]["a"].size(), 2U);
  EXPECT_TRUE(c["parallel"]["b"].is_number());
  EXPECT_TRUE(c["single"]["a"].is_number());
  EXPECT_EQ(Keys(c["lrSlopes"]), (std::vector<std::string>{"statistic", "df", "pValue"}));
  EXPECT_EQ(Keys(c["fLines"]), (std::vector<std::string>{"statistic", "df1", "df2", "pValue"}));
  EXPECT_EQ(c["fSlopes"]["df2"], 20 - 4);
  ASSERT_EQ(c["lifeFactors"].size(), 1U);
  EXPECT_EQ(Keys(c["lifeFactors"][0]),
            (std::vector<std::string>{"series", "factor", "lower", "upper"}));
  EXPECT_EQ(s["statisticsMessages"], Json::array());
}

// Names: given ones from the first series on, the rest from their first file.
TEST_F(SeriesSnfit, NamesFromTheFirstSeries) {
  Json s;
  const auto run = Run({"--axis", "semi", "--model", "linear", "--series-name", "base", kExample,
                        kLinear, "--series", kSteel},
                       s);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(s["series"][0]["name"], "base");
  EXPECT_EQ(s["series"][0]["files"], Json::array({"series_example.dat", "linear.dat"}));
  EXPECT_EQ(s["series"][1]["name"], "steel.dat");
  EXPECT_EQ(s["seriesComparison"]["axis"], "semi");
}

// What is refused: usage errors run nothing (exit 2); a comparison that cannot be made is null
// with a message and exit status 1.
TEST_F(SeriesSnfit, Refusals) {
  Json s;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--series-name", "a", "--series-name", "b", "--series-name", "c",
                                 kExample, "--series", kSteel},
        std::vector<std::string>{"--each", "--json", "{name}.json", kExample, "--series",
                                 kSteel}}) {
    const auto run = sn::test::RunSnfit(SNFIT_PATH, args, dir);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(fs::exists(dir / "series_example.json"));
  }

  const auto noAxis = Run({"--model", "linear", kExample, "--series", kSteel}, s);
  EXPECT_EQ(noAxis.status, 1);
  EXPECT_TRUE(s["seriesComparison"].is_null());
  EXPECT_TRUE(s["series"][0]["ml"].is_null());
  ASSERT_EQ(s["statisticsMessages"].size(), 1U);
  EXPECT_NE(noAxis.err.find("--axis"), std::string::npos);

  const auto badConfidence = Run({"--axis", "double", "--model", "linear", "--confidence", "100",
                                  kExample, "--series", kSteel},
                                 s);
  EXPECT_EQ(badConfidence.status, 1);
  EXPECT_TRUE(s["seriesComparison"]["lifeFactors"].is_null());
  EXPECT_TRUE(s["seriesComparison"]["lrLines"].is_object());
}

// Without --series the summary has no series members.
TEST_F(SeriesSnfit, NoSeriesNoMembers) {
  Json s;
  ASSERT_EQ(Run({"--axis", "double", "--model", "linear", kExample}, s).status, 0);
  EXPECT_FALSE(s.contains("series"));
  EXPECT_FALSE(s.contains("seriesComparison"));
}

}  // namespace
