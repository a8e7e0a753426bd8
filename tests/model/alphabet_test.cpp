/*
 * Checks the alphabet built from a RandomSource in its starting state: its size, the exact samples
 * of the fixed letters 1 to 15 and of the random letters 16 to 21, their shared energy and their
 * signs. The fixture builds the alphabet again for each test in SetUp, and Letter numbers letters
 * from 1, so entry 0 is never read. The MakeShape tests drive single letters directly with their
 * own random sources, covering unknown shapes, a random letter that draws no energy, and the
 * clipping of oversized random samples.
 */
#include "model/alphabet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/random_source.h"

namespace tesselo {
namespace {

using Samples = std::vector<int>;

// Takes the samples by value and returns them negated, so each mirrored letter in the expected
// table is built from its partner.
Samples Negated(Samples samples) {
  for (int& s : samples) s = -s;
  return samples;
}

// Energy of a letter: at most 20 samples of magnitude 150 keep the sum below 450000, well inside
// int.
int SumOfSquares(const Samples& samples) {
  int sum = 0;
  for (int s : samples) sum += s * s;
  return sum;
}

// An alphabet built from the random source's initial state, as at program start.
class AlphabetTest : public testing::Test {
 protected:
  void SetUp() override {
    RandomSource atStart;
    alphabet.Build(atStart);
  }
  const Samples& Letter(int n) const { return alphabet.letters[n].samples; }

  Alphabet alphabet;
};

TEST_F(AlphabetTest, HasTwentyOneLettersOfTwentySamples) {
  EXPECT_EQ(alphabet.AlSize, 21);
  EXPECT_EQ(alphabet.letterLength, 20);
  EXPECT_EQ(alphabet.maxAmplitude, 150);
  // 22 entries: slot 0 is unused, then letters 1 to 21 sit at their own numbers.
  ASSERT_EQ(alphabet.letters.size(), 22u);
  for (int n = 1; n <= 21; ++n) {
    EXPECT_EQ(alphabet.letters[n].length, 20) << n;
    ASSERT_EQ(Letter(n).size(), 20u) << n;
    for (int s : Letter(n)) EXPECT_LE(std::abs(s), alphabet.maxAmplitude) << n;
  }
}

TEST_F(AlphabetTest, FixedLettersMatchTheirFormulas) {
  const Samples halfSine = {0,  14, 28, 41, 53, 64, 72, 79, 84, 86,
                            86, 84, 79, 72, 64, 53, 41, 28, 14, 0};
  const Samples dampedSine = {0,  96, 137, 117, 55, -17, -69, -85, -65, -22,
                              20, 48, 51,  34,  7,  -18, -31, -30, -17, 0};
  const Samples ramp = {-104, -94, -84, -73, -63, -52, -42, -32, -21, -11,
                        0,    10,  20,  31,  41,  52,  62,  72,  83,  93};
  const Samples gentleRamp = {30, 32, 35, 38, 41, 44, 47, 50, 53, 56,
                              59, 62, 64, 67, 70, 73, 76, 79, 82, 85};
  const Samples peak = {14,  17,  20, 25, 32, 41, 53, 68, 86, 103,
                        110, 103, 86, 68, 53, 41, 32, 25, 20, 17};
  const Samples riseAndDecay = {0,  116, 139, 118, 93, 72, 57, 45, 37, 30,
                                26, 22,  19,  16,  14, 12, 11, 10, 9,  8};
  Samples alternating;
  for (int i = 0; i < 20; ++i) alternating.push_back(i % 2 == 0 ? -60 : 60);

  // Letter n is compared with expected[n - 1]: letters 1 and 2 are constant at 60 and -60, each
  // shape from letter 3 to 14 is followed by its negation, and the alternating letter 15 has no
  // mirror.
  const Samples expected[] = {
      Samples(20, 60), Samples(20, -60),      halfSine,    Negated(halfSine),
      dampedSine,      Negated(dampedSine),   ramp,        Negated(ramp),
      gentleRamp,      Negated(gentleRamp),   peak,        Negated(peak),
      riseAndDecay,    Negated(riseAndDecay), alternating,
  };
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(Letter(n), expected[n - 1]) << "letter " << n;
}

TEST_F(AlphabetTest, RandomLettersComeFromTheInitialState) {
  // Derived independently from the drawing rules (tests/tools/reference_generator.py).
  const Samples expected[] = {
      {14, 58, 11, 35, 94, 43, 27, 91, 92, 57, 1, 86, 63, 9, 21, 67, 104, 85, 9, 12},
      {102, 71, 0, 53, 102, 28, 7, 40, 76, 33, 16, 44, 24, 48, 24, 39, 58, 70, 82, 103},
      {-68, -41, 92, -47, 17, 15, -88, -80, -7, 77, -5, 98, 97, 13, 21, -49, -98, 23, -2, 31},
      {-45, 29, 54, 58, 45, -50, -9, 48, 76, -45, -11, 48, 71, 62, 60, -77, 78, -94, -26, 104},
      {-98, -30, -55, -12, -53, -57, -87, -94, -45, -17,
       -17, -85, -48, -42, -57, -44, -71, -65, -2,  -81},
      {-52, -95, -50, -60, -81, -69, -36, -52, -73, -95,
       -40, -15, -68, -43, -70, -22, 0,   -63, -53, -51},
  };
  for (int n = 16; n <= 21; ++n) EXPECT_EQ(Letter(n), expected[n - 16]) << "letter " << n;
}

TEST_F(AlphabetTest, LettersShareAnEnergyNear72000) {
  // Letters 1, 2 and 15 have 20 samples of magnitude 60, so 20 * 3600 = 72000 exactly; the other
  // fixed letters may land up to 1440 away, which is 2% of 72000.
  for (int n : {1, 2, 15}) EXPECT_EQ(SumOfSquares(Letter(n)), 72000) << n;
  for (int n = 1; n <= 15; ++n) EXPECT_NEAR(SumOfSquares(Letter(n)), 72000, 1440) << n;
  for (int n = 16; n <= 21; ++n) {
    // Truncation only shrinks a scaled sample.
    EXPECT_LE(SumOfSquares(Letter(n)), 72000) << n;
    EXPECT_GT(SumOfSquares(Letter(n)), 70000) << n;
  }
}

TEST_F(AlphabetTest, RandomLettersKeepTheirSign) {
  // Letters 18 and 19 are left out because their expected samples take both signs.
  for (int n : {16, 17})
    for (int s : Letter(n)) EXPECT_GE(s, 0) << n;
  for (int n : {20, 21})
    for (int s : Letter(n)) EXPECT_LE(s, 0) << n;
}

TEST(MakeShape, UnknownShapeIsSilent) {
  // Shapes -1, 10 and 99 are outside the known shapes: the letter still gets 20 samples, all 0,
  // and keeps the amplitude it was given.
  for (int shape : {-1, 10, 99}) {
    Sequence letter;
    RandomSource random;
    letter.MakeShape(shape, 20, 60, 1.0, random);
    EXPECT_EQ(letter.samples, Samples(20, 0)) << shape;
    EXPECT_EQ(letter.amplitude, 60);
  }
}

TEST(MakeShape, RandomLetterWithoutEnergyIsSilent) {
  // A seed whose first draw is a multiple of 300 gives a one-sample letter with S = 0.
  std::uint32_t seed = 0;
  // Seeds are tried in order from 1, so the first match is used.
  do {
    ++seed;
  } while (RandomSource(seed).Draw() % 300 != 0);
  for (int shape : {5, 7}) {
    RandomSource random(seed);
    Sequence letter;
    letter.MakeShape(shape, 1, 0, 0.0, random);
    EXPECT_EQ(letter.samples, Samples{0}) << shape;
  }
}

TEST(MakeShape, ClipsRandomSamplesJustInsideTheLimit) {
  // Scaled to a sum of squares of 72000, a two-sample letter has a sample of at least
  // sqrt(36000) > 150 in magnitude, which clipping redraws into 121..150.
  RandomSource random(3);
  for (int trial = 0; trial < 100; ++trial) {
    for (int shape : {5, 6, 7}) {
      Sequence letter;
      letter.MakeShape(shape, 2, 0, 0.0, random);
      const int larger = std::abs(letter.samples[0]) > std::abs(letter.samples[1])
                             ? letter.samples[0]
                             : letter.samples[1];
      EXPECT_GE(std::abs(larger), 121) << shape;
      EXPECT_LE(std::abs(larger), 150) << shape;
      // Shape 5 must clip to a positive sample and shape 7 to a negative one; shape 6 may give
      // either sign.
      if (shape == 5) {
        EXPECT_GT(larger, 0);
      }
      if (shape == 7) {
        EXPECT_LT(larger, 0);
      }
    }
  }
}

}  // namespace
}  // namespace tesselo
