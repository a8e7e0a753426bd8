#include "model/random_source.h"

#include <cstring>

namespace tesselo {
namespace {

// One step of the generator as an affine map of its state, modulo 2^32.
struct Affine {
  std::uint32_t multiplier;
  std::uint32_t increment;

  constexpr std::uint32_t operator()(std::uint32_t x) const { return multiplier * x + increment; }
  // This map applied after `first`.
  constexpr Affine After(const Affine& first) const {
    return {multiplier * first.multiplier, multiplier * first.increment + increment};
  }
};

constexpr Affine kStep{RandomSource::kMultiplier, RandomSource::kIncrement};

// `steps` steps of the generator as one map, by repeated squaring.
constexpr Affine Steps(std::uint64_t steps) {
  Affine result{1, 0};
  Affine power = kStep;
  for (; steps != 0; steps >>= 1) {
    if (steps & 1) result = power.After(result);
    power = power.After(power);
  }
  return result;
}

// Whether a state's draw is 0.
constexpr bool DrawsZero(std::uint32_t s) { return (s & 0x7fff0000u) == 0; }

// Eight states side by side, and eight flags (all bits set for true), for the vector units.
using StateLanes = std::uint32_t __attribute__((vector_size(32)));
using FlagLanes = std::int32_t __attribute__((vector_size(32)));
using FlagWords = std::int64_t __attribute__((vector_size(32)));

// The first pair, of `count` pairs of draws taken from state `s`, whose first draw is 0;
// `count` when there is none. The pairs' first draws are checked 64 at a time along
// independent chains, each 128 steps long (built for the baseline and for AVX2).
__attribute__((target_clones("arch=x86-64-v3", "default"))) int FirstZeroFirstDraw(std::uint32_t s,
                                                                                   int count) {
  constexpr int kVectors = 8;
  constexpr int kWidth = 8;
  constexpr int kBlock = kVectors * kWidth;
  // The state of pair j's first draw is Steps(2j + 1) of the state before it.
  struct LaneStarts {
    std::uint32_t multipliers[kBlock];
    std::uint32_t increments[kBlock];
  };
  static constexpr LaneStarts kStarts = [] {
    LaneStarts starts{};
    for (int j = 0; j < kBlock; ++j) {
      const Affine first = Steps(2 * j + 1);
      starts.multipliers[j] = first.multiplier;
      starts.increments[j] = first.increment;
    }
    return starts;
  }();
  constexpr Affine kStride = Steps(2 * kBlock);
  StateLanes lanes[kVectors];
  for (int v = 0; v < kVectors; ++v) {
    StateLanes multipliers;
    StateLanes increments;
    std::memcpy(&multipliers, kStarts.multipliers + v * kWidth, sizeof multipliers);
    std::memcpy(&increments, kStarts.increments + v * kWidth, sizeof increments);
    lanes[v] = multipliers * s + increments;
  }
  for (int block = 0; block < count; block += kBlock) {
    FlagLanes zeros = (lanes[0] & 0x7fff0000u) == 0;
    for (int v = 1; v < kVectors; ++v) zeros |= (lanes[v] & 0x7fff0000u) == 0;
    const FlagWords words = reinterpret_cast<FlagWords>(zeros);
    if ((words[0] | words[1] | words[2] | words[3]) != 0)
      for (int j = 0; j < kBlock && block + j < count; ++j)
        if (DrawsZero(lanes[j / kWidth][j % kWidth])) return block + j;
    for (int v = 0; v < kVectors; ++v) lanes[v] = lanes[v] * kStride.multiplier + kStride.increment;
  }
  return count;
}

}  // namespace

void RandomSource::SkipPairsDrawingFirstNonZero(int count) {
  std::uint32_t s = state_;
  while (count > 0) {
    const int zero = FirstZeroFirstDraw(s, count);
    s = Steps(2 * static_cast<std::uint64_t>(zero))(s);
    if (zero == count) break;
    s = kStep(s);  // the zero, drawn again as the pair's first
    count -= zero;
  }
  state_ = s;
}

}  // namespace tesselo
