#pragma once
#include <ostream>

namespace tesselo::cli {

// `tesselo-experiment merge FILE...` (argv[1] is "merge"): checks that the files are the K
// shard results of one study, each once, and reports the study as the whole run would, in
// the chosen format. A file that cannot be used is named on `error` with what is wrong, and
// nothing is written to `out`. Returns the exit status.
int RunMergeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& error);

}  // namespace tesselo::cli
