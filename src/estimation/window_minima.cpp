#include "estimation/window_minima.h"

#include <algorithm>
#include <cassert>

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
  if (end <= admitted_) return;
  for (int j = admitted_; j < end;) {
    const int blockEnd = std::min(BlockStart(j) + width_, end);
    Cost least = j == BlockStart(j) ? kUnreachable : head_[j - 1];
    for (; j < blockEnd; ++j) head_[j] = least = std::min(least, column_[j]);
  }
  // A block's tail minima wait for its last entry.
  for (int block = BlockStart(admitted_); block < end; block += width_) {
    const int blockEnd = std::min(block + width_, size_);
    if (blockEnd > end) break;
    Cost least = kUnreachable;
    for (int j = blockEnd - 1; j >= block; --j) tail_[j] = least = std::min(least, column_[j]);
  }
  admitted_ = end;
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
  assert(admitted_ == size_ || n == 0 || start + n - 1 + reach < admitted_);
  int i = 0;
  for (; i < n && start + i + reach < 0; ++i) out[i] = kUnreachable;
  // Windows that begin before the column cover part of its first block.
  for (; i < n && start + i < 0; ++i) out[i] = HeadAt(start + i + reach);
  for (const int whole = std::min(n, size_ - reach - start); i < whole; ++i)
    out[i] = std::min(tail_[start + i], head_[start + i + reach]);
  for (const int inside = std::min(n, size_ - start); i < inside; ++i)
    out[i] = std::min(tail_[start + i], HeadAt(start + i + reach));
  for (; i < n; ++i) out[i] = kUnreachable;
}

}  // namespace tesselo
