#include "estimation/window_minima.h"

#include <algorithm>
#include <cassert>

#include "estimation/cost_columns.h"

namespace tesselo {

void WindowMinima::Reset(std::span<const Cost> column, int first, int width) {
  column_ = column;
  first_ = first;
  width_ = width;
  size_ = static_cast<int>(column.size());
  admitted_ = 0;
  head_.resize(column.size());
  tail_.resize(column.size());
}

void WindowMinima::Admit(int last) {
  const int end = std::clamp(last - first_ + 1, 0, size_);
  if (end <= admitted_ || width_ < 1) return;
  for (int block = BlockStart(admitted_); block < end; block += width_) {
    const int blockEnd = std::min(block + width_, size_);
    // A block's tail minima wait for its last entry.
    const int tailFrom = blockEnd <= end ? block : blockEnd;
    Scan(std::max(block, admitted_), std::min(blockEnd, end), tailFrom, blockEnd);
  }
  admitted_ = end;
}

void WindowMinima::Scan(int headFrom, int headTo, int tailFrom, int tailTo) {
  Cost head = headFrom == BlockStart(headFrom) ? kUnreachable : head_[headFrom - 1];
  Cost tail = kUnreachable;
  int h = headFrom;
  int t = tailTo - 1;
  // Each minimum waits for the one before it; the two chains do not wait for each other.
  for (; h < headTo && t >= tailFrom; ++h, --t) {
    head_[h] = head = std::min(head, column_[h]);
    tail_[t] = tail = std::min(tail, column_[t]);
  }
  for (; h < headTo; ++h) head_[h] = head = std::min(head, column_[h]);
  for (; t >= tailFrom; --t) tail_[t] = tail = std::min(tail, column_[t]);
}

Cost WindowMinima::HeadAt(int j) const {
  if (j < size_) return head_[j];
  // Past the column the last block goes on with no costs.
  return size_ > 0 && BlockStart(j) == BlockStart(size_ - 1) ? head_[size_ - 1] : kUnreachable;
}

void WindowMinima::Minima(int from, std::span<Cost> out) const {
  const int n = static_cast<int>(out.size());
  const int start = from - first_;  // the first window's start, relative to the column
  const int reach = width_ - 1;     // from a window's start to its end
  assert(admitted_ == size_ || n == 0 || width_ < 1 || start + n - 1 + reach < admitted_);
  int i = 0;
  // With T_max below T_min the windows hold nothing.
  for (; i < n && (start + i + reach < 0 || width_ < 1); ++i) out[i] = kUnreachable;
  // Windows that begin before the column cover part of its first block.
  if (const int inFirst = std::min(std::min(n, -start), size_ - reach - start); i < inFirst) {
    std::copy_n(head_.begin() + (start + i + reach), inFirst - i, out.begin() + i);
    i = inFirst;
  }
  for (; i < n && start + i < 0; ++i) out[i] = HeadAt(start + i + reach);
  if (const int whole = std::min(n, size_ - reach - start); i < whole) {
    LeastOfPairs(std::span(tail_).subspan(start + i, whole - i),
                 std::span(head_).subspan(start + i + reach, whole - i), out.subspan(i, whole - i));
    i = whole;
  }
  for (const int inside = std::min(n, size_ - start); i < inside; ++i)
    out[i] = std::min(tail_[start + i], HeadAt(start + i + reach));
  for (; i < n; ++i) out[i] = kUnreachable;
}

}  // namespace tesselo
