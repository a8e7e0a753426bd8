#pragma once
#include <cstddef>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "estimation/cost.h"
#include "estimation/memory_budget.h"
#include "model/int_math.h"

namespace tesselo {

// Allocates the storage of large tables, those of kHugePage bytes or more, on huge pages
// where the system gives them on request: the first touch of such a table then costs the
// kernel a fault per 2 MiB instead of one per 4 KiB, the larger part of the time of a
// placement on a long signal. Smaller ones come from the ordinary heap.
void* AllocateTable(std::size_t bytes);
void FreeTable(void* storage, std::size_t bytes);

// The memory a table of `bytes` holds: whole huge pages for a large one.
Int64 HeldBytes(Int64 bytes);

template <typename T>
struct TableAllocator {
  using value_type = T;

  TableAllocator() = default;
  template <typename U>
  TableAllocator(const TableAllocator<U>&) {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateTable(n * sizeof(T))); }
  void deallocate(T* storage, std::size_t n) { FreeTable(storage, n * sizeof(T)); }

  // A table grown without a value gets its entries unwritten: the programmes write every entry
  // before they read it, and writing them twice would cost a pass over the memory.
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Values>
  void construct(U* at, Values&&... values) {
    ::new (static_cast<void*>(at)) U(std::forward<Values>(values)...);
  }
  template <typename U>
  bool operator==(const TableAllocator<U>&) const {
    return true;
  }
};

// A column or table of costs.
using CostTable = std::vector<Cost, TableAllocator<Cost>>;

// The product of table dimensions and an element size, saturating instead of overflowing.
Int64 TableBytes(std::initializer_list<Int64> dimensions, Int64 elementSize);

// The sum of table sizes in bytes, saturating instead of overflowing.
Int64 TotalBytes(std::initializer_list<Int64> tableBytes);

}  // namespace tesselo
