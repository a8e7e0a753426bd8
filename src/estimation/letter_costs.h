#pragma once
#include <span>
#include <vector>

#include "estimation/cost.h"
#include "estimation/tables.h"
#include "model/alphabet.h"

namespace tesselo {

// How well each letter fits the observation at each start: for letter w placed at start p,
// the sum over its q samples of w[j]^2 - 2 w[j] x[p + j]. Summed over the fragments of a
// placement this is the squared distance between the observation and the synthesised
// sequence, less the squared norm of the observation.
// The costs of `letter` at the starts of `piece`, which begins at start `first`, a stretch at a
// time: one pass of multiply-adds per letter sample. Returns their greatest magnitude.
Cost FillLetterCosts(const Sequence& letter, std::span<const int> x, int q, std::size_t first,
                     std::span<Cost> piece);

class LetterCosts {
 public:
  // Costs of the given letter numbers, each named once, at starts 0..N-q of the
  // observation x[0..N-1], computed by up to `workers` threads (see WithWorkers).
  LetterCosts(const Alphabet& alphabet, std::span<const int> x, int q,
              std::span<const int> letterNumbers, int workers = 1);

  // The bytes that costs of `letterCount` letters over a sequence of N samples take.
  static Int64 Bytes(int N, int q, Int64 letterCount);

  // The cost of `letter` at every start, indexed by the start.
  std::span<const Cost> Of(int letter) const { return byLetter_[letter]; }

  // The greatest magnitude of any cost computed.
  Cost Largest() const { return largest_; }

 private:
  std::vector<CostTable> byLetter_;  // indexed by letter number
  Cost largest_ = 0;
};

}  // namespace tesselo
