// The minimum searches, the window minima and the cost arithmetic over columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "estimation/cost.h"
#include "estimation/cost_columns.h"
#include "estimation/tables.h"
#include "estimation/window_minima.h"
#include "support/min_search.h"

namespace tesselo {
namespace {

constexpr Cost X = kUnreachable;

Table2D<Cost> Column(const std::vector<Cost>& values, int col) {
  Table2D<Cost> table(static_cast<int>(values.size()), col + 1);
  for (int p = 0; p < static_cast<int>(values.size()); ++p) table(p, col) = values[p];
  return table;
}

TEST(MinOverStarts, TiesGoToTheLowestStart) {
  const std::vector<Cost> values = {9, 4, 7, 4, 2, 2, 8};
  const Table2D<Cost> table = Column(values, 1);
  Table3D<Cost> table3(static_cast<int>(values.size()), 2, 3);
  for (int a = 0; a < static_cast<int>(values.size()); ++a) table3(a, 1, 2) = values[a];
  struct Case {
    int lo, hi;
    Cost best;
    int arg;
  };
  for (const Case& c :
       {Case{0, 6, 2, 4}, Case{0, 3, 4, 1}, Case{2, 3, 4, 3}, Case{6, 6, 8, 6}, Case{5, 6, 2, 5}}) {
    int arg = -7;
    EXPECT_EQ(MinOverStarts2D(table, 1, c.lo, c.hi, arg), c.best) << c.lo << ".." << c.hi;
    EXPECT_EQ(arg, c.arg) << c.lo << ".." << c.hi;
    arg = -7;
    EXPECT_EQ(MinOverStarts3D(table3, 1, 2, c.lo, c.hi, arg), c.best) << c.lo << ".." << c.hi;
    EXPECT_EQ(arg, c.arg) << c.lo << ".." << c.hi;
  }
}

TEST(MinOverAdmissible2D, SkipsInadmissibleStartsAndUnreachableEntries) {
  SeriesModel m;
  m.SetRanges(200, 30, 150, 40, 50, 20);  // first starts 0..30, second ones 40..80
  ASSERT_FALSE(m.IsAdmissibleStart(35));
  ASSERT_TRUE(m.IsAdmissibleStart(40));
  std::vector<Cost> values(60, 100);
  values[35] = -50;  // the least, but no fragment can start there
  values[41] = X;
  values[42] = 7;
  values[44] = 7;
  const Table2D<Cost> table = Column(values, 2);
  int arg = 99;
  EXPECT_EQ(MinOverAdmissible2D(m, table, 2, 30, 45, arg), 7);
  EXPECT_EQ(arg, 42);
  EXPECT_EQ(MinOverAdmissible2D(m, table, 2, 41, 41, arg), X);  // only an unreachable entry
  EXPECT_EQ(arg, -1);
  EXPECT_EQ(MinOverAdmissible2D(m, table, 2, 31, 39, arg), X);  // no admissible start
  EXPECT_EQ(arg, -1);
  EXPECT_EQ(MinOverAdmissible2D(m, table, 2, 45, 44, arg), X);  // an empty interval
  EXPECT_EQ(arg, -1);
}

// A scan of the column's entries in lo..hi: what the window minima must give.
Cost ScanWindow(const std::vector<Cost>& column, int first, int lo, int hi) {
  Cost best = X;
  for (int j = std::max(lo, first); j <= std::min(hi, first + static_cast<int>(column.size()) - 1);
       ++j)
    best = std::min(best, column[j - first]);
  return best;
}

TEST(WindowMinima, AgreesWithAScanOnEveryWindow) {
  std::mt19937 random(42);
  WindowMinima minima;  // reused, as the programmes do
  for (int trial = 0; trial < 600; ++trial) {
    const int size = static_cast<int>(random() % 80);
    std::vector<Cost> column(size);
    for (Cost& c : column) c = random() % 5 == 0 ? X : static_cast<Cost>(random() % 4) - 2;
    const int first = static_cast<int>(random() % 7) - 3;  // the start of entry 0
    const int width = static_cast<int>(random() % 12);     // 0 when T_max is below T_min
    // Windows that begin before the column, lie inside it or reach past its end, asked for
    // all at once or, while the column is admitted a stretch at a time, as far as it goes.
    const int from = first - width - static_cast<int>(random() % 4);
    const int count = size + 2 * width + 4;
    const bool stepwise = trial % 2 == 1;
    minima.Reset(column, first, width);
    if (!stepwise) minima.Admit(first + size - 1);
    std::vector<Cost> out(count);
    for (int done = 0; done < count;) {
      int n = count - done;
      if (stepwise) {
        const int lastEnd = first + size - 1;
        n = std::min(n, 1 + static_cast<int>(random() % 5));
        if (from + done + n - 1 + width - 1 > lastEnd) n = count - done;
        minima.Admit(n == count - done ? lastEnd : from + done + n - 1 + width - 1);
      }
      minima.Minima(from + done, std::span<Cost>(out).subspan(done, n));
      done += n;
    }
    for (int i = 0; i < count; ++i) {
      const int lo = from + i;
      ASSERT_EQ(out[i], ScanWindow(column, first, lo, lo + width - 1))
          << "trial " << trial << " window " << lo << ".." << lo + width - 1;
    }
  }
}

TEST(Extend, UnreachableStaysUnreachableAndSumsSaturate) {
  EXPECT_EQ(Extend(-5, 12), 7);
  EXPECT_EQ(Extend(-5, X), X);
  EXPECT_EQ(Extend(X - 1, 5), X - 1);  // a reachable state never becomes unreachable
  EXPECT_EQ(Extend(1, X - 1), X - 1);
  EXPECT_EQ(Extend(kLeastCost, -1), kLeastCost);
  EXPECT_EQ(Extend(Cost{1} << 40, Cost{1} << 40), Cost{1} << 41);
}

TEST(ExtendByLeast, AgreesWithExtendOnEveryEntry) {
  // Columns of every length up to a few vectors; the saturating step also near the ends of
  // the range, where Extend saturates, the other only where no sum comes near them.
  std::mt19937_64 random(7);
  const Cost edges[] = {X, X - 1, X - 5, kLeastCost, kLeastCost + 3, Cost{1} << 62};
  for (bool saturating : {false, true}) {
    for (int n = 0; n <= 40; ++n) {
      std::vector<Cost> letter(n), a(n), b(n), out(n, 12345);
      auto draw = [&] {
        if (random() % 4 == 0) return X;
        if (saturating && random() % 3 == 0) return edges[random() % std::size(edges)];
        return static_cast<Cost>(random() % (Cost{1} << 45)) - (Cost{1} << 44);
      };
      for (int i = 0; i < n; ++i) {
        letter[i] = saturating && random() % 3 == 0 ? edges[1 + random() % 4] : draw();
        if (letter[i] == X) letter[i] = -17;  // a letter cost is never unreachable
        a[i] = draw();
        b[i] = draw();
      }
      ExtendByLeast(letter, a, b, out, saturating);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(out[i], Extend(letter[i], std::min(a[i], b[i])))
            << (saturating ? "saturating, " : "") << "entry " << i << " of " << n;
    }
  }
  EXPECT_FALSE(ChainsMaySaturate(1181, Cost{1} << 45));
  EXPECT_FALSE(ChainsMaySaturate(4, X / 4));  // sums stay 3 short of the unreachable cost
  EXPECT_TRUE(ChainsMaySaturate(4, X / 4 + 1));
  EXPECT_TRUE(ChainsMaySaturate(Cost{1} << 40, Cost{1} << 40));  // the product overflows
}

TEST(FirstLeast, TiesGoToTheFirstEntry) {
  struct Case {
    std::vector<Cost> column;
    Cost least;
    int index;
  };
  std::vector<Cost> wide(37, 50);  // longer than any vector, the least near its end
  wide[33] = wide[35] = -3;
  for (const Case& c : {Case{{9, 4, 7, 4, 2, 2, 8}, 2, 4}, Case{{X, X, X}, X, 0}, Case{{6}, 6, 0},
                        Case{{X, 3, 3}, 3, 1}, Case{wide, -3, 33}}) {
    int index = -1;
    EXPECT_EQ(FirstLeast(c.column, index), c.least) << c.column.size();
    EXPECT_EQ(index, c.index) << c.column.size();
  }
}

TEST(MemoryBudget, SizesSaturateAndTheBudgetHolds) {
  EXPECT_EQ(TableBytes({1200, 31, 11}, 4), 1200 * 31 * 11 * 4);
  EXPECT_EQ(TableBytes({0, 31, 11}, 4), 0);
  EXPECT_EQ(TableBytes({Int64{1} << 31, Int64{1} << 31, Int64{1} << 31}, 8), INT64_MAX);
  EXPECT_EQ(TotalBytes({INT64_MAX, 5}), INT64_MAX);
  constexpr Int64 kLimit = Int64{3} << 29;
  EXPECT_NO_THROW(CheckMemoryBudget(kLimit, kLimit));
  try {
    CheckMemoryBudget(kLimit + 1, kLimit);
    ADD_FAILURE() << "no refusal one byte over the limit";
  } catch (const EstimationMemoryError& error) {
    EXPECT_EQ(error.Shortfall().needed, kLimit + 1);
    EXPECT_EQ(error.Shortfall().limit, kLimit);
  }
}

// Without a limit the budget is three quarters of what the machine has available, not a
// fixed figure; a limit given is the budget, at least one byte.
TEST(MemoryBudget, FollowsTheMachineUnlessALimitIsSet) {
  const std::optional<Int64> available = AvailableMemory();
  ASSERT_TRUE(available.has_value());
  const Int64 budget = EstimationMemoryBudget();
  EXPECT_GT(budget, *available / 2);
  EXPECT_LT(budget, *available);
  if (*available > (Int64{4} << 30)) {
    EXPECT_GT(budget, Int64{2} << 30) << "more than the old fixed 1 GiB";
  }
  EXPECT_EQ(EstimationMemoryBudget(Int64{512} << 20), Int64{512} << 20);
  EXPECT_EQ(EstimationMemoryBudget(0), 1);
  EXPECT_GT(EstimationMemoryBudget(std::nullopt), *available / 2);
}

}  // namespace
}  // namespace tesselo
