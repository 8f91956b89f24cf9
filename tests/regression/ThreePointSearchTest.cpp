// Tests of the three-point search and its convergence report, on synthetic RES functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "regression/ThreePointSearch.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using test::EngineFixture;

// The curve model's setup: t0 = 0.2, h0 = 0.1 * t0, lower point clipped, no limit.
ThreePointSettings CurveSettings(double t0) {
  ThreePointSettings s;
  s.h0 = 0.1 * t0;
  s.clipLower = true;
  return s;
}

// A convex RES with its minimum exactly at the start keeps the centre and halves 21 times:
// 0.02 * 0.5^21 is the first step below 1e-8. The unchanged centre is evaluated only once.
TEST(ThreePointSearch, MinimumAtStartStopsAfter21Halvings) {
  EngineFixture f;
  double t = 0.2;
  const auto out = ThreePointSearch(f.eng, t, CurveSettings(0.2), [](SearchPoint& p) {
    p.res = 1.0 + (p.t - 0.2) * (p.t - 0.2);
    p.first = 10 * p.t;
  });
  EXPECT_EQ(out.end, SearchEnd::Converged);
  EXPECT_EQ(out.iterations, 21);
  EXPECT_EQ(out.evaluations, 3 + 20 * 2);
  EXPECT_EQ(t, 0.2);
  EXPECT_EQ(out.h, 0.020000000000000004 * std::pow(0.5, 21));
  EXPECT_LT(out.h, 1e-8);
  EXPECT_EQ(out.centre.res, 1.0);
  EXPECT_EQ(out.centre.first, 2.0);
}

// Each iteration takes t + h, then t - h, then t; a falling RES makes the search walk by h0,
// and no parameter value is evaluated twice.
TEST(ThreePointSearch, MonotoneResWalksInStepsOfH0) {
  EngineFixture f;
  std::vector<double> evaluated;
  double t = 0.2;
  const auto out = ThreePointSearch(f.eng, t, CurveSettings(0.2), [&](SearchPoint& p) {
    evaluated.push_back(p.t);
    p.res = (p.t - 0.5) * (p.t - 0.5);
  });
  ASSERT_GE(evaluated.size(), 5u);
  const double h0 = 0.020000000000000004;
  EXPECT_EQ(evaluated[0], 0.2 + h0);
  EXPECT_EQ(evaluated[1], 0.2 - h0);
  EXPECT_EQ(evaluated[2], 0.2);
  // The next centre is the old t + h0, and the next upper point lies one step beyond it.
  EXPECT_EQ(evaluated[3], evaluated[0] + h0);
  for (std::size_t i = 0; i < evaluated.size(); ++i) {
    for (std::size_t j = i + 1; j < evaluated.size(); ++j) EXPECT_NE(evaluated[i], evaluated[j]);
  }
  EXPECT_EQ(out.evaluations, static_cast<std::int32_t>(evaluated.size()));
  EXPECT_LT(out.evaluations, 3 * out.iterations);
  EXPECT_EQ(out.end, SearchEnd::Converged);
  EXPECT_NEAR(t, 0.5, 1e-8);
  EXPECT_EQ(t, out.centre.t);
}

// The walk goes downwards too.
TEST(ThreePointSearch, MovesDownwards) {
  EngineFixture f;
  double t = 6.0;
  ThreePointSettings s;
  s.h0 = 0.6;
  ThreePointSearch(f.eng, t, s, [](SearchPoint& p) { p.res = (p.t - 4.1) * (p.t - 4.1); });
  EXPECT_NEAR(t, 4.1, 1e-8);
}

// Equal RES at the centre and one neighbour, or a centre worse than both, stop at once.
TEST(ThreePointSearch, StopsAtOnceOnEqualOrWorstCentre) {
  struct Case {
    const char* name;
    double (*res)(double t);
    SearchEnd end;
  };
  const Case cases[] = {
      {"flat", [](double) { return 4.0; }, SearchEnd::EqualRes},
      {"centre equals plus", [](double t) { return t < 1.0 ? 9.0 : 4.0; }, SearchEnd::EqualRes},
      {"centre equals minus", [](double t) { return t > 1.0 ? 9.0 : 4.0; }, SearchEnd::EqualRes},
      {"concave", [](double t) { return 10.0 - (t - 1.0) * (t - 1.0); }, SearchEnd::CentreWorst},
  };
  for (const auto& c : cases) {
    EngineFixture f;
    double t = 1.0;
    ThreePointSettings s;
    s.h0 = 0.1;
    const auto out = ThreePointSearch(f.eng, t, s, [&](SearchPoint& p) { p.res = c.res(p.t); });
    EXPECT_EQ(out.end, c.end) << c.name;
    EXPECT_EQ(out.iterations, 1) << c.name;
    EXPECT_EQ(t, 1.0) << c.name;
  }
}

// With t = 0.01 and h = 0.02 the clipped lower point is 0.005; unclipped it is -0.01.
TEST(ThreePointSearch, LowerPointClipping) {
  for (const bool clip : {true, false}) {
    EngineFixture f;
    std::vector<double> evaluated;
    double t = 0.01;
    ThreePointSettings s;
    s.h0 = 0.02;
    s.clipLower = clip;
    ThreePointSearch(f.eng, t, s, [&](SearchPoint& p) {
      evaluated.push_back(p.t);
      p.res = 1.0;
    });
    ASSERT_EQ(evaluated.size(), 3u);
    EXPECT_EQ(evaluated[1], clip ? 0.005 : 0.01 - 0.02);
  }
}

// A search that keeps moving fails once its counter passes the limit after a move.
TEST(ThreePointSearch, IterationLimit) {
  EngineFixture f;
  double t = 1.0;
  ThreePointSettings s;
  s.h0 = 0.1;
  s.iterationLimit = 1000;
  const auto out = ThreePointSearch(f.eng, t, s, [](SearchPoint& p) { p.res = 1.0 / p.t; });
  EXPECT_EQ(out.end, SearchEnd::IterationLimit);
  EXPECT_EQ(out.iterations, 1001);
  EXPECT_EQ(f.eng.calcMessage, kMsgIterationLimit);
  EXPECT_NEAR(t, 1.0 + 1001 * 0.1, 1e-9);
}

// The limit is checked only after a move or a halving: an iteration past it that stops is no
// failure.
TEST(ThreePointSearch, StopWithinLimitIsNoFailure) {
  EngineFixture f;
  double t = 0.0;
  ThreePointSettings s;
  s.h0 = 1.0;
  s.iterationLimit = 3;
  // Moves in iterations 1 to 3, then stops on the flat region in iteration 4.
  const auto out =
      ThreePointSearch(f.eng, t, s, [](SearchPoint& p) { p.res = p.t < 2.5 ? 10.0 - p.t : 7.5; });
  EXPECT_EQ(out.iterations, 4);
  EXPECT_EQ(out.end, SearchEnd::EqualRes);
  EXPECT_EQ(t, 3.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
}

// The caller's RES argument is the centre's RES after every iteration.
TEST(ThreePointSearch, WritesCentreResToCaller) {
  EngineFixture f;
  double t = 0.2;
  double res = -1;
  ThreePointSettings s = CurveSettings(0.2);
  s.resOut = &res;
  ThreePointSearch(f.eng, t, s, [](SearchPoint& p) { p.res = 3.0 + (p.t - 0.2) * (p.t - 0.2); });
  EXPECT_EQ(res, 3.0);
}

// A failing centre evaluation zeroes the caller's parameter; the report keeps its message.
TEST(ThreePointSearch, FailedCentreKeepsItsMessage) {
  EngineFixture f;
  double t = 0.2;
  const auto out = ThreePointSearch(f.eng, t, CurveSettings(0.2), [&](SearchPoint& p) {
    if (p.t == 0.2) {
      f.eng.calcMessage = kMsgAlphaNegative;
      p.res = kNoResult;
      p.t = 0;
      return;
    }
    p.res = 1.0;
    p.first = 5.0;
  });
  EXPECT_EQ(out.end, SearchEnd::CentreWorst);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(out.centre.first, 0.0);
  ReportSearchConvergence(f.eng, out.centre.res, out.plus.res, out.minus.res);
  EXPECT_EQ(f.eng.calcMessage, kMsgAlphaNegative);
  EXPECT_TRUE(f.ui.messages.empty());
}

// The digit count of the search: Int(log R0) - Int(log |R+ - R-|), or Int(log R0) alone.
TEST(ReportSearchConvergence, DigitCount) {
  struct Case {
    double r0, rPlus, rMinus;
    std::int16_t digitsAfter;  // convergenceDigits after the report's decrement
  };
  const Case cases[] = {
      {1e7, 5e7, 5e7, 6},           // equal neighbours: Int(log 1e7) = 7
      {1000, 2000, 2000, 1},        // log 1000 = 2.9999999999999996 counts 2
      {2.0, 2.5, 2.5 + 2e-6, 5},    // 0 - (-6)
      {2.0, 2.5, 3.0, 0},           // 0 - (-1)
      {2.0, kNoResult, 3.0, -255},  // a failed neighbour: 0 - 254
  };
  for (const auto& c : cases) {
    EngineFixture f;
    ReportSearchConvergence(f.eng, c.r0, c.rPlus, c.rMinus);
    EXPECT_EQ(f.eng.state.convergenceDigits, c.digitsAfter) << c.r0 << " " << c.rMinus;
    EXPECT_EQ(f.ui.messages.size(), c.digitsAfter < 5 ? 1u : 0u);
    EXPECT_TRUE(f.eng.calcMessage.empty());
  }
}

// An exact fit (R0 = 0) takes no logarithm and shows nothing; calcMessage is left empty.
TEST(ReportSearchConvergence, ExactFitIsNotReported) {
  EngineFixture f;
  f.eng.calcMessage = kMsgDenominatorZero;  // left by a failed neighbour
  f.eng.state.convergenceDigits = 9;
  ReportSearchConvergence(f.eng, 0.0, 0.0, 0.0);
  EXPECT_TRUE(f.eng.calcMessage.empty());
  EXPECT_EQ(f.eng.state.convergenceDigits, 9);
  EXPECT_TRUE(f.ui.messages.empty());
}

// With an independent evaluation, t - h is measured on a second thread whenever both neighbours
// are new. The search must end as on one thread: the same points and count of evaluations, the
// failure text of t - h when both neighbours fail (it comes later), and the fault of t + h when
// both throw (one thread never reaches t - h). Failure texts and faults name where they arose.
TEST(ThreePointSearch, NeighboursSideBySideEndAsOnOneThread) {
  struct Case {
    const char* name;
    double failsBelow;   // an evaluation below this t fails
    double throwsAbove;  // ... above this t throws
    double throwsBelow;  // ... below this t throws
  };
  const Case cases[] = {
      {"no failures", -1, 100, -1},
      {"both neighbours fail", 0.3, 100, -1},
      {"the lower neighbour fails", 0.19, 100, -1},
      {"both neighbours throw", -1, 0.0, -1},
      {"the upper neighbour throws", -1, 0.21, -1},
      {"the lower neighbour throws", -1, 100, 0.19},
  };
  static constexpr std::string_view kTexts[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6"};
  struct Result {
    SearchEnd end{};
    double t{0};
    double h{0};
    double res{0};
    std::int32_t evaluations{0};
    std::string message;
    std::string thrown;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto measure = [&c](SearchPoint& p) -> std::string {
      const std::string_view where = kTexts[static_cast<int>(std::floor(p.t * 1000)) % 7];
      if (p.t > c.throwsAbove || p.t < c.throwsBelow) throw ArithmeticFault(std::string(where));
      p.res = 1.0 + (p.t - 0.37) * (p.t - 0.37);
      p.first = 3 * p.t;
      return p.t < c.failsBelow ? std::string(where) : std::string();
    };
    const auto run = [&](bool sideBySide) {
      EngineFixture f;
      ThreePointSettings settings = CurveSettings(0.2);
      if (sideBySide) settings.independent = measure;
      Result r;
      r.t = 0.2;
      try {
        const auto out = ThreePointSearch(f.eng, r.t, settings, [&](SearchPoint& p) {
          const std::string failure = measure(p);
          if (!failure.empty()) f.eng.calcMessage = failure;
        });
        r.end = out.end;
        r.h = out.h;
        r.res = out.centre.res;
        r.evaluations = out.evaluations;
      } catch (const ArithmeticFault& e) {
        r.thrown = e.what();
      }
      r.message = f.eng.calcMessage;
      return r;
    };
    const Result one = run(false);
    const Result two = run(true);
    EXPECT_EQ(two.end, one.end);
    EXPECT_EQ(two.t, one.t);
    EXPECT_EQ(two.h, one.h);
    EXPECT_EQ(two.res, one.res);
    EXPECT_EQ(two.evaluations, one.evaluations);
    EXPECT_EQ(two.message, one.message);
    EXPECT_EQ(two.thrown, one.thrown);
  }
}

}  // namespace
}  // namespace sn
