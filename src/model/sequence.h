#pragma once
#include <algorithm>
#include <span>
#include <vector>

namespace tesselo {

struct Alphabet;
class RandomSource;
struct FragmentSequence;
struct SeriesModel;
struct Word;

// A run of integer samples: a letter of the alphabet, or one of the model's sequences.
struct Sequence {
  int length = 0;
  std::vector<int> samples;  // `length` samples, indexed from 0
  int amplitude = 0;         // the amplitude a letter was shaped with

  // Shapes a letter: `length` samples following waveform `shape` (0..9). Shapes 5..7
  // draw from `random`. An unknown shape gives a silent (all-zero) letter.
  void MakeShape(int shape, int length, int amplitude, double coef, RandomSource& random);

  // Becomes `unobservable` plus Gaussian noise of standard deviation `sigma`; the noise
  // itself goes to `noise`. Draws two numbers per sample from `random`, even for sigma 0.
  void MakeObservation(double sigma, const FragmentSequence& unobservable, Sequence& noise,
                       RandomSource& random);
};

// Takes from `random` exactly the draws that MakeObservation takes for `length` samples, and
// computes nothing else: a trial whose observation is not needed keeps the stream of the
// trials after it.
void SkipObservationDraws(int length, RandomSource& random);

// A sequence with its fragment layout: fragment k (1..count) starts at starts[k], and
// series e holds fragments seriesEnds[e-1]+1 .. seriesEnds[e].
struct FragmentSequence : Sequence {
  int count = 0;
  std::vector<int> starts;
  std::vector<int> seriesEnds;

  // The fragments 1..RecordedCount() have a start: `count`, or fewer when a sequence left
  // from an earlier experiment records fewer starts.
  int RecordedCount() const { return std::min(count, static_cast<int>(starts.size()) - 1); }

  // starts[1..count] and seriesEnds[1..], as far as they are recorded.
  std::span<const int> RecordedStarts() const { return FromOne(starts, count); }
  std::span<const int> RecordedSeriesEnds() const {
    return FromOne(seriesEnds, static_cast<int>(seriesEnds.size()) - 1);
  }

  // Draws the number of fragments for a word of L letters into model.M, then the starts.
  // Returns false, drawing nothing, when no admissible count exists.
  bool DrawCount(SeriesModel& model, int L, RandomSource& random);

  // Draws model.M starts obeying the model's first-start window, last-start window and
  // distance bounds.
  void DrawStarts(SeriesModel& model, RandomSource& random);

  // Builds the samples: each fragment a copy of its series' letter, zero elsewhere.
  void Synthesize(const Alphabet& alphabet, const Word& word);

 private:
  // Entries 1..n of a 1-based list (fewer when the list is shorter).
  static std::span<const int> FromOne(const std::vector<int>& list, int n) {
    if (list.empty()) return {};
    return std::span<const int>(list).subspan(1, std::clamp<std::size_t>(n, 0, list.size() - 1));
  }
};

}  // namespace tesselo
