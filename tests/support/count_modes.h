#pragma once
#include <ostream>

#include "model/count_mode.h"

namespace tesselo {

// Both count modes, the known count first, as the tests go through them.
inline constexpr CountMode kBothCountModes[] = {CountMode::kKnown, CountMode::kUnknown};

// "known" or "unknown", for the tests' traces and messages.
inline std::ostream& operator<<(std::ostream& out, CountMode count) {
  return out << (count == CountMode::kKnown ? "known" : "unknown");
}

}  // namespace tesselo
