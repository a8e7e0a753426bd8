#pragma once
#include <vector>

#include "model/sequence.h"

namespace tesselo {

// The letters every word, and so every fragment, is made of. The program's own are 21 of 20
// samples: fifteen fixed waveforms and six random ones, all of about the same energy (a sum
// of squares near 72000). A researcher's own letters may be any number of any one length.
struct Alphabet {
  static constexpr int kOwnSize = 21;           // the program's own letters
  static constexpr int kOwnLetterLength = 20;   // and their samples
  static constexpr int kMostLetters = 999;      // a researcher's letters: at most this many,
  static constexpr int kLeastLetterLength = 2;  // each of at least this many samples

  int AlSize = 0;
  int letterLength = 0;
  std::vector<Sequence> letters;  // letters[1..AlSize]; entry 0 unused
  int maxAmplitude = 0;           // no sample exceeds it in absolute value
  double scale = 1;  // the samples of one unit the letters were given in (1 for the program's)

  // Creates the letters. The random ones consume draws from `random`, so the alphabet depends
  // on its state when Build starts: the program's own are built from state 1.
  void Build(RandomSource& random);

  // Takes a researcher's letters, letters[0] becoming letter 1; all must have the same
  // length. The greatest magnitude of their samples becomes maxAmplitude.
  void Assign(const std::vector<std::vector<int>>& lettersInOrder);
};

}  // namespace tesselo
