/*
 * Performs one placement step over cost columns, with or without a mask and with or without
 * saturation. ExtendByLeast picks one of four template instantiations once, so the per-entry loop
 * carries no runtime branch on those choices.
 */
#include "estimation/cost.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace tesselo {
namespace {

// Extend without its saturation, for sums known to stay well inside the range: one
// addition and one selection, which vectorise.
inline Cost ExtendWithin(Cost letterCost, Cost predecessor) {
  return predecessor == kUnreachable ? kUnreachable : letterCost + predecessor;
}

template <bool kSaturating, bool kMasked>
void ExtendColumn(std::span<const Cost> letter, std::span<const Cost> a, std::span<const Cost> b,
                  std::span<const std::uint8_t> admissible, std::span<Cost> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The cheaper predecessor is extended; e.g. a = 5, b unreachable and letter 3 give 8.
    const Cost least = std::min(a[i], b[i]);
    const Cost cost = kSaturating ? Extend(letter[i], least) : ExtendWithin(letter[i], least);
    // A zero mask entry makes that start unreachable whatever its cost; without a mask every entry
    // keeps its cost.
    out[i] = !kMasked || admissible[i] ? cost : kUnreachable;
  }
}

}  // namespace

void ExtendByLeast(std::span<const Cost> letter, std::span<const Cost> a, std::span<const Cost> b,
                   std::span<const std::uint8_t> admissible, std::span<Cost> out, bool saturating) {
  assert(letter.size() >= out.size() && a.size() >= out.size() && b.size() >= out.size());
  // An empty admissible span means no mask, so a caller passes an empty span to admit every start.
  const bool masked = !admissible.empty();
  if (saturating)
    masked ? ExtendColumn<true, true>(letter, a, b, admissible, out)
           : ExtendColumn<true, false>(letter, a, b, admissible, out);
  else
    masked ? ExtendColumn<false, true>(letter, a, b, admissible, out)
           : ExtendColumn<false, false>(letter, a, b, admissible, out);
}

}  // namespace tesselo
