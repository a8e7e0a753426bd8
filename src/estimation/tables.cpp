/*
 * Serves tables below 2 MiB from the ordinary heap and larger ones from aligned_alloc, rounded to
 * whole 2 MiB pages and advised onto huge pages. FreeTable must get the same byte count to pick
 * the matching release. TableBytes and TotalBytes saturate at the Int64 maximum, so an oversize
 * table reads as too large instead of wrapping.
 */
#include "estimation/tables.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace tesselo {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t bytes) {
  // For example, 3 MiB rounds up to 4 MiB, a multiple of the alignment as aligned_alloc asks.
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

Int64 HeldBytes(Int64 bytes) {
  constexpr Int64 kPage = kHugePage;
  // Near the maximum the rounding would overflow, so the exact count is returned.
  if (bytes < kPage || bytes > std::numeric_limits<Int64>::max() - kPage) return bytes;
  return (bytes + kPage - 1) / kPage * kPage;
}

void* AllocateTable(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  void* storage = std::aligned_alloc(kHugePage, WholeHugePages(bytes));
  if (storage == nullptr) throw std::bad_alloc();
  // Only advice: without huge pages the table lies on ordinary ones.
  ::madvise(storage, WholeHugePages(bytes), MADV_HUGEPAGE);
  return storage;
}

void FreeTable(void* storage, std::size_t bytes) {
  if (bytes < kHugePage)
    ::operator delete(storage);
  else
    std::free(storage);
}

Int64 TableBytes(std::initializer_list<Int64> dimensions, Int64 elementSize) {
  Int64 bytes = elementSize;
  for (Int64 dimension : dimensions) {
    // A zero or negative dimension makes an empty table of 0 bytes.
    if (dimension <= 0) return 0;
    if (__builtin_mul_overflow(bytes, dimension, &bytes)) return std::numeric_limits<Int64>::max();
  }
  return bytes;
}

Int64 TotalBytes(std::initializer_list<Int64> tableBytes) {
  Int64 total = 0;
  for (Int64 bytes : tableBytes)
    if (__builtin_add_overflow(total, bytes, &total)) return std::numeric_limits<Int64>::max();
  return total;
}

}  // namespace tesselo
