// End-to-end tests of snfit --knee-ml and --pearl-chain: the built program on the knee fixture
// (the open library's test data, tests/data/statistics/knee.dat), its JSON members, refusals and
// exit status. The figures are those tests/statistics/KneeCurveTest.cpp checks against
// reference_values.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/SnfitRun.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::string kKnee = std::string(SN_TEST_DATA_DIR) + "/statistics/knee.dat";

class KneeSnfit : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("snfit-knee-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs snfit with the summary on standard output; the summary is null when none was written.
  sn::test::SnfitOutcome Run(std::vector<std::string> args, Json& summary) const {
    args.insert(args.begin(), {"--json", "-"});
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

// Every member of both, in the documented order, with the figures of the statistics unit.
TEST_F(KneeSnfit, KneeMlAndPearlChainGiveEveryField) {
  Json s;
  const auto run =
      Run({"--axis", "double", "--model", "linear", "--knee-ml", "--pearl-chain", kKnee}, s);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(s.is_object()) << run.out;
  const Json& m = s["kneeMl"];
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"limitCycles", "finiteSpecimens",
                                               "infiniteSpecimens", "fixed", "tsSource", "k", "nd",
                                               "sd", "tn", "ts", "logLikelihood", "iterations"}));
  EXPECT_EQ(m["limitCycles"], 1e7);
  EXPECT_EQ(m["finiteSpecimens"], 19);
  EXPECT_EQ(m["infiniteSpecimens"], 40);
  EXPECT_TRUE(m["fixed"].empty());
  EXPECT_EQ(m["tsSource"], "ml");
  const auto near = [](const Json& v, double expected) {
    EXPECT_NEAR(v.get<double>(), expected, 1e-7 * std::abs(expected));
  };
  near(m["k"], 6.662733525588);
  near(m["nd"], 455450.1448569);
  near(m["sd"], 333.5709439962);
  near(m["tn"], 5.217348958389);
  near(m["ts"], 1.171261925358);
  near(m["logLikelihood"], -14.70816828801);
  EXPECT_GT(m["iterations"].get<int>(), 0);
  const Json& p = s["pearlChain"];
  EXPECT_EQ(Keys(p), (std::vector<std::string>{"limitCycles", "specimens", "levels", "k",
                                               "meanStress", "tn", "ts", "n50AtMeanStress"}));
  EXPECT_EQ(p["limitCycles"], 1e7);
  EXPECT_EQ(p["specimens"], 14);
  EXPECT_EQ(p["levels"], Json::array({375, 400, 450}));
  near(p["k"], 9.880429348541028);
  near(p["meanStress"], 403.57142857142856);
  near(p["tn"], 6.779709031525885);
  near(p["ts"], 1.2137437812703404);
  near(p["n50AtMeanStress"], 144673.5723698057);
  EXPECT_TRUE(s["statisticsMessages"].empty());
  EXPECT_FALSE(s.contains("fatigueStrength"));

  // Fixed figures are reported as given and listed in order; --limit-cycles is the limit life.
  const auto fixed =
      Run({"--knee-ml", "--fix-ts", "1.2", "--fix-k", "8", "--limit-cycles", "1e7", kKnee}, s);
  ASSERT_TRUE(s.is_object()) << fixed.err;
  EXPECT_EQ(s["kneeMl"]["fixed"], Json::array({"k", "ts"}));
  EXPECT_EQ(s["kneeMl"]["k"], 8);
  EXPECT_EQ(s["kneeMl"]["ts"], 1.2);
  EXPECT_EQ(s["kneeMl"]["tsSource"], "fixed");
  EXPECT_FALSE(s.contains("pearlChain"));
}

// A refusal is null in its member, a text in statisticsMessages and on standard error, and exits
// with 1; a fixed figure out of its range is a usage error.
TEST_F(KneeSnfit, RefusalsExitWithOne) {
  Json s;
  const auto all =
      Run({"--axis", "double", "--model", "linear", "--knee-ml", "--pearl-chain", "--fix-k", "7",
           "--fix-nd", "5e5", "--fix-sd", "330", "--fix-tn", "5", "--fix-ts", "1.2", kKnee},
          s);
  EXPECT_EQ(all.status, 1);
  ASSERT_TRUE(s.is_object()) << all.err;
  EXPECT_TRUE(s["kneeMl"].is_null());
  EXPECT_TRUE(s["pearlChain"].is_object());
  ASSERT_EQ(s["statisticsMessages"].size(), 1u);
  const std::string message = s["statisticsMessages"][0];
  EXPECT_NE(message.find("すべて固定"), std::string::npos);
  EXPECT_NE(all.err.find(message), std::string::npos);

  for (const auto& [option, value] :
       std::vector<std::pair<std::string, std::string>>{{"--fix-tn", "1"},
                                                        {"--fix-ts", "0.5"},
                                                        {"--fix-k", "0"},
                                                        {"--fix-sd", "-3"},
                                                        {"--fix-nd", "x"}}) {
    SCOPED_TRACE(option);
    const auto bad = Run({"--knee-ml", option, value, kKnee}, s);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad value for " + option), std::string::npos) << bad.err;
  }
}

}  // namespace
