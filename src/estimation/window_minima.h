#pragma once
#include <span>
#include <vector>

#include "estimation/cost.h"

namespace tesselo {

// The least cost in every window of `width` consecutive starts over a column of costs, the
// windows that T_min..T_max before a fragment allow. The starts are cut into blocks of the
// window's width, and for every entry the least cost from its block's beginning to it and
// from it to its block's end are kept: a window spans at most two blocks, so its least
// cost is one comparison away. Each entry costs about three comparisons, whatever the
// width, and none of them depends on a cost, unlike those of a queue of candidates.
//
// The column may be filled in order of starts while the windows move on, as long as every
// window asked for ends at an entry already admitted. Starts outside the column hold no
// cost. Only values are kept: the start of a window's least cost, which the programmes
// need for the fragments of the best placement alone, is found again by a scan.
class WindowMinima {
 public:
  // Starts over `column`, whose entry j holds the cost at start `first` + j.
  void Reset(std::span<const Cost> column, int first, int width);

  // Entries up to start `last` hold their final cost.
  void Admit(int last);

  // out[i] = the least cost at starts `from` + i .. `from` + i + width - 1, kUnreachable
  // when the column has none there. Each window must end at or before the last start
  // admitted, unless the whole column is.
  void Minima(int from, std::span<Cost> out) const;

 private:
  int BlockStart(int j) const { return j - j % width_; }
  // The head minimum at entry j >= 0, also past the column's end.
  Cost HeadAt(int j) const;
  // Head minima of entries headFrom..headTo - 1 and tail minima of tailFrom..tailTo - 1,
  // all in one block.
  void Scan(int headFrom, int headTo, int tailFrom, int tailTo);

  std::span<const Cost> column_;
  int first_ = 0;
  int width_ = 1;
  int size_ = 0;
  int admitted_ = 0;        // entries below this one are final
  std::vector<Cost> head_;  // least from the beginning of the entry's block to the entry
  std::vector<Cost> tail_;  // least from the entry to its block's end, or the column's
};

}  // namespace tesselo
