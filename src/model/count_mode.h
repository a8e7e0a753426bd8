#pragma once

namespace tesselo {

// Whether an estimation is given the number of fragments (the hidden count, "KNOWN") or
// chooses it itself ("UnKNOWN").
enum class CountMode { kUnknown, kKnown };

}  // namespace tesselo
