/*
 * Builds the program's own 21 letters from a table of recipes, or takes a researcher's letters as
 * given. Build walks kRecipes in letter order, and each letter's MakeShape either computes a fixed
 * waveform sample by sample or, for shapes 5 to 7, fills the letter with scaled random draws. Only
 * those draws consume the random source, so their order fixes the alphabet for a given starting
 * state.
 */
#include "model/alphabet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "model/int_math.h"
#include "model/random_source.h"

namespace tesselo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRandomEnergy = 72000;  // sum of squares a random letter is scaled to
constexpr int kClipLimit = 150;       // random samples beyond it are redrawn near it

enum Shape {
  kConstant = 0,
  kHalfSine = 1,
  kDampedSine = 2,
  kAlternating = 3,
  kRamp = 4,
  kRandomPositive = 5,
  kRandomEitherSign = 6,
  kRandomNegative = 7,
  kPeak = 8,
  kRiseAndDecay = 9,
};

// Sample i of a fixed waveform. kRamp starts at the amplitude and climbs by coef per sample, and
// kPeak tops out at sample 10, where an amplitude of 165 gives 1650 / 15 = 110.
int FixedSample(int shape, int i, int length, int amplitude, double coef) {
  switch (shape) {
    case kConstant:
      return amplitude;
    case kHalfSine:
      return TruncateToInt(std::sin(i * kPi / (length - 1)) * amplitude);
    case kDampedSine:
      return TruncateToInt(std::sin(4 * i * kPi / (length - 1)) * amplitude * std::exp(-i * coef));
    case kAlternating:
      // Even samples take the negated amplitude, so letter 15 goes -60, 60, -60, ...
      return i % 2 == 0 ? -amplitude : amplitude;
    case kRamp:
      return TruncateToInt(i * coef) + amplitude;
    case kPeak:
      return (amplitude * 10) / ((i - 10) * (i - 10) + 15);
    case kRiseAndDecay:
      return TruncateToInt(std::atan(i * coef) * amplitude / (0.09 * i * i + 0.4));
    default:
      return 0;  // not a waveform: a silent letter
  }
}

// A random letter: raw draws 0..299 (with a random sign for shape 6) scaled to a sum of
// squares of about 72000, samples beyond +-150 redrawn just inside. The draws happen in
// exactly this order, sample by sample.
void FillRandom(int shape, std::vector<int>& samples, RandomSource& random) {
  std::vector<int> raw(samples.size());
  std::int64_t energy = 0;
  for (int& v : raw) {
    v = random.Draw() % 300;
    if (shape == kRandomEitherSign && random.Draw() % 2 == 1) v = -v;
    energy += std::int64_t{v} * v;
  }
  // With every raw draw 0 there is nothing to scale: the letter stays silent.
  const double scale = energy > 0 ? std::sqrt(static_cast<double>(kRandomEnergy) / energy) : 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    int sample =
        shape == kRandomNegative ? TruncateToInt(-raw[i] * scale) : TruncateToInt(raw[i] * scale);
    // A positive letter is clipped only above, a negative one only below, and an either-sign
    // letter both ways. Each clip takes one more draw and gives 121..150 or -150..-121, and these
    // draws come after all the raw draws.
    if (shape != kRandomNegative && sample > kClipLimit) sample = kClipLimit - random.Draw() % 30;
    if (shape != kRandomPositive && sample < -kClipLimit) sample = random.Draw() % 30 - kClipLimit;
    samples[i] = sample;
  }
}

struct LetterRecipe {
  int shape;
  int amplitude;
  double coef;
};

// Letters 1..21 in order.
constexpr LetterRecipe kRecipes[] = {
    {kConstant, 60, 0},        {kConstant, -60, 0},
    {kHalfSine, 87, 0},        {kHalfSine, -87, 0},
    {kDampedSine, 173, 0.1},   {kDampedSine, -173, 0.1},
    {kRamp, -104, 10.4},       {kRamp, 104, -10.4},
    {kRamp, 30, 2.91},         {kRamp, -30, -2.91},
    {kPeak, 165, 0},           {kPeak, -165, 0},
    {kRiseAndDecay, 196, 0.3}, {kRiseAndDecay, -196, 0.3},
    {kAlternating, 60, 0},     {kRandomPositive, 0, 0},
    {kRandomPositive, 0, 0},   {kRandomEitherSign, 0, 0},
    {kRandomEitherSign, 0, 0}, {kRandomNegative, 0, 0},
    {kRandomNegative, 0, 0},
};

}  // namespace

void Sequence::MakeShape(int shape, int sampleCount, int shapeAmplitude, double coef,
                         RandomSource& random) {
  amplitude = shapeAmplitude;
  length = sampleCount;
  samples.assign(sampleCount, 0);
  // Shapes 5 to 7 are the random ones; any shape FixedSample has no case for leaves the letter
  // silent.
  if (shape >= kRandomPositive && shape <= kRandomNegative) {
    FillRandom(shape, samples, random);
    return;
  }
  for (int i = 0; i < sampleCount; ++i)
    samples[i] = FixedSample(shape, i, sampleCount, shapeAmplitude, coef);
}

void Alphabet::Build(RandomSource& random) {
  AlSize = kOwnSize;
  letterLength = kOwnLetterLength;
  // One entry more than there are letters, so letter n is letters[n], and kRecipes[n - 1] holds
  // its recipe.
  letters.assign(AlSize + 1, Sequence{});
  for (int n = 1; n <= AlSize; ++n) {
    const LetterRecipe& recipe = kRecipes[n - 1];
    letters[n].MakeShape(recipe.shape, letterLength, recipe.amplitude, recipe.coef, random);
  }
  // Set to the random letters' clip limit rather than measured from the samples, as Assign does.
  maxAmplitude = 150;
}

void Alphabet::Assign(const std::vector<std::vector<int>>& lettersInOrder) {
  AlSize = static_cast<int>(lettersInOrder.size());
  // The first letter's length sets the length of all of them; an empty list gives no letters,
  // length 0 and maxAmplitude 0.
  letterLength = lettersInOrder.empty() ? 0 : static_cast<int>(lettersInOrder.front().size());
  letters.assign(1, Sequence{});
  Int64 largest = 0;
  for (const std::vector<int>& samples : lettersInOrder) {
    // Unequal lengths are caught only in builds where assert is active.
    assert(samples.size() == static_cast<std::size_t>(letterLength));
    Sequence& letter = letters.emplace_back();
    letter.length = letterLength;
    letter.samples = samples;
    // Magnitudes are taken in Int64 so that the smallest int's does not overflow; SaturateToInt
    // then brings the largest back into int range.
    for (const int sample : samples) largest = std::max(largest, std::abs(Int64{sample}));
  }
  maxAmplitude = SaturateToInt(largest);
}

}  // namespace tesselo
