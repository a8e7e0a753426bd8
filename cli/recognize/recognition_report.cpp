/*
 * Writes a recognition's plain-text report: its settings, the found word, every word's cost, the
 * series, the estimation, the residual sum of squares, the ratios and the estimate's samples.
 * PrintRecognition writes these lines in a fixed order, calling PrintCosts and PrintSeries in
 * between. It reads letters, fragment starts and series ends from the model, and the ranking,
 * margin, series letters and ratios from the Recognition. The model counts words' letters, starts
 * and series ends from 1, which is why the spans below start at element 1.
 */
#include "cli/recognize/recognition_report.h"

#include <span>
#include <vector>

#include "cli/common/report_text.h"
#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/parameters_record.h"
#include "formats/run_parts.h"

namespace tesselo::cli {
namespace {

using formats::Joined;
using formats::RecognitionRecord;

std::span<const int> LettersOf(const SeriesModel& model, int w) {
  const Word& word = model.words->words[w];
  // Element 0 is not a letter, so the word's letters are the length elements from element 1.
  return std::span<const int>(word.letters).subspan(1, word.length);
}

std::string AlphabetText(const RecognitionRecord& report) {
  const Alphabet& alphabet = *report.model.alphabet;
  const std::string size = std::to_string(alphabet.AlSize) + " letters of " +
                           std::to_string(alphabet.letterLength) + " samples";
  // Names the alphabet file when one was given, otherwise the program's own letters, followed by
  // the count and length of the letters.
  return report.source.alphabet ? *report.source.alphabet + ", " + size
                                : "the program's own, " + size;
}

std::string CountText(const SeriesModel& model, CountMode count) {
  return count == CountMode::kKnown ? "known, " + std::to_string(model.M) + " fragments"
                                    : std::string("unknown");
}

void PrintCosts(std::ostream& out, const RecognitionRecord& report) {
  const SeriesModel& m = report.model;
  const Recognition& r = report.recognition;
  out << "costs, best first:\n";
  // The ranking holds the placed words, best first, numbered from 1 in this list.
  for (std::size_t place = 0; place < r.ranking.size(); ++place)
    out << "  " << place + 1 << ". word " << r.ranking[place].word << " ("
        << Joined(LettersOf(m, r.ranking[place].word), ",") << "): " << r.ranking[place].cost
        << "\n";
  // Words missing from the costs could not be placed, and are listed after the ranking with a
  // dash.
  for (int w = 1; w <= m.words->count; ++w)
    if (!formats::PlacedCost(r.costs, w))
      out << "  -  word " << w << " (" << Joined(LettersOf(m, w), ",") << "): not placed\n";
  out << "margin: ";
  // Without a margin, fewer than two words were placed.
  if (r.margin)
    out << *r.margin << " (the second best cost less the best)\n";
  else
    out << "- (only one word placed)\n";
}

// Each series: its letter and its fragments' starts.
void PrintSeries(std::ostream& out, const RecognitionRecord& report) {
  const FragmentSequence& estimation = report.model.estimation;
  const std::vector<int>& letters = report.recognition.seriesLetters;
  for (std::size_t e = 1; e <= letters.size(); ++e) {
    // Series e spans fragments seriesEnds[e-1]+1..seriesEnds[e], so with series ends {0, 2, 5}
    // series 2 holds fragments 3..5. Their starts are read from element first onward.
    const int first = estimation.seriesEnds[e - 1] + 1;
    const int last = estimation.seriesEnds[e];
    out << "series " << e << ": letter " << letters[e - 1] << ", fragments " << first << ".."
        << last << " at "
        << Joined(std::span<const int>(estimation.starts).subspan(first, last - first + 1), " ")
        << "\n";
  }
}

}  // namespace

void PrintRecognition(std::ostream& out, const RecognitionRecord& report) {
  const SeriesModel& m = report.model;
  const Recognition& r = report.recognition;
  out << "observation: " << report.source.observation << ", " << m.N << " samples, scale "
      << formats::Shortest(report.source.scale) << "\n";
  out << "alphabet: " << AlphabetText(report) << "\n";
  out << "parameters: " << ParametersText(formats::ParametersRecord::Of(m)) << "\n";
  out << "count " << CountText(m, r.count) << "\n";
  out << "found word " << r.foundWord << ": " << Joined(LettersOf(m, r.foundWord), ",") << "\n";
  PrintCosts(out, report);
  PrintSeries(out, report);
  out << "estimation: " << m.estimation.count << " fragments; starts "
      << Joined(m.estimation.RecordedStarts(), " ") << "; series ends "
      << Joined(m.estimation.RecordedSeriesEnds(), " ") << "\n";
  out << "residual sum of squares: " << r.residualSumOfSquares << "\n";
  out << "NSR = " << FixedOrDash(r.ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(r.ratios.all) << "\n";
  out << "estimate samples: " << Joined(m.estimation.samples, " ") << "\n";
}

}  // namespace tesselo::cli
