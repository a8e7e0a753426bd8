#pragma once
#include <optional>
#include <string>
#include <variant>

#include "cli/common/command_exit.h"
#include "pictures/document_figure.h"

namespace tesselo::cli {

// What `tesselo-figure` was asked to draw, and where.
struct FigureOptions {
  std::optional<std::string> input;   // standard input when not given (or "-")
  std::optional<std::string> output;  // a PNG on standard output when not given
  std::optional<PixelSize> size;      // the figure's default size at --dpi when not given
  int dpi = kDefaultDpi;
  bool withDictionary = true;      // a run: the dictionary panel beside the bands
  std::optional<bool> startError;  // a study: the start-error panel; by the rows when not given
  FigureLook look = FigureLook::kProgram;
  // The paper figure's time axis: the sampling rate, and the window in samples or, with the
  // rate, in seconds; either end of the window may be left to the signal's.
  PaperTime time;
};

// Reads the command line (argv[0] is the program). With no argument at all and a terminal
// on standard input there is nothing to draw: a short usage.
std::variant<FigureOptions, EarlyExit> ParseFigureOptions(int argc, const char* const* argv,
                                                          bool stdinIsTerminal);

}  // namespace tesselo::cli
