#pragma once
#include <istream>
#include <ostream>

namespace tesselo::cli {

// The whole of `tesselo-recognize`: reads the command line and the files (the observation
// from `in` when it is "-"), recognises, and writes the report to `out` or its file; messages
// go to `error`, and so does the progress of a long estimation when `showProgress` is set.
// Returns the exit status: 0 recognised, 2 input that cannot be used, 3 not enough memory.
int RunRecognizeCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                        std::ostream& error, bool showProgress);

}  // namespace tesselo::cli
