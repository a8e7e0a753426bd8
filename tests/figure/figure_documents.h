#pragma once
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/figure/figure_command.h"
#include "cli/invoke.h"
#include "formats/parameters_record.h"
#include "model/series_model.h"
#include "pictures/drawing.h"

// The documents the figure tests draw, made by `tesselo-experiment` in-process or by hand as
// `tesselo-recognize` writes them, the figure command run in-process, and its PNG read back.
namespace tesselo::test_support {

using Letters = std::vector<std::vector<int>>;

// The colour the stripes of a result give sample i where its estimate is flat: yellow for the odd
// series, cyan for the even ones, white after the last, for the series' spans in order (from the
// end of the one before to the end of its last fragment); nothing on a span's first or last
// sample, where its outline is drawn.
inline std::optional<QColor> StripeAt(const std::vector<std::pair<int, int>>& spans, int i) {
  const auto series =
      std::find_if(spans.begin(), spans.end(), [i](const auto& span) { return i <= span.second; });
  if (series == spans.end()) return colours::kBackground;
  if (i == series->first || i == series->second) return std::nullopt;
  return (series - spans.begin()) % 2 == 0 ? colours::kSeriesBandA : colours::kSeriesBandB;
}

// Seed 12345, words 5 18 21 / 3 11 16 / 3 16, pattern 2, noise 60: a three-letter pattern
// hidden as three one-fragment series, found again.
inline std::string SeededRunJson() {
  return Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2",
                 "--noise", "60", "--seed", "12345", "--json"})
      .out;
}

// A paired study of the same dictionary over three noise levels, six trials each.
inline std::string PairedStudyJson() {
  return Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2",
                 "--noise", "0,90,150", "--trials", "6", "--count", "known,unknown", "--seed", "41",
                 "--json"})
      .out;
}

// The energies of a residual and of the estimate over some samples; their ratio, null for a
// silent estimate.
struct Energies {
  double residual = 0;
  double estimate = 0;

  void Add(double residualSample, double estimateSample) {
    residual += residualSample * residualSample;
    estimate += estimateSample * estimateSample;
  }
  nlohmann::ordered_json Ratio() const {
    return estimate == 0 ? nlohmann::ordered_json(nullptr)
                         : nlohmann::ordered_json(residual / estimate);
  }
};

// The energy ratios of a recognition's residual (observation less estimate) to its estimate:
// inside the estimate's fragments of q samples ("nsr"), and over the whole sequence
// ("allNsr").
inline std::pair<nlohmann::ordered_json, nlohmann::ordered_json> ResidualRatios(
    const std::vector<int>& observable, const nlohmann::ordered_json& estimation, int q) {
  const std::vector<int> estimate = estimation["samples"];
  std::vector<bool> inFragment(estimate.size(), false);
  for (const int start : estimation["starts"]) std::fill_n(inFragment.begin() + start, q, true);
  Energies fragments;
  Energies all;
  for (std::size_t i = 0; i < estimate.size(); ++i) {
    const double residual = static_cast<double>(observable[i]) - estimate[i];
    all.Add(residual, estimate[i]);
    if (inFragment[i]) fragments.Add(residual, estimate[i]);
  }
  return {fragments.Ratio(), all.Ratio()};
}

// The placed words with their costs, best first.
inline nlohmann::ordered_json Ranking(const nlohmann::ordered_json& costs) {
  nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
  for (std::size_t w = 0; w < costs.size(); ++w)
    if (!costs[w].is_null()) ranking.push_back({{"word", w + 1}, {"cost", costs[w]}});
  std::stable_sort(ranking.begin(), ranking.end(),
                   [](const auto& a, const auto& b) { return a["cost"] < b["cost"]; });
  return ranking;
}

// A recognition as `tesselo-recognize --json` writes it, of the observation by the estimate
// of word `foundWord` (the word's letters one per series). The researcher's letters go in
// only when given; the costs are the estimation's, which the figure does not draw.
inline nlohmann::ordered_json RecognitionDocument(
    const nlohmann::ordered_json& parameters, const std::vector<int>& observable,
    const nlohmann::ordered_json& estimation, const nlohmann::ordered_json& dictionary,
    int foundWord, const nlohmann::ordered_json& costs, const std::optional<Letters>& letters) {
  using nlohmann::ordered_json;
  const std::vector<int> estimate = estimation["samples"];
  std::int64_t residualSumOfSquares = 0;
  for (std::size_t i = 0; i < estimate.size(); ++i) {
    const std::int64_t residual = std::int64_t{observable[i]} - estimate[i];
    residualSumOfSquares += residual * residual;
  }
  const auto [nsr, allNsr] = ResidualRatios(observable, estimation, parameters["q"]);
  const ordered_json ranking = Ranking(costs);
  ordered_json document = {
      {"recognition",
       {{"observation", "trace.csv"},
        {"alphabet", letters ? ordered_json("shapes.csv") : ordered_json(nullptr)},
        {"scale", 1}}},
      {"parameters", parameters},
      {"count", "known"},
      {"observable", observable},
      {"estimation", estimation},
      {"seriesLetters", dictionary[foundWord - 1]},
      {"foundWord", foundWord},
      {"costs", costs},
      {"ranking", ranking},
      {"margin", ranking.size() < 2 ? ordered_json(nullptr)
                                    : ordered_json(ranking[1]["cost"].get<std::int64_t>() -
                                                   ranking[0]["cost"].get<std::int64_t>())},
      {"residualSumOfSquares", residualSumOfSquares},
      {"nsr", nsr},
      {"allNsr", allNsr},
      {"dictionary", dictionary}};
  if (letters) document["alphabet"] = *letters;
  return document;
}

// The seeded run recognised again with the program's alphabet: its observation, estimate,
// costs and dictionary, without the hidden sequence, the noise and the pattern.
inline std::string RecognitionOfSeededRunJson() {
  const nlohmann::ordered_json run = nlohmann::ordered_json::parse(SeededRunJson());
  return RecognitionDocument(run["parameters"], run["observable"], run["estimation"],
                             run["dictionary"], run["foundWord"], run["costs"], std::nullopt)
      .dump();
}

// Three letters of q samples, `unit` times shapes of -150..150: a hump, a ramp from -150 to
// 150 (the alphabet's greatest magnitude, 150 units) and a step down.
inline Letters ThreeLetters(int q, int unit) {
  Letters letters(3, std::vector<int>(q));
  for (int i = 0; i < q; ++i) {
    letters[0][i] =
        unit * static_cast<int>(std::lround(140 * std::sin(std::numbers::pi * i / (q - 1))));
    letters[1][i] = unit * (-150 + 300 * i / (q - 1));
    letters[2][i] = unit * (2 * i < q ? 100 : -50);
  }
  return letters;
}

// Where a recognition with the researcher's letters places word 2 (letters 3 1 2) of the
// dictionary 1 2 / 3 1 2: four fragments, 5 + k (q + 5) for k = 0..3, whose series end at
// fragments 1, 3 and 4.
inline int OwnAlphabetStart(int k, int q) { return 5 + k * (q + 5); }

// A recognition with the researcher's `letters` (three of q samples): N = 4q + 32, bounds that
// the four fragments fit (T_min = q + 3, T_max = 2q + 10, A+ = q + 5, B- 3 before the last
// start, B 12 after it), the estimate the letters copied at the starts, and the observation
// the estimate plus a residual of -3..3 times max(1, unit), sample i's being
// (7919 i mod 7) - 3.
inline std::string OwnAlphabetRecognitionJson(const Letters& letters, int unit) {
  const int q = static_cast<int>(letters.front().size());
  const int lastStart = OwnAlphabetStart(3, q);
  SeriesModel bounds;
  bounds.SetRanges(lastStart + 12 + q, q + 5, lastStart - 3, q + 3, 2 * q + 10, q);
  const int seriesLetterOf[] = {3, 1, 1, 2};  // each fragment's letter
  std::vector<int> estimate(bounds.N, 0);
  nlohmann::ordered_json starts = nlohmann::ordered_json::array();
  for (int k = 0; k < 4; ++k) {
    starts.push_back(OwnAlphabetStart(k, q));
    const std::vector<int>& letter = letters[seriesLetterOf[k] - 1];
    std::copy(letter.begin(), letter.end(), estimate.begin() + OwnAlphabetStart(k, q));
  }
  std::vector<int> observable(bounds.N);
  for (int i = 0; i < bounds.N; ++i)
    observable[i] = estimate[i] + (7919 * i % 7 - 3) * std::max(1, unit);
  const nlohmann::ordered_json estimation = {
      {"count", 4}, {"starts", starts}, {"seriesEnds", {1, 3, 4}}, {"samples", estimate}};
  return RecognitionDocument(formats::ParametersJson(formats::ParametersRecord::Of(bounds)),
                             observable, estimation, {{1, 2}, {3, 1, 2}}, 2, {-41, -97}, letters)
      .dump();
}

inline Result InvokeFigure(std::vector<std::string> args, const std::string& input = "",
                           cli::Terminals terminals = {}) {
  std::istringstream in(input);
  return InvokeInProcess(
      "tesselo-figure", std::move(args),
      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
        return cli::RunFigureCommand(argc, argv, in, out, error, terminals);
      });
}

// The picture a PNG's bytes hold.
inline QImage PngOf(const std::string& bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), "PNG");
}

}  // namespace tesselo::test_support
