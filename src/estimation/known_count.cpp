#include "estimation/known_count.h"

#include <algorithm>
#include <span>
#include <utility>

#include "estimation/cost_columns.h"
#include "estimation/diagnostics.h"
#include "estimation/tables.h"

namespace tesselo {

KnownCountPlacer::KnownCountPlacer(const SeriesModel& model, const Word& word)
    : model_(model), word_(word), M_(model.M), L_(word.length) {
  CheckMemoryBudget(tesselo::TableBytes({Int64{M_} + 1}, sizeof(Stage)));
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
    if (!feasible_) continue;
    s.offset = costCount_;
    costCount_ += Int64{s.Width()} * (s.lastPlace - s.firstPlace + 1);
    maxWidth_ = std::max(maxWidth_, s.Width());
  }
}

Int64 KnownCountPlacer::TableBytes() const {
  if (!feasible_) return 0;
  const Int64 stageCosts = tesselo::TableBytes({costCount_}, sizeof(Cost));
  // The window minima's head and tail, and the minima of two predecessor columns.
  const Int64 sweeps = tesselo::TableBytes({4, maxWidth_}, sizeof(Cost));
  return TotalBytes({stageCosts, sweeps});
}

template <typename Costs>
auto KnownCountPlacer::Column(Costs& costs, int k, int e) const {
  const Stage& s = stages_[k];
  return std::span(costs).subspan(s.offset + Int64{e - s.firstPlace} * s.Width(), s.Width());
}

Placement KnownCountPlacer::Place(const LetterCosts& costs, Tables& t) const {
  for (int i = 0; i < emptyOmegaReports_; ++i) ReportDiagnostic("something wrong with Omega");
  if (!feasible_) return {};
  t.costs.resize(costCount_);
  t.lower.resize(maxWidth_);
  t.same.resize(maxWidth_);
  const Stage& first = stages_[1];
  const std::span<const Cost> firstLetter = costs.Of(word_.letters[1]);
  std::ranges::copy(firstLetter.subspan(first.left, first.Width()), Column(t.costs, 1, 1).begin());
  const bool saturating = ChainsMaySaturate(M_, costs.Largest());
  for (int k = 2; k <= M_; ++k) PlaceFragment(k, costs, saturating, t);

  const Stage& last = stages_[M_];
  const std::span<const Cost> lastColumn = Column(t.costs, M_, L_);
  int lastStart = 0;
  const Cost cost = FirstLeast(lastColumn, lastStart);
  if (cost == kUnreachable) return {};
  Placement placement = Backtrack(last.left + lastStart, t);
  placement.cost = cost;
  return placement;
}

void KnownCountPlacer::PlaceFragment(int k, const LetterCosts& costs, bool saturating,
                                     Tables& t) const {
  const Stage& stage = stages_[k];
  const Stage& previous = stages_[k - 1];
  const int width = stage.Width();
  // For a fragment k in Omega(k), the starts of fragment k - 1 that Gamma allows all lie in
  // Omega(k - 1), and those are the starts T_min..T_max before it there.
  auto sweep = [&](int place, std::vector<Cost>& out) {
    t.window.Reset(Column(t.costs, k - 1, place), previous.left, model_.T_max - model_.T_min + 1);
    t.window.Admit(previous.right);
    t.window.Minima(stage.left - model_.T_max, std::span<Cost>(out).first(width));
  };
  if (stage.firstPlace - 1 >= previous.firstPlace) sweep(stage.firstPlace - 1, t.lower);
  for (int e = stage.firstPlace; e <= stage.lastPlace; ++e) {
    const bool fromLower = e - 1 >= previous.firstPlace;  // a new series can open here
    const bool fromSame = e <= previous.lastPlace;        // the series can go on
    if (fromSame) sweep(e, t.same);
    const std::span<const Cost> letter = costs.Of(word_.letters[e]).subspan(stage.left, width);
    ExtendByLeast(letter, fromLower ? t.lower : t.same, fromSame ? t.same : t.lower,
                  Column(t.costs, k, e), saturating);
    std::swap(t.lower, t.same);  // the minima over place e serve place e + 1
  }
}

Placement KnownCountPlacer::Backtrack(int lastStart, const Tables& t) const {
  Placement placement;
  placement.starts.assign(M_ + 1, 0);
  placement.seriesEnds.assign(L_ + 1, 0);
  placement.starts[M_] = lastStart;
  placement.seriesEnds[L_] = M_;
  for (int k = M_, e = L_, start = lastStart; k > 1; --k) {
    const Stage& previous = stages_[k - 1];
    const int lo = std::max(previous.left, start - model_.T_max);
    const int hi = std::min(previous.right, start - model_.T_min);
    // The least cost, and its start, over the window of place `place` before fragment k.
    auto least = [&](int place, int& arg) {
      const Cost cost =
          FirstLeast(Column(t.costs, k - 1, place).subspan(lo - previous.left, hi - lo + 1), arg);
      arg += lo;
      return cost;
    };
    int lowerStart = 0;
    int sameStart = 0;
    const bool fromLower = e - 1 >= previous.firstPlace;
    const bool fromSame = e <= previous.lastPlace;
    const Cost lower = fromLower ? least(e - 1, lowerStart) : kUnreachable;
    const Cost same = fromSame ? least(e, sameStart) : kUnreachable;
    // Equal costs keep the fragment in the series of the one before it.
    const bool opens = fromLower && (!fromSame || lower < same);
    if (opens) placement.seriesEnds[--e] = k - 1;
    start = opens ? lowerStart : sameStart;
    placement.starts[k - 1] = start;
  }
  return placement;
}

}  // namespace tesselo
