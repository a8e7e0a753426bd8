#pragma once
#include <ostream>

#include "formats/run_document.h"

namespace tesselo::cli {

// One completed run as text for people: the seed, the parameters, the count mode, the noise
// level and the pattern, the four sequences, the found word, every word's cost and the two
// noise-to-signal ratios.
void PrintRun(std::ostream& out, const formats::RunRecord& run);

}  // namespace tesselo::cli
