#pragma once
#include <optional>
#include <string>
#include <variant>

#include "cli/common/command_exit.h"
#include "pictures/figure_file.h"
#include "pictures/study_plot.h"

namespace tesselo::cli {

// The sizes --size takes (from the smallest at which a study plot's texts keep clear of one
// another), and the resolutions --dpi takes.
inline constexpr PixelSize kSmallestSize{kStudyPlotMinimumSize.width(),
                                         kStudyPlotMinimumSize.height()};
inline constexpr PixelSize kLargestSize{10000, 10000};
inline constexpr int kLowestDpi = 36;
inline constexpr int kHighestDpi = 600;

// What `tesselo-figure` was asked to draw, and where.
struct FigureOptions {
  std::optional<std::string> input;   // standard input when not given (or "-")
  std::optional<std::string> output;  // a PNG on standard output when not given
  std::optional<PixelSize> size;      // the figure's default size at --dpi when not given
  int dpi = kDefaultDpi;
  bool withDictionary = true;      // a run: the dictionary panel beside the bands
  std::optional<bool> startError;  // a study: the start-error panel; by the rows when not given
};

// Reads the command line (argv[0] is the program). With no argument at all and a terminal
// on standard input there is nothing to draw: a short usage.
std::variant<FigureOptions, EarlyExit> ParseFigureOptions(int argc, const char* const* argv,
                                                          bool stdinIsTerminal);

}  // namespace tesselo::cli
