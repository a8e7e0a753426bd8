/*
 * Writes a SegmentationRecord as lines of text for people. A header gives the observation,
 * alphabet, grammar, bounds and gains; then come the total cost, each series with its fragment
 * starts, one line per fragment, the residual measures and the estimate's samples. Reals are
 * written through Shortest, the two ratios through FixedOrDash, and whole numbers through
 * std::to_string or the stream.
 */
#include "cli/recognize/segmentation_report.h"

#include <string>

#include "cli/common/report_text.h"
#include "formats/number_text.h"
#include "model/alphabet.h"

namespace tesselo::cli {
namespace {

using formats::Shortest;

// Without letters of its own the record used the program's alphabet of kOwnSize letters; with
// them, the source's alphabet name is shown, or "array" when it names none. In both cases q, the
// samples per letter, comes from the bounds.
std::string AlphabetText(const formats::SegmentationRecord& record) {
  const int q = record.segmentation.bounds.q;
  if (!record.letters)
    return "the program's own, " + std::to_string(Alphabet::kOwnSize) + " letters of " +
           std::to_string(q) + " samples";
  return record.source.alphabet.value_or("array") + ", " + std::to_string(record.letters->size()) +
         " letters of " + std::to_string(q) + " samples";
}

// Example: N 100, q 10, T_min 2, T_max 5, A_plus 3, B_minus 90, B 95 and pause 4 give "N = 100, q
// = 10, T_min = 2, T_max = 5, first start 0..3, last start 90..95, pause up to 4".
std::string BoundsText(const SegmentationBounds& b) {
  return "N = " + std::to_string(b.N) + ", q = " + std::to_string(b.q) +
         ", T_min = " + std::to_string(b.T_min) + ", T_max = " + std::to_string(b.T_max) +
         ", first start 0.." + std::to_string(b.A_plus) + ", last start " +
         std::to_string(b.B_minus) + ".." + std::to_string(b.B) + ", pause " +
         (b.pause ? "up to " + std::to_string(*b.pause) : "none");
}

// No gain range in the source means a fixed gain, shown as 1; otherwise low, high and step, e.g.
// "0.5 to 2 by 0.25".
std::string GainText(const formats::SegmentationSource& source) {
  if (!source.gain) return "1";
  return Shortest(source.gain->low) + " to " + Shortest(source.gain->high) + " by " +
         Shortest(source.gain->step);
}

// Series are shown numbered from 1. A series' first and last are 1-based fragment numbers, hence f
// - 1 when its starts are looked up in the fragments.
void PrintSeries(std::ostream& out, const Segmentation& s) {
  for (std::size_t e = 0; e < s.series.size(); ++e) {
    const SegmentSeries& series = s.series[e];
    out << "series " << e + 1 << ": letter " << series.letter << ", fragments " << series.first
        << ".." << series.last << " at";
    for (int f = series.first; f <= series.last; ++f) out << " " << s.fragments[f - 1].start;
    out << "\n";
  }
}

}  // namespace

void PrintSegmentation(std::ostream& out, const formats::SegmentationRecord& record) {
  const Segmentation& s = record.segmentation;
  out << "observation: " << record.source.observation << ", " << s.bounds.N << " samples, scale "
      << Shortest(record.source.scale) << "\n";
  out << "alphabet: " << AlphabetText(record) << "\n";
  out << "grammar: " << record.source.grammar << "\n";
  out << "bounds: " << BoundsText(s.bounds) << "\n";
  out << "gains: " << GainText(record.source) << "\n";
  out << "total cost: " << Shortest(s.totalCost) << " (" << s.fragments.size()
      << (s.fragments.size() == 1 ? " fragment" : " fragments") << " in " << s.series.size()
      << " series)\n";
  PrintSeries(out, s);
  out << "fragments (start letter gain cost):\n";
  for (const SegmentFragment& f : s.fragments)
    out << "  " << f.start << " " << f.letter << " " << Shortest(f.gain) << " " << Shortest(f.cost)
        << "\n";
  out << "residual sum of squares: " << Shortest(s.residualSumOfSquares) << "\n";
  out << "NSR = " << FixedOrDash(s.ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(s.ratios.all) << "\n";
  out << "estimate samples:";
  for (const double sample : s.estimate) out << " " << Shortest(sample);
  out << "\n";
}

}  // namespace tesselo::cli
