#pragma once
#include <cstdint>

namespace tesselo {

// A stream of random draws that behaves like the classic C runtime generator (linear
// congruential, 15-bit draws, state 1 at start) on every platform, so a seeded experiment is
// reproducible to the sample. Whoever generates holds one and hands it down: each run, study or
// program has a stream of its own.
class RandomSource {
 public:
  static constexpr int kDrawMax = 32767;

  explicit RandomSource(std::uint32_t seed = 1) : state_(seed) {}

  // Restarts the sequence of draws; seeding with 1 restores the state at program start.
  void Seed(std::uint32_t seed) { state_ = seed; }

  // The state the next draw starts from: seeding with it repeats the draws from here on.
  std::uint32_t State() const { return state_; }

  // The next draw, 0..kDrawMax.
  int Draw() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

  // Takes the draws of `count` pairs, each a first draw taken again while it is 0 and then a
  // second one, as `count` calls of { while (Draw() == 0) {} Draw(); } would, at a small part
  // of their cost: the generator jumps over the pairs whose first draw is not 0.
  void SkipPairsDrawingFirstNonZero(int count);

  // One step takes the state to kMultiplier * state + kIncrement, modulo 2^32.
  static constexpr std::uint32_t kMultiplier = 214013u;
  static constexpr std::uint32_t kIncrement = 2531011u;

 private:
  std::uint32_t state_;
};

}  // namespace tesselo
