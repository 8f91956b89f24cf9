// The whole S-N curve with its knee by maximum likelihood: the slope k, the knee cycles ND, the
// fatigue strength SD at the knee and the scatters TN in life and TS in strength estimated
// jointly from failures and survivals at the limit life, and the pearl-chain scatter of the
// finite-life zone. Depends on core only in this header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/FatigueStrength.h"

namespace sn::stats {

// What is to be estimated, at which limit life, with which figures held fixed.
struct KneeSettings {
  bool ml{false};                 // the five figures by maximum likelihood
  bool pearlChain{false};         // the pearl-chain scatter of the finite-life zone
  double limitCycles{0};          // N_L; 0: the smallest cycle count of the run-outs
  std::optional<double> fixedK;   // slope k of log N on log S, > 0
  std::optional<double> fixedNd;  // knee cycles ND, > 0
  std::optional<double> fixedSd;  // fatigue strength SD at the knee, MPa, > 0
  std::optional<double> fixedTn;  // TN = N(90 %) / N(10 %), > 1
  std::optional<double> fixedTs;  // TS = S(90 %) / S(10 %), > 1
};

// Where the reported TS comes from.
enum class TsSource {
  Ml,         // estimated with the other figures
  Fixed,      // given
  PearlChain  // the pearl chain's, as the survivals tell too little about it
};
// "ml" / "fixed" / "pearlChain".
std::string_view TsSourceName(TsSource source);

// The five figures: median curve log N = log ND + k (log SD - log S) down to SD, horizontal at SD;
// the 10 % and 90 % curves lie s_N = log10(TN) / 2.5631 decades from it along the life and
// s_S = log10(TS) / 2.5631 decades along the stress.
struct KneeMl {
  bool ok{false};                  // a result stands; otherwise message says why
  std::string message;             // the refusal; empty when ok
  std::vector<std::string> fixed;  // the names of the fixed figures: k, nd, sd, tn, ts in order
  TsSource tsSource{TsSource::Ml};
  double k{0};                 // slope of the sloped part
  double nd{0};                // knee cycles
  double sd{0};                // fatigue strength at the knee, MPa
  double tn{0};                // N(90 %) / N(10 %)
  double ts{0};                // S(90 %) / S(10 %)
  double logLikelihood{0};     // natural-log likelihood at the estimate
  double bic{0};               // -2 logLikelihood + 5 ln(infinite specimens)
  std::int32_t iterations{0};  // Newton steps and profile evaluations taken
};

// The pearl-chain method on the finite-life zone: every failure shifted along the fitted slope to
// the mean stress, and the shifted lives' scatter from Rossow's probabilities.
struct PearlChain {
  bool ok{false};
  std::string message;
  std::int32_t specimens{0};   // failures in the finite-life zone
  std::vector<double> levels;  // their distinct stresses, MPa ascending
  double k{0};                 // minus the slope of log N on log S
  double meanStress{0};        // arithmetic mean of the zone's stresses, MPa
  double tn{0};                // N(90 %) / N(10 %)
  double ts{0};                // TN^(1/k)
  double n50AtMeanStress{0};   // median life at the mean stress, cycles
};

// Everything the evaluation found: one record for a window, the command line and a report.
struct KneeCurve {
  double limitCycles{0};              // N_L used; 0 when there was none
  std::int32_t runOutsBelowLimit{0};  // run-outs stopped before N_L, left out
  std::int32_t droppedSpecimens{0};   // survivals on the dropped pure survival levels
  std::int32_t finiteSpecimens{0};    // |A|: the failures of the finite likelihood
  std::int32_t infiniteSpecimens{0};  // |B|: the failures and survivals of the probit part
  double highestSurvivalStress{0};    // S_R, MPa; 0 without survivals
  std::optional<KneeMl> ml;           // present when asked for; its ok says whether refused
  std::optional<PearlChain> pearlChain;
  std::vector<std::string> messages;  // refusals, in the order found

  bool Refused() const;
};

// Evaluates the specimens as settings ask. Outcomes at N_L as for the fatigue strength (with no
// run-out and no N_L every broken specimen is a failure). Of the pure survival levels below the
// lowest failure stress all but the highest are dropped. S_R is the highest survival stress; the
// finite-life zone Z holds the failures above S_R (every failure without survivals); the finite
// likelihood's set A is Z and the failures at the highest failure stress at or below S_R; the
// probit part's set B is every failure and survival not dropped. No figure depends on the order
// of the specimens.
KneeCurve EvaluateKneeCurve(std::span<const StrengthSpecimen> specimens,
                            const KneeSettings& settings);

// The five-parameter log-likelihood on the sets A and B that settings give (for checks and
// comparisons); not a number when the sets cannot be formed.
double KneeLogLikelihood(std::span<const StrengthSpecimen> specimens,
                         const KneeSettings& settings,
                         double k,
                         double nd,
                         double sd,
                         double tn,
                         double ts);

}  // namespace sn::stats
