#include "cli/experiment/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "cli/common/run_json.h"
#include "experiment/noise_ratios.h"

namespace tesselo::cli {
namespace {

void PrintLayout(std::ostream& out, const char* title, const FragmentSequence& s) {
  out << title << ": " << s.count << " fragments; starts " << Joined(s.RecordedStarts(), " ")
      << "; series ends " << Joined(s.RecordedSeriesEnds(), " ")
      << "\n  samples: " << Joined(s.samples, " ") << "\n";
}

void PrintSamples(std::ostream& out, const char* title, const Sequence& s) {
  out << title << ": " << Joined(s.samples, " ") << "\n";
}

}  // namespace

Json RunJson(const RunReport& run) {
  const SeriesModel& m = run.model;
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  return {{"seed", run.seed},
          {"parameters", ParametersJson(ParametersRecord::Of(m))},
          {"count", CountName(run.count)},
          {"noiseLevel", m.noiseLevel},
          {"pattern", m.PatNum},
          {"unobservable", LayoutJson(m.unobservable)},
          {"noise", m.noise.samples},
          {"observable", m.observable.samples},
          {"estimation", LayoutJson(m.estimation)},
          {"foundWord", run.outcome.foundWord},
          {"costs", CostsJson(run.outcome.wordCosts)},
          {"nsr", OrNull(ratios.fragments)},
          {"allNsr", OrNull(ratios.all)},
          {"dictionary", DictionaryJson(m)}};
}

void PrintRun(std::ostream& out, const RunReport& run) {
  const SeriesModel& m = run.model;
  out << "seed " << run.seed << "\n";
  out << "parameters: " << ParametersText(ParametersRecord::Of(m)) << "\n";
  out << "count " << CountName(run.count) << ", noise level " << m.noiseLevel << ", pattern word "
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
    const std::optional<Int64> cost = PlacedCost(run.outcome.wordCosts, w);
    out << " " << w << ": " << (cost ? std::to_string(*cost) : std::string("none"));
  }
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  out << "\nNSR = " << FixedOrDash(ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(ratios.all) << "\n";
}

}  // namespace tesselo::cli
