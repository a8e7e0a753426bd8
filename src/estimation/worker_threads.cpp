#include "estimation/worker_threads.h"

#include <map>
#include <memory>
#include <mutex>

namespace tesselo {

tbb::task_arena& WorkerGroup(int workers) {
  static std::mutex guard;
  static std::map<int, std::unique_ptr<tbb::task_arena>> groups;
  const std::lock_guard lock(guard);
  std::unique_ptr<tbb::task_arena>& group = groups[workers];
  if (!group) group = std::make_unique<tbb::task_arena>(workers);
  return *group;
}

}  // namespace tesselo
