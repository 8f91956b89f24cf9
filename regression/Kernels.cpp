// The least-squares kernels of the regression engine: the straight line, the line through a
// fixed knee, the scaled Gauss-Jordan inversion and the convergence report.
//
// Every computed value that an overflow, a division by zero or an invalid operation could spoil
// passes through Checked before it is stored, so that such a fault throws ArithmeticFault where
// it happens and the by-reference results keep what had been written before it.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "regression/Engine.h"

namespace sn {

void AbortFit(double& first, double& second) {
  first = 0;
  second = 0;
}

// The normal equations of y = A - B*x solved in closed form. B is the negated ordinary slope, so
// that a falling S-N line has a positive B. The caller zeroes res: a fit that is built of
// several lines adds them up.
void LinearRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, LineCoefficients& line) {
  double& B = line.B;
  double& A = line.A;
  double& res = line.res;
  double sx = 0;
  double sxx = 0;
  double sy = 0;
  double sxy = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    sx = Checked(sx + x[i], "LinearRegression");
    sxx = Checked(sxx + x[i] * x[i], "LinearRegression");
    sy = Checked(sy + y[i], "LinearRegression");
    sxy = Checked(sxy + x[i] * y[i], "LinearRegression");
  }
  const double count = static_cast<double>(n);
  const double nSxx = Checked(count * sxx, "LinearRegression");
  const double sxSx = Checked(sx * sx, "LinearRegression");
  // All lives equal (a single datum included): the slope is undetermined.
  if (nSxx == sxSx) {
    eng.calcMessage = kMsgDenominatorZero;
    AbortFit(B, A);
    return;
  }
  const double den = Checked(count * sxx - sx * sx, "LinearRegression");
  B = Checked((sx * sy - count * sxy) / den, "LinearRegression");
  A = Checked((sy * sxx - sxy * sx) / den, "LinearRegression");
  for (std::int32_t i = 1; i <= n; ++i) {
    const double r = A - B * x[i] - y[i];
    res = Checked(res + r * r, "LinearRegression");
  }
}

// The inclined part of the bilinear model: y = yw + B*(xk - x) through the knee (xk, yw), fitted
// to the specimens at or left of the knee. The specimens right of the knee belong to the
// horizontal part and are left to the caller.
LineCoefficients KneeLineRegression(
    Engine& eng, const Seq& x, const Seq& y, std::int32_t n, double yw, double xk) {
  const auto fail = [&eng] {
    eng.calcMessage = kMsgDenominatorZero;
    return LineCoefficients{0, 0, kNoResult};
  };
  if (n < 1) return fail();
  double s1 = 0;
  double s2 = 0;
  double s3 = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (x[i] > xk) continue;
    const double d = xk - x[i];
    s1 = Checked(s1 + d, "KneeLineRegression");
    s2 = Checked(s2 + d * d, "KneeLineRegression");
    s3 = Checked(s3 + d * y[i], "KneeLineRegression");
  }
  // No specimen left of the knee, or all of them exactly at it.
  if (s2 == 0) return fail();
  const double B = Checked((s3 - yw * s1) / s2, "KneeLineRegression");
  return {B, Checked(B * xk + yw, "KneeLineRegression"), 0};
}

// Gauss-Jordan elimination with partial pivoting on the row- and column-scaled matrix. Scaling
// first keeps the pivot choice meaningful when the parameters differ by orders of magnitude (a
// slope near 1 beside an intercept near 1000 or a shape constant near 0.01). A pivot below 1e-100
// ends the elimination silently: the Gauss-Newton fits go on with what the right half holds.
void InvertMatrix(Engine& eng, AugmentedMatrix& M, std::int16_t m) {
  const auto fail = [&] { eng.calcMessage = kMsgInverseError; };
  std::array<double, 4> rowScale{};
  std::array<double, 4> colScale{};
  for (int i = 1; i <= m; ++i) {
    double sum = 0;
    for (int j = 1; j <= 2 * m; ++j) sum += M(i, j) * M(i, j);
    if (!(sum >= 0)) return fail();
    rowScale[i] = std::sqrt(Checked(sum, "InvertMatrix"));
  }
  for (int j = 1; j <= m; ++j) {
    double sum = 0;
    for (int i = 1; i <= m; ++i) sum += M(i, j) * M(i, j);
    if (!(sum >= 0)) return fail();
    colScale[j] = std::sqrt(Checked(sum, "InvertMatrix"));
  }

  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) {
      if (rowScale[i] * colScale[j] == 0) return fail();
      M(i, j) = Checked(M(i, j) / rowScale[i] / colScale[j], "InvertMatrix");
    }
    for (int j = m + 1; j <= 2 * m; ++j) {
      if (rowScale[i] == 0) return fail();
      M(i, j) = Checked(M(i, j) / rowScale[i], "InvertMatrix");
    }
  }

  for (int i = 1; i <= m; ++i) {
    int p = i;
    for (int k = i + 1; k <= m; ++k) {
      if (std::fabs(M(k, i)) > std::fabs(M(p, i))) p = k;
    }
    if (p != i) {
      for (int col = 1; col <= 2 * m; ++col) std::swap(M(i, col), M(p, col));
    }
    const double pivot = M(i, i);
    if (std::fabs(pivot) < 1e-100) break;
    for (int col = i; col <= 2 * m; ++col) M(i, col) = Checked(M(i, col) / pivot, "InvertMatrix");
    for (int k = 1; k <= m; ++k) {
      if (k == i) continue;
      const double v = M(k, i);
      for (int col = i; col <= 2 * m; ++col) {
        M(k, col) = Checked(M(k, col) - M(i, col) * v, "InvertMatrix");
      }
    }
  }

  for (int j = 1; j <= m; ++j) {
    for (int col = m + 1; col <= 2 * m; ++col) {
      if (colScale[j] == 0) return fail();
      M(j, col) = Checked(M(j, col) / colScale[j], "InvertMatrix");
    }
  }
}

// A fit whose last change of RES lies fewer than 5 digits below RES may not have settled; the
// user is told by how many digits it did.
void ReportConvergence(Engine& eng) {
  eng.state.convergenceDigits = static_cast<std::int16_t>(eng.state.convergenceDigits - 1);
  if (eng.state.convergenceDigits < 5) {
    eng.calcMessage = std::string(kMsgConvergenceLead) +
                      std::to_string(std::abs(static_cast<int>(eng.state.convergenceDigits))) +
                      "です。";
    eng.ui.ShowMessage(eng.calcMessage, MessageIcon::None, MessageButtons::Ok);
  }
  eng.calcMessage.clear();
}

std::int16_t FloorLog10(double x) { return static_cast<std::int16_t>(std::floor(SafeLog10(x))); }

}  // namespace sn
