#pragma once
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "estimation/estimation_settings.h"
#include "estimation/letter_costs.h"
#include "estimation/placement.h"
#include "estimation/progress.h"
#include "estimation/tables.h"
#include "estimation/window_minima.h"
#include "model/series_model.h"

namespace tesselo {

// The steps of `levels` levels for M stages: M^(l / (levels + 1)) for level l, rounded up,
// those that would not be steps (1 or less, M or more, or repeated) left out.
CheckpointSteps StepsFor(int M, int levels);

// Places a word as exactly M fragments (the model's count): picks the start of every
// fragment and the fragment that closes every series so that the sum of letter costs is
// least. Among equal costs it takes the lowest starts, and keeps a fragment in the series of
// the one before it rather than opening a new series.
//
// Fragment k can only start in Omega(k), and at fragment k only the letter places from
// L - (M - k) to k can still lead to place L at fragment M; the programme keeps states for
// those alone. Only costs are kept, one stage after the other: the start before each
// fragment of the best placement, and whether it opens a series, are found again by
// scanning that fragment's window once the last fragment is chosen. The stages are kept
// whole, or at checkpoints from which the others are computed again on the way back (see
// CheckpointSteps); the same arithmetic gives the same placement either way.
class KnownCountPlacer {
 public:
  // What progress counts: stages computed, recomputations included.
  static constexpr ProgressUnit kProgressUnit = ProgressUnit::kStages;

  // The programme's working memory.
  struct Tables {
    std::vector<CostTable> kept;       // the stages each level keeps
    std::array<CostTable, 2> passing;  // stages passed through on the way forward
    std::vector<Cost*> at;             // where each stage's costs are
    WindowMinima window;
    std::vector<Cost> lower;  // window minima over the previous fragment's place e - 1
    std::vector<Cost> same;   // and over its place e
  };

  // The memory that laying out the stages of the model's count takes, before any table: to be
  // checked against the budget first.
  static Int64 StageBytes(const SeriesModel& model);

  // The stages are kept whole until FitTables chooses.
  KnownCountPlacer(const SeriesModel& model, const Word& word);

  // Chooses how the stages are kept for tables of at most `bytes`: all of them when they take
  // a modest share of it (so that short signals cost nothing more), else checkpoints on the
  // fewest levels that fit, or on the most there are when none does. A `choice`, when given,
  // chooses instead.
  void FitTables(Int64 bytes, const CheckpointChoice& choice);

  // The memory the programme's tables take, in bytes.
  Int64 TableBytes() const;

  // The steps chosen, none for the full table.
  const CheckpointSteps& Steps() const { return layout_.steps; }

  // The work Place does, in stages computed.
  Int64 Work() const;

  // How many times the programme meets a fragment with no admissible start, each to be
  // reported as a diagnostic when the word is placed.
  int EmptyWindowReports() const { return emptyOmegaReports_; }

  // The best placement; not found when some fragment has no admissible start or the word has
  // more letters than fragments. Each stage computed is counted on `progress` when given.
  Placement Place(const LetterCosts& costs, Tables& tables, ProgressMeter* progress) const;

 private:
  struct Stage {
    int left = 0;  // Omega(k)
    int right = -1;
    int firstPlace = 1;  // the letter places kept for fragment k
    int lastPlace = 0;
    int level = 0;     // the level that keeps the stage's costs
    Int64 offset = 0;  // where they begin in that level's table
    int Width() const { return right - left + 1; }
    Int64 Size() const { return Int64{Width()} * (lastPlace - firstPlace + 1); }
  };

  // Where the backtracking stands: fragment k starts at `start` in letter place e.
  struct Walk {
    int k = 0;
    int e = 0;
    int start = 0;
  };

  // A way of keeping the stages: the checkpoint steps, the entries each level keeps
  // (levels[0..steps.size()]) and each stage passed through takes, and the stages computed.
  struct Layout {
    CheckpointSteps steps;
    std::vector<Int64> levels;
    Int64 passing = 0;
    Int64 work = 0;
  };

  Layout LayOut(const CheckpointSteps& steps, bool assign);
  Int64 BytesOf(const Layout& layout) const;
  int Levels() const { return static_cast<int>(layout_.steps.size()); }
  // The length of the blocks walked back at `level`, below the top.
  int BlockLength(int level) const;

  // Stage k's costs at letter place e, one per start of Omega(k).
  std::span<const Cost> Column(const Tables& t, int k, int e) const;
  void PlaceFragment(int k, const LetterCosts& costs, bool saturating, Tables& t) const;
  // Computes the stages after `first` up to `last`, keeping those of `level` and passing the
  // rest through.
  void Forward(int level, int first, int last, const LetterCosts& costs, bool saturating, Tables& t,
               ProgressMeter* progress) const;
  // Walks back through the block of `level` from `first` to `last`, whose first stage is
  // at hand, down to fragment first + 1.
  void WalkBlock(int level, int first, int last, const LetterCosts& costs, bool saturating,
                 Tables& t, ProgressMeter* progress, Walk& walk, Placement& placement) const;
  // One fragment back: fragment walk.k - 1's start, and whether fragment walk.k opens its
  // series, from stage walk.k - 1.
  void StepBack(const Tables& t, Walk& walk, Placement& placement) const;

  const SeriesModel& model_;
  const Word& word_;
  int M_;
  int L_;
  std::vector<Stage> stages_;  // stages_[k] for fragment k = 1..M
  int emptyOmegaReports_ = 0;
  bool feasible_ = true;
  int maxWidth_ = 0;
  Layout layout_;
};

}  // namespace tesselo
