/*
 * Works out how much memory the estimation's tables may take, and throws when they would take
 * more. AvailableMemory takes the kernel's MemAvailable figure, or the free physical pages when
 * that is missing, and lowers it to the least room left under the memory limits of the process's
 * cgroup v2 group and every group above it. MachineBudget keeps three quarters of that in two
 * relaxed atomics and reads it again once the stored value is a second old. An explicit limit
 * replaces the machine figure. CheckMemoryBudget reports a refusal with both the needed bytes and
 * the budget.
 */
#include "estimation/memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace tesselo {
namespace {

// What the budget falls back to when the machine tells nothing of its memory.
constexpr Int64 kFallbackBudget = Int64{1} << 30;
constexpr auto kRefreshInterval = std::chrono::seconds(1);

// Two threads may both find the value stale and both read it; the later stores win, and each store
// is a whole value.
std::atomic<Int64> machineBudget{0};
std::atomic<std::chrono::steady_clock::rep> machineBudgetReadAt{0};

// The value of a line "Name: <kB> kB" of /proc/meminfo, in bytes.
std::optional<Int64> MemInfoBytes(const std::string& name) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  Int64 kiB = 0;
  std::string unit;
  // getline swallows the rest of each line, such as " kB", so the next read starts at a name;
  // "MemAvailable: 2048 kB" gives 2097152 bytes.
  while (meminfo >> key >> kiB) {
    std::getline(meminfo, unit);
    if (key == name + ":") return kiB * 1024;
  }
  return std::nullopt;
}

std::optional<Int64> NumberInFile(const std::string& path) {
  std::ifstream file(path);
  Int64 value = 0;
  if (file >> value) return value;
  return std::nullopt;  // missing, or "max"
}

// The least room that the memory limits of this process's control group and of the groups
// above it leave (unified hierarchy only).
std::optional<Int64> ControlGroupRoom() {
  std::ifstream self("/proc/self/cgroup");
  std::string line;
  std::optional<Int64> room;
  while (std::getline(self, line)) {
    // Only the unified hierarchy's line, which starts with "0::", names a group here.
    if (line.rfind("0::", 0) != 0) continue;
    for (std::string group = line.substr(3); !group.empty();) {
      // The root group's files sit directly in /sys/fs/cgroup.
      const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
      const auto max = NumberInFile(folder + "/memory.max");
      const auto current = NumberInFile(folder + "/memory.current");
      if (max && current) {
        // A group using more than its limit leaves no room rather than a negative amount.
        const Int64 left = std::max<Int64>(*max - *current, 0);
        room = room ? std::min(*room, left) : left;
      }
      if (group == "/") break;
      // Climbs one level per pass: "/a/b" becomes "/a", and "/a" becomes "/" because the cut keeps
      // at least one character.
      group = group.substr(0, std::max<std::size_t>(group.rfind('/'), 1));
    }
  }
  return room;
}

std::optional<Int64> FreePages() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return Int64{pages} * pageSize;
}

Int64 MachineBudget() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto readAt = machineBudgetReadAt.load(std::memory_order_relaxed);
  // A stored time of 0 means no reading yet.
  if (readAt != 0 && now - readAt < std::chrono::steady_clock::duration(kRefreshInterval).count())
    return machineBudget.load(std::memory_order_relaxed);
  const std::optional<Int64> available = AvailableMemory();
  // Dividing first: 8589934592 bytes available give 6442450944.
  const Int64 budget = available ? *available / 4 * 3 : kFallbackBudget;
  machineBudget.store(budget, std::memory_order_relaxed);
  machineBudgetReadAt.store(now, std::memory_order_relaxed);
  return budget;
}

}  // namespace

std::optional<Int64> AvailableMemory() {
  std::optional<Int64> available = MemInfoBytes("MemAvailable");
  if (!available) available = FreePages();
  const std::optional<Int64> room = ControlGroupRoom();
  if (room && (!available || *room < *available)) return room;
  return available;
}

Int64 EstimationMemoryBudget(std::optional<Int64> limit) {
  // A limit of 0 or below becomes 1 byte, so every nonempty table is refused.
  return limit ? std::max<Int64>(*limit, 1) : MachineBudget();
}

EstimationMemoryError::EstimationMemoryError(MemoryShortfall shortfall)
    : std::runtime_error("the estimation needs more memory than allowed"), shortfall_(shortfall) {}

void CheckMemoryBudget(Int64 bytes, Int64 budget) {
  if (bytes > budget) throw EstimationMemoryError({bytes, budget});
}

}  // namespace tesselo
