#include "cli/experiment/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "estimation/cost.h"
#include "experiment/noise_ratios.h"

namespace tesselo::cli {
namespace {

Json Layout(const FragmentSequence& s) {
  return {{"count", s.count},
          {"starts", s.RecordedStarts()},
          {"seriesEnds", s.RecordedSeriesEnds()},
          {"samples", s.samples}};
}

// A word's cost, or nothing when the word was skipped or has no placement.
std::optional<Int64> CostOf(const ExperimentOutcome& outcome, int w) {
  const auto& cost = outcome.wordCosts[w];
  if (!cost || *cost == kUnreachable) return std::nullopt;
  return cost;
}

// The model's copy of the dictionary: each word's letters, in order.
Json Dictionary(const SeriesModel& m) {
  Json words = Json::array();
  if (m.words == nullptr) return words;
  for (int w = 1; w <= m.words->count; ++w) {
    const Word& word = m.words->words[w];
    words.push_back(std::span<const int>(word.letters).subspan(1, word.length));
  }
  return words;
}

Json Costs(const ExperimentOutcome& outcome) {
  Json costs = Json::array();
  for (std::size_t w = 1; w < outcome.wordCosts.size(); ++w) {
    const std::optional<Int64> cost = CostOf(outcome, static_cast<int>(w));
    costs.push_back(cost ? Json(*cost) : Json(nullptr));
  }
  return costs;
}

void PrintLayout(std::ostream& out, const char* title, const FragmentSequence& s) {
  out << title << ": " << s.count << " fragments; starts " << Joined(s.RecordedStarts(), " ")
      << "; series ends " << Joined(s.RecordedSeriesEnds(), " ")
      << "\n  samples: " << Joined(s.samples, " ") << "\n";
}

void PrintSamples(std::ostream& out, const char* title, const Sequence& s) {
  out << title << ": " << Joined(s.samples, " ") << "\n";
}

}  // namespace

Json OrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

std::string Joined(std::span<const int> values, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += std::to_string(values[i]);
  }
  return text;
}

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string FixedOrDash(const std::optional<double>& value) { return value ? Fixed(*value) : "-"; }

Json RunJson(const RunReport& run) {
  const SeriesModel& m = run.model;
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  return {{"seed", run.seed},
          {"parameters", ParametersJson(ParametersRecord::Of(m))},
          {"count", CountName(run.known)},
          {"noiseLevel", m.noiseLevel},
          {"pattern", m.PatNum},
          {"unobservable", Layout(m.unobservable)},
          {"noise", m.noise.samples},
          {"observable", m.observable.samples},
          {"estimation", Layout(m.estimation)},
          {"foundWord", run.outcome.foundWord},
          {"costs", Costs(run.outcome)},
          {"nsr", OrNull(ratios.fragments)},
          {"allNsr", OrNull(ratios.all)},
          {"dictionary", Dictionary(m)}};
}

void PrintRun(std::ostream& out, const RunReport& run) {
  const SeriesModel& m = run.model;
  out << "seed " << run.seed << "\n";
  out << "parameters: " << ParametersText(ParametersRecord::Of(m)) << "\n";
  out << "count " << CountName(run.known) << ", noise level " << m.noiseLevel << ", pattern word "
      << m.PatNum << "\n";
  PrintLayout(out, "unobservable", m.unobservable);
  PrintSamples(out, "noise", m.noise);
  PrintSamples(out, "observable", m.observable);
  PrintLayout(out, "estimation", m.estimation);
  const int found = run.outcome.foundWord;
  out << "found word " << found;
  if (found != 0) out << (found == m.PatNum ? " (the pattern)" : " (not the pattern)");
  out << "\ncosts:";
  for (std::size_t w = 1; w < run.outcome.wordCosts.size(); ++w) {
    const std::optional<Int64> cost = CostOf(run.outcome, static_cast<int>(w));
    out << " " << w << ": " << (cost ? std::to_string(*cost) : std::string("none"));
  }
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  out << "\nNSR = " << FixedOrDash(ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(ratios.all) << "\n";
}

}  // namespace tesselo::cli
