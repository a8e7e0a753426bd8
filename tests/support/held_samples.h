#pragma once
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace tesselo {

// Keeps `samples` until the program ends and views them: what a task built by a test or a
// benchmark points its observation at, so that the task can be copied and returned freely.
inline std::span<const int> Held(std::vector<int> samples) {
  static std::deque<std::vector<int>> kept;
  return kept.emplace_back(std::move(samples));
}

}  // namespace tesselo
