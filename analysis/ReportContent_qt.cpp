// The analysis report's content gathered from a session and its run.
#include "analysis/ReportContent_qt.h"

#include <QDateTime>
#include <cmath>
#include <utility>

#include "core/NumberText.h"
#include "render/RecordingSurface.h"
#include "render/StaircasePlot.h"

namespace sn {
namespace {

// A figure with a fixed number of decimals, "-" where there is none.
std::string Fixed(const std::optional<double>& value, int decimals) {
  // An empty optional and a NaN or infinite value both print "-", so FormatFixed only ever sees
  // finite numbers.
  return value && std::isfinite(*value) ? FormatFixed(*value, decimals) : "-";
}

// A coefficient or scatter of the ML fit to five significant digits.
std::string Coefficient(double value) { return FormatSignificantHalfAway(value, 5); }

// The percentage is printed in its shortest form with a space before the sign, and the same text
// is used in headings, captions and rows.
std::string Percent(double percent) { return FormatShortest(percent) + " %"; }

// Whether a precondition holds, as the tables mark it.
std::string Holds(bool ok) { return ok ? "○" : "×"; }

// The mark goes after a life, in a column heading or a row's first cell, when that life lies
// outside the tested lives. The note is added to a table once, after its rows, and only if at
// least one of its lives was marked.
constexpr const char* kExtrapolationMark = "*";
constexpr const char* kExtrapolationNote = "* 試験した寿命の範囲外の値 (外挿)。";

// Builds one row per compared model, in the order of rows. A missing rank or RMSE prints "-", and
// each model's message is collected into the section's messages with the model name in front.
ReportSection ComparisonSection(const std::vector<stats::ComparisonRow>& rows) {
  ReportSection section;
  section.heading = "全モデルの比較";
  ReportTable table;
  table.header = {"順位",       "モデル", "応力範囲", "データ数", "p",
                  "RMSE (MPa)", "AICc",   "ΔAICc",    "重み"};
  // The header, the widths, the alignments and every row all hold nine entries. A column added to
  // one of these lists has to be added to all four.
  table.widthsMm = {11, 60, 15, 15, 8, 20, 17, 15, 13};
  table.rightAligned = {true, false, false, false, true, true, true, true, true};
  for (const stats::ComparisonRow& r : rows) {
    table.rows.push_back({r.rank ? std::to_string(*r.rank) : "-", r.modelName, Holds(r.rangeOk),
                          Holds(r.countOk), std::to_string(r.p),
                          r.rmse ? ReportStressText(*r.rmse) : "-", Fixed(r.aicc, 2),
                          Fixed(r.deltaAicc, 2), Fixed(r.weight, 3)});
    // A model's message reads "model: message" beneath the table, so messages stay apart from the
    // cells.
    if (!r.message.empty()) section.messages.push_back(r.modelName + ": " + r.message);
  }
  table.notes = {
      "応力範囲・データ数: 規格の前提条件を満たす ○、満たさない ×。順位は AICc の小さい順 "
      "(1 が最良)、重みは赤池重み。RMSE は破断データの応力の残差の二乗平均平方根。"};
  section.tables.push_back(std::move(table));
  return section;
}

ReportSection MlSection(const StatisticsReport& report) {
  ReportSection section;
  section.heading = "最尤推定 (未破断データを打ち切りとして)";
  const stats::CensoredFit& ml = report.ml;
  // A failed ML fit leaves the section with only its heading. The caller still adds it whenever ML
  // was asked, so the report shows that the estimate was attempted.
  if (!ml.ok) return section;
  section.pairs = {
      {"モデル", std::string("log10 N = a + b·x + σ·e (x = ") +
                     (ml.doubleLog ? "log10 応力 (MPa)" : "応力 (MPa)") + ", e は標準正規分布)"},
      {"用いたデータ",
       "破断 " + std::to_string(ml.broken) + " 本, 未破断 " + std::to_string(ml.runOuts) + " 本"},
      {"対数尤度 ln L", FormatFixed(ml.logLikelihood, 3)}};
  ReportTable coefficients;
  coefficients.caption = "係数";
  coefficients.header = {"係数", "推定値", "標準誤差"};
  coefficients.widthsMm = {40, 35, 35};
  coefficients.rightAligned = {false, true, true};
  // The unit of b follows the axes: per log10 MPa on double-logarithmic data, per MPa otherwise.
  coefficients.rows = {{"a (log10 cycles)", Coefficient(ml.a), Coefficient(ml.seA)},
                       {ml.doubleLog ? "b (log10 cycles / log10 MPa)" : "b (log10 cycles / MPa)",
                        Coefficient(ml.b), Coefficient(ml.seB)},
                       {"σ (log10 cycles)", Coefficient(ml.sigma), Coefficient(ml.seSigma)}};
  section.tables.push_back(std::move(coefficients));

  ReportTable curves;
  curves.caption = "破壊確率ごとの応力 (MPa)";
  curves.header = {"破壊確率 P", "z"};
  curves.widthsMm = {26, 22};
  curves.rightAligned = {true, true};
  // The flag becomes true if any life lies outside the lives the ML fit tested. The footnote is
  // then added once, after all the rows.
  bool extrapolated = false;
  for (const double life : report.lives) {
    const bool outside = report.mlTested.Outside(life);
    extrapolated = extrapolated || outside;
    // Each life adds one column after "P" and "z". Each curve's stress cells fill these columns by
    // position, so curve.stress has to follow the order of report.lives.
    curves.header.push_back("N = " + ReportLifeText(life) + (outside ? kExtrapolationMark : ""));
    curves.widthsMm.push_back(30);
    curves.rightAligned.push_back(true);
  }
  for (const MlCurveValues& curve : report.mlCurves) {
    std::vector<std::string> cells{Percent(curve.curve.probability), FormatFixed(curve.curve.z, 4)};
    for (const double stress : curve.stress) cells.push_back(ReportStressText(stress));
    curves.rows.push_back(std::move(cells));
  }
  if (extrapolated) curves.notes.emplace_back(kExtrapolationNote);
  section.tables.push_back(std::move(curves));
  return section;
}

// The switch covers the three kinds. An empty caption is returned only for a value outside them.
std::string BoundCaption(const stats::BoundTable& table) {
  const std::string level = Percent(table.levels.levelPercent);
  switch (table.kind) {
    case stats::BoundKind::Confidence:
      return "平均曲線の信頼限界 (信頼水準 " + level + ")";
    case stats::BoundKind::Prediction:
      return "予測限界 (信頼水準 " + level + ")";
    case stats::BoundKind::Tolerance:
      return "許容限界 (信頼水準 " + level + ", 信頼度 " +
             Percent(table.levels.reliabilityPercent) + ")";
  }
  return {};
}

ReportSection BoundsSection(const StatisticsReport& report) {
  ReportSection section;
  section.heading = "信頼限界・予測限界・許容限界 (規格の直線の周り)";
  // Extrapolation is judged against the lives that BoundsTestedLives derives from report.basis,
  // not against the lives of the ML fit.
  const TestedLives tested = BoundsTestedLives(report.basis);
  for (const stats::BoundTable& bound : report.bounds) {
    // A bound whose computation failed gets no table at all. The section can therefore end up with
    // a heading and no tables.
    if (!bound.ok) continue;
    ReportTable table;
    table.caption = BoundCaption(bound);
    table.header = {"繰返し数 N", "下限 (MPa)", "上限 (MPa)"};
    table.widthsMm = {35, 30, 30};
    table.rightAligned = {true, true, true};
    bool extrapolated = false;
    for (const stats::BoundValue& v : bound.values) {
      const bool outside = tested.Outside(v.life);
      extrapolated = extrapolated || outside;
      table.rows.push_back({ReportLifeText(v.life) + (outside ? kExtrapolationMark : ""),
                            ReportStressText(v.lower), ReportStressText(v.upper)});
    }
    if (extrapolated) table.notes.emplace_back(kExtrapolationNote);
    section.tables.push_back(std::move(table));
  }
  return section;
}

// The fatigue strength's figures in the scale's unit: MPa, or log10 MPa to four decimals.
std::string ScaleText(double value, stats::StrengthScale scale) {
  // On the log-normal scale the figures are log10 MPa, so four fixed decimals are used; otherwise
  // they are formatted as report stresses in MPa.
  return scale == stats::StrengthScale::LogNormal ? FormatFixed(value, 4) : ReportStressText(value);
}

const char* ScaleUnit(stats::StrengthScale scale) {
  return scale == stats::StrengthScale::LogNormal ? "log10 MPa" : "MPa";
}

// The stress at probability of a method's list, "-" where it has none.
std::string StressAt(const std::vector<stats::StressAtProbability>& list, double probability) {
  // Probabilities are matched by exact equality. A method whose list holds a value that differs
  // even slightly from the requested probability gives "-".
  for (const stats::StressAtProbability& p : list) {
    if (p.probability == probability) return ReportStressText(p.stress);
  }
  return "-";
}

}  // namespace

// Sections come in a fixed order: comparison, ML, bounds, then fatigue strength. The report's
// messages go to the last statistics section built before the strength section is added, so they
// never land in the strength section.
std::vector<ReportSection> StatisticsSections(const ReportStatistics& statistics) {
  std::vector<ReportSection> sections;
  if (statistics.computed) {
    const StatisticsRequest& request = statistics.request;
    const StatisticsReport& report = statistics.report;
    if (request.compare) sections.push_back(ComparisonSection(report.comparison));
    if (report.mlAsked) sections.push_back(MlSection(report));
    if (!request.bounds.empty()) sections.push_back(BoundsSection(report));
    if (!report.messages.empty()) {
      // When no statistics section was asked for, an empty one headed "統計" is created just to
      // carry the messages.
      if (sections.empty()) sections.emplace_back().heading = "統計";
      ReportSection& last = sections.back();
      last.messages.insert(last.messages.end(), report.messages.begin(), report.messages.end());
    }
  }
  // The fatigue strength section does not depend on computed: it appears whenever a strength
  // evaluation is present.
  if (statistics.strength) {
    sections.push_back(FatigueStrengthSection(*statistics.strength, statistics.staircasePlot));
  }
  return sections;
}

ReportSection FatigueStrengthSection(const stats::FatigueStrength& f,
                                     const std::optional<ReportPicture>& staircasePlot) {
  using stats::StrengthScale;
  ReportSection section;
  section.heading = "疲労限度の評価 (限界繰返し数での疲労強さ)";
  std::vector<std::string> methods;
  // The methods are always listed in this order, and the results columns below follow the same
  // order.
  if (f.dixonMood) methods.emplace_back("Dixon-Mood法 (ISO 12107)");
  if (f.ml) methods.emplace_back("最尤法");
  if (f.probit) methods.emplace_back("プロビット法 (DIN 50100)");
  std::string methodText;
  // The names are joined with ", ", and a separator is put only between entries.
  for (const std::string& m : methods) methodText += (methodText.empty() ? "" : ", ") + m;
  std::string probabilities;
  for (const double p : f.probabilities) {
    probabilities += (probabilities.empty() ? "" : ", ") + FormatShortest(p);
  }
  section.pairs = {
      {"評価方法", methodText.empty() ? "なし" : methodText},
      {"分布", f.scale == StrengthScale::LogNormal ? "対数正規分布 (log10 MPa で正規)"
                                                   : "正規分布 (MPa で正規)"},
      {"限界繰返し数 N_L", f.limitCycles > 0 ? ReportLifeText(f.limitCycles) + " cycles" : "なし"},
      {"評価に用いた試験片", std::to_string(f.specimens) + " 本"},
      {"N_L 前に止めた未破断 (除外)", std::to_string(f.runOutsBelowLimit) + " 本"},
      {"破壊確率", probabilities.empty() ? "なし" : probabilities + " %"}};
  // The confidence level of the mean's interval applies only to the ML method, so it is listed
  // only when ML was run.
  if (f.ml) section.pairs.emplace_back("信頼水準 (最尤法の平均の区間)", Percent(f.ml->confidence));

  if (!f.levels.empty()) {
    ReportTable levels;
    levels.caption = "評価に用いた応力水準";
    levels.header = {"応力 (MPa)", "破断", "未破断"};
    levels.widthsMm = {30, 20, 20};
    levels.rightAligned = {true, true, true};
    for (const stats::StrengthLevel& level : f.levels) {
      levels.rows.push_back({ReportStressText(level.stress), std::to_string(level.broken),
                             std::to_string(level.runOuts)});
    }
    section.tables.push_back(std::move(levels));
  }

  // The methods side by side: one column each, "-" where a method has no such figure or was
  // refused (its message follows the tables).
  const auto stands = [](const auto& method) { return method && method->ok; };
  ReportTable results;
  results.caption = "評価結果";
  results.header = {"項目"};
  results.widthsMm = {56};
  results.rightAligned = {false};
  const std::string unit = ScaleUnit(f.scale);
  // Rows 0–2 hold the median, mean and standard deviation, rows 3 to 2+k hold the k probabilities,
  // and validRow (3+k) and validRow+1 hold the validity and the mean's interval. The TS row comes
  // last; with two probabilities that makes eight rows.
  std::vector<std::vector<std::string>> rows(5 + f.probabilities.size());
  rows[0] = {"中央値 (MPa)"};
  rows[1] = {"平均 (" + unit + ")"};
  rows[2] = {"標準偏差 (" + unit + ")"};
  for (std::size_t i = 0; i < f.probabilities.size(); ++i) {
    rows[3 + i] = {"破壊確率 " + Percent(f.probabilities[i]) + " の応力 (MPa)"};
  }
  const std::size_t validRow = 3 + f.probabilities.size();
  rows[validRow] = {"標準偏差の式の有効性"};
  rows[validRow + 1] = {"平均の信頼区間 (" + unit + ")"};
  std::vector<std::string> tsRow{"TS = S(90 %) / S(10 %)"};
  // The lambda adds a method's header, width, alignment and its cells for rows 0 to 2+k. The
  // caller must then add the cells of validRow, validRow+1 and the TS row itself, or those rows
  // end up shorter than the header.
  const auto column = [&](const std::string& name, bool ok, double median, double mean, double sd,
                          const std::vector<stats::StressAtProbability>& at) {
    results.header.push_back(name);
    results.widthsMm.push_back(38);
    results.rightAligned.push_back(true);
    rows[0].push_back(ok ? ReportStressText(median) : "-");
    rows[1].push_back(ok ? ScaleText(mean, f.scale) : "-");
    rows[2].push_back(ok ? ScaleText(sd, f.scale) : "-");
    for (std::size_t i = 0; i < f.probabilities.size(); ++i) {
      rows[3 + i].push_back(ok ? StressAt(at, f.probabilities[i]) : "-");
    }
  };
  if (f.dixonMood) {
    const stats::DixonMoodStrength& d = *f.dixonMood;
    column("Dixon-Mood法", d.ok, d.medianStress, d.mean, d.sd, d.atProbabilities);
    // A failed method prints "-". Otherwise the cell reports whether the standard-deviation
    // formula is valid, which depends on the D criterion.
    rows[validRow].push_back(!d.ok ? "-" : d.valid ? "有効 (D > 0.3)" : "無効 (D ≤ 0.3)");
    rows[validRow + 1].push_back("-");
    tsRow.push_back("-");
  }
  if (f.ml) {
    const stats::MlStrength& m = *f.ml;
    column("最尤法", m.ok, m.medianStress, m.mean, m.sd, m.atProbabilities);
    rows[validRow].push_back("-");
    // A missing interval end prints "開いている" instead of a number, so a one-sided interval still
    // fills its cell.
    const auto bound = [&f](const std::optional<double>& value) {
      return value ? ScaleText(*value, f.scale) : std::string("開いている");
    };
    rows[validRow + 1].push_back(m.ok ? bound(m.meanLower) + " ～ " + bound(m.meanUpper) : "-");
    tsRow.push_back("-");
  }
  if (f.probit) {
    const stats::ProbitStrength& p = *f.probit;
    column("プロビット法", p.ok, p.medianStress, p.mean, p.sd, p.atProbabilities);
    rows[validRow].push_back("-");
    rows[validRow + 1].push_back("-");
    tsRow.push_back(p.ok && p.ts ? FormatFixed(*p.ts, 4) : "-");
  }
  rows.push_back(std::move(tsRow));
  // With no method present the header holds only "項目", and the results table is left out.
  if (results.header.size() > 1) {
    results.rows = std::move(rows);
    section.tables.push_back(std::move(results));
  }

  // Each method's calculation table is shown only when that method succeeded. A refused method's
  // reason appears among the section's messages instead.
  if (stands(f.dixonMood)) {
    const stats::DixonMoodStrength& d = *f.dixonMood;
    ReportTable table;
    table.caption = "Dixon-Mood法の計算";
    table.header = {"数えた事象", "段差 d", "最下水準 v0", "A", "B", "C", "D"};
    table.widthsMm = {26, 24, 26, 16, 16, 16, 18};
    table.rightAligned = {false, true, true, true, true, true, true};
    table.rows.push_back({d.eventBroken ? "破断" : "未破断", ScaleText(d.step, f.scale),
                          ScaleText(d.lowestLevel, f.scale), std::to_string(d.a),
                          std::to_string(d.b), std::to_string(d.c), FormatFixed(d.d, 4)});
    section.tables.push_back(std::move(table));
  }
  if (stands(f.ml)) {
    const stats::MlStrength& m = *f.ml;
    ReportTable table;
    table.caption = "最尤法の推定値";
    table.header = {"", "推定値 (" + unit + ")", "標準誤差 (" + unit + ")"};
    table.widthsMm = {30, 34, 34};
    table.rightAligned = {false, true, true};
    table.rows = {{"平均 μ", ScaleText(m.mean, f.scale), ScaleText(m.seMean, f.scale)},
                  {"標準偏差 σ", ScaleText(m.sd, f.scale), ScaleText(m.seSd, f.scale)}};
    table.notes = {"対数尤度 ln L = " + FormatFixed(m.logLikelihood, 3)};
    section.tables.push_back(std::move(table));
  }
  if (stands(f.probit)) {
    ReportTable table;
    table.caption = "プロビット法の水準";
    table.header = {"応力 (MPa)", "試験片 n", "破断 r", "破壊確率", "プロビット"};
    table.widthsMm = {28, 20, 20, 24, 24};
    table.rightAligned = {true, true, true, true, true};
    for (const stats::ProbitLevel& level : f.probit->levelsUsed) {
      table.rows.push_back({ReportStressText(level.stress), std::to_string(level.n),
                            std::to_string(level.r), FormatFixed(level.probability, 4),
                            FormatFixed(level.probit, 4)});
    }
    section.tables.push_back(std::move(table));
  }
  // The picture and the messages are set last. The messages are f's own list, assigned here rather
  // than appended.
  section.picture = staircasePlot;
  section.messages = f.messages;
  return section;
}

// Copies the session's data, settings, drawing and result, and the run's messages and P-S-N
// curves, into the report content, then builds the statistics sections from the statistics passed
// in.
ReportContent ReportContentOf(const Session& session,
                              std::string program,
                              std::vector<InputFileRecord> inputs,
                              const RunRecord& run,
                              CanvasPicture picture,
                              const ReportStatistics& statistics) {
  ReportContent content;
  content.program = std::move(program);
  // The creation time is taken when the content is gathered, not when it is printed.
  content.created = QDateTime::currentDateTime();
  content.inputs = std::move(inputs);
  content.data = session.data;
  content.settings = session.settings;
  content.drawing = session.drawing;
  content.result = session.result;
  content.fields = ResultFieldRows(session.fields);
  content.messages = run.messages;
  content.psnCurves = run.psnCurves;
  content.picture = std::move(picture);
  // Only each diagnostic's sentence goes into the report; its code is dropped.
  for (const FitDiagnostic& d : run.diagnostics) content.diagnostics.push_back(d.text);
  content.sections = StatisticsSections(statistics);
  return content;
}

// Draws the staircase plot at the fixed plot size onto a recording surface. The picture keeps the
// recorded drawing calls together with that same size.
CanvasPicture StaircasePicture(const StatisticsReport& report,
                               stats::StrengthMethod method,
                               const DrawingSettings& drawing) {
  RecordingSurface surface;
  DrawStaircasePlot(surface, kStaircasePlotWidth, kStaircasePlotHeight,
                    StrengthStaircasePlot(report, method, drawing));
  return {kStaircasePlotWidth, kStaircasePlotHeight, surface.TakeCalls()};
}

ReportPicture StaircaseReportPicture(CanvasPicture picture) {
  constexpr double kWidthMm = 138;
  // The height keeps the picture's aspect ratio. For example, 600×400 gives 138 × 400 / 600 = 92
  // mm. Multiplying the double width first keeps the division in floating point.
  const double heightMm = kWidthMm * picture.height / picture.width;
  return {std::move(picture), kWidthMm, heightMm};
}

}  // namespace sn
