#include "estimation/pattern_division.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "estimation/cost_columns.h"
#include "estimation/tables.h"

namespace tesselo {

PatternDivider::PatternDivider(const SeriesModel& model, const Word& word)
    : model_(model),
      word_(word),
      L_(word.length),
      feasible_(L_ >= 1 && L_ <= model.M_max && model.B >= 0 && model.B < model.N &&
                model.T_min >= 1) {
  if (!feasible_) return;
  places_.resize(L_ + 1);
  for (int e = 1; e <= L_; ++e) {
    int left = 0;
    int right = 0;
    model.OmegaFree(e, left, right);
    // A fragment past `last` leaves too little room for the places after it, and no
    // fragment that has that room looks back at it.
    const Int64 last = model.B - Int64{L_ - e} * model.T_min;
    places_[e] = {std::max(left, 0), static_cast<int>(std::max<Int64>(last, -1)), costCount_};
    costCount_ += places_[e].Size();
    longestPlace_ = std::max(longestPlace_, places_[e].Size());
  }
  chunk_ = model.T_min;
}

Int64 PatternDivider::Work() const { return feasible_ ? 1 : 0; }

Int64 PatternDivider::TableBytes() const {
  if (!feasible_) return 0;
  const Int64 placeCosts = HeldBytes(tesselo::TableBytes({costCount_}, sizeof(Cost)));
  // The heads and tails of two places' window minima.
  const Int64 windows = tesselo::TableBytes({4, longestPlace_}, sizeof(Cost));
  const Int64 stretches = tesselo::TableBytes({3, chunk_}, sizeof(Cost));
  return TotalBytes({placeCosts, windows, stretches});
}

template <typename Costs>
auto PatternDivider::Column(Costs& costs, int e) const {
  return std::span(costs).subspan(places_[e].offset, places_[e].Size());
}

// The least cost, and its start, of a fragment of place e that can come just before a
// fragment at p: T_min..T_max before it, from the least start of the place (GammaFree).
Cost PatternDivider::LeastBefore(const Tables& t, int e, int p, int& arg) const {
  const int lo = std::max(places_[e].least, p - model_.T_max);
  const int hi = std::min(places_[e].last, p - model_.T_min);
  arg = -1;
  if (lo > hi) return kUnreachable;
  const Cost cost = FirstLeast(Column(t.costs, e).subspan(lo - places_[e].least, hi - lo + 1), arg);
  arg += lo;
  return cost;
}

// Fills the costs of place e at starts lo..hi, a chunk at a time: every window of a chunk
// ends before it. `operands(c, n)` gives, for the n starts from c, the two columns whose
// least, added to the letter cost, makes each start's cost.
template <typename Operands>
void PatternDivider::FillStarts(int e, int lo, int hi, std::span<const Cost> letter,
                                bool saturating, Tables& t, Operands operands) const {
  const int least = places_[e].least;
  const int last = std::min(hi, places_[e].last);
  const std::span<Cost> column = Column(t.costs, e);
  for (int c = std::max(lo, least); c <= last; c += chunk_) {
    const int n = std::min(chunk_, last - c + 1);
    t.going.Admit(c - 1);
    const auto [a, b] = operands(c, n);
    ExtendByLeast(letter.subspan(c, n), a, b, column.subspan(c - least, n), saturating);
  }
}

void PatternDivider::FillFirstPlace(std::span<const Cost> letter, bool saturating,
                                    Tables& t) const {
  const SeriesModel& m = model_;
  const std::span<Cost> column = Column(t.costs, 1);
  std::ranges::fill(column, kUnreachable);  // starts that no range below covers
  t.going.Reset(column, places_[1].least, m.T_max - m.T_min + 1);
  auto zeros = [&](int n) { return std::span<const Cost>(t.zeros).first(n); };
  auto chains = [&](int c, int n) {
    const std::span<Cost> out = std::span(t.goingMinima).first(n);
    t.going.Minima(c - m.T_max, out);
    return std::span<const Cost>(out);
  };
  int lo = 0;
  int hi = 0;
  // A fragment at a first-only start begins the chain.
  if (m.FirstOnlyRange(lo, hi))
    FillStarts(1, lo, hi, letter, saturating, t,
               [&](int, int n) { return std::pair(zeros(n), zeros(n)); });
  // At a first-or-later start it continues the cheapest chain when that costs at most 0.
  if (m.FirstOrSecondRange(lo, hi))
    FillStarts(1, lo, hi, letter, saturating, t,
               [&](int c, int n) { return std::pair(chains(c, n), zeros(n)); });
  // At a later-only start it continues the cheapest chain.
  if (m.SecondOnlyRange(lo, hi))
    FillStarts(1, lo, hi, letter, saturating, t, [&](int c, int n) {
      const std::span<const Cost> least = chains(c, n);
      return std::pair(least, least);
    });
}

void PatternDivider::FillPlace(int e, std::span<const Cost> letter, bool saturating,
                               Tables& t) const {
  const SeriesModel& m = model_;
  t.going.Reset(Column(t.costs, e), places_[e].least, m.T_max - m.T_min + 1);
  // A fragment opens its series after one of place e - 1, or goes on after one of place e.
  FillStarts(e, places_[e].least, places_[e].last, letter, saturating, t, [&](int c, int n) {
    const std::span<Cost> opening = std::span(t.openingMinima).first(n);
    const std::span<Cost> going = std::span(t.goingMinima).first(n);
    t.opening.Minima(c - m.T_max, opening);
    t.going.Minima(c - m.T_max, going);
    return std::pair(std::span<const Cost>(opening), std::span<const Cost>(going));
  });
}

Placement PatternDivider::Place(const LetterCosts& costs, Tables& t,
                                ProgressMeter* progress) const {
  if (!feasible_) return {};
  const SeriesModel& m = model_;
  t.costs.resize(costCount_);
  t.zeros.assign(chunk_, 0);
  t.openingMinima.resize(chunk_);
  t.goingMinima.resize(chunk_);
  const bool saturating = ChainsMaySaturate(Int64{m.B} + 1, costs.Largest());
  FillFirstPlace(costs.Of(word_.letters[1]), saturating, t);
  for (int e = 2; e <= L_; ++e) {
    std::swap(t.opening, t.going);  // the place just filled, complete, precedes place e
    t.opening.Admit(places_[e - 1].last);
    FillPlace(e, costs.Of(word_.letters[e]), saturating, t);
  }
  if (progress) progress->Add(Work());
  // Starts below the least of place L hold no cost.
  const int lo = std::max({m.B_minus, places_[L_].least, 0});
  if (lo > m.B) return {};
  int lastStart = 0;
  const Cost cost = FirstLeast(Column(t.costs, L_).subspan(lo - places_[L_].least), lastStart);
  if (cost == kUnreachable) return {};
  Placement placement = Backtrack(lo + lastStart, costs, t);
  placement.cost = cost;
  return placement;
}

Placement PatternDivider::Backtrack(int lastStart, const LetterCosts& costs,
                                    const Tables& t) const {
  const SeriesModel& m = model_;
  int lo = 0;
  int hi = 0;
  auto within = [&](bool found, int p) { return found && p >= lo && p <= hi; };
  // Walking back, every step either lowers the letter place or moves to an earlier start,
  // so the walk ends, at the first fragment.
  std::vector<int> reverseStarts;
  std::vector<int> fragmentsOfPlace(L_ + 1, 0);
  for (int p = lastStart, e = L_;;) {
    reverseStarts.push_back(p);
    ++fragmentsOfPlace[e];
    int before = -1;
    if (e >= 2) {
      const Cost letter = costs.Of(word_.letters[e])[p];
      int going = -1;
      const Cost opening = Extend(letter, LeastBefore(t, e - 1, p, before));
      // Equal costs keep the new series.
      if (Extend(letter, LeastBefore(t, e, p, going)) < opening)
        before = going;
      else
        --e;
    } else {
      if (within(m.FirstOnlyRange(lo, hi), p)) break;
      const Cost chain = LeastBefore(t, 1, p, before);
      // A chain costing exactly 0 is continued.
      if (within(m.FirstOrSecondRange(lo, hi), p) && chain > 0) break;
    }
    assert(before >= 0 && before < p);
    p = before;
  }
  Placement placement;
  placement.starts.assign(reverseStarts.rbegin(), reverseStarts.rend());
  placement.starts.insert(placement.starts.begin(), 0);
  placement.seriesEnds.assign(L_ + 1, 0);
  placement.seriesEnds[L_] = placement.Count();
  for (int e = L_; e >= 2; --e)
    placement.seriesEnds[e - 1] = placement.seriesEnds[e] - fragmentsOfPlace[e];
  return placement;
}

}  // namespace tesselo
