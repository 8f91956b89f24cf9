// The comparison of several series: per-series censored ML lines, the three nested models with a
// common scatter fitted by Newton's method, likelihood-ratio and F tests, and the life factors.
#include "statistics/SeriesComparison.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

#include "statistics/CensoredFit.h"
#include "statistics/Distributions.h"

namespace sn::stats {
namespace {

constexpr double kLogRootTwoPi = 0.91893853320467274178;  // ln sqrt(2 pi)

struct Observation {
  std::size_t series;  // 0-based series index
  double x;            // stress coordinate, centred and scaled over all failures
  double y;            // log10 cycles
  bool censored;       // a run-out: its life exceeds the cycles reached
};

enum class Nesting { Separate, Parallel, Single };

// Where the parameters of a model sit in theta: the intercepts first (one per series, or one),
// then the slopes (one per series, or one), then tau = ln sigma.
struct Layout {
  Nesting nesting;
  std::size_t seriesCount;
  std::size_t Intercepts() const { return nesting == Nesting::Single ? 1 : seriesCount; }
  std::size_t Slopes() const { return nesting == Nesting::Separate ? seriesCount : 1; }
  std::size_t Size() const { return Intercepts() + Slopes() + 1; }
  std::size_t InterceptOf(std::size_t j) const { return nesting == Nesting::Single ? 0 : j; }
  std::size_t SlopeOf(std::size_t j) const {
    return Intercepts() + (nesting == Nesting::Separate ? j : 0);
  }
  std::size_t Tau() const { return Size() - 1; }
};

struct Evaluation {
  double logLikelihood{0};
  Eigen::VectorXd gradient;
  Eigen::MatrixXd hessian;
};

// The log-likelihood with its gradient and Hessian, as in the single censored fit: each specimen
// contributes g(z), z = (y - a_j - b_j x) / sigma, g = -z^2/2 - ln sqrt(2 pi) - tau for a failure
// and ln(1 - Phi(z)) for a run-out; dz/da = -1/sigma, dz/db = -x/sigma, dz/dtau = -z.
Evaluation Evaluate(const std::vector<Observation>& obs,
                    const Layout& layout,
                    const Eigen::VectorXd& theta) {
  const std::size_t p = layout.Size();
  Evaluation e;
  e.gradient = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(p));
  e.hessian = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(p), static_cast<Eigen::Index>(p));
  const auto it = static_cast<Eigen::Index>(layout.Tau());
  const double tau = theta[it];
  const double sigma = std::exp(tau);
  double l = 0;
  for (const Observation& o : obs) {
    const auto ia = static_cast<Eigen::Index>(layout.InterceptOf(o.series));
    const auto ib = static_cast<Eigen::Index>(layout.SlopeOf(o.series));
    const double z = (o.y - theta[ia] - theta[ib] * o.x) / sigma;
    double d1 = 0;  // dg/dz
    double d2 = 0;  // d2g/dz2
    if (o.censored) {
      const NormalTail tail = NormalUpperTail(z);
      l += tail.logSurvival;
      d1 = -tail.hazard;
      d2 = -tail.hazard * (tail.hazard - z);
    } else {
      l += -0.5 * z * z - kLogRootTwoPi - tau;
      d1 = -z;
      d2 = -1;
      e.gradient[it] -= 1;  // the explicit -tau of the density
    }
    const double za = -1 / sigma;
    const double zb = -o.x / sigma;
    const double zt = -z;
    e.gradient[ia] += d1 * za;
    e.gradient[ib] += d1 * zb;
    e.gradient[it] += d1 * zt;
    e.hessian(ia, ia) += d2 * za * za;
    e.hessian(ia, ib) += d2 * za * zb;
    e.hessian(ib, ib) += d2 * zb * zb;
    // Second derivatives of z: d2z/da dtau = 1/sigma, d2z/db dtau = x/sigma, d2z/dtau2 = z.
    e.hessian(ia, it) += d2 * za * zt + d1 / sigma;
    e.hessian(ib, it) += d2 * zb * zt + d1 * o.x / sigma;
    e.hessian(it, it) += d2 * zt * zt + d1 * z;
  }
  // The intercepts come before the slopes and tau is last, so every entry above went to the upper
  // triangle: mirror it.
  for (Eigen::Index r = 0; r < e.hessian.rows(); ++r) {
    for (Eigen::Index c = 0; c < r; ++c) e.hessian(r, c) = e.hessian(c, r);
  }
  e.logLikelihood = l;
  return e;
}

bool Finite(const Evaluation& e) {
  return std::isfinite(e.logLikelihood) && e.gradient.allFinite() && e.hessian.allFinite();
}

// Newton's step where -H is positive definite, else with its eigenvalues lifted to a floor.
Eigen::VectorXd AscentStep(const Evaluation& e) {
  const Eigen::MatrixXd information = -e.hessian;
  Eigen::LLT<Eigen::MatrixXd> llt(information);
  if (llt.info() == Eigen::Success) return llt.solve(e.gradient);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(information);
  Eigen::VectorXd values = eig.eigenvalues();
  const double floor = std::max(1e-8, 1e-6 * values.cwiseAbs().maxCoeff());
  for (Eigen::Index i = 0; i < values.size(); ++i) {
    values[i] = std::max(std::abs(values[i]), floor);
  }
  return eig.eigenvectors() * values.cwiseInverse().asDiagonal() * eig.eigenvectors().transpose() *
         e.gradient;
}

struct ModelFit {
  bool converged{false};
  Eigen::VectorXd theta;
  Evaluation at;
};

// Maximises the log-likelihood from the start given, with a halving line search, until the
// gradient is within the tolerance.
ModelFit Maximise(const std::vector<Observation>& obs,
                  const Layout& layout,
                  Eigen::VectorXd theta) {
  const double tolerance = kSeriesGradientTolerance * static_cast<double>(obs.size());
  ModelFit fit;
  Evaluation current = Evaluate(obs, layout, theta);
  constexpr int kMaxIterations = 500;
  for (int iteration = 0; iteration < kMaxIterations && Finite(current); ++iteration) {
    if (current.gradient.cwiseAbs().maxCoeff() <= tolerance) {
      fit.converged = true;
      break;
    }
    const Eigen::VectorXd step = AscentStep(current);
    // Near the optimum the rise a Newton step promises (half the decrement) is below the rounding
    // of the log-likelihood's sum, so comparing sums would refuse it: there the full step of a
    // concave neighbourhood is taken as it is, and the gradient judges it.
    const bool concave = Eigen::LLT<Eigen::MatrixXd>(-current.hessian).info() == Eigen::Success;
    if (concave && current.gradient.dot(step) <= 1e-10 * (1 + std::abs(current.logLikelihood))) {
      Evaluation next = Evaluate(obs, layout, theta + step);
      if (Finite(next)) {
        theta += step;
        current = std::move(next);
        continue;
      }
    }
    bool improved = false;
    double t = 1.0;
    for (int halvings = 0; halvings < 60; ++halvings, t *= 0.5) {
      const Eigen::VectorXd candidate = theta + t * step;
      Evaluation next = Evaluate(obs, layout, candidate);
      if (Finite(next) && next.logLikelihood >= current.logLikelihood) {
        theta = candidate;
        current = std::move(next);
        improved = true;
        break;
      }
    }
    if (!improved) break;
  }
  fit.converged =
      fit.converged || (Finite(current) && current.gradient.cwiseAbs().maxCoeff() <= tolerance);
  fit.theta = theta;
  fit.at = std::move(current);
  return fit;
}

// Centred sums of a series' failures for the least-squares parts.
struct Moments {
  double n{0};
  double meanX{0};
  double meanY{0};
  double sxx{0};
  double sxy{0};
  double syy{0};
};

Moments MomentsOf(const std::vector<Observation>& obs, std::optional<std::size_t> series) {
  Moments m;
  for (const Observation& o : obs) {
    if (o.censored || (series && o.series != *series)) continue;
    m.n += 1;
    m.meanX += o.x;
    m.meanY += o.y;
  }
  m.meanX /= m.n;
  m.meanY /= m.n;
  for (const Observation& o : obs) {
    if (o.censored || (series && o.series != *series)) continue;
    const double dx = o.x - m.meanX;
    const double dy = o.y - m.meanY;
    m.sxx += dx * dx;
    m.sxy += dx * dy;
    m.syy += dy * dy;
  }
  return m;
}

// A series' failures on one exact line (no scatter) with no run-out above it: the likelihood has
// no maximum there.
bool ExactLineWithoutRunOutAbove(const TestDataSet& data, bool doubleLog) {
  const Seq& stress = doubleLog ? data.brokenStressLog : data.brokenStress;
  const Seq& runOutStress = doubleLog ? data.runOutStressLog : data.runOutStress;
  double n = 0, sx = 0, sy = 0, syy = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    n += 1;
    sx += stress[i];
    sy += data.brokenCyclesLog[i];
    syy += data.brokenCyclesLog[i] * data.brokenCyclesLog[i];
  }
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    sxx += (stress[i] - mx) * (stress[i] - mx);
    sxy += (stress[i] - mx) * (data.brokenCyclesLog[i] - my);
  }
  const double b = sxy / sxx;
  const double a = my - b * mx;
  double sse = 0;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    const double r = data.brokenCyclesLog[i] - a - b * stress[i];
    sse += r * r;
  }
  if (sse > 1e-20 * syy) return false;
  for (std::int32_t i = 1; i <= data.runOutCount; ++i) {
    if (data.runOutCyclesLog[i] > a + b * runOutStress[i]) return false;
  }
  return true;
}

SeriesFigures FiguresOf(const SeriesInput& input, bool doubleLog, std::string& refusal) {
  SeriesFigures figures;
  figures.name = input.name;
  const TestDataSet& data = *input.data;
  figures.brokenCount = data.brokenCount;
  figures.runOutCount = data.runOutCount;
  const CensoredFit fit = FitCensoredLife(data, doubleLog);
  // Too few failures is said as the fit says it; an exact line in words of its own.
  if (fit.message != kMsgMlNeedsData && ExactLineWithoutRunOutAbove(data, doubleLog)) {
    refusal = kMsgSeriesExactLine;
  } else if (!fit.ok) {
    refusal = fit.message;
  } else {
    figures.ml = SeriesLine{fit.a, fit.b, fit.sigma, fit.logLikelihood};
  }
  return figures;
}

// The least-squares starting values of a model in the scaled coordinates.
Eigen::VectorXd StartOf(const Layout& layout,
                        const std::vector<Moments>& perSeries,
                        const Moments& pooled,
                        double failures) {
  Eigen::VectorXd theta = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(layout.Size()));
  double sse = 0;
  if (layout.nesting == Nesting::Single) {
    const double b = pooled.sxy / pooled.sxx;
    theta[0] = pooled.meanY - b * pooled.meanX;
    theta[1] = b;
    sse = pooled.syy - b * pooled.sxy;
  } else {
    double sxy = 0, sxx = 0;
    for (const Moments& m : perSeries) {
      sxy += m.sxy;
      sxx += m.sxx;
    }
    const double within = sxy / sxx;
    for (std::size_t j = 0; j < perSeries.size(); ++j) {
      const Moments& m = perSeries[j];
      const double b = layout.nesting == Nesting::Separate ? m.sxy / m.sxx : within;
      theta[static_cast<Eigen::Index>(layout.InterceptOf(j))] = m.meanY - b * m.meanX;
      theta[static_cast<Eigen::Index>(layout.SlopeOf(j))] = b;
      sse += m.syy - 2 * b * m.sxy + b * b * m.sxx;
    }
  }
  const double sigma = std::sqrt(std::max(sse, 0.0) / failures);
  theta[static_cast<Eigen::Index>(layout.Tau())] = std::log(sigma > 0 ? sigma : 0.1);
  return theta;
}

// The model's figures in the reported coordinates: x = centre + scale * x', so b = b' / scale
// and a = a' - b' centre / scale.
NestedModel Reported(const Layout& layout, const ModelFit& fit, double centre, double scale) {
  NestedModel model;
  for (std::size_t j = 0; j < layout.Intercepts(); ++j) {
    const double slopeScaled = fit.theta[static_cast<Eigen::Index>(
        layout.SlopeOf(layout.nesting == Nesting::Separate ? j : 0))];
    model.a.push_back(fit.theta[static_cast<Eigen::Index>(j)] - slopeScaled * centre / scale);
  }
  for (std::size_t j = 0; j < layout.Slopes(); ++j) {
    model.b.push_back(fit.theta[static_cast<Eigen::Index>(layout.Intercepts() + j)] / scale);
  }
  model.sigma = std::exp(fit.theta[static_cast<Eigen::Index>(layout.Tau())]);
  model.logLikelihood = fit.at.logLikelihood;
  return model;
}

std::optional<FTest> FTestOf(
    double numerator, std::int32_t df1, double denominator, std::int32_t df2, double sumY2) {
  if (denominator <= 1e-20 * sumY2 || df2 <= 0) return std::nullopt;
  FTest test;
  test.df1 = df1;
  test.df2 = df2;
  test.statistic = std::max(0.0, (numerator / df1) / (denominator / df2));
  test.pValue = FisherUpperTail(test.statistic, df1, df2);
  return test;
}

}  // namespace

SeriesComparisonResult CompareSeries(const std::vector<SeriesInput>& series,
                                     bool doubleLog,
                                     double confidence) {
  SeriesComparisonResult result;
  result.doubleLog = doubleLog;
  result.confidence = confidence;
  std::vector<std::string> refused;
  for (const SeriesInput& input : series) {
    std::string refusal;
    result.series.push_back(FiguresOf(input, doubleLog, refusal));
    if (!refusal.empty()) {
      result.messages.push_back("系列「" + input.name + "」: " + refusal);
      refused.push_back(input.name);
    }
  }
  if (series.size() < 2) {
    result.messages.emplace_back(kMsgSeriesNeedTwo);
    return result;
  }
  if (!refused.empty()) {
    std::string names;
    for (const std::string& name : refused) names += (names.empty() ? "「" : "、「") + name + "」";
    result.messages.push_back(std::string(kMsgSeriesComparisonRefused) + names);
    return result;
  }

  // Every specimen, x centred and scaled over all failures so that the Newton steps and the
  // gradient tolerance see parameters of one size.
  std::vector<Observation> obs;
  double sumX = 0, failures = 0, sumY2 = 0;
  for (std::size_t j = 0; j < series.size(); ++j) {
    const TestDataSet& data = *series[j].data;
    const Seq& stress = doubleLog ? data.brokenStressLog : data.brokenStress;
    const Seq& runOutStress = doubleLog ? data.runOutStressLog : data.runOutStress;
    for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
      obs.push_back({j, stress[i], data.brokenCyclesLog[i], false});
      sumX += stress[i];
      failures += 1;
      sumY2 += data.brokenCyclesLog[i] * data.brokenCyclesLog[i];
    }
    for (std::int32_t i = 1; i <= data.runOutCount; ++i) {
      obs.push_back({j, runOutStress[i], data.runOutCyclesLog[i], true});
    }
  }
  const double centre = sumX / failures;
  double spread = 0;
  for (const Observation& o : obs) {
    if (!o.censored) spread += (o.x - centre) * (o.x - centre);
  }
  const double scale = std::sqrt(spread / failures);
  for (Observation& o : obs) o.x = (o.x - centre) / scale;

  std::vector<Moments> perSeries;
  for (std::size_t j = 0; j < series.size(); ++j) perSeries.push_back(MomentsOf(obs, j));
  const Moments pooled = MomentsOf(obs, std::nullopt);

  const std::size_t k = series.size();
  const Layout separate{Nesting::Separate, k};
  const Layout parallel{Nesting::Parallel, k};
  const Layout single{Nesting::Single, k};
  const ModelFit separateFit =
      Maximise(obs, separate, StartOf(separate, perSeries, pooled, failures));
  const ModelFit parallelFit =
      Maximise(obs, parallel, StartOf(parallel, perSeries, pooled, failures));
  const ModelFit singleFit = Maximise(obs, single, StartOf(single, perSeries, pooled, failures));
  if (!separateFit.converged || !parallelFit.converged || !singleFit.converged) {
    result.messages.emplace_back(kMsgSeriesNotConverged);
    return result;
  }

  SeriesComparisonResult::Models models;
  models.separate = Reported(separate, separateFit, centre, scale);
  models.parallel = Reported(parallel, parallelFit, centre, scale);
  models.single = Reported(single, singleFit, centre, scale);
  const auto df = static_cast<std::int32_t>(k - 1);
  models.lrSlopes.statistic =
      std::max(0.0, 2 * (models.separate.logLikelihood - models.parallel.logLikelihood));
  models.lrSlopes.df = df;
  models.lrSlopes.pValue = ChiSquaredUpperTail(models.lrSlopes.statistic, df);
  models.lrLines.statistic =
      std::max(0.0, 2 * (models.parallel.logLikelihood - models.single.logLikelihood));
  models.lrLines.df = df;
  models.lrLines.pValue = ChiSquaredUpperTail(models.lrLines.statistic, df);

  // Analysis of covariance on the failures: residual sums about each series' own line, about
  // parallel lines of the pooled within-series slope through each centroid, and about one line.
  double sseSeparate = 0, withinSxy = 0, withinSxx = 0, withinSyy = 0;
  for (const Moments& m : perSeries) {
    sseSeparate += m.syy - m.sxy * m.sxy / m.sxx;
    withinSxy += m.sxy;
    withinSxx += m.sxx;
    withinSyy += m.syy;
  }
  const double sseParallel = withinSyy - withinSxy * withinSxy / withinSxx;
  const double sseSingle = pooled.syy - pooled.sxy * pooled.sxy / pooled.sxx;
  const auto n = static_cast<std::int32_t>(failures);
  const auto kk = static_cast<std::int32_t>(k);
  models.fSlopes = FTestOf(sseParallel - sseSeparate, df, sseSeparate, n - 2 * kk, sumY2);
  if (!models.fSlopes) result.messages.emplace_back(kMsgSeriesNoScatterSlopes);
  models.fLines = FTestOf(sseSingle - sseParallel, df, sseParallel, n - kk - 1, sumY2);
  if (!models.fLines) result.messages.emplace_back(kMsgSeriesNoScatterLines);

  // Life factors from the parallel model: a_j - a_1 is the difference of the scaled intercepts
  // (the common slope's share cancels), its variance from the inverse observed information.
  const std::optional<double> z = confidence > 50 && confidence < 100
                                      ? NormalQuantileExact((1 + confidence / 100) / 2)
                                      : std::nullopt;
  if (!z) {
    result.messages.emplace_back(kMsgSeriesConfidence);
  } else {
    const Eigen::MatrixXd covariance = (-parallelFit.at.hessian).inverse();
    std::vector<LifeFactor> factors;
    for (std::size_t j = 1; j < k; ++j) {
      const auto jj = static_cast<Eigen::Index>(j);
      const double difference = parallelFit.theta[jj] - parallelFit.theta[0];
      const double variance = covariance(jj, jj) + covariance(0, 0) - 2 * covariance(jj, 0);
      const double se = std::sqrt(std::max(variance, 0.0));
      factors.push_back({static_cast<std::int32_t>(j + 1), std::pow(10.0, difference),
                         std::pow(10.0, difference - *z * se),
                         std::pow(10.0, difference + *z * se)});
    }
    models.lifeFactors = std::move(factors);
  }
  result.comparison = std::move(models);
  return result;
}

}  // namespace sn::stats
