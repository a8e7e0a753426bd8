/*
 * Counts the cores this process may use, and keeps one task arena per thread count, made under a
 * mutex on the first request and reused by later ones.
 */
#include "estimation/worker_threads.h"

#include <sched.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace tesselo {

int UsableCores() {
  cpu_set_t cores;
  // If the affinity cannot be read, one core is assumed.
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(CPU_COUNT(&cores), 1);
}

tbb::task_arena& WorkerGroup(int workers) {
  static std::mutex guard;
  static std::map<int, std::unique_ptr<tbb::task_arena>> groups;
  const std::lock_guard lock(guard);
  std::unique_ptr<tbb::task_arena>& group = groups[workers];
  if (!group) group = std::make_unique<tbb::task_arena>(workers);
  return *group;
}

}  // namespace tesselo
