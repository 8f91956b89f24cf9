// The censored maximum-likelihood fit of log life on stress, and its curves of equal failure
// probability.
#include "statistics/CensoredFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "statistics/Distributions.h"

namespace sn::stats {
namespace {

struct Observation {
  double x;       // stress coordinate, centred on the mean of the broken specimens
  double y;       // log10 cycles
  bool censored;  // a run-out: its life exceeds the cycles reached
};

struct Evaluation {
  double logLikelihood{0};
  Eigen::Vector3d gradient{Eigen::Vector3d::Zero()};  // in (a', b, ln sigma)
  Eigen::Matrix3d hessian{Eigen::Matrix3d::Zero()};
};

constexpr double kLogRootTwoPi = 0.91893853320467274178;  // ln sqrt(2 pi)

// The log-likelihood, its gradient and Hessian in theta = (a', b, tau = ln sigma), a' being the
// intercept at the centre of x. Each specimen contributes g(z) with z = (y - a' - b x) / sigma:
// g = -z^2/2 - ln sqrt(2 pi) - tau for a failure, ln(1 - Phi(z)) for a run-out. With
// dz/da' = -1/sigma, dz/db = -x/sigma, dz/dtau = -z the chain rule gives the derivatives below.
Evaluation Evaluate(const std::vector<Observation>& obs,
                    const Eigen::Vector3d& theta,
                    bool derivatives) {
  Evaluation e;
  const double sigma = std::exp(theta[2]);
  double l = 0;
  double ga = 0, gb = 0, gt = 0;
  double haa = 0, hab = 0, hbb = 0, hat = 0, hbt = 0, htt = 0;
  for (const Observation& o : obs) {
    const double z = (o.y - theta[0] - theta[1] * o.x) / sigma;
    double d1 = 0;  // dg/dz
    double d2 = 0;  // d2g/dz2
    if (o.censored) {
      const NormalTail tail = NormalUpperTail(z);
      l += tail.logSurvival;
      d1 = -tail.hazard;
      d2 = -tail.hazard * (tail.hazard - z);
    } else {
      l += -0.5 * z * z - kLogRootTwoPi - theta[2];
      d1 = -z;
      d2 = -1;
      gt -= 1;  // the explicit -tau of the density
    }
    if (!derivatives) continue;
    const double za = -1 / sigma;
    const double zb = -o.x / sigma;
    const double zt = -z;
    ga += d1 * za;
    gb += d1 * zb;
    gt += d1 * zt;
    haa += d2 * za * za;
    hab += d2 * za * zb;
    hbb += d2 * zb * zb;
    // Second derivatives of z: d2z/da'dtau = 1/sigma, d2z/dbdtau = x/sigma, d2z/dtau2 = z.
    hat += d2 * za * zt + d1 / sigma;
    hbt += d2 * zb * zt + d1 * o.x / sigma;
    htt += d2 * zt * zt + d1 * z;
  }
  e.logLikelihood = l;
  e.gradient = {ga, gb, gt};
  e.hessian << haa, hab, hat, hab, hbb, hbt, hat, hbt, htt;
  return e;
}

// The specimens as observations, x centred on the broken specimens' mean (for conditioning).
std::vector<Observation> Observations(const TestDataSet& data,
                                      bool doubleLog,
                                      double& centre,
                                      std::int32_t& distinctStresses) {
  const Seq& stress = doubleLog ? data.brokenStressLog : data.brokenStress;
  const Seq& runOutStress = doubleLog ? data.runOutStressLog : data.runOutStress;
  std::vector<Observation> obs;
  obs.reserve(static_cast<std::size_t>(data.brokenCount) +
              static_cast<std::size_t>(data.runOutCount));
  double sum = 0;
  std::set<double> levels;
  for (std::int32_t i = 1; i <= data.brokenCount; ++i) {
    obs.push_back({stress[i], data.brokenCyclesLog[i], false});
    sum += stress[i];
    if (levels.size() < 2) levels.insert(stress[i]);
  }
  for (std::int32_t i = 1; i <= data.runOutCount; ++i) {
    obs.push_back({runOutStress[i], data.runOutCyclesLog[i], true});
  }
  distinctStresses = static_cast<std::int32_t>(levels.size());
  centre = data.brokenCount > 0 ? sum / data.brokenCount : 0;
  for (Observation& o : obs) o.x -= centre;
  return obs;
}

// Least squares of y on the centred x over the failures.
LifeLine BrokenOnlyLine(const std::vector<Observation>& obs) {
  double n = 0, sx = 0, sy = 0;
  for (const Observation& o : obs) {
    if (o.censored) continue;
    n += 1;
    sx += o.x;
    sy += o.y;
  }
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0;
  for (const Observation& o : obs) {
    if (o.censored) continue;
    sxx += (o.x - mx) * (o.x - mx);
    sxy += (o.x - mx) * (o.y - my);
  }
  LifeLine line;
  line.b = sxy / sxx;
  line.a = my - line.b * mx;
  double sse = 0;
  for (const Observation& o : obs) {
    if (o.censored) continue;
    const double r = o.y - line.a - line.b * o.x;
    sse += r * r;
  }
  line.sigma = std::sqrt(sse / n);
  return line;
}

// The ascent direction: Newton's step where -H is positive definite, else with its eigenvalues
// lifted to a positive floor (a Levenberg-type shift).
Eigen::Vector3d AscentStep(const Evaluation& e) {
  const Eigen::Matrix3d information = -e.hessian;
  Eigen::LLT<Eigen::Matrix3d> llt(information);
  if (llt.info() == Eigen::Success) return llt.solve(e.gradient);
  Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eig(information);
  Eigen::Vector3d values = eig.eigenvalues();
  const double floor = std::max(1e-8, 1e-6 * values.cwiseAbs().maxCoeff());
  for (int i = 0; i < 3; ++i) values[i] = std::max(std::abs(values[i]), floor);
  return eig.eigenvectors() * values.cwiseInverse().asDiagonal() * eig.eigenvectors().transpose() *
         e.gradient;
}

bool Finite(const Evaluation& e) {
  return std::isfinite(e.logLikelihood) && e.gradient.allFinite() && e.hessian.allFinite();
}

}  // namespace

CensoredFit FitCensoredLife(const TestDataSet& data, bool doubleLog) {
  CensoredFit fit;
  fit.doubleLog = doubleLog;
  double centre = 0;
  std::int32_t levels = 0;
  const std::vector<Observation> obs = Observations(data, doubleLog, centre, levels);
  fit.broken = data.brokenCount;
  fit.runOuts = data.runOutCount;
  if (data.brokenCount < 3 || levels < 2) {
    fit.message = kMsgMlNeedsData;
    return fit;
  }

  const LifeLine start = BrokenOnlyLine(obs);
  fit.brokenOnly = {start.a - start.b * centre, start.b, start.sigma};
  // An exact line leaves no scatter to start from; any positive value will do then.
  Eigen::Vector3d theta(start.a, start.b, std::log(start.sigma > 0 ? start.sigma : 0.1));
  Evaluation current = Evaluate(obs, theta, true);
  // The gradient in the reported parameters (a, b, ln sigma): a = a' - b c, so
  // dl/da = dl/da' and dl/db = dl/db' + c dl/da'.
  const auto reportedGradient = [centre](const Evaluation& e) {
    return Eigen::Vector3d(e.gradient[0], e.gradient[1] + centre * e.gradient[0], e.gradient[2]);
  };

  constexpr int kMaxIterations = 200;
  bool converged = false;
  for (int iteration = 1; iteration <= kMaxIterations && Finite(current); ++iteration) {
    fit.iterations = iteration;
    const Eigen::Vector3d step = AscentStep(current);
    Evaluation next;
    Eigen::Vector3d candidate = theta;
    bool improved = false;
    // Halving steps down to 2^-39, the last length above 1e-12 of the full step.
    double t = 1.0;
    for (int halvings = 0; halvings < 40; ++halvings, t *= 0.5) {
      candidate = theta + t * step;
      next = Evaluate(obs, candidate, true);
      if (Finite(next) && next.logLikelihood >= current.logLikelihood) {
        improved = true;
        break;
      }
    }
    if (!improved) {
      // No step raises the likelihood any more: the optimum is reached to rounding when the
      // Newton decrement is negligible beside the likelihood itself.
      const double decrement = current.gradient.dot(step);
      converged = std::abs(decrement) <= 1e-12 * (1 + std::abs(current.logLikelihood));
      break;
    }
    const double change = std::abs(next.logLikelihood - current.logLikelihood) /
                          std::max(std::abs(current.logLikelihood), 1e-300);
    theta = candidate;
    current = next;
    // Converged when the likelihood has stopped changing and the gradient is below 1e-9. With
    // many specimens on semi-logarithmic axes the rounding of the sum behind dl/db (terms of
    // the size of stress / sigma) keeps that gradient above 1e-9; there the Newton step's
    // predicted gain g'(-H)^-1 g must instead fall below the rounding of the likelihood.
    const double predictedGain = current.gradient.dot(AscentStep(current));
    const bool gradientSmall = reportedGradient(current).cwiseAbs().maxCoeff() < 1e-9 ||
                               predictedGain < 1e-15 * std::abs(current.logLikelihood);
    if (change < 1e-13 && gradientSmall) {
      converged = true;
      break;
    }
  }
  if (!converged || !Finite(current)) {
    fit.message = kMsgMlNotConverged;
    return fit;
  }

  // Standard errors from the inverse observed information, carried from (a', b, tau) to
  // (a, b, tau) by the Jacobian of a = a' - b c, then to sigma by d sigma / d tau = sigma.
  const Eigen::Matrix3d information = -current.hessian;
  Eigen::Matrix3d jacobian = Eigen::Matrix3d::Identity();
  jacobian(0, 1) = -centre;
  const Eigen::Matrix3d covariance = jacobian * information.inverse() * jacobian.transpose();
  fit.a = theta[0] - theta[1] * centre;
  fit.b = theta[1];
  fit.sigma = std::exp(theta[2]);
  fit.seA = std::sqrt(covariance(0, 0));
  fit.seB = std::sqrt(covariance(1, 1));
  fit.seSigma = fit.sigma * std::sqrt(covariance(2, 2));
  fit.logLikelihood = current.logLikelihood;
  if (!std::isfinite(fit.seA + fit.seB + fit.seSigma)) {
    fit.message = kMsgMlNotConverged;
    return fit;
  }
  fit.ok = true;
  return fit;
}

double CensoredLogLikelihood(
    const TestDataSet& data, bool doubleLog, double a, double b, double sigma) {
  double centre = 0;
  std::int32_t levels = 0;
  const std::vector<Observation> obs = Observations(data, doubleLog, centre, levels);
  return Evaluate(obs, Eigen::Vector3d(a + b * centre, b, std::log(sigma)), false).logLikelihood;
}

std::vector<ProbabilityCurve> ProbabilityCurves(const AnalysisSettings& settings,
                                                std::vector<std::string>& messages) {
  std::vector<ProbabilityCurve> asked;
  const auto add = [&](double percent) {
    const auto z = NormalQuantileExact(percent / 100);
    if (!z) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "破壊確率 %.15g %% のP-S-N曲線は求められません。破壊確率は0%%より大きく"
                    "100%%より小さい値を指定してください。",
                    percent);
      messages.emplace_back(text);
      return;
    }
    asked.push_back({percent, *z});
  };
  if (!settings.psnEnabled) {
    for (double p : {10.0, 90.0}) add(p);
  } else if (settings.psnSet == 4) {
    add(settings.psnProbability);
  } else if (settings.psnSet == 5) {
    const double k = std::abs(settings.psnCoefficient);
    asked.push_back({100 * NormalCdfExact(-k), -k});
    asked.push_back({100 * NormalCdfExact(k), k});
  } else {
    for (double p : {1.0, 10.0, 90.0, 99.0}) add(p);
    if (settings.psnSet == 2 || settings.psnSet == 3) {
      for (double p : {0.1, 99.9}) add(p);
    }
    if (settings.psnSet == 3) {
      for (double p : {0.01, 99.99}) add(p);
    }
  }
  std::stable_sort(asked.begin(), asked.end(),
                   [](const ProbabilityCurve& l, const ProbabilityCurve& r) {
                     return l.probability < r.probability;
                   });
  std::vector<ProbabilityCurve> curves{{50.0, 0.0}};
  for (const ProbabilityCurve& c : asked) {
    const bool repeat = std::any_of(curves.begin(), curves.end(), [&](const ProbabilityCurve& d) {
      return d.probability == c.probability;
    });
    if (!repeat) curves.push_back(c);
  }
  return curves;
}

double DefinedStress(double mpa) { return mpa > 0 ? mpa : std::nan(""); }

double StressAtLife(const CensoredFit& fit, const ProbabilityCurve& curve, double life) {
  const double x = (std::log10(life) - fit.a - curve.z * fit.sigma) / fit.b;
  return DefinedStress(fit.doubleLog ? std::pow(10.0, x) : x);
}

}  // namespace sn::stats
