#include "estimation/cost_columns.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

// Each step is built for the baseline and for x86-64-v3 (AVX2), which has the 64-bit
// comparisons that a vectorised minimum needs.
#define TESSELO_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))

namespace tesselo {
namespace {

// Extend without its saturation, for sums known to stay well inside the range: one
// addition and one selection.
inline Cost ExtendWithin(Cost letterCost, Cost predecessor) {
  return predecessor == kUnreachable ? kUnreachable : letterCost + predecessor;
}

template <bool kSaturating>
[[gnu::always_inline]] inline void ExtendColumn(const Cost* __restrict letter,
                                                const Cost* __restrict a, const Cost* __restrict b,
                                                Cost* __restrict out, std::size_t n) {
#pragma omp simd
  for (std::size_t i = 0; i < n; ++i) {
    const Cost least = std::min(a[i], b[i]);
    out[i] = kSaturating ? Extend(letter[i], least) : ExtendWithin(letter[i], least);
  }
}

}  // namespace

TESSELO_VECTOR_CLONES
void LeastOfPairs(std::span<const Cost> a, std::span<const Cost> b, std::span<Cost> out) {
  assert(a.size() >= out.size() && b.size() >= out.size());
  const Cost* __restrict first = a.data();
  const Cost* __restrict second = b.data();
  Cost* __restrict least = out.data();
#pragma omp simd
  for (std::size_t i = 0; i < out.size(); ++i) least[i] = std::min(first[i], second[i]);
}

TESSELO_VECTOR_CLONES
void ExtendByLeast(std::span<const Cost> letter, std::span<const Cost> a, std::span<const Cost> b,
                   std::span<Cost> out, bool saturating) {
  assert(letter.size() >= out.size() && a.size() >= out.size() && b.size() >= out.size());
  if (saturating)
    ExtendColumn<true>(letter.data(), a.data(), b.data(), out.data(), out.size());
  else
    ExtendColumn<false>(letter.data(), a.data(), b.data(), out.data(), out.size());
}

TESSELO_VECTOR_CLONES
Cost FirstLeast(std::span<const Cost> column, int& index) {
  assert(!column.empty());
  const Cost* __restrict entries = column.data();
  Cost least = kUnreachable;
  // The least first, then where it first occurs: two passes without a branch on a cost.
#pragma omp simd reduction(min : least)
  for (std::size_t i = 0; i < column.size(); ++i) least = std::min(least, entries[i]);
  index = static_cast<int>(std::find(column.begin(), column.end(), least) - column.begin());
  return least;
}

TESSELO_VECTOR_CLONES
void SubtractMultiple(std::span<Cost> costs, std::span<const int> x, Cost factor) {
  assert(x.size() >= costs.size());
  Cost* __restrict out = costs.data();
  const int* __restrict samples = x.data();
#pragma omp simd
  for (std::size_t p = 0; p < costs.size(); ++p) out[p] -= factor * samples[p];
}

}  // namespace tesselo
