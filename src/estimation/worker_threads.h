#pragma once
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <cstddef>

// Work shared out among up to a given number of threads. With one, everything runs on the
// calling thread and no worker is started.
namespace tesselo {

// The cores this process may run on.
int UsableCores();

// The group of up to `workers` threads (at least 2) that share out work, made on first use
// and kept for the process's life: making one costs as much as placing a few words.
tbb::task_arena& WorkerGroup(int workers);

// Runs `work` with up to `workers` threads at the disposal of ForEachRange within it.
template <typename Work>
void WithWorkers(int workers, Work work) {
  if (workers <= 1)
    work();
  else
    WorkerGroup(workers).execute(work);
}

// Calls body(first, last) on pieces that together cover 0..count - 1, on as many threads
// as WithWorkers allows when `workers` is above 1, each piece on one thread.
template <typename Body>
void ForEachRange(std::size_t count, int workers, Body body) {
  if (workers <= 1) {
    body(std::size_t{0}, count);
    return;
  }
  // One item a piece, handed to whichever thread is free: the items (words, letters) are few
  // and of unequal work, and pieces fixed in advance would leave a thread idle at the end.
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); },
      tbb::simple_partitioner());
}

}  // namespace tesselo
