#pragma once
#include <optional>
#include <ostream>

namespace tesselo {

// The desktop program's own command line, answered before any window exists (and so
// without a display): --version prints the program's version and --help a short usage, on
// `out`; with neither and no display to open (`displayFound` false and no -platform argument
// for the windowing library), a note on `error` says so instead of letting the windowing
// library abort. Returns the status to end with in these cases; nothing when the program
// goes on, the arguments left to the windowing library.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, bool displayFound,
                                     std::ostream& out, std::ostream& error);

// Whether the environment names a display or a windowing platform (DISPLAY, WAYLAND_DISPLAY
// or QT_QPA_PLATFORM set and not empty).
bool DisplayFound();

}  // namespace tesselo
