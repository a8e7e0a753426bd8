/*
 * Prints a finished run as plain text: the seed, the parameters, the alphabet when one was given,
 * the count mode, the noise level and the pattern word. Then come the hidden and the estimated
 * fragment layouts with the noise and observed samples, the found word with each word's cost, and
 * the noise-to-signal ratios.
 */
#include "cli/experiment/report.h"

#include <string>

#include "cli/common/report_text.h"
#include "experiment/noise_ratios.h"
#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"

namespace tesselo::cli {
namespace {

using formats::Joined;

void PrintLayout(std::ostream& out, const char* title, const FragmentSequence& s) {
  out << title << ": " << s.count << " fragments; starts " << Joined(s.RecordedStarts(), " ")
      << "; series ends " << Joined(s.RecordedSeriesEnds(), " ")
      << "\n  samples: " << Joined(s.samples, " ") << "\n";
}

void PrintSamples(std::ostream& out, const char* title, const Sequence& s) {
  out << title << ": " << Joined(s.samples, " ") << "\n";
}

}  // namespace

void PrintRun(std::ostream& out, const formats::RunRecord& run) {
  const SeriesModel& m = run.model;
  out << "seed " << run.seed << "\n";
  out << "parameters: " << ParametersText(formats::ParametersRecord::Of(m)) << "\n";
  if (run.alphabet) out << "alphabet: " << formats::AlphabetText(*run.alphabet) << "\n";
  out << "count " << formats::CountName(run.count) << ", noise level "
      << formats::Plain(m.noiseLevel) << ", pattern word " << m.PatNum << "\n";
  PrintLayout(out, "unobservable", m.unobservable);
  PrintSamples(out, "noise", m.noise);
  PrintSamples(out, "observable", m.observable);
  PrintLayout(out, "estimation", m.estimation);
  const int found = run.outcome.foundWord;
  out << "found word " << found;
  // A found word of 0 gets no remark on whether it is the pattern.
  if (found != 0) out << (found == m.PatNum ? " (the pattern)" : " (not the pattern)");
  out << "\ncosts:";
  // Costs are listed from index 1, because words are numbered from 1; index 0 of wordCosts is
  // never printed.
  for (std::size_t w = 1; w < run.outcome.wordCosts.size(); ++w) {
    // An empty PlacedCost prints "none" instead of a number.
    const std::optional<Int64> cost = formats::PlacedCost(run.outcome.wordCosts, w);
    out << " " << w << ": " << (cost ? std::to_string(*cost) : std::string("none"));
  }
  // The ratios are computed from the hidden layout and the noise samples, not from the estimation.
  const NoiseRatios ratios = NoiseToSignal(m.unobservable, m.noise, m.N, m.q);
  out << "\nNSR = " << FixedOrDash(ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(ratios.all) << "\n";
}

}  // namespace tesselo::cli
