#include "estimation/segmenter.h"

#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "estimation/cost_columns.h"
#include "estimation/letter_costs.h"
#include "estimation/memory_budget.h"
#include "estimation/progress.h"
#include "estimation/tables.h"
#include "estimation/window_minima.h"
#include "estimation/worker_threads.h"

namespace tesselo {
namespace {

// Starts between two counts of the progress (and checks of the stop).
constexpr int kStartsAReport = 1 << 16;

// Starts of the letters' costs filled at a time: while one thread runs the programme over the
// blocks filled, the others fill the blocks after them.
constexpr int kStartsABlock = 1 << 15;

Cost Energy(const Sequence& letter, int q) {
  Cost energy = 0;
  for (int j = 0; j < q; ++j) energy += Cost{letter.samples[j]} * letter.samples[j];
  return energy;
}

// A letter cost with the gain that gives it.
struct GainedCost {
  Cost cost = 0;
  int index = 0;
};

// The gain of the grid whose cost k^2 E - k D (2 C) is least for a letter of energy E whose
// plain cost E - 2 C is `plain` (the cost in units of 1 / D^2 of a gain k / D), the lowest gain
// of equal costs. The cost is convex in k: the nearest gains to the real optimum D C / E are
// the candidates, the estimate of their index a step wide either way.
GainedCost BestGain(const GainGrid& grid, Cost energy, Cost plain) {
  const Cost twiceCorrelation = energy - plain;
  auto cost = [&](int i) {
    const Cost k = grid.Numerator(i);
    return k * k * energy - k * grid.denominator * twiceCorrelation;
  };
  int around = 0;
  if (energy > 0) {
    const double optimum = static_cast<double>(grid.denominator) *
                           static_cast<double>(twiceCorrelation) /
                           (2.0 * static_cast<double>(energy));
    const double index =
        std::floor((optimum - static_cast<double>(grid.first)) / static_cast<double>(grid.step));
    around = static_cast<int>(std::clamp(index, -1.0, static_cast<double>(grid.count)));
  }
  GainedCost best{cost(std::clamp(around - 1, 0, grid.count - 1)),
                  std::clamp(around - 1, 0, grid.count - 1)};
  for (int i = std::max(around, 0); i <= std::min(around + 2, grid.count - 1); ++i)
    if (const Cost c = cost(i); c < best.cost) best = {c, i};
  return best;
}

// The windows of least costs the letters look back through: the letters of `sources`, over
// T_min..T_max before a start.
struct FeedKey {
  std::vector<int> sources;  // columns
  int T_min = 0;
  int T_max = 0;
  auto operator<=>(const FeedKey&) const = default;
};

class Segmenter {
 public:
  explicit Segmenter(const GrammarProgramme& programme);

  Int64 TableBytes() const;
  GrammarPlacement Place(const EstimationSettings& settings);

 private:
  struct Feed {
    FeedKey key;
    int unionColumn = -1;  // of unions_, or -1 for a single source's own column
    WindowMinima window;
    std::vector<Cost> minima;  // of one chunk of starts
  };

  void TakeArcs();
  int FeedOf(FeedKey key);
  void AllocateCosts();
  bool FillNextBlock();
  void AwaitFilled(int end);
  bool Saturating() const;
  void FillChunk(int c, int n, bool saturating);
  void Forward(const EstimationSettings& settings);
  std::optional<std::pair<int, int>> LastFragment() const;
  Cost LetterCost(int column, int p, int& gainIndex) const;
  GrammarPlacement Backtrack(int column, int p) const;
  std::optional<std::pair<int, int>> Predecessor(int column, int p, Cost least) const;

  const GrammarProgramme& programme_;
  const Alphabet& alphabet_;
  int q_ = 0;
  int B_ = -1;
  int chunk_ = 1;
  std::vector<int> letters_;                   // the letters of the grammar, by column
  std::vector<int> columnOf_;                  // by letter; -1 for letters not in the grammar
  std::vector<char> begins_;                   // by column
  std::vector<char> ends_;                     // by column
  std::vector<std::vector<GrammarArc>> into_;  // by column: the arcs into its letter
  std::vector<std::vector<int>> feedsInto_;    // by column
  std::vector<Feed> feeds_;
  std::vector<std::vector<int>> unionSources_;
  std::vector<CostTable> costs_;   // by column: the letter cost, then the least cost of a
                                   // sequence ending there
  std::vector<CostTable> unions_;  // least of several columns, start by start
  std::vector<Cost> energies_;     // by column
  std::vector<Cost> least_;        // one chunk's work
  std::vector<Cost> letter_;
  // The blocks of letter costs: claimed by the thread that fills them, filled, and seen filled by
  // the programme's thread, which fills them itself when no other thread has claimed them.
  int blocks_ = 0;
  std::atomic<int> nextBlock_{0};
  std::unique_ptr<std::atomic<bool>[]> filled_;
  int awaited_ = 0;  // the blocks before it are filled
  std::atomic<bool> abandoned_{false};
};

Segmenter::Segmenter(const GrammarProgramme& programme)
    : programme_(programme),
      alphabet_(*programme.alphabet),
      q_(programme.alphabet->letterLength),
      B_(static_cast<int>(programme.observation.size()) - q_),
      columnOf_(programme.alphabet->letters.size(), -1) {
  auto column = [&](int letter) {
    if (columnOf_[letter] < 0) {
      columnOf_[letter] = static_cast<int>(letters_.size());
      letters_.push_back(letter);
    }
    return columnOf_[letter];
  };
  std::vector<int> used;
  for (const int l : programme.beginning) used.push_back(l);
  for (const int l : programme.ending) used.push_back(l);
  for (const GrammarArc& arc : programme.arcs) used.insert(used.end(), {arc.from, arc.to});
  std::ranges::sort(used);
  for (const int l : used) column(l);
  const std::size_t n = letters_.size();
  begins_.assign(n, 0);
  ends_.assign(n, 0);
  for (const int l : programme.beginning) begins_[columnOf_[l]] = 1;
  for (const int l : programme.ending) ends_[columnOf_[l]] = 1;
  for (const int l : letters_) energies_.push_back(Energy(alphabet_.letters[l], q_));
  TakeArcs();
}

void Segmenter::TakeArcs() {
  into_.resize(letters_.size());
  feedsInto_.resize(letters_.size());
  chunk_ = std::numeric_limits<int>::max();
  for (const GrammarArc& arc : programme_.arcs) {
    into_[columnOf_[arc.to]].push_back(arc);
    chunk_ = std::min(chunk_, arc.T_min);
  }
  chunk_ = std::max(chunk_ == std::numeric_limits<int>::max() ? 1 : chunk_, 1);
  // The letters leading into a letter by the same distances share a window.
  for (std::size_t a = 0; a < letters_.size(); ++a) {
    std::map<std::pair<int, int>, std::vector<int>> byDistance;
    for (const GrammarArc& arc : into_[a])
      byDistance[{arc.T_min, arc.T_max}].push_back(columnOf_[arc.from]);
    for (auto& [distance, sources] : byDistance) {
      std::ranges::sort(sources);
      sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
      feedsInto_[a].push_back(FeedOf({std::move(sources), distance.first, distance.second}));
    }
  }
}

int Segmenter::FeedOf(FeedKey key) {
  for (std::size_t f = 0; f < feeds_.size(); ++f)
    if (feeds_[f].key == key) return static_cast<int>(f);
  Feed feed;
  if (key.sources.size() > 1) {
    const auto known = std::ranges::find(unionSources_, key.sources);
    feed.unionColumn = static_cast<int>(known - unionSources_.begin());
    if (known == unionSources_.end()) unionSources_.push_back(key.sources);
  }
  feed.key = std::move(key);
  feeds_.push_back(std::move(feed));
  return static_cast<int>(feeds_.size()) - 1;
}

Int64 Segmenter::TableBytes() const {
  if (B_ < 0) return 0;
  const Int64 column = HeldBytes(tesselo::TableBytes({Int64{B_} + 1}, sizeof(Cost)));
  const Int64 letterColumns = LetterCosts::Bytes(B_ + q_, q_, static_cast<Int64>(letters_.size()));
  const Int64 unionColumns =
      tesselo::TableBytes({static_cast<Int64>(unionSources_.size())}, column);
  // Each window keeps two minima an entry.
  const Int64 windows =
      tesselo::TableBytes({static_cast<Int64>(feeds_.size()), 2, Int64{B_} + 1}, sizeof(Cost));
  return TotalBytes({letterColumns, unionColumns, windows});
}

void Segmenter::AllocateCosts() {
  const int starts = B_ + 1;
  costs_.resize(letters_.size());
  for (CostTable& column : costs_) column.resize(starts);  // written block by block
  blocks_ = (starts + kStartsABlock - 1) / kStartsABlock;
  filled_ = std::make_unique<std::atomic<bool>[]>(blocks_);
}

// Fills the first block nobody has claimed: every letter's costs at its starts, each with its
// best gain. False when every block is claimed.
bool Segmenter::FillNextBlock() {
  const int block = nextBlock_.fetch_add(1, std::memory_order_relaxed);
  if (block >= blocks_) return false;
  const std::size_t first = static_cast<std::size_t>(block) * kStartsABlock;
  const std::size_t n = std::min<std::size_t>(kStartsABlock, B_ + 1 - first);
  const bool gained = programme_.gains != GainGrid{};
  for (std::size_t a = 0; a < letters_.size(); ++a) {
    const std::span<Cost> piece = std::span(costs_[a]).subspan(first, n);
    FillLetterCosts(alphabet_.letters[letters_[a]], programme_.observation, q_, first, piece);
    if (gained)
      for (Cost& cost : piece) cost = BestGain(programme_.gains, energies_[a], cost).cost;
  }
  filled_[block].store(true, std::memory_order_release);
  return true;
}

// Returns once the letters' costs at the starts before `end` are filled.
void Segmenter::AwaitFilled(int end) {
  for (; awaited_ < blocks_ && Int64{awaited_} * kStartsABlock < end; ++awaited_)
    while (!filled_[awaited_].load(std::memory_order_acquire))
      if (!FillNextBlock()) std::this_thread::yield();
}

// Whether a chain of fragments may come near the ends of the 64-bit range: no fragment's cost
// exceeds q (k W + D X)^2 in magnitude, for the greatest gain k / D and the greatest magnitudes
// W of the letters' samples and X of the observation's.
bool Segmenter::Saturating() const {
  Cost X = 0;
  for (const int x : programme_.observation) X = std::max(X, std::abs(Cost{x}));
  const GainGrid& g = programme_.gains;
  Cost kW = 0;
  Cost DX = 0;
  Cost sum = 0;
  Cost largest = 0;
  if (__builtin_mul_overflow(g.LastNumerator(), Cost{alphabet_.maxAmplitude}, &kW) ||
      __builtin_mul_overflow(g.denominator, X, &DX) || __builtin_add_overflow(kW, DX, &sum) ||
      __builtin_mul_overflow(sum, sum, &largest) || __builtin_mul_overflow(largest, q_, &largest))
    return true;
  return ChainsMaySaturate(Int64{B_} / chunk_ + 1, largest);
}

// Starts c..c + n - 1 of every letter, from the windows over the starts before c.
void Segmenter::FillChunk(int c, int n, bool saturating) {
  for (Feed& feed : feeds_) feed.window.Minima(c - feed.key.T_max, std::span(feed.minima).first(n));
  const std::span<Cost> least = std::span(least_).first(n);
  const std::span<Cost> letter = std::span(letter_).first(n);
  for (std::size_t a = 0; a < letters_.size(); ++a) {
    std::ranges::fill(least, kUnreachable);
    for (const int f : feedsInto_[a]) LeastOfPairs(least, feeds_[f].minima, least);
    // A letter that may begin begins the sequence when every predecessor costs more than 0.
    if (begins_[a])
      for (int i = 0; i < n && c + i <= programme_.A_plus; ++i)
        least[i] = std::min(least[i], Cost{0});
    const std::span<Cost> column = std::span(costs_[a]).subspan(c, n);
    std::ranges::copy(column, letter.begin());
    ExtendByLeast(letter, least, least, column, saturating);
  }
  for (std::size_t u = 0; u < unions_.size(); ++u) {
    const std::span<Cost> out = std::span(unions_[u]).subspan(c, n);
    const std::vector<int>& sources = unionSources_[u];
    LeastOfPairs(std::span(costs_[sources[0]]).subspan(c, n),
                 std::span(costs_[sources[1]]).subspan(c, n), out);
    for (std::size_t s = 2; s < sources.size(); ++s)
      LeastOfPairs(out, std::span(costs_[sources[s]]).subspan(c, n), out);
  }
  for (Feed& feed : feeds_) feed.window.Admit(c + n - 1);
}

void Segmenter::Forward(const EstimationSettings& settings) {
  const int starts = B_ + 1;
  unions_.resize(unionSources_.size());
  for (CostTable& column : unions_) column.resize(starts);
  for (Feed& feed : feeds_) {
    const CostTable& column =
        feed.unionColumn >= 0 ? unions_[feed.unionColumn] : costs_[feed.key.sources[0]];
    feed.window.Reset(column, 0, feed.key.T_max - feed.key.T_min + 1);
    feed.minima.resize(chunk_);
  }
  least_.resize(chunk_);
  letter_.resize(chunk_);
  const bool saturating = Saturating();
  std::optional<ProgressMeter> meter;
  if (settings.progress || settings.stop)
    meter.emplace(starts, ProgressUnit::kSamples, settings.progress, settings.stop);
  int reported = 0;
  for (int c = 0; c < starts; c += chunk_) {
    const int n = std::min(chunk_, starts - c);
    AwaitFilled(c + n);
    FillChunk(c, n, saturating);
    if (meter && (c + n - reported >= kStartsAReport || c + n == starts)) {
      meter->Add(c + n - reported);
      reported = c + n;
    }
  }
}

std::optional<std::pair<int, int>> Segmenter::LastFragment() const {
  const int lo = std::max(programme_.B_minus, 0);
  if (lo > B_) return std::nullopt;
  std::optional<std::pair<int, int>> last;  // column, start
  Cost best = kUnreachable;
  for (std::size_t a = 0; a < letters_.size(); ++a) {
    if (!ends_[a]) continue;
    int at = 0;
    const Cost cost = FirstLeast(std::span(costs_[a]).subspan(lo), at);
    if (cost == kUnreachable) continue;
    if (!last || cost < best || (cost == best && lo + at < last->second)) {
      best = cost;
      last = std::pair(static_cast<int>(a), lo + at);
    }
  }
  return last;
}

Cost Segmenter::LetterCost(int column, int p, int& gainIndex) const {
  const Sequence& letter = alphabet_.letters[letters_[column]];
  Cost plain = energies_[column];
  for (int j = 0; j < q_; ++j) plain -= 2 * Cost{letter.samples[j]} * programme_.observation[p + j];
  const GainedCost gained = BestGain(programme_.gains, energies_[column], plain);
  gainIndex = gained.index;
  return gained.cost;
}

// The fragment before the one of `column` at p, whose cost is `least`: one that opens the
// series (the earliest start, then the lowest letter) before one of the same letter (the
// earliest start); none when the fragment begins the sequence.
std::optional<std::pair<int, int>> Segmenter::Predecessor(int column, int p, Cost least) const {
  std::optional<std::pair<int, int>> opening;  // start, column
  std::optional<int> going;
  for (const GrammarArc& arc : into_[column]) {
    const int from = columnOf_[arc.from];
    const int lo = std::max(p - arc.T_max, 0);
    const int hi = p - arc.T_min;
    const CostTable& costs = costs_[from];
    for (int s = lo; s <= hi; ++s) {
      if (costs[s] != least) continue;
      if (from != column && (!opening || std::pair(s, from) < *opening))
        opening = std::pair(s, from);
      if (from == column && (!going || s < *going)) going = s;
      break;
    }
  }
  if (opening) return std::pair(opening->second, opening->first);
  if (going) return std::pair(column, *going);
  return std::nullopt;
}

GrammarPlacement Segmenter::Backtrack(int column, int p) const {
  GrammarPlacement placement;
  placement.found = true;
  placement.cost = costs_[column][p];
  for (;;) {
    int gainIndex = 0;
    const Cost cost = LetterCost(column, p, gainIndex);
    placement.starts.push_back(p);
    placement.letters.push_back(letters_[column]);
    placement.gainIndices.push_back(gainIndex);
    placement.costs.push_back(cost);
    const auto before = Predecessor(column, p, costs_[column][p] - cost);
    if (!before) break;
    std::tie(column, p) = *before;
  }
  for (auto* list : {&placement.starts, &placement.letters, &placement.gainIndices})
    std::ranges::reverse(*list);
  std::ranges::reverse(placement.costs);
  return placement;
}

GrammarPlacement Segmenter::Place(const EstimationSettings& settings) {
  if (B_ < 0 || letters_.empty()) return {};
  AllocateCosts();
  tbb::task_group fillers;
  for (int f = 1; f < settings.workers; ++f)
    fillers.run([this] {
      while (!abandoned_.load(std::memory_order_relaxed) && FillNextBlock()) {
      }
    });
  try {
    Forward(settings);
  } catch (...) {
    abandoned_ = true;
    fillers.wait();
    throw;
  }
  fillers.wait();
  const auto last = LastFragment();
  if (!last) return {};
  return Backtrack(last->first, last->second);
}

}  // namespace

GrammarPlacement PlaceByGrammar(const GrammarProgramme& programme,
                                const EstimationSettings& settings) {
  const Int64 budget = EstimationMemoryBudget(settings.memoryLimit);
  Segmenter segmenter(programme);
  CheckMemoryBudget(segmenter.TableBytes(), budget);
  GrammarPlacement placement;
  WithWorkers(settings.workers, [&] {
    try {
      placement = segmenter.Place(settings);
    } catch (const std::bad_alloc&) {
      throw EstimationMemoryError({0, budget});
    }
  });
  return placement;
}

}  // namespace tesselo
