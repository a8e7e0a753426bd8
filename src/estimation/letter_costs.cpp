#include "estimation/letter_costs.h"

#include <algorithm>
#include <cstdlib>

#include "estimation/cost_columns.h"
#include "estimation/tables.h"
#include "estimation/worker_threads.h"

namespace tesselo {
namespace {

int StartCount(Int64 N, int q) { return static_cast<int>(std::max<Int64>(N - q + 1, 0)); }

// Starts computed at once: their costs stay in the nearest cache while every sample of the
// letter is taken off them.
constexpr std::size_t kStartsAtOnce = 2048;

// Starts one thread takes at a time: a letter's column is cut into pieces of this many (2 MiB
// of costs), so that the threads share the work out evenly however few the letters are.
constexpr std::size_t kStartsAPiece = std::size_t{1} << 18;

Cost Energy(const Sequence& letter, int q) {
  Cost energy = 0;
  for (int j = 0; j < q; ++j) energy += Cost{letter.samples[j]} * letter.samples[j];
  return energy;
}

}  // namespace

Cost FillLetterCosts(const Sequence& letter, std::span<const int> x, int q, std::size_t first,
                     std::span<Cost> piece) {
  const Cost energy = Energy(letter, q);
  Cost largest = 0;
  for (std::size_t at = 0; at < piece.size(); at += kStartsAtOnce) {
    const std::span<Cost> stretch = piece.subspan(at, std::min(kStartsAtOnce, piece.size() - at));
    std::ranges::fill(stretch, energy);
    for (int j = 0; j < q; ++j)
      SubtractMultiple(stretch, x.subspan(first + at + j), 2 * Cost{letter.samples[j]});
    for (const Cost cost : stretch) largest = std::max(largest, std::abs(cost));
  }
  return largest;
}

LetterCosts::LetterCosts(const Alphabet& alphabet, std::span<const int> x, int q,
                         std::span<const int> letterNumbers, int workers)
    : byLetter_(alphabet.letters.size()) {
  const std::size_t starts = StartCount(static_cast<Int64>(x.size()), q);
  const std::size_t pieces = (starts + kStartsAPiece - 1) / kStartsAPiece;
  for (const int letter : letterNumbers) byLetter_[letter].resize(starts);
  std::vector<Cost> largest(letterNumbers.size() * pieces, 0);
  ForEachRange(largest.size(), workers, [&](std::size_t firstItem, std::size_t lastItem) {
    for (std::size_t item = firstItem; item < lastItem; ++item) {
      const int letter = letterNumbers[item / pieces];
      const std::size_t first = item % pieces * kStartsAPiece;
      const std::span<Cost> piece =
          std::span(byLetter_[letter]).subspan(first, std::min(kStartsAPiece, starts - first));
      largest[item] = FillLetterCosts(alphabet.letters[letter], x, q, first, piece);
    }
  });
  for (const Cost piece : largest) largest_ = std::max(largest_, piece);
}

Int64 LetterCosts::Bytes(int N, int q, Int64 letterCount) {
  return TableBytes({letterCount}, HeldBytes(TableBytes({StartCount(N, q)}, sizeof(Cost))));
}

}  // namespace tesselo
