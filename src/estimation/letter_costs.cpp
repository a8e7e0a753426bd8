#include "estimation/letter_costs.h"

#include <algorithm>
#include <cstdlib>

#include "estimation/cost_columns.h"
#include "estimation/tables.h"
#include "estimation/worker_threads.h"

namespace tesselo {
namespace {

int StartCount(Int64 N, int q) { return static_cast<int>(std::max<Int64>(N - q + 1, 0)); }

// One pass of multiply-adds over the observation per letter sample, every start at once.
std::vector<Cost> CostsOf(const Sequence& letter, std::span<const int> x, int q) {
  Cost energy = 0;
  for (int j = 0; j < q; ++j) energy += Cost{letter.samples[j]} * letter.samples[j];
  std::vector<Cost> costs(StartCount(static_cast<Int64>(x.size()), q), energy);
  for (int j = 0; j < q; ++j) SubtractMultiple(costs, x.subspan(j), 2 * Cost{letter.samples[j]});
  return costs;
}

}  // namespace

LetterCosts::LetterCosts(const Alphabet& alphabet, std::span<const int> x, int q,
                         std::span<const int> letterNumbers, int workers)
    : byLetter_(alphabet.letters.size()) {
  ForEachRange(letterNumbers.size(), workers, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
      byLetter_[letterNumbers[i]] = CostsOf(alphabet.letters[letterNumbers[i]], x, q);
  });
  for (int letter : letterNumbers)
    for (Cost cost : byLetter_[letter]) largest_ = std::max(largest_, std::abs(cost));
}

Int64 LetterCosts::Bytes(int N, int q, Int64 letterCount) {
  return TableBytes({StartCount(N, q), letterCount}, sizeof(Cost));
}

}  // namespace tesselo
