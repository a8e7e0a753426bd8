#pragma once
#include <span>

#include "estimation/cost.h"

// The element-wise steps of the programmes over columns of costs, one entry per start.
// They are written to vectorise, and built for two instruction sets, the x86-64 baseline
// and one with 256-bit integer vectors, the one the processor has being chosen at load
// time.
namespace tesselo {

// out[i] = min(a[i], b[i]).
void LeastOfPairs(std::span<const Cost> a, std::span<const Cost> b, std::span<Cost> out);

// One step of a placement programme: out[i] = Extend(letter[i], min(a[i], b[i])). Unless
// `saturating`, no sum may come near the ends of the 64-bit range (see ChainsMaySaturate).
void ExtendByLeast(std::span<const Cost> letter, std::span<const Cost> a, std::span<const Cost> b,
                   std::span<Cost> out, bool saturating);

// The least entry of a non-empty column and the index of its first occurrence.
Cost FirstLeast(std::span<const Cost> column, int& index);

// costs[p] -= factor * x[p].
void SubtractMultiple(std::span<Cost> costs, std::span<const int> x, Cost factor);

}  // namespace tesselo
