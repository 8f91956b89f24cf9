// The statistics beyond the standard, computed together for one request.
#include "analysis/StatisticsRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/ModelName.h"
#include "core/NumberText.h"
#include "render/CurveSampling.h"

namespace sn {
namespace {

// The message RunStatistics adds when there are no broken specimens but the request asks for
// something.
inline constexpr std::string_view kMsgNoData = "統計計算の対象となる破断データがありません。";

// Colours of the overlays, 0x00BBGGRR.
constexpr Colour kMlMedianColour = 0x0000C0;                        // red
constexpr Colour kMlCurveColour = 0x4080FF;                         // orange
constexpr Colour kBrokenOnlyColour = 0x808080;                      // grey
constexpr Colour kBoundColours[] = {0xC06000, 0x008000, 0xA000A0};  // blue, green, purple
// The bound kinds are indexed in step with kBoundColours. Both are indexed by the numeric value of
// stats::BoundKind modulo 3, so a bound's overlay kind and its colour come from the same position.
constexpr OverlayKind kBoundKinds[] = {OverlayKind::ConfidenceBound, OverlayKind::PredictionBound,
                                       OverlayKind::ToleranceBound};
constexpr Colour kStrengthMedianColour = 0x806000;  // dark teal
constexpr Colour kStrengthCurveColour = 0xC0A000;   // light teal

// Gives four significant digits followed by a percent sign. It is used for the legend labels of
// the ML, bound and strength overlays.
std::string Percent(double value) { return FormatSignificant(value, 4) + "%"; }

// A figure of the comparison table, "-" where the model has none.
std::string Cell(const std::optional<double>& value, int digits, bool fixed) {
  if (!value) return "-";
  return fixed ? FormatFixed(*value, digits) : FormatSignificant(*value, digits);
}

// The texts of one table row in their columns.
std::string TableRow(const std::array<std::string, 11>& cells) {
  // snprintf never writes past this buffer, so a row longer than 511 characters is cut short.
  char line[512];
  // The rank and model columns are left-aligned and padded. The figure columns are right-aligned.
  // The message column comes last and is not padded.
  std::snprintf(line, sizeof line, "%-4s %-36s %5s %5s %3s %12s %10s %10s %9s %7s  %s",
                cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str(),
                cells[4].c_str(), cells[5].c_str(), cells[6].c_str(), cells[7].c_str(),
                cells[8].c_str(), cells[9].c_str(), cells[10].c_str());
  return line;
}

// One life as typed, and the number it stands for without its thousands separators.
struct TypedLife {
  std::string typed;
  std::string number;
};

// The texts of the lives: the box's text split at blanks, semicolons and the commas that do not
// group thousands. False, with the reason in message, when a comma is ambiguous.
bool SplitLives(std::string_view text, std::vector<TypedLife>& lives, std::string& message) {
  // Counts the digits at the start of a piece: 3 for "000.5", 0 for "e5".
  const auto leadingDigits = [](std::string_view piece) {
    std::size_t n = 0;
    while (n < piece.size() && piece[n] >= '0' && piece[n] <= '9') ++n;
    return n;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    // When no separator remains, find_first_of returns npos. The min turns that into the text's
    // end, so the last word is still taken.
    const std::size_t end = std::min(text.find_first_of(" \t\r\n;", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // This skips the separator itself. Consecutive separators give empty words, which add no
    // lives.
    start = end + 1;
    // The word's comma-separated pieces, joined where a comma groups thousands.
    TypedLife current;
    bool grouping = false;  // current is a run of digits that a thousands group may follow
    std::size_t from = 0;
    // The loop runs while from <= size so the piece after the last comma is still handled. Once
    // the comma search hits the end, from becomes size + 1 and the loop stops.
    while (from <= word.size()) {
      const std::size_t comma = std::min(word.find(',', from), word.size());
      const std::string_view piece = word.substr(from, comma - from);
      from = comma + 1;
      // Leading, doubled or trailing commas give empty pieces, which add nothing and leave
      // grouping as it was.
      if (piece.empty()) continue;
      const std::size_t digits = leadingDigits(piece);
      // A three-digit piece after a group continues the number. For "2,000,000": "2" starts the
      // life, each "000" is appended, and number becomes "2000000". A piece such as "000.5" is
      // joined as well, but it ends grouping because it is not all digits.
      if (grouping && digits == 3) {
        current.typed += "," + std::string(piece);
        current.number += piece;
        grouping = digits == piece.size();
        continue;
      }
      // After a run of one to three digits, a piece with 1, 2 or 4 or more leading digits is
      // refused: "1,5" or "1,50000". A piece with no leading digits, such as "e5", starts a new
      // life instead.
      if (grouping && digits > 0) {
        message = "寿命「" + current.typed + "," + std::string(piece) +
                  "」のカンマが桁区切りか寿命の区切りか決められません。"
                  "桁区切りは3桁ごとに、寿命の区切りには空白を使ってください。";
        return false;
      }
      // The finished life is stored before the piece starts a new one. A comma that does not group
      // thousands therefore splits lives: "1.5,2" gives 1.5 and 2.
      if (!current.typed.empty()) lives.push_back(current);
      current = {std::string(piece), std::string(piece)};
      // piece is non-empty here, so piece[0] can be read. A leading sign is allowed before the
      // digit run, so "-1,000" still groups. ReadLives later refuses it as not positive.
      const std::size_t sign = piece[0] == '+' || piece[0] == '-' ? 1 : 0;
      const std::size_t run = leadingDigits(piece.substr(sign));
      grouping = run >= 1 && run <= 3 && sign + run == piece.size();
    }
    if (!current.typed.empty()) lives.push_back(current);
  }
  return true;
}

}  // namespace

// The message is cleared first, so it holds only this call's reasons. Every life is parsed before
// deciding, so one call reports all refused texts, not just the first.
bool ReadLives(std::string_view text, std::vector<double>& lives, std::string& message) {
  std::vector<TypedLife> typed;
  message.clear();
  if (!SplitLives(text, typed, message)) return false;
  std::vector<double> read;
  std::vector<std::string> refused;
  for (const TypedLife& life : typed) {
    // The number is parsed without its thousands separators, while the message quotes the text as
    // typed.
    const ParsedNumber number = ParseDecimal(life.number);
    const std::string quoted = "寿命「" + life.typed + "」";
    switch (number.status) {
      case NumberStatus::Ok:
        // Zero and negative values parse fine but are refused here, because every life must be
        // positive.
        if (number.value > 0) {
          read.push_back(number.value);
        } else {
          refused.push_back(quoted + "は正の数ではありません。");
        }
        break;
      case NumberStatus::NotANumber:
        refused.push_back(quoted + "は数値として読めません。");
        break;
      case NumberStatus::TooLarge:
        refused.push_back(quoted + "は大きすぎます。");
        break;
      case NumberStatus::TooSmall:
        refused.push_back(quoted + "は小さすぎます。");
        break;
    }
  }
  // Reasons are joined with line breaks, with none after the last one.
  for (const std::string& line : refused) message += (message.empty() ? "" : "\n") + line;
  if (!refused.empty()) return false;
  // lives is replaced only when nothing was refused. An empty text reaches here with no entries
  // and empties lives.
  lives = std::move(read);
  return true;
}

bool TestedLives::Outside(double life) const {
  // For a negative life, log10 is NaN and both comparisons are false, so it counts as inside. A
  // life of 0 gives minus infinity and counts as outside.
  const double x = std::log10(life);
  return x < std::min(lower, upper) || x > std::max(lower, upper);
}

TestedLives MlTestedLives(const TestDataSet& data) {
  // The data's cycles are converted to log10 here, so minCycles and maxCycles must be positive.
  return {std::log10(data.minCycles), std::log10(data.maxCycles)};
}

TestedLives BoundsTestedLives(const stats::LinearBasis& basis) {
  // The basis limits are passed as they stand, with no log10 taken.
  return {basis.minLife, basis.maxLife};
}

std::vector<stats::StrengthSpecimen> SpecimensInLoadOrder(const TestDataSet& data) {
  // Negative counts are treated as 0.
  const auto count = static_cast<std::size_t>(std::max(data.brokenCount, 0)) +
                     static_cast<std::size_t>(std::max(data.runOutCount, 0));
  // If loadOrder has fewer entries than the counts, the load order is unknown and the grouped
  // order from stats::StrengthSpecimens is used. If it has more, only the first count entries are
  // taken.
  if (data.loadOrder.size() < count) return stats::StrengthSpecimens(data);
  std::vector<stats::StrengthSpecimen> specimens;
  specimens.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const LoadedSpecimen& s = data.loadOrder[i];
    specimens.push_back({s.stress, s.cycles, s.runOut});
  }
  return specimens;
}

// The view's atProbabilities points into strength, so the view must not outlive it.
StrengthMethodView ViewOf(const stats::FatigueStrength& strength, stats::StrengthMethod method) {
  StrengthMethodView view;
  const auto take = [&view](const auto& result) {
    // A method that was not asked for leaves the default view: asked and ok are false, and
    // atProbabilities is null.
    if (!result) return;
    view = {true,       result->ok,           result->message,         result->mean,
            result->sd, result->medianStress, &result->atProbabilities};
  };
  switch (method) {
    case stats::StrengthMethod::DixonMood:
      take(strength.dixonMood);
      break;
    case stats::StrengthMethod::MaximumLikelihood:
      take(strength.ml);
      break;
    case stats::StrengthMethod::Probit:
      take(strength.probit);
      break;
  }
  return view;
}

std::string_view StrengthMethodTitle(stats::StrengthMethod method) {
  switch (method) {
    case stats::StrengthMethod::DixonMood:
      return "Dixon-Mood";
    case stats::StrengthMethod::MaximumLikelihood:
      return "ML";
    case stats::StrengthMethod::Probit:
      return "Probit";
  }
  // Returned only for a method value that the switch does not list.
  return "";
}

std::vector<std::vector<std::string>> FatigueStrengthTable(const stats::FatigueStrength& strength) {
  const bool log = strength.scale == stats::StrengthScale::LogNormal;
  const std::string unit = log ? "log10 MPa" : "MPa";
  // Log-scale figures get five decimals and MPa figures get two. For example, 2.30103 log10 MPa
  // versus 200.00 MPa.
  const int decimals = log ? 5 : 2;  // of the figures in the scale's unit
  const auto scaled = [decimals](double v) { return FormatFixed(v, decimals); };
  // Stresses that are not finite show "-" instead of a number.
  const auto mpa = [](double v) { return std::isfinite(v) ? FormatFixed(v, 1) : "-"; };
  std::vector<std::vector<std::string>> rows{{"項目"}};
  const std::vector<std::string> names{
      "評価",
      "中央値 (MPa)",
      "平均 (" + unit + ")",
      "標準偏差 (" + unit + ")",
  };
  for (const std::string& name : names) rows.push_back({name});
  for (const double p : strength.probabilities) {
    rows.push_back({"P = " + FormatSignificant(p, 6) + " % の応力 (MPa)"});
  }
  // more is the row index of the first further row, after the named rows and the probability rows.
  // With two probabilities, rows 5 and 6 are the probability rows and more is 7.
  const std::size_t more = rows.size();
  for (const char* name : {"有効性 (Dixon-Mood: D > 0.3)", "段差 d (", "標準誤差 (平均; 標準偏差)",
                           "平均の信頼区間", "TS = S(90 %) / S(10 %)", "メッセージ"}) {
    rows.push_back({name});
  }
  // Completes the step row's name, which was left open, with the unit: "段差 d (log10 MPa)".
  rows[more + 1][0] += unit + ")";
  for (const stats::StrengthMethod method : kStrengthMethods) {
    const StrengthMethodView v = ViewOf(strength, method);
    rows[0].emplace_back(StrengthMethodTitle(method));
    // cells[i] fills row i + 1, because row 0 is the header.
    std::vector<std::string> cells(rows.size() - 1, "-");
    // Shows "-" when the method was not asked for, "結果あり" when it was evaluated, and "評価不可" when
    // it was refused.
    cells[0] = !v.asked ? "-" : v.ok ? "結果あり" : "評価不可";
    // The message row is filled even when the method was refused, so the reason stays visible.
    cells.back() = v.message;
    if (v.ok) {
      cells[1] = mpa(v.medianStress);
      cells[2] = scaled(v.mean);
      cells[3] = scaled(v.sd);
      // The bound more - 1 stops a longer atProbabilities list from spilling into the further
      // rows.
      for (std::size_t k = 0; k < v.atProbabilities->size() && 4 + k < more - 1; ++k) {
        cells[4 + k] = mpa((*v.atProbabilities)[k].stress);
      }
    }
    // With more at 7, at is 6. Validity goes to cells[6], the step to [7], the standard errors to
    // [8], the interval to [9], TS to [10], and the message to [11].
    const std::size_t at = more - 1;  // index in cells of the first further row
    if (method == stats::StrengthMethod::DixonMood && v.ok) {
      const stats::DixonMoodStrength& d = *strength.dixonMood;
      cells[at] = (d.valid ? "有効 (D = " : "無効 (D = ") + FormatFixed(d.d, 3) + ")";
      cells[at + 1] = scaled(d.step);
    }
    if (method == stats::StrengthMethod::MaximumLikelihood && v.ok) {
      const stats::MlStrength& m = *strength.ml;
      cells[at + 2] = scaled(m.seMean) + "; " + scaled(m.seSd);
      // The interval is shown only for a confidence strictly between 50 and 100. A missing end
      // prints as open on that side.
      if (m.confidence > 50 && m.confidence < 100) {
        const auto bound = [&](const std::optional<double>& b, const char* open) {
          return b ? scaled(*b) : std::string(open);
        };
        cells[at + 3] = FormatSignificant(m.confidence, 6) + " %: " + bound(m.meanLower, "下側開") +
                        " 〜 " + bound(m.meanUpper, "上側開");
      }
    }
    if (method == stats::StrengthMethod::Probit && v.ok && strength.probit->ts) {
      cells[at + 4] = FormatFixed(*strength.probit->ts, 4);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) rows[r].push_back(cells[r - 1]);
  }
  return rows;
}

StatisticsReport RunStatistics(const Session& session, const StatisticsRequest& request) {
  StatisticsReport report;
  // An empty request falls back to stats::kDefaultLives.
  report.lives = request.lives.empty() ? stats::kDefaultLives : request.lives;
  const TestDataSet& data = session.data;
  const AnalysisSettings& settings = session.settings;
  // Strength is evaluated before the broken-specimen check, because it uses run-outs too and does
  // not need any broken specimen.
  if (request.strength) {
    report.strengthAsked = true;
    report.strengthSpecimens = SpecimensInLoadOrder(data);
    report.strength =
        stats::EvaluateFatigueStrength(report.strengthSpecimens, request.strengthSettings);
  }
  // Without broken specimens, comparison, ML and bounds are all skipped. mlAsked still mirrors the
  // request, and report.ml keeps its default.
  if (data.brokenCount <= 0) {
    if (request.Any()) report.messages.emplace_back(kMsgNoData);
    report.mlAsked = request.ml;
    return report;
  }
  if (request.compare) report.comparison = stats::CompareModels(data, settings);
  if (request.ml) {
    report.mlAsked = true;
    // The axis type of the settings selects whether stress enters the fit in log10.
    report.ml = stats::FitCensoredLife(data, IsDoubleLog(settings.axisName));
    report.mlTested = MlTestedLives(data);
    if (report.ml.ok) {
      // ProbabilityCurves may add its own notes to report.messages.
      for (const auto& curve : stats::ProbabilityCurves(settings, report.messages)) {
        MlCurveValues values{curve, {}};
        for (const double life : report.lives) {
          // Each curve gets one stress per entry of report.lives, in the same order.
          values.stress.push_back(stats::StressAtLife(report.ml, curve, life));
        }
        report.mlCurves.push_back(std::move(values));
      }
    } else {
      report.messages.push_back(report.ml.message);
    }
  }
  if (!request.bounds.empty()) {
    // One linear basis serves every bound kind asked for.
    report.basis = stats::LinearBoundsBasis(data, settings);
    for (const stats::BoundKind kind : request.bounds) {
      report.bounds.push_back(
          stats::BoundsAtLives(report.basis, kind, request.levels, report.lives));
      const std::string& message = report.bounds.back().message;
      // A failure reason shared by several bound kinds is listed only once.
      if (!report.bounds.back().ok && std::find(report.messages.begin(), report.messages.end(),
                                                message) == report.messages.end()) {
        report.messages.push_back(message);
      }
    }
  }
  // A stress at or below 0 MPa is left without a value, and said once.
  bool undefined = false;
  // NaN marks a stress left undefined, from the ML curves or the bound tables alike. All are
  // scanned so the notice appears once.
  for (const MlCurveValues& v : report.mlCurves) {
    undefined = undefined || std::any_of(v.stress.begin(), v.stress.end(),
                                         [](double s) { return std::isnan(s); });
  }
  for (const stats::BoundTable& table : report.bounds) {
    for (const stats::BoundValue& v : table.values) {
      undefined = undefined || std::isnan(v.lower) || std::isnan(v.upper);
    }
  }
  if (undefined) report.messages.emplace_back(stats::kMsgStressNotPositive);
  return report;
}

std::vector<OverlayCurve> StatisticsOverlayCurves(const Session& session,
                                                  const StatisticsRequest& request,
                                                  const StatisticsReport& report,
                                                  bool mlCurves,
                                                  bool boundCurves) {
  std::vector<OverlayCurve> curves;
  const DrawingSettings& drawing = session.drawing;
  // Ordering the limits lets the sampling run left to right even if the axis limits are stored
  // reversed.
  const double lower = std::min(drawing.lifeAxisLower, drawing.lifeAxisUpper);
  const double upper = std::max(drawing.lifeAxisLower, drawing.lifeAxisUpper);
  constexpr int kSamples = 60;
  const auto sampleLives = [&] {
    std::vector<double> lives;
    // Gives 61 evenly spaced points from lower to upper, both included. For lower 4 and upper 7
    // the step is 0.05.
    for (int i = 0; i <= kSamples; ++i) lives.push_back(lower + (upper - lower) * i / kSamples);
    return lives;
  };

  if (mlCurves && report.ml.ok) {
    const TestedLives& tested = report.mlTested;
    const auto line = [&](const std::string& label, Colour colour, double a, double b,
                          double offset) {
      OverlayCurve c{label, colour, sampleLives(), {}, tested.lower, tested.upper, true};
      // log10 N = a + b x + offset, so x = (log10 N - a - offset) / b: straight in diagram
      // coordinates on either axis type.
      for (const double life : c.life) c.stress.push_back((life - a - offset) / b);
      curves.push_back(std::move(c));
    };
    for (const MlCurveValues& v : report.mlCurves) {
      // Only the 50 % curve takes the median colour. Every other probability shares
      // kMlCurveColour.
      const bool median = v.curve.probability == 50;
      line("ML " + Percent(v.curve.probability), median ? kMlMedianColour : kMlCurveColour,
           report.ml.a, report.ml.b, v.curve.z * report.ml.sigma);
      curves.back().kind = OverlayKind::MlCurve;
      curves.back().probability = v.curve.probability;
      curves.back().group = "ML";
    }
    const stats::LifeLine& alone = report.ml.brokenOnly;
    // The least-squares line of the broken specimens alone is drawn with zero offset after the ML
    // curves, and only when the ML fit succeeded.
    line("LSQ N|S broken", kBrokenOnlyColour, alone.a, alone.b, 0);
    curves.back().kind = OverlayKind::LeastSquares;
  }

  if (boundCurves) {
    for (std::size_t k = 0; k < report.bounds.size(); ++k) {
      const stats::BoundTable& table = report.bounds[k];
      // Failed tables draw nothing, and their reason is already in the report's messages.
      if (!table.ok) continue;
      const stats::LinearBasis& basis = report.basis;
      std::string label = Percent(request.levels.levelPercent) + " ";
      if (table.kind == stats::BoundKind::Tolerance) {
        // A tolerance label becomes "R", the reliability, "/C", the level, then "tol.". Other
        // kinds get the level followed by "conf." or "pred.".
        label.insert(0, "R" + Percent(request.levels.reliabilityPercent) + "/C");
        label += "tol.";
      } else {
        label += table.kind == stats::BoundKind::Confidence ? "conf." : "pred.";
      }
      const Colour colour = kBoundColours[static_cast<int>(table.kind) % 3];
      const TestedLives tested = BoundsTestedLives(basis);
      OverlayCurve low{label, colour, sampleLives(), {}, tested.lower, tested.upper, true};
      // high copies low's samples here, before low is moved at the push below. Reordering those
      // lines would leave high with an empty life list.
      OverlayCurve high{label, colour, low.life, {}, tested.lower, tested.upper, false};
      low.kind = high.kind = kBoundKinds[static_cast<int>(table.kind) % 3];
      for (const double life : low.life) {
        const auto bound = stats::BoundAt(basis, table.kind, request.levels, life);
        // Where BoundAt gives no bound, both edges become NaN at that life.
        const double w = bound ? bound->halfWidth : std::nan("");
        const double y = bound ? bound->yhat : std::nan("");
        low.stress.push_back(y - w);
        high.stress.push_back(y + w);
      }
      curves.push_back(std::move(low));
      curves.push_back(std::move(high));
    }
  }
  return curves;
}

std::vector<OverlayCurve> StrengthOverlayCurves(const Session& session,
                                                const stats::FatigueStrength& strength,
                                                stats::StrengthMethod method) {
  const StrengthMethodView v = ViewOf(strength, method);
  if (!v.ok) return {};
  const DrawingSettings& drawing = session.drawing;
  const TestDataSet& data = session.data;
  const double end = std::max(drawing.lifeAxisLower, drawing.lifeAxisUpper);
  // The knee the last run showed, when its model has one; a run clears Text7 and fills it only
  // when it finds a knee, so shownKneeLogCycles is then this run's.
  double start = 0;
  // The knee is used only for a fatigue-limit model whose last run filled Text7.
  if (MatchModelName(session.settings.modelName).fatigueLimitModel &&
      !session.fields.Text7.empty()) {
    start = session.result.shownKneeLogCycles;
  }
  // As a fallback, the shortest run-out is used. runOutCycles is read at indices 1 to runOutCount.
  // For run-outs at 3e6 and 1e7, start is log10(3e6), about 6.48. With no positive run-out, start
  // is the life axis's left end.
  if (start <= 0) {
    double shortest = 0;
    for (std::int32_t i = 1; i <= data.runOutCount; ++i) {
      if (shortest <= 0 || data.runOutCycles[i] < shortest) shortest = data.runOutCycles[i];
    }
    start = shortest > 0 ? std::log10(shortest) : std::min(drawing.lifeAxisLower, end);
  }
  const bool doubleLog = IsDoubleLog(session.settings.axisName);
  std::vector<OverlayCurve> curves;
  const std::string title(StrengthMethodTitle(method));
  // One legend entry for the method, its probabilities listed, in the overlay palette's colour.
  const auto line = [&](double probability, Colour colour, double mpa) {
    // The test !(mpa > 0) also rejects NaN. Non-positive or infinite stresses draw no line.
    if (!(mpa > 0) || !std::isfinite(mpa)) return;
    // On the double-logarithmic axis, stress is plotted as log10 MPa, matching the diagram's
    // coordinates.
    const double y = doubleLog ? std::log10(mpa) : mpa;
    curves.push_back(
        {title + " " + Percent(probability), colour, {start, end}, {y, y}, start, end, true});
    curves.back().kind = OverlayKind::FatigueStrength;
    curves.back().probability = probability;
    curves.back().group = title;
  };
  // The median is drawn first. The 50 % entry is skipped in the loop below so it is not drawn
  // twice.
  line(50, kStrengthMedianColour, v.medianStress);
  for (const stats::StressAtProbability& p : *v.atProbabilities) {
    if (p.probability == 50) continue;
    line(p.probability, kStrengthCurveColour, p.stress);
  }
  return curves;
}

StaircasePlot StrengthStaircasePlot(const StatisticsReport& report,
                                    stats::StrengthMethod method,
                                    const DrawingSettings& drawing) {
  StaircasePlot plot;
  const stats::FatigueStrength& strength = report.strength;
  // Taking the shorter of the two lists keeps the loop inside both if their lengths differ.
  const std::size_t n = std::min(report.strengthSpecimens.size(), strength.outcomes.size());
  for (std::size_t i = 0; i < n; ++i) {
    plot.stress.push_back(report.strengthSpecimens[i].stress);
    switch (strength.outcomes[i]) {
      case stats::StrengthOutcome::Failure:
        plot.marks.push_back(StaircaseMark::Failure);
        break;
      case stats::StrengthOutcome::Survival:
        plot.marks.push_back(StaircaseMark::Survival);
        break;
      case stats::StrengthOutcome::Unknown:
        plot.marks.push_back(StaircaseMark::Left);
        break;
    }
  }
  const StrengthMethodView v = ViewOf(strength, method);
  // The limit life is printed in exponent form, or as "-" when it is not positive.
  plot.title = "x failure, o survival at N_L = " +
               (strength.limitCycles > 0 ? FormatExponent(strength.limitCycles, 1, 1) : "-") +
               " cycles";
  if (v.ok) {
    plot.title += ";  " + std::string(StrengthMethodTitle(method)) + ", " +
                  std::string(stats::StrengthScaleName(strength.scale));
    // Only the median line is passed true. Lines at other probabilities, or with non-finite
    // stresses, are passed false or skipped.
    plot.lines.push_back({v.medianStress, "50% " + FormatFixed(v.medianStress, 1), true});
    for (const stats::StressAtProbability& p : *v.atProbabilities) {
      if (p.probability == 50 || !std::isfinite(p.stress)) continue;
      plot.lines.push_back(
          {p.stress, Percent(p.probability) + " " + FormatFixed(p.stress, 1), false});
    }
  }
  // The staircase background is always white, whatever the diagram's background colour.
  plot.background = kWhite;
  plot.markerColour = drawing.markerBorderColour;
  plot.markerFill = drawing.markerFillColour;
  plot.lineColour = drawing.lineColour;
  return plot;
}

std::vector<std::string> ComparisonTableLines(const std::vector<stats::ComparisonRow>& rows) {
  std::vector<std::string> lines{TableRow({"rank", "model", "range", "count", "p", "SSE(MPa^2)",
                                           "RMSE(MPa)", "AICc", "dAICc", "weight", "message"})};
  for (const stats::ComparisonRow& r : rows) {
    lines.push_back(
        TableRow({r.rank ? std::to_string(*r.rank) + (r.best ? "*" : "") : "-", r.modelName,
                  r.rangeOk ? "ok" : "no", r.countOk ? "ok" : "no", std::to_string(r.p),
                  Cell(r.sse, 5, false), Cell(r.rmse, 5, false), Cell(r.aicc, 4, true),
                  Cell(r.deltaAicc, 4, true), Cell(r.weight, 4, true), r.message}));
  }
  return lines;
}

}  // namespace sn
