// The fatigue strength at the limit life from staircase and level tests: the specimens' outcomes
// at the limit life, the zone around the fatigue limit, and its evaluation by Dixon-Mood, by
// maximum likelihood and by the probit method. Depends on core only in this header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"

namespace sn::stats {

// The distribution the fatigue strength is taken to follow: normal in MPa, or normal in
// log10 MPa (log-normal). Every method works on v = S or v = log10 S accordingly.
enum class StrengthScale { Normal, LogNormal };

enum class StrengthMethod {
  DixonMood,          // the staircase evaluation with the less frequent outcome
  MaximumLikelihood,  // the normal model fitted to the outcomes, with a profile interval
  Probit              // least squares of the probits of the levels' failure fractions
};

// "normal" / "lognormal", and back; nullopt for any other word.
std::string_view StrengthScaleName(StrengthScale scale);
std::optional<StrengthScale> ParseStrengthScale(std::string_view word);
// "dixon-mood" / "ml" / "probit", and back; nullopt for any other word.
std::string_view StrengthMethodName(StrengthMethod method);
std::optional<StrengthMethod> ParseStrengthMethod(std::string_view word);

// One tested specimen as read.
struct StrengthSpecimen {
  double stress{0};    // MPa
  double cycles{0};    // cycles reached
  bool runOut{false};  // stopped unbroken
};

// The loaded specimens: broken ones first, then run-outs (the records keep no file order).
std::vector<StrengthSpecimen> StrengthSpecimens(const TestDataSet& data);

// What is to be evaluated and how.
struct StrengthSettings {
  std::vector<StrengthMethod> methods;  // the methods asked for, each once
  double limitCycles{0};                // N_L; 0: the smallest cycle count of the run-outs
  StrengthScale scale{StrengthScale::Normal};
  std::vector<double> probabilities{10, 50, 90};  // failure probabilities in percent
  double confidencePercent{95};                   // C of the ML interval of the mean
};

// A specimen's outcome at the limit life.
enum class StrengthOutcome {
  Failure,   // broken within N_L cycles
  Survival,  // broken beyond N_L, or a run-out that reached N_L
  Unknown    // a run-out stopped before N_L: left out
};

// N_L: limitCycles when above 0, else the smallest cycle count of the run-outs (the life every
// run-out reached); nullopt when neither is there.
std::optional<double> LimitLife(std::span<const StrengthSpecimen> specimens, double limitCycles);

// A specimen's outcome at N_L: a failure is broken with cycles <= N_L; a survival is broken beyond
// N_L or a run-out with cycles >= N_L; a run-out below N_L is unknown (left out).
StrengthOutcome OutcomeAtLimit(const StrengthSpecimen& specimen, double limit);

// One stress level of the zone.
struct StrengthLevel {
  double stress{0};         // MPa
  std::int32_t broken{0};   // failures at N_L
  std::int32_t runOuts{0};  // survivals at N_L
};

// The stress at a failure probability.
struct StressAtProbability {
  double probability{0};  // failure probability, percent
  double stress{0};       // MPa
};

// The staircase evaluation (ISO 12107): the less frequent outcome counted on equally spaced
// levels, i from its lowest level up.
struct DixonMoodStrength {
  bool ok{false};          // a result stands; otherwise message says why
  std::string message;     // the refusal; empty when ok
  bool eventBroken{true};  // the event counted: failures (true) or survivals
  double step{0};          // d, the level spacing, in the scale's unit
  double lowestLevel{0};   // v0, the lowest level with an event, in the scale's unit
  std::int64_t a{0};       // A = sum i f_i
  std::int64_t b{0};       // B = sum i^2 f_i
  std::int64_t c{0};       // C = sum f_i, the events
  double d{0};             // D = (B C - A^2) / C^2
  double mean{0};          // in the scale's unit
  double sd{0};            // in the scale's unit: 1.62 d (D + 0.029), or 0.53 d when not valid
  bool valid{false};       // D > 0.3: the standard deviation formula holds
  double medianStress{0};  // MPa
  std::vector<StressAtProbability> atProbabilities;
};

// The maximum-likelihood fit of P(failure at v) = Phi((v - mu) / sigma).
struct MlStrength {
  bool ok{false};
  std::string message;
  double mean{0};    // mu, in the scale's unit
  double sd{0};      // sigma, in the scale's unit
  double seMean{0};  // standard errors from the inverse observed information
  double seSd{0};
  double logLikelihood{0};          // natural-log likelihood at the optimum
  double confidence{0};             // C of the interval, percent, as asked
  std::optional<double> meanLower;  // profile-likelihood bounds of mu; nullopt: open or none
  std::optional<double> meanUpper;
  double medianStress{0};  // MPa
  std::vector<StressAtProbability> atProbabilities;
};

// One level of the probit evaluation.
struct ProbitLevel {
  double stress{0};       // MPa
  std::int32_t n{0};      // specimens
  std::int32_t r{0};      // failures
  double probability{0};  // failure fraction by Rossow, 0..1
  double probit{0};       // its standard normal quantile
};

// The probit evaluation (DIN 50100): probit = alpha + beta v by unweighted least squares.
struct ProbitStrength {
  bool ok{false};
  std::string message;
  std::vector<ProbitLevel> levelsUsed;
  double mean{0};            // -alpha / beta, in the scale's unit
  double sd{0};              // 1 / beta, in the scale's unit
  std::optional<double> ts;  // S(90 %) / S(10 %) in MPa; nullopt when S(10 %) <= 0
  double medianStress{0};    // MPa
  std::vector<StressAtProbability> atProbabilities;
};

// Everything the evaluation found: one record for a window, the command line and a report.
struct FatigueStrength {
  StrengthScale scale{StrengthScale::Normal};
  double limitCycles{0};                  // N_L used; 0 when there was none
  std::int32_t runOutsBelowLimit{0};      // run-outs stopped before N_L, left out
  std::int32_t specimens{0};              // failures and survivals in the zone
  double zoneTop{0};                      // S_top, MPa: the zone is every stress up to it
  std::vector<StrengthOutcome> outcomes;  // each specimen's, in the order given
  std::vector<StrengthLevel> levels;      // the zone's levels, stress ascending
  std::vector<double> probabilities;      // the probabilities reported, percent ascending
  // Each present when asked for; its ok says whether it was refused.
  std::optional<DixonMoodStrength> dixonMood;
  std::optional<MlStrength> ml;
  std::optional<ProbitStrength> probit;
  std::vector<std::string> messages;  // refusals and notes, in the order found

  // Whether a method asked for was refused.
  bool Refused() const;
  // The median fatigue strength in MPa of a method that was asked for and stands.
  std::optional<double> MedianStress(StrengthMethod method) const;
};

// Evaluates the specimens as settings ask. Outcomes at N_L: a failure is broken with cycles
// <= N_L; a survival is broken beyond N_L or a run-out with cycles >= N_L; a run-out below N_L is
// left out. The zone: S_s the highest survival stress, S_top the lowest failure stress above it
// (else S_s); every failure and survival at or below S_top. Levels are equal only when the
// stresses read are equal, and no figure depends on the order of the specimens.
FatigueStrength EvaluateFatigueStrength(std::span<const StrengthSpecimen> specimens,
                                        const StrengthSettings& settings);

// The log-likelihood of (mu, sigma) on the zone of an evaluation (for checks and comparisons).
double StrengthLogLikelihood(const FatigueStrength& strength, double mu, double sigma);

}  // namespace sn::stats
