#include "estimation/known_count.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "estimation/cost_columns.h"
#include "estimation/tables.h"

namespace tesselo {
namespace {

// The most checkpoint levels the budget may choose.
constexpr int kMostLevels = 4;

// The full table is kept while it takes at most this share of the memory at hand, and at most
// this much: past that, first touching its memory costs more than computing stages again.
constexpr Int64 kFullTableShare = 8;
constexpr Int64 kFullTableMost = Int64{64} << 20;

}  // namespace

CheckpointSteps StepsFor(int M, int levels) {
  CheckpointSteps steps;
  for (int level = 1; level <= levels; ++level) {
    const double step = std::ceil(std::pow(M, static_cast<double>(level) / (levels + 1)) - 1e-9);
    if (step > 1 && step < M && (steps.empty() || step > steps.back()))
      steps.push_back(static_cast<int>(step));
  }
  return steps;
}

Int64 KnownCountPlacer::StageBytes(const SeriesModel& model) {
  return tesselo::TableBytes({Int64{model.M} + 1}, sizeof(Stage));
}

KnownCountPlacer::KnownCountPlacer(const SeriesModel& model, const Word& word)
    : model_(model), word_(word), M_(model.M), L_(word.length) {
  stages_.resize(std::max(M_, 0) + 1);
  feasible_ = M_ >= 1;
  for (int k = 1; k <= M_; ++k) {
    Stage& s = stages_[k];
    if (!model.Omega(k, s.left, s.right)) {
      // Every stage that looks at fragment k asks for its window: one per letter place up
      // to k, and the final choice once more.
      emptyOmegaReports_ += std::min(k, L_) + (k == M_ ? 1 : 0);
      feasible_ = false;
    }
    s.firstPlace = std::max(1, L_ - (M_ - k));
    s.lastPlace = std::min(k, L_);
    if (s.firstPlace > s.lastPlace) feasible_ = false;
    if (feasible_) maxWidth_ = std::max(maxWidth_, s.Width());
  }
  if (feasible_) layout_ = LayOut({}, true);
}

// The top level keeps stage 1 and the first stage of each of its blocks; a block of a level
// (BlockLength(level) long, the top's being the whole count) keeps the first stage of each
// of its blocks one level down, but its own first, and level 0 keeps all of its stages but
// its first. Each level's table holds what the largest of its blocks keeps, one stage after
// the other. The stages passed through on the way forward are those that the level at work
// does not keep.
KnownCountPlacer::Layout KnownCountPlacer::LayOut(const CheckpointSteps& steps, bool assign) {
  const int levels = static_cast<int>(steps.size());
  Layout layout{steps, std::vector<Int64>(levels + 1, 0), 0, M_};
  std::vector<Int64> filled(levels + 1, 0);
  std::vector<int> blockOf(levels + 1, 0);  // the first stage of the block being filled
  std::vector<Int64> startingBlocks(levels + 1, 0);
  for (int k = 1; k <= M_; ++k) {
    // From the top down: the level that keeps stage k, and the first stage of its block there.
    int level = levels;
    int first = 1;
    int rest = k - 1;
    while (level > 0 && rest % steps[level - 1] != 0) {
      first += rest / steps[level - 1] * steps[level - 1];
      rest %= steps[level - 1];
      --level;
    }
    if (blockOf[level] != first) {
      blockOf[level] = first;
      filled[level] = 0;
    }
    Stage& s = stages_[k];
    if (assign) {
      s.level = level;
      s.offset = filled[level];
    }
    filled[level] += s.Size();
    layout.levels[level] = std::max(layout.levels[level], filled[level]);
    if (level < levels) layout.passing = std::max(layout.passing, s.Size());
    // Stage k starts a block on every level below its own.
    for (int below = 0; below < level; ++below) ++startingBlocks[below];
  }
  // Each level's blocks are computed once more, but their first stages.
  for (int level = 0; level < levels; ++level) layout.work += M_ - startingBlocks[level];
  return layout;
}

Int64 KnownCountPlacer::BytesOf(const Layout& layout) const {
  Int64 kept = 0;
  for (const Int64 level : layout.levels)
    kept = TotalBytes({kept, HeldBytes(tesselo::TableBytes({level}, sizeof(Cost)))});
  const Int64 passing =
      tesselo::TableBytes({2}, HeldBytes(tesselo::TableBytes({layout.passing}, sizeof(Cost))));
  const Int64 where = tesselo::TableBytes({Int64{M_} + 1}, sizeof(Cost*));
  // The window minima's head and tail, and the minima of two predecessor columns.
  const Int64 sweeps = tesselo::TableBytes({4, maxWidth_}, sizeof(Cost));
  return TotalBytes({kept, passing, where, sweeps});
}

void KnownCountPlacer::FitTables(Int64 bytes, const CheckpointChoice& choice) {
  if (!feasible_) return;
  if (choice) {
    layout_ = LayOut(choice(M_), true);
    return;
  }
  const Layout full = LayOut({}, false);
  if (BytesOf(full) <= std::min(bytes / kFullTableShare, kFullTableMost)) {
    layout_ = LayOut({}, true);
    return;
  }
  CheckpointSteps chosen;
  for (int levels = 1; levels <= kMostLevels; ++levels) {
    chosen = StepsFor(M_, levels);
    if (BytesOf(LayOut(chosen, false)) <= bytes) break;
  }
  layout_ = LayOut(chosen, true);
}

Int64 KnownCountPlacer::TableBytes() const { return feasible_ ? BytesOf(layout_) : 0; }

Int64 KnownCountPlacer::Work() const { return feasible_ ? layout_.work : 0; }

int KnownCountPlacer::BlockLength(int level) const { return layout_.steps[level]; }

std::span<const Cost> KnownCountPlacer::Column(const Tables& t, int k, int e) const {
  const Stage& s = stages_[k];
  return {t.at[k] + Int64{e - s.firstPlace} * s.Width(), static_cast<std::size_t>(s.Width())};
}

Placement KnownCountPlacer::Place(const LetterCosts& costs, Tables& t,
                                  ProgressMeter* progress) const {
  if (!feasible_) return {};
  t.kept.resize(layout_.levels.size());
  for (std::size_t level = 0; level < layout_.levels.size(); ++level)
    t.kept[level].resize(layout_.levels[level]);
  for (CostTable& stage : t.passing) stage.resize(layout_.passing);
  t.at.assign(M_ + 1, nullptr);
  t.lower.resize(maxWidth_);
  t.same.resize(maxWidth_);

  const Stage& first = stages_[1];
  t.at[1] = t.kept[first.level].data() + first.offset;
  std::ranges::copy(costs.Of(word_.letters[1]).subspan(first.left, first.Width()), t.at[1]);
  if (progress) progress->Add(1);
  const bool saturating = ChainsMaySaturate(M_, costs.Largest());
  Forward(Levels(), 1, M_, costs, saturating, t, progress);

  int lastStart = 0;
  const Cost cost = FirstLeast(Column(t, M_, L_), lastStart);
  if (cost == kUnreachable) return {};
  Placement placement;
  placement.cost = cost;
  placement.starts.assign(M_ + 1, 0);
  placement.seriesEnds.assign(L_ + 1, 0);
  Walk walk{M_, L_, stages_[M_].left + lastStart};
  placement.starts[M_] = walk.start;
  placement.seriesEnds[L_] = M_;
  if (Levels() == 0) {
    while (walk.k > 1) StepBack(t, walk, placement);
  } else {
    // The top's blocks, the last first.
    const int length = BlockLength(Levels() - 1);
    for (int block = (M_ - 1) / length; block >= 0; --block) {
      const int firstStage = 1 + block * length;
      WalkBlock(Levels() - 1, firstStage, std::min(M_, firstStage + length - 1), costs, saturating,
                t, progress, walk, placement);
    }
  }
  return placement;
}

void KnownCountPlacer::Forward(int level, int first, int last, const LetterCosts& costs,
                               bool saturating, Tables& t, ProgressMeter* progress) const {
  for (int k = first + 1; k <= last; ++k) {
    const Stage& s = stages_[k];
    t.at[k] = s.level == level ? t.kept[level].data() + s.offset : t.passing[k % 2].data();
    PlaceFragment(k, costs, saturating, t);
    if (progress) progress->Add(1);
  }
}

void KnownCountPlacer::WalkBlock(int level, int first, int last, const LetterCosts& costs,
                                 bool saturating, Tables& t, ProgressMeter* progress, Walk& walk,
                                 Placement& placement) const {
  Forward(level, first, last, costs, saturating, t, progress);
  if (level == 0) {
    while (walk.k > first) StepBack(t, walk, placement);
    return;
  }
  const int length = BlockLength(level - 1);
  for (int block = (last - first) / length; block >= 0; --block) {
    const int firstStage = first + block * length;
    WalkBlock(level - 1, firstStage, std::min(last, firstStage + length - 1), costs, saturating, t,
              progress, walk, placement);
  }
}

void KnownCountPlacer::PlaceFragment(int k, const LetterCosts& costs, bool saturating,
                                     Tables& t) const {
  const Stage& stage = stages_[k];
  const Stage& previous = stages_[k - 1];
  const int width = stage.Width();
  // For a fragment k in Omega(k), the starts of fragment k - 1 that Gamma allows all lie in
  // Omega(k - 1), and those are the starts T_min..T_max before it there.
  auto sweep = [&](int place, std::vector<Cost>& out) {
    t.window.Reset(Column(t, k - 1, place), previous.left, model_.T_max - model_.T_min + 1);
    t.window.Admit(previous.right);
    t.window.Minima(stage.left - model_.T_max, std::span<Cost>(out).first(width));
  };
  if (stage.firstPlace - 1 >= previous.firstPlace) sweep(stage.firstPlace - 1, t.lower);
  for (int e = stage.firstPlace; e <= stage.lastPlace; ++e) {
    const bool fromLower = e - 1 >= previous.firstPlace;  // a new series can open here
    const bool fromSame = e <= previous.lastPlace;        // the series can go on
    if (fromSame) sweep(e, t.same);
    const std::span<const Cost> letter = costs.Of(word_.letters[e]).subspan(stage.left, width);
    const std::span<Cost> out(t.at[k] + Int64{e - stage.firstPlace} * width,
                              static_cast<std::size_t>(width));
    ExtendByLeast(letter, fromLower ? t.lower : t.same, fromSame ? t.same : t.lower, out,
                  saturating);
    std::swap(t.lower, t.same);  // the minima over place e serve place e + 1
  }
}

void KnownCountPlacer::StepBack(const Tables& t, Walk& walk, Placement& placement) const {
  const int k = walk.k;
  const Stage& previous = stages_[k - 1];
  const int lo = std::max(previous.left, walk.start - model_.T_max);
  const int hi = std::min(previous.right, walk.start - model_.T_min);
  // The least cost, and its start, over the window of place `place` before fragment k.
  auto least = [&](int place, int& arg) {
    const Cost cost =
        FirstLeast(Column(t, k - 1, place).subspan(lo - previous.left, hi - lo + 1), arg);
    arg += lo;
    return cost;
  };
  int lowerStart = 0;
  int sameStart = 0;
  const bool fromLower = walk.e - 1 >= previous.firstPlace;
  const bool fromSame = walk.e <= previous.lastPlace;
  const Cost lower = fromLower ? least(walk.e - 1, lowerStart) : kUnreachable;
  const Cost same = fromSame ? least(walk.e, sameStart) : kUnreachable;
  // Equal costs keep the fragment in the series of the one before it.
  const bool opens = fromLower && (!fromSame || lower < same);
  if (opens) placement.seriesEnds[--walk.e] = k - 1;
  walk.start = opens ? lowerStart : sameStart;
  walk.k = k - 1;
  placement.starts[walk.k] = walk.start;
}

}  // namespace tesselo
