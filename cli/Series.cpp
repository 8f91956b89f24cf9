// Several series in snfit: names, the comparison and its messages.
#include "cli/Series.h"

#include <filesystem>
#include <utility>

#include "cli/ConsoleInterface.h"
#include "cli/Options.h"
#include "cli/Summary.h"

namespace sn::cli {
namespace {

// Refusal message added when no --axis is given. Because ok is set from whether any message
// exists, adding it also makes ok false.
constexpr std::string_view kMsgSeriesNeedsAxis =
    "系列比較には軸の種類（--axis semi または double）が必要です。";

// Drops the folder part, so "data/a.csv" becomes "a.csv". Used both for default series names and
// for each series' files list.
std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Writes one fitted line of the comparison. a and b hold one value per series, but a model that
// shares the intercept or slope writes only the first element as a scalar. So "single" gets scalar
// a and b, "parallel" an array a with a scalar b, and "separate" arrays for both.
Json LineJson(const stats::NestedModel& model, bool oneIntercept, bool oneSlope) {
  Json line;
  line["a"] = oneIntercept ? Json(model.a.front()) : Json(model.a);
  line["b"] = oneSlope ? Json(model.b.front()) : Json(model.b);
  line["sigma"] = model.sigma;
  line["logLikelihood"] = model.logLikelihood;
  return line;
}

Json ChiSquareJson(const stats::ChiSquareTest& test) {
  return {{"statistic", test.statistic}, {"df", test.df}, {"pValue", test.pValue}};
}

// An F test that was not computed is written as null, so the key is present either way.
Json FJson(const std::optional<stats::FTest>& test) {
  if (!test) return nullptr;
  return {{"statistic", test->statistic},
          {"df1", test->df1},
          {"df2", test->df2},
          {"pValue", test->pValue}};
}

}  // namespace

// Pairs series.series[i] with series.result.series[i] by index, so both vectors must have the same
// length and order. The no-axis branch of CompareSnfitSeries pushes results in the order of
// out.series, and CompareSeries receives its inputs in that same order.
Json SeriesJson(const SnfitSeries& series) {
  Json members;
  Json list = Json::array();
  for (std::size_t i = 0; i < series.series.size(); ++i) {
    const LoadedSeries& loaded = series.series[i];
    const stats::SeriesFigures& figures = series.result.series[i];
    Json entry;
    entry["name"] = loaded.name;
    entry["files"] = loaded.files;
    entry["brokenCount"] = figures.brokenCount;
    entry["runOutCount"] = figures.runOutCount;
    // ml is empty when nothing was fitted, for example without --axis. It is then written as null.
    if (figures.ml) {
      entry["ml"] = {{"a", figures.ml->a},
                     {"b", figures.ml->b},
                     {"sigma", figures.ml->sigma},
                     {"logLikelihood", figures.ml->logLikelihood}};
    } else {
      entry["ml"] = nullptr;
    }
    list.push_back(std::move(entry));
  }
  members["series"] = std::move(list);
  const auto& comparison = series.result.comparison;
  // With no comparison, seriesComparison is null and neither axis nor confidence is written.
  if (!comparison) {
    members["seriesComparison"] = nullptr;
    return members;
  }
  Json c;
  c["axis"] = series.result.doubleLog ? "double" : "semi";
  c["confidence"] = series.result.confidence;
  c["separate"] = LineJson(comparison->separate, false, false);
  c["parallel"] = LineJson(comparison->parallel, false, true);
  c["single"] = LineJson(comparison->single, true, true);
  c["lrSlopes"] = ChiSquareJson(comparison->lrSlopes);
  c["lrLines"] = ChiSquareJson(comparison->lrLines);
  c["fSlopes"] = FJson(comparison->fSlopes);
  c["fLines"] = FJson(comparison->fLines);
  if (comparison->lifeFactors) {
    Json factors = Json::array();
    for (const stats::LifeFactor& f : *comparison->lifeFactors) {
      factors.push_back(
          {{"series", f.series}, {"factor", f.factor}, {"lower", f.lower}, {"upper", f.upper}});
    }
    c["lifeFactors"] = std::move(factors);
  } else {
    c["lifeFactors"] = nullptr;
  }
  members["seriesComparison"] = std::move(c);
  return members;
}

// An explicit --series-name wins by index; any index without one falls back to its first file.
// Example: positional a.csv b.csv, --series c.csv d.csv and one name X give X, c.csv, d.csv. Index
// 0 reads options.files.front(), so the positional files must not be empty.
std::string SeriesName(const SnfitOptions& options, std::size_t index) {
  if (index < options.seriesNames.size()) return options.seriesNames[index];
  const std::string& first = index == 0 ? options.files.front() : options.seriesFiles[index - 1];
  return FileName(first);
}

// others is taken by value and its data moved into out.series. others[i] is paired with
// seriesFiles[i], so others must not be longer than seriesFiles.
SnfitSeries CompareSnfitSeries(const SnfitOptions& options,
                               const TestDataSet& first,
                               std::vector<TestDataSet> others) {
  SnfitSeries out;
  // Without --series the result stays empty with ok true, which tells "not asked" apart from
  // "refused".
  out.asked = !options.seriesFiles.empty();
  if (!out.asked) return out;
  // The positional series lists every positional file and copies first's data. Each --series
  // series lists just its one file.
  LoadedSeries positional{SeriesName(options, 0), {}, first};
  for (const std::string& file : options.files) positional.files.push_back(FileName(file));
  out.series.push_back(std::move(positional));
  for (std::size_t i = 0; i < others.size(); ++i) {
    out.series.push_back(
        {SeriesName(options, i + 1), {FileName(options.seriesFiles[i])}, std::move(others[i])});
  }
  std::vector<stats::SeriesInput> inputs;
  // inputs point into out.series, so they are built only after out.series is complete; a later
  // push_back could move the elements they point to.
  for (const LoadedSeries& s : out.series) inputs.push_back({s.name, &s.data});
  if (options.axis) {
    // Fits on the double logarithmic axis for DoubleLogarithmic, otherwise the semi-logarithmic
    // one, at the --confidence level.
    out.result = stats::CompareSeries(inputs, *options.axis == AxisType::DoubleLogarithmic,
                                      options.statistics.request.levels.levelPercent);
  } else {
    // No axis, no fit: each series keeps its counts, the comparison is null.
    out.result.confidence = options.statistics.request.levels.levelPercent;
    for (const LoadedSeries& s : out.series) {
      out.result.series.push_back({s.name, s.data.brokenCount, s.data.runOutCount, std::nullopt});
    }
    out.result.messages.emplace_back(kMsgSeriesNeedsAxis);
  }
  // Every message is printed with the "snfit: " prefix, whether it comes from CompareSeries or is
  // the missing-axis refusal.
  for (const std::string& message : out.result.messages) {
    StandardError() << "snfit: " << message << '\n';
  }
  // ok is false whenever any message exists, not only for the missing-axis refusal.
  out.ok = out.result.messages.empty();
  return out;
}

}  // namespace sn::cli
