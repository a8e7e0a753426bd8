#pragma once
#include <algorithm>
#include <span>
#include <vector>

#include "estimation/letter_costs.h"
#include "estimation/placement.h"
#include "estimation/progress.h"
#include "estimation/tables.h"
#include "estimation/window_minima.h"
#include "model/series_model.h"

namespace tesselo {

// Places a word when the number of fragments is not known: chooses the number together with
// the starts and the division into series, at admissible starts only, so that the sum of
// letter costs is least. A first-letter fragment begins a new chain when every chain that
// could lead to it costs more than 0. Among equal costs it takes the lowest starts, and
// prefers opening the fragment's series to continuing it.
//
// Only costs are kept, one column of starts per letter place: the fragment before each one
// of the best placement, and how it links, are found again by scanning its windows once
// the last fragment is chosen.
//
// No start is tested for admissibility, since the test would change no result. A fragment
// holds a cost only at the end of a chain from the first-start window, so its start is
// reached from there; and a start that leads on to the last-start window can also be led
// to from every start in the window before it. The fragments of a placement that ends in
// the last-start window, and every fragment in their windows that holds a cost, thus lie
// at admissible starts, and their costs come out as with the test.
class PatternDivider {
 public:
  // What progress counts: words placed.
  static constexpr ProgressUnit kProgressUnit = ProgressUnit::kWords;

  // The programme's working memory, kept from one word to the next.
  struct Tables {
    CostTable costs;                  // every letter place's costs, start by start
    WindowMinima opening;             // over the previous letter place
    WindowMinima going;               // over the current one, as it is filled
    std::vector<Cost> openingMinima;  // for one stretch of starts
    std::vector<Cost> goingMinima;
    std::vector<Cost> zeros;
  };

  PatternDivider(const SeriesModel& model, const Word& word);

  // The memory the programme's tables take, in bytes.
  Int64 TableBytes() const;

  // The work Place does: the word, when it can be placed at all.
  Int64 Work() const;

  // The best placement; not found when no chain of admissible starts carries the word. The
  // word is counted on `progress` when given, once its costs are filled.
  Placement Place(const LetterCosts& costs, Tables& tables, ProgressMeter* progress) const;

 private:
  // The starts a fragment of a letter place can have: from the least one (OmegaFree) to
  // the last that leaves T_min for each later place before B.
  struct LetterPlace {
    int least = 0;
    int last = -1;
    Int64 offset = 0;  // where the place's costs begin in the cost table
    int Size() const { return std::max(last - least + 1, 0); }
  };

  template <typename Costs>
  auto Column(Costs& costs, int e) const;
  Cost LeastBefore(const Tables& t, int e, int p, int& arg) const;
  template <typename Operands>
  void FillStarts(int e, int lo, int hi, std::span<const Cost> letter, bool saturating, Tables& t,
                  Operands operands) const;
  void FillPlace(int e, std::span<const Cost> letter, bool saturating, Tables& t) const;
  void FillFirstPlace(std::span<const Cost> letter, bool saturating, Tables& t) const;
  Placement Backtrack(int lastStart, const LetterCosts& costs, const Tables& t) const;

  const SeriesModel& model_;
  const Word& word_;
  int L_;
  bool feasible_;
  std::vector<LetterPlace> places_;  // places_[e] for letter place e = 1..L
  Int64 costCount_ = 0;              // entries of the cost table
  int longestPlace_ = 0;             // starts of the place with the most
  int chunk_ = 1;                    // starts filled at once: the windows of each look only at
                                     // starts before the chunk
};

}  // namespace tesselo
