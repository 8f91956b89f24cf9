// Tests of the damped Gauss-Newton scheme on a straight line y = a + b*x, and of its report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "regression/GaussNewton.h"
#include "tests/support/EngineFixture.h"

namespace sn {
namespace {

using End = GaussNewtonEnd;
using test::EngineFixture;

// The line y = a + b*x with hooks that count their calls and answer as the test says.
struct LineModel {
  static constexpr int kParams = 2;
  static constexpr bool kEqualResExit = true;

  LineModel(const Seq& xs, const Seq& ys, double& a, double& b)
      : x(xs), y(ys), n(static_cast<std::int32_t>(xs.size()) - 1), P{nullptr, &a, &b} {}

  void BeginPass() {}
  std::string_view Start(std::int32_t i, double& f) const {
    if (i == failAtStart) return "start failure";
    f = *P[1] + *P[2] * x[i];
    return {};
  }
  std::string_view Point(std::int32_t i, double& f, Jacobian<2>& J) const {
    if (i == failInIteration) return "iteration failure";
    f = *P[1] + *P[2] * x[i];
    J[1] = 1;
    J[2] = x[i];
    return {};
  }
  void BeginIteration(bool first) { iterations = first ? 1 : iterations + 1; }
  void LimitStep(const GaussNewtonStep<2>& /*d*/, double& /*lambda*/) const {}
  ExitAction OnDamping() {
    ++dampingExits;
    return ExitAction::Finish;
  }
  ExitAction OnEqualRes() {
    ++equalResExits;
    return ExitAction::Finish;
  }
  bool OverIterationLimit() const { return iterationLimit > 0 && iterations > iterationLimit; }

  const Seq& x;
  const Seq& y;
  std::int32_t n;
  std::array<double*, 3> P;
  std::int32_t failAtStart{0};
  std::int32_t failInIteration{0};
  std::int32_t iterationLimit{0};
  std::int32_t iterations{0};
  std::int32_t dampingExits{0};
  std::int32_t equalResExits{0};
};

const Seq kX{0, 1, 2, 3, 4};
const Seq kLine{0, 5, 8, 11, 14};  // y = 2 + 3x
const Seq kRising{0, 0, 1, 2, 3};  // y = -1 + x

// Every step is half the Gauss-Newton step, so the distance to an exact line halves and RES
// falls to a quarter per iteration until its change is below 1e-8 of the start RES (216).
TEST(GaussNewton, HalfStepsConvergeOnAnExactLine) {
  EngineFixture f;
  double a = 4;
  double b = 5;
  double res = 0;
  double previousRes = 0;
  LineModel model(kX, kLine, a, b);
  EXPECT_EQ(RunGaussNewton(f.eng, model, res, previousRes), End::Converged);
  EXPECT_DOUBLE_EQ(f.eng.state.resTolerance, 216e-8);
  EXPECT_EQ(model.iterations, 16);
  EXPECT_NEAR(a, 2 + 2 * std::ldexp(1.0, -16), 1e-12);
  EXPECT_NEAR(b, 3 + 2 * std::ldexp(1.0, -16), 1e-12);
  // RES and previous RES belong to the parameters before the last update.
  EXPECT_NEAR(res, 216 * std::ldexp(1.0, -30), 1e-15);
  EXPECT_NEAR(previousRes, 216 * std::ldexp(1.0, -28), 1e-15);
  EXPECT_EQ(model.dampingExits + model.equalResExits, 0);
}

// A parameter whose best value is negative is kept positive: each step goes half the way to
// zero, which shrinks the damping factor until it falls below 1e-4 and the fit's damping exit
// takes over.
TEST(GaussNewton, StepTowardsNegativeValueIsDampedUntilTheExit) {
  EngineFixture f;
  double a = 1;
  double b = 1;
  double res = 0;
  double previousRes = 0;
  LineModel model(kX, kRising, a, b);
  EXPECT_EQ(RunGaussNewton(f.eng, model, res, previousRes), End::Finished);
  EXPECT_EQ(model.dampingExits, 1);
  EXPECT_GT(a, 0);
  EXPECT_NEAR(a, std::ldexp(1.0, -model.iterations), 1e-15);
  // The exit comes at the first lambda = 0.5 a / (a + 1) below 1e-4, with a = 2^-13 before
  // the update of the 14th iteration.
  EXPECT_EQ(model.iterations, 14);
}

// A negative parameter with a zero step cannot be damped: the fit fails and zeroes both.
TEST(GaussNewton, ZeroStepAtNegativeParameterFails) {
  EngineFixture f;
  double a = -1;
  double b = 0.5;
  double res = 0;
  double previousRes = 0;
  const Seq y{0, -0.5, 0, 0.5, 1};  // exactly y = -1 + 0.5x: the step is exactly 0
  LineModel model(kX, y, a, b);
  EXPECT_EQ(RunGaussNewton(f.eng, model, res, previousRes), End::Failed);
  EXPECT_EQ(f.eng.calcMessage, "dx = 0 となり割ることができません｡");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

// A point that the model refuses ends the fit with its text, in the start pass or later.
TEST(GaussNewton, RefusedPointFailsWithItsText) {
  struct Case {
    std::int32_t atStart;
    std::int32_t inIteration;
    const char* text;
  };
  for (const Case& c : {Case{3, 0, "start failure"}, Case{0, 2, "iteration failure"}}) {
    EngineFixture f;
    double a = 4;
    double b = 5;
    double res = 0;
    double previousRes = 0;
    LineModel model(kX, kLine, a, b);
    model.failAtStart = c.atStart;
    model.failInIteration = c.inIteration;
    EXPECT_EQ(RunGaussNewton(f.eng, model, res, previousRes), End::Failed);
    EXPECT_EQ(f.eng.calcMessage, c.text);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
}

// The line with the exits of a fit that restarts and falls back, counting its restarts.
enum class LineFallback { None, Restarted };
struct RestartingLine : LineModel,
                        RestartAndFallback<RestartingLine,
                                           LineFallback,
                                           LineFallback::Restarted,
                                           LineFallback::Restarted> {
  using LineModel::LineModel;
  using RestartAndFallback::OnDamping;
  using RestartAndFallback::OnEqualRes;
  void BackToStart() {}
  bool Restart() {
    ++restarts;
    return true;
  }
  bool FallBack() { return true; }
  LineFallback fallback{LineFallback::None};
  std::int32_t restarts{0};
};

// Start values that fit exactly leave RES = previous RES = 0 in the first iteration: the restart
// exit before any restart; after one the fit has converged at once, although the tolerance is 0
// and |0 - 0| < 0 does not hold (it used to run into the iteration limit, or for ever).
TEST(GaussNewton, UnchangedResRestartsOnlyInTheFirstFit) {
  for (const LineFallback state : {LineFallback::None, LineFallback::Restarted}) {
    EngineFixture f;
    double a = 2;
    double b = 3;
    double res = 1;
    double previousRes = 1;
    RestartingLine model(kX, kLine, a, b);
    model.fallback = state;
    model.iterationLimit = 3;
    EXPECT_EQ(RunGaussNewton(f.eng, model, res, previousRes), End::Converged);
    EXPECT_EQ(model.restarts, state == LineFallback::None ? 1 : 0);
    EXPECT_EQ(model.fallback, LineFallback::Restarted);
    EXPECT_EQ(model.iterations, 1);
    EXPECT_TRUE(f.eng.calcMessage.empty());
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(f.eng.state.resTolerance, 0);
  }
}

// The report counts the digits between RES and the tolerance; an exact fit (RES = 0) has none
// to count and stands without a message and without the logarithm of 0.
TEST(GaussNewton, ConvergenceReport) {
  struct Case {
    double res;
    double tolerance;
    std::int16_t digits;  // convergenceDigits afterwards
    const char* shown;    // "" when no message box
  };
  const Case cases[] = {
      {2.5e-3, 1.5e-10, 6, ""},  // Int(-2.6) - Int(-9.8) - 1
      {2.5e-3, 3.0e-8, 4, "残差2乗和の変化幅ΔRES=10^-nの指数がn=4です。"},
      {7.0, 7.0e-8, 7, ""},
      {4.0e-6, 4.0e-6, -1, "残差2乗和の変化幅ΔRES=10^-nの指数がn=1です。"},
      {0.0, 0.0, 42, ""},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.eng.state.convergenceDigits = 42;
    f.eng.state.resTolerance = c.tolerance;
    f.eng.calcMessage = "Being to be C=0, it becomes the bi-linear model.";
    ReportFitConvergence(f.eng, c.res);
    EXPECT_EQ(f.eng.state.convergenceDigits, c.digits) << c.res;
    EXPECT_TRUE(f.eng.calcMessage.empty());
    if (*c.shown == '\0') {
      EXPECT_TRUE(f.ui.messages.empty()) << c.res;
    } else {
      EXPECT_EQ(f.ui.messages, std::vector<std::string>{c.shown});
    }
  }
}

// A fallback sentence joins an existing remark after two tabs, and stands alone otherwise.
TEST(GaussNewton, AppendRemark) {
  EngineFixture f;
  AppendRemark(f.eng, "first");
  EXPECT_EQ(f.remark, "first");
  AppendRemark(f.eng, "second");
  EXPECT_EQ(f.remark, "first\t\tsecond");
}

}  // namespace
}  // namespace sn
