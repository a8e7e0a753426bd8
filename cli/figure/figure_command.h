#pragma once
#include <istream>
#include <ostream>

namespace tesselo::cli {

// Which of the standard streams are terminals: a figure is not written to one, and a
// terminal on the input with no argument gets a short usage rather than a wait.
struct Terminals {
  bool input = false;
  bool output = false;
};

// `tesselo-figure`: reads the JSON of a run, a recognition or a study (a file, or `in`), draws
// it and writes the figure to the output file or, as PNG, to `out`; messages go to `error`.
// Returns the exit status: 0 written, 2 a command line or an input that cannot be used
// (nothing written).
// Needs a QGuiApplication.
int RunFigureCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                     std::ostream& error, Terminals terminals);

}  // namespace tesselo::cli
