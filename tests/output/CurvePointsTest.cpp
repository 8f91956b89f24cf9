// Tests of the curve points table: its lives, the fitted curve against the model functions of
// every family, the P-S-N columns as the fitted curve moved by z x s, and the column names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "output/CurvePoints.h"

namespace sn {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// The rows of a CSV file read back as a spreadsheet program reads it: the byte-order mark that
// tells it UTF-8, then lines that each end in CR LF, with no other line break inside them.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "the file begins with the UTF-8 byte-order mark";
  std::size_t start = 3;
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    const std::string line = csv.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone line break in " << line;
    rows.push_back(Split(line));
    start = end + 2;
  }
  return rows;
}

// One fitted model with the stress coordinate of its curve written out independently of the
// program, from the model table of the curve drawers.
struct Case {
  const char* name;
  const char* axisName;
  const char* modelWord;
  double A, B, C, D, E;
  double lifeLower, lifeUpper;
  double (*f)(const Case&, double x);  // stress coordinate at life x
};

double Line(const Case& c, double x) { return c.A - c.B * x; }
double Bilinear(const Case& c, double x) { return std::max(c.A - c.B * x, c.E); }
double CurveSemi(const Case& c, double x) {
  return std::pow(10.0, c.A) * std::pow(10.0, -c.B * x) + c.D;
}
double CurveDouble(const Case& c, double x) { return std::log10(CurveSemi(c, x)); }
double Hyperbola(const Case& c, double x) {
  const double u = c.B * x - c.A + c.E;
  return (std::sqrt(u * u + 4 * c.C) - (c.B * x - c.A - c.E)) / 2;
}

const Case kCases[] = {
    {"SemiLinear", "Semi-logarithmic", "linear model", 900, 100, 0, 0, 0, 4, 8, Line},
    {"DoubleLinear", "Double logarithmic", "linear model", 3.3, 0.12, 0, 0, 0, 3, 7.5, Line},
    {"SemiBilinear", "Semi-logarithmic", "bilinear model", 900, 100, 0, 0, 252, 4, 8, Bilinear},
    {"DoubleBilinear", "Double logarithmic", "bilinear model", 3.0, 0.1, 0, 0, 2.4065, 4, 8,
     Bilinear},
    {"SemiCurve", "Semi-logarithmic", "curve model", 4.2, 0.3, 0, 180, 0, 4, 8, CurveSemi},
    {"DoubleCurve", "Double logarithmic", "curve model", 4.2, 0.3, 0, 180, 0, 4, 8, CurveDouble},
    {"SemiHyperbola", "Semi-logarithmic", "hyperbola model", 900, 100, 400, 0, 250, 4, 8,
     Hyperbola},
    {"DoubleHyperbola", "Double logarithmic", "hyperbola model", 3.3, 0.1, 0.002, 0, 2.4, 4, 8,
     Hyperbola},
};

class CurvePointsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    data.maxStress = 420;
    data.minStress = 240;
    settings.axisName = c.axisName;
    settings.modelWord = c.modelWord;
    settings.modelName = std::string(c.axisName) + " " + c.modelWord;
    drawing.lifeAxisLower = c.lifeLower;
    drawing.lifeAxisUpper = c.lifeUpper;
    result.coefA = c.A;
    result.coefB = c.B;
    result.shapeC = c.C;
    result.offsetD = c.D;
    result.levelE = c.E;
    result.standardDeviation = doubleLog() ? 0.02 : 6.5;
  }
  bool doubleLog() const { return std::string(GetParam().axisName) == "Double logarithmic"; }
  double Mpa(double y) const { return doubleLog() ? std::pow(10.0, y) : y; }
  double Ceiling() const { return doubleLog() ? std::log10(1.05 * 420) : 1.05 * 420; }

  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
};

// Every row: the life, its cycles, S50 equal to the model function (relative 1e-12) wherever it
// lies at or below the ceiling of 1.05 x the highest stress and an empty cell above it, and each
// P-S-N column the fitted curve moved by z x s along the stress coordinate.
TEST_P(CurvePointsTest, ColumnsFollowTheModelAndItsShiftedCurves) {
  const Case& c = GetParam();
  const std::vector<PsnCurveColumn> psn = {{1.28155079437419, "S90"}, {-2.32634192798286, "S1"}};
  const auto rows = Rows(CurvePointsCsv(data, settings, drawing, result, psn));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"log10N", "N", "S50", "S90", "S1"}));

  int defined = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    ASSERT_EQ(row.size(), 5u) << r;
    const double x = std::strtod(row[0].c_str(), nullptr);
    EXPECT_NEAR(std::strtod(row[1].c_str(), nullptr), std::pow(10.0, x), 1e-12 * std::pow(10.0, x));
    const double y = c.f(c, x);
    if (y > Ceiling()) {
      EXPECT_EQ(row[2], "") << x;
      EXPECT_EQ(row[3], "") << x;
      continue;
    }
    ++defined;
    const double s50 = std::strtod(row[2].c_str(), nullptr);
    EXPECT_NEAR(s50, Mpa(y), 1e-12 * Mpa(y)) << x;
    for (std::size_t k = 0; k < psn.size(); ++k) {
      const double expected = Mpa(y + psn[k].coefficient * result.standardDeviation);
      EXPECT_NEAR(std::strtod(row[3 + k].c_str(), nullptr), expected, 1e-12 * expected) << x;
    }
  }
  EXPECT_GT(defined, 10);
}

// The lives run from the lower to the upper limit in steps of 0.05 decade, and the models with
// a fatigue limit add their knee (A - E) / B in its place.
TEST_P(CurvePointsTest, LivesStepAndIncludeTheKnee) {
  const Case& c = GetParam();
  const std::vector<double> lives = CurvePointLives(settings, drawing, result);
  ASSERT_FALSE(lives.empty());
  EXPECT_EQ(lives.front(), c.lifeLower);
  EXPECT_NEAR(lives.back(), c.lifeUpper, 1e-12);
  const bool hasKnee = c.E != 0;
  const double knee = (c.A - c.E) / c.B;
  const std::size_t steps =
      static_cast<std::size_t>(std::lround((c.lifeUpper - c.lifeLower) / 0.05));
  const bool kneeInside = hasKnee && knee > c.lifeLower && knee < c.lifeUpper;
  bool kneeOnStep = false;  // a knee on a step of 0.05 is not repeated
  for (std::size_t i = 0; i <= steps; ++i) {
    kneeOnStep = kneeOnStep || c.lifeLower + static_cast<double>(i) * 0.05 == knee;
  }
  EXPECT_EQ(lives.size(), steps + 1 + (kneeInside && !kneeOnStep ? 1 : 0));
  for (std::size_t i = 1; i < lives.size(); ++i) EXPECT_LT(lives[i - 1], lives[i]);
  if (kneeInside) {
    EXPECT_NE(std::find(lives.begin(), lives.end(), knee), lives.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Models,
                         CurvePointsTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// A linear fit on axisName over lives 10^4 to 10^upper, data up to 420 MPa.
struct LinearFit {
  TestDataSet data;
  AnalysisSettings settings;
  DrawingSettings drawing;
  FitResult result;
  LinearFit(const std::string& axisName, double upper, double A, double B) {
    data.maxStress = 420;
    settings.axisName = axisName;
    settings.modelName = axisName + " linear model";
    drawing.lifeAxisLower = 4;
    drawing.lifeAxisUpper = upper;
    result.coefA = A;
    result.coefB = B;
  }
  std::string Csv(std::span<const ExtraCurveColumn> extra = {}) const {
    return CurvePointsCsv(data, settings, drawing, result, {}, extra);
  }
};

// Numbers carry 17 significant digits, so that every value reads back to the same double.
TEST(CurvePoints, NumbersReadBackExactly) {
  const LinearFit fit("Semi-logarithmic", 4.1, 1000.0 / 3.0, 1.0 / 7.0);
  const FitResult& result = fit.result;
  const auto rows = Rows(fit.Csv());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2][0], "4.0499999999999998");
  EXPECT_EQ(std::strtod(rows[2][2].c_str(), nullptr), result.coefA - result.coefB * (4 + 0.05));
}

// Overlay curves follow as columns: linear between their samples, empty outside them, in MPa,
// and the two sides of a band told apart by name.
TEST(CurvePoints, OverlayCurvesBecomeColumns) {
  const std::vector<OverlayCurve> curves = {
      {"ML P50", kBlack, {4, 5, 6}, {2.5, 2.4, 2.3}, 4, 6, true},
      {"95% conf.", kBlack, {4, 6}, {2.45, 2.25}, 4, 6, true},
      {"95% conf.", kBlack, {4, 6}, {2.55, 2.35}, 4, 6, false},
      {"疲労限度 中央値", kBlack, {4, 6}, {2.4, 2.4}, 4, 6, true},
  };
  const std::vector<ExtraCurveColumn> columns = OverlayCurveColumns(curves, true);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].name, "ML P50");
  EXPECT_EQ(columns[1].name, "95% conf. lower");
  EXPECT_EQ(columns[2].name, "95% conf. upper");
  EXPECT_NEAR(*columns[0].stressAt(4.5), std::pow(10.0, 2.45), 1e-9);
  EXPECT_NEAR(*columns[2].stressAt(6), std::pow(10.0, 2.35), 1e-9);
  EXPECT_FALSE(columns[1].stressAt(3.95).has_value());
  EXPECT_FALSE(columns[1].stressAt(6.05).has_value());

  const auto rows = Rows(LinearFit("Double logarithmic", 4.05, 3, 0.1).Csv(columns));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"log10N", "N", "S50", "ML P50", "95% conf. lower",
                                               "95% conf. upper", "疲労限度 中央値"}));
}

// Column names: the probability of z, Phi(z) in percent to four digits, or the probability
// typed for the single-probability option.
TEST(CurvePoints, PsnColumnNames) {
  struct NameCase {
    double z;
    int psnSet;
    double typed;
    const char* name;
  };
  const NameCase cases[] = {
      {1.28155079437419, 1, 0, "S90"}, {-1.28155079437419, 1, 0, "S10"},
      {2.32634192798286, 1, 0, "S99"}, {-2.32634192798286, 1, 0, "S1"},
      {3.090232306, 2, 0, "S99.9"},    {-3.090232306, 2, 0, "S0.1"},
      {3.719016485, 3, 0, "S99.99"},   {-3.719016485, 3, 0, "S0.01"},
      {2.0, 5, 0, "S97.72"},           {-2.0, 5, 0, "S2.275"},
      {1.6459, 4, 95, "S95"},          {-0.5241, 4, 30, "S30"},
  };
  for (const NameCase& c : cases) {
    AnalysisSettings settings;
    settings.psnSet = c.psnSet;
    settings.psnProbability = c.typed;
    EXPECT_EQ(PsnColumnName(c.z, settings), c.name) << c.z;
  }
}

}  // namespace
}  // namespace sn
