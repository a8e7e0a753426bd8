#pragma once
#include <span>
#include <vector>

#include "estimation/letter_costs.h"
#include "estimation/placement.h"
#include "estimation/window_minima.h"
#include "model/series_model.h"

namespace tesselo {

// Places a word as exactly M fragments (the model's count): picks the start of every
// fragment and the fragment that closes every series so that the sum of letter costs is
// least. Among equal costs it takes the lowest starts, and keeps a fragment in the series of
// the one before it rather than opening a new series.
//
// Fragment k can only start in Omega(k), and at fragment k only the letter places from
// L - (M - k) to k can still lead to place L at fragment M; the programme keeps states for
// those alone. Only costs are kept, one stage after the other: the start before each
// fragment of the best placement, and whether it opens a series, are found again by
// scanning that fragment's window once the last fragment is chosen.
class KnownCountPlacer {
 public:
  // The programme's working memory, kept from one word to the next.
  struct Tables {
    std::vector<Cost> costs;  // every stage's costs, place by place, start by start
    WindowMinima window;
    std::vector<Cost> lower;  // window minima over the previous fragment's place e - 1
    std::vector<Cost> same;   // and over its place e
  };

  // Throws EstimationMemoryError when the count is too large to lay out its stages.
  KnownCountPlacer(const SeriesModel& model, const Word& word);

  // The memory the programme's tables take, in bytes.
  Int64 TableBytes() const;

  // The best placement; not found when some fragment has no admissible start (reported
  // as a diagnostic) or the word has more letters than fragments.
  Placement Place(const LetterCosts& costs, Tables& tables) const;

 private:
  struct Stage {
    int left = 0;  // Omega(k)
    int right = -1;
    int firstPlace = 1;  // the letter places kept for fragment k
    int lastPlace = 0;
    Int64 offset = 0;  // where the stage's costs begin in the cost table
    int Width() const { return right - left + 1; }
  };

  // Stage k's costs at letter place e, one per start of Omega(k).
  template <typename Costs>
  auto Column(Costs& costs, int k, int e) const;
  void PlaceFragment(int k, const LetterCosts& costs, bool saturating, Tables& t) const;
  Placement Backtrack(int lastStart, const Tables& t) const;

  const SeriesModel& model_;
  const Word& word_;
  int M_;
  int L_;
  std::vector<Stage> stages_;  // stages_[k] for fragment k = 1..M
  int emptyOmegaReports_ = 0;
  bool feasible_ = true;
  int maxWidth_ = 0;
  Int64 costCount_ = 0;  // entries of the cost table
};

}  // namespace tesselo
