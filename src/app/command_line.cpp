/*
 * Answers the desktop program's arguments before the windowing library sees them. --version or
 * --help prints and ends; otherwise, with no display and no platform argument, a note ends the run
 * with status 1.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <string_view>

#include "version.h"

namespace tesselo {

namespace {

constexpr std::string_view kUsage = R"(Usage: tesselo [--version | --help]

Tesselo, the desktop program: type words over an alphabet of 21 waveforms, choose one
as the pattern and press "Create". The program hides the pattern in a noisy sequence
and finds by dynamic programming which word and which placement of fragments explain
it best.

  --version  print the program's version and exit
  --help     print this text and exit

Experiments without windows: tesselo-experiment, tesselo-recognize, tesselo-figure.
See tesselo(1).
)";

constexpr std::string_view kNoDisplay =
    "tesselo: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set). Tesselo is a "
    "desktop program: start it from a desktop session. Without one, tesselo-experiment, "
    "tesselo-recognize and tesselo-figure work from the command line.\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, bool displayFound,
                                     std::ostream& out, std::ostream& error) {
  bool platformChosen = false;
  // The first --version or --help found ends the scan; a -platform anywhere counts, because it
  // gives the windowing library a platform to use.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      out << "tesselo (Tesselo) " << kVersion << "\n";
      return 0;
    }
    if (argument == "--help" || argument == "-h") {
      out << kUsage;
      return 0;
    }
    platformChosen = platformChosen || argument == "-platform" || argument == "--platform";
  }
  if (displayFound || platformChosen) return std::nullopt;
  error << kNoDisplay;
  return 1;
}

bool DisplayFound() {
  // QT_QPA_PLATFORM counts as well, since it names a platform for the windowing library; a
  // variable set to an empty value counts as unset.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace tesselo
