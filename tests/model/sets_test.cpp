/*
 * Checks the start windows of a SeriesModel: Omega and Gamma for a fixed count M, OmegaFree and
 * GammaFree when the count is open, the split of positions into first-only, first-or-second and
 * second-only ranges, and CountAdmissibleStarts. Fixed cases use the N = 200 and N = 600 presets.
 * Random small bounds are compared with a plain search of the positions reachable by whole steps,
 * and one case near INT_MAX checks that the bounds stay inside int.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "model/series_model.h"

namespace tesselo {
namespace {

using Interval = std::optional<std::pair<int, int>>;

SeriesModel Preset(int N, int M = 0) {
  SeriesModel m;
  m.SetParameters(N, 40, 135, 20);
  m.M = M;
  return m;
}

template <typename Operation>
Interval Query(Operation operation) {
  int left = 0;
  int right = 0;
  // Turns a query that returns a bool and fills two out-parameters into an optional, so an empty
  // window compares equal to std::nullopt.
  if (!operation(left, right)) return std::nullopt;
  return std::make_pair(left, right);
}

Interval OmegaOf(const SeriesModel& m, int k) {
  return Query([&](int& l, int& r) { return m.Omega(k, l, r); });
}

TEST(Omega, StartWindowsOfTheDefaultSeries) {
  // With M = 1 the only fragment must meet both 0..115 and 65..180, giving 65..115; with M = 3,
  // fragment k lies at least (k - 1) * 40 after 0 and (3 - k) * 40 before 180, for example 40..140
  // for k = 2.
  EXPECT_EQ(OmegaOf(Preset(200, 1), 1), std::make_pair(65, 115));
  const SeriesModel m = Preset(200, 3);
  EXPECT_EQ(OmegaOf(m, 1), std::make_pair(0, 100));
  EXPECT_EQ(OmegaOf(m, 2), std::make_pair(40, 140));
  EXPECT_EQ(OmegaOf(m, 3), std::make_pair(80, 180));
  EXPECT_EQ(OmegaOf(m, 0), std::nullopt);
  EXPECT_EQ(OmegaOf(m, 4), std::nullopt);
}

TEST(Gamma, NeedsAnEarlierFragment) {
  const SeriesModel single = Preset(200, 1);
  for (int k = 0; k <= 3; ++k)
    EXPECT_EQ(Query([&](int& l, int& r) { return single.Gamma(100, k, l, r); }), std::nullopt);

  const SeriesModel m = Preset(200, 3);
  EXPECT_EQ(Query([&](int& l, int& r) { return m.Gamma(100, 1, l, r); }), std::nullopt);
  // Fragment 3 at 180: fragment 2 lies 40..135 back and at most 135 + 115 from 0.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.Gamma(180, 3, l, r); }), std::make_pair(45, 140));
  // 60 - 135 is negative and 60 - 40 = 20, so clipping to Omega(1) = 0..100 leaves 0..20.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.Gamma(60, 2, l, r); }), std::make_pair(0, 20));
}

TEST(OmegaFree, AcceptsZeroButNotPastTheLargestCount) {
  const SeriesModel m = Preset(200);
  Interval zero = Query([&](int& l, int& r) { return m.OmegaFree(0, l, r); });
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->second, 180);
  // The fifth and last possible fragment lies at least 4 * 40 = 160 after 0.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.OmegaFree(5, l, r); }), std::make_pair(160, 180));
  EXPECT_EQ(Query([&](int& l, int& r) { return m.OmegaFree(6, l, r); }), std::nullopt);
}

TEST(GammaFree, IntersectsTheFreeWindowWithTheStepRange) {
  const SeriesModel m = Preset(600);  // M_max 15
  // OmegaFree(2) = max(40, 465 - 13 * 135) .. 580 = 40..580.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.GammaFree(300, 2, l, r); }),
            std::make_pair(165, 260));
  // 60 - 40 = 20 is below that window's lower end of 40, so nothing remains.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.GammaFree(60, 2, l, r); }), std::nullopt);
}

TEST(GammaFree, CountOutOfRangeIsAnEmptyWindow) {
  const SeriesModel m = Preset(200);
  for (int k : {0, 6}) {
#ifdef NDEBUG
    EXPECT_EQ(Query([&](int& l, int& r) { return m.GammaFree(100, k, l, r); }), std::nullopt) << k;
#else
    int left = 0;
    int right = 0;
    EXPECT_DEATH(m.GammaFree(100, k, left, right), "") << k;
#endif
  }
}

TEST(StartRanges, SplitTheDefaultSeriesAtTheSecondFragment) {
  const SeriesModel m = Preset(200);
  // Below 40 a second fragment cannot fit, since it lies at least T_min after 0; from 116 on the
  // position is past A+ = 115 and too late for the first.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.FirstOnlyRange(l, r); }), std::make_pair(0, 39));
  EXPECT_EQ(Query([&](int& l, int& r) { return m.FirstOrSecondRange(l, r); }),
            std::make_pair(40, 115));
  EXPECT_EQ(Query([&](int& l, int& r) { return m.SecondOnlyRange(l, r); }),
            std::make_pair(116, 180));
}

TEST(CountAdmissibleStarts, ClassifiesTheBounds) {
  struct Case {
    int a0, a1, b0, b1, t0, t1, expected;
  };
  // The expected value is 0 when no position in A-..B is admissible, 1 when all are and 2 when
  // only some are, the same rule that the random test below checks.
  const Case cases[] = {
      {0, 115, 65, 180, 40, 135, 1},
      {0, 115, 465, 580, 40, 135, 1},
      {0, 115, 1065, 1180, 40, 135, 1},
      {0, 0, 60, 70, 40, 45, 0},  // reachable: 40..45, 80..90, ... none in 60..70
      {0, 10, 100, 180, 40, 50, 2},
      {0, 115, INT_MAX - 200, INT_MAX, 40, 135, 1},  // every one of 2^31 positions
      {0, 0, INT_MAX - 200, INT_MAX, 40, 135, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SeriesModel::CountAdmissibleStarts(c.a0, c.a1, c.b0, c.b1, c.t0, c.t1), c.expected)
        << c.a1 << " " << c.b0 << " " << c.b1 << " " << c.t0 << " " << c.t1;
}

// Positions reachable by whole numbers of T_min..T_max steps, found by plain search.
struct ReachableSets {
  std::vector<std::vector<bool>> fromFirst;  // [j][p]: fragment j+1 can start at p
  std::vector<std::vector<bool>> toLast;     // [i][p]: i steps lead from p into B-..B
};

ReachableSets Search(const SeriesModel& m, int steps) {
  // Positions run over 0..B, and A+ is capped at B so the first window fits the vectors.
  const int size = m.B + 1;
  ReachableSets sets;
  std::vector<bool> forward(size), backward(size);
  for (int p = m.A_minus; p <= std::min(m.A_plus, m.B); ++p) forward[p] = true;
  for (int p = m.B_minus; p <= m.B; ++p) backward[p] = true;
  // Each round records the sets for j steps, then widens them by one step of T_min..T_max in both
  // directions, dropping positions outside 0..B.
  for (int j = 0; j <= steps; ++j) {
    sets.fromFirst.push_back(forward);
    sets.toLast.push_back(backward);
    std::vector<bool> nextForward(size), nextBackward(size);
    for (int p = 0; p < size; ++p)
      for (int t = m.T_min; t <= m.T_max; ++t) {
        if (forward[p] && p + t < size) nextForward[p + t] = true;
        if (backward[p] && p - t >= 0) nextBackward[p - t] = true;
      }
    forward = std::move(nextForward);
    backward = std::move(nextBackward);
  }
  return sets;
}

SeriesModel RandomBounds(std::mt19937& rng) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  SeriesModel m;
  const int tMin = uniform(21, 50);
  const int tMax = uniform(tMin, 90);
  const int B = uniform(tMin, 320);
  m.SetRanges(B + 20, uniform(0, B), uniform(0, B), tMin, tMax, 20);
  return m;
}

TEST(AdmissibleSets, AgreeWithAPlainSearchOverRandomBounds) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 300; ++trial) {
    SeriesModel m = RandomBounds(rng);
    const ReachableSets sets = Search(m, m.M_max);
    SCOPED_TRACE(testing::Message() << "A+ " << m.A_plus << ", B- " << m.B_minus << ", B " << m.B
                                    << ", T " << m.T_min << ".." << m.T_max);
    int admissible = 0;
    for (int p = m.A_minus; p <= m.B; ++p) {
      bool expected = false;
      for (int j = 0; j <= m.M_max; ++j)
        for (int i = 0; i <= m.M_max; ++i)
          expected = expected || (sets.fromFirst[j][p] && sets.toLast[i][p]);
      ASSERT_EQ(m.IsAdmissibleStart(p), expected) << "p = " << p;
      admissible += expected;
    }
    const int all = m.B - m.A_minus + 1;
    EXPECT_EQ(
        SeriesModel::CountAdmissibleStarts(m.A_minus, m.A_plus, m.B_minus, m.B, m.T_min, m.T_max),
        admissible == 0     ? 0
        : admissible == all ? 1
                            : 2);

    // M runs one past M_max, where M_max steps of at least T_min overrun B, so neither the search
    // nor Omega may find a window.
    for (m.M = 1; m.M <= m.M_max + 1; ++m.M) {
      for (int k = 1; k <= m.M; ++k) {
        // Fragment k: k - 1 steps from the first window, M - k steps to the last.
        Interval expected;
        for (int p = 0; p <= m.B; ++p) {
          if (!sets.fromFirst[k - 1][p] || !sets.toLast[m.M - k][p]) continue;
          // Keeps the lowest and highest matching positions, since Omega is compared as one
          // interval from the first to the last.
          expected = std::make_pair(expected ? expected->first : p, p);
        }
        ASSERT_EQ(OmegaOf(m, k), expected) << "M = " << m.M << ", k = " << k;
      }
    }
  }
}

TEST(AdmissibleSets, StartRangesCoverTheSeriesWithoutOverlap) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    const SeriesModel m = RandomBounds(rng);
    const Interval ranges[] = {Query([&](int& l, int& r) { return m.FirstOnlyRange(l, r); }),
                               Query([&](int& l, int& r) { return m.FirstOrSecondRange(l, r); }),
                               Query([&](int& l, int& r) { return m.SecondOnlyRange(l, r); })};
    int lowestSecond = 0;
    int unused = 0;
    m.OmegaFree(2, lowestSecond, unused);
    for (int p = m.A_minus; p <= m.B; ++p) {
      int covering = 0;
      for (const Interval& range : ranges)
        covering += range && range->first <= p && p <= range->second;
      // Positions after A+ but before the earliest second start can hold neither fragment 1 nor 2
      // and must be in no range; every other position must be in exactly one.
      const bool inGap = p > m.A_plus && p < lowestSecond;
      EXPECT_EQ(covering, inGap ? 0 : 1) << "p = " << p;
    }
  }
}

TEST(AdmissibleSets, LongSeriesStayInsideTheIntegerRange) {
  SeriesModel m;
  m.SetRanges(2147483647, 0, 2147483600, 21, 2147483647, 20);
  m.M = m.M_max;  // 102261126 fragments
  // The last fragment lies at least (M - 1) * 21 = 2147483625 after 0 and at most at B =
  // 2147483627; A+ = 0 pins the first to 0..0.
  EXPECT_EQ(OmegaOf(m, m.M), std::make_pair(2147483625, 2147483627));
  EXPECT_EQ(OmegaOf(m, 1), std::make_pair(0, 0));
  EXPECT_TRUE(m.IsAdmissibleStart(2147483627));
  // The lower end is (M_max - 2) * 21 = 2147483604 and the upper end is 2147483627 - 21 =
  // 2147483606; p - T_max lies far below both.
  EXPECT_EQ(Query([&](int& l, int& r) { return m.GammaFree(2147483627, m.M_max - 1, l, r); }),
            std::make_pair(2147483604, 2147483606));
  EXPECT_EQ(SeriesModel::CountAdmissibleStarts(0, 115, 99865, 100000, 21, 2147483647), 1);
}

}  // namespace
}  // namespace tesselo
