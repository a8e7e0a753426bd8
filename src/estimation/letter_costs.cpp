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

// For each stretch of starts, one pass of multiply-adds per letter sample.
CostTable CostsOf(const Sequence& letter, std::span<const int> x, int q) {
  Cost energy = 0;
  for (int j = 0; j < q; ++j) energy += Cost{letter.samples[j]} * letter.samples[j];
  CostTable costs(StartCount(static_cast<Int64>(x.size()), q), energy);
  for (std::size_t first = 0; first < costs.size(); first += kStartsAtOnce) {
    const std::span<Cost> stretch =
        std::span(costs).subspan(first, std::min(kStartsAtOnce, costs.size() - first));
    for (int j = 0; j < q; ++j)
      SubtractMultiple(stretch, x.subspan(first + j), 2 * Cost{letter.samples[j]});
  }
  return costs;
}

Cost LargestMagnitude(std::span<const Cost> costs) {
  Cost largest = 0;
  for (const Cost cost : costs) largest = std::max(largest, std::abs(cost));
  return largest;
}

}  // namespace

LetterCosts::LetterCosts(const Alphabet& alphabet, std::span<const int> x, int q,
                         std::span<const int> letterNumbers, int workers)
    : byLetter_(alphabet.letters.size()) {
  std::vector<Cost> largest(letterNumbers.size(), 0);
  ForEachRange(letterNumbers.size(), workers, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      CostTable& costs = byLetter_[letterNumbers[i]];
      costs = CostsOf(alphabet.letters[letterNumbers[i]], x, q);
      largest[i] = LargestMagnitude(costs);
    }
  });
  for (const Cost letter : largest) largest_ = std::max(largest_, letter);
}

Int64 LetterCosts::Bytes(int N, int q, Int64 letterCount) {
  return TableBytes({StartCount(N, q), letterCount}, sizeof(Cost));
}

}  // namespace tesselo
