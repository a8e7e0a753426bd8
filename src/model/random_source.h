#pragma once
#include <cstdint>

// The process-wide random source. It behaves like the classic C runtime generator
// (linear congruential, 15-bit draws, state 1 at start) on every platform, so a seeded
// experiment is reproducible to the sample. Everything random in the program draws here.
namespace tesselo::random_source {

inline constexpr int kDrawMax = 32767;

namespace detail {
// One step takes the state to kMultiplier * state + kIncrement, modulo 2^32.
inline constexpr std::uint32_t kMultiplier = 214013u;
inline constexpr std::uint32_t kIncrement = 2531011u;
inline std::uint32_t state = 1;
}  // namespace detail

// Restarts the sequence of draws; seeding with 1 restores the state at program start.
inline void Seed(std::uint32_t seed) { detail::state = seed; }

// The state the next draw starts from: seeding with it repeats the draws from here on.
inline std::uint32_t State() { return detail::state; }

// The next draw, 0..kDrawMax.
inline int Draw() {
  detail::state = detail::state * detail::kMultiplier + detail::kIncrement;
  return static_cast<int>((detail::state >> 16) & 0x7fffu);
}

// Takes the draws of `count` pairs, each a first draw taken again while it is 0 and then a
// second one, as `count` calls of { while (Draw() == 0) {} Draw(); } would, at a small part of
// their cost: the generator jumps over the pairs whose first draw is not 0.
void SkipPairsDrawingFirstNonZero(int count);

}  // namespace tesselo::random_source
