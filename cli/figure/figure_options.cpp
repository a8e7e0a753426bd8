#include "cli/figure/figure_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <string_view>

namespace tesselo::cli {
namespace {

constexpr const char* kUsage =
    "tesselo-figure draws a run or a study of tesselo-experiment, or a recognition of "
    "tesselo-recognize (their --json output), as a picture: PNG, SVG or PDF.\n"
    "example: tesselo-experiment --word 5,18,21 --word 3,11,16 --pattern 2 --noise 60 --seed "
    "12345 --json | tesselo-figure -o run.svg\n"
    "see tesselo-figure --help for every option and the exit statuses\n";

constexpr const char* kFooter =
    "A single run (tesselo-experiment --json) is drawn as the program's result window: the "
    "hidden sequence, the observation and the estimate, with the dictionary panel beside them. "
    "A recognition of a recorded signal (tesselo-recognize --json) is drawn the same way "
    "without the hidden sequence: the observation and the estimate, scaled so that the "
    "alphabet's letters reach the height of the program's own, and the researcher's own "
    "letters in the dictionary panel when the recognition had them. "
    "A study (several --trials, --noise levels or --count modes, --json) is drawn as the "
    "recognition rate against the noise level, one line per count mode with its 95 % Wilson "
    "band, and the mean start error below it.\n"
    "The format follows the output file's extension: .png, .svg or .pdf (vector). Without -o "
    "a PNG goes to standard output, unless that is a terminal. A file is written whole or not "
    "at all. No display is needed.\n"
    "Exit status: 0 the figure was written; 2 a command line or an input that cannot be used "
    "(the problem on standard error, no file written).";

std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || rest != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::string SizeRange() {
  return std::to_string(kSmallestSize.width) + "x" + std::to_string(kSmallestSize.height) + " to " +
         std::to_string(kLargestSize.width) + "x" + std::to_string(kLargestSize.height) + " pixels";
}

// "WxH" within kSmallestSize..kLargestSize; nothing for any other text.
std::optional<PixelSize> SizeOf(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int> width = Whole(std::string_view(text).substr(0, x));
  const std::optional<int> height = Whole(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  if (*width < kSmallestSize.width || *width > kLargestSize.width ||
      *height < kSmallestSize.height || *height > kLargestSize.height)
    return std::nullopt;
  return PixelSize{*width, *height};
}

}  // namespace

std::variant<FigureOptions, EarlyExit> ParseFigureOptions(int argc, const char* const* argv,
                                                          bool stdinIsTerminal) {
  if (argc <= 1 && stdinIsTerminal) return EarlyExit{2, std::string(), kUsage};
  CLI::App app(
      "Draws a run or a study of tesselo-experiment, or a recognition of tesselo-recognize, as a "
      "figure for a paper.",
      "tesselo-figure");
  FigureOptions options;
  std::string size;
  bool startError = true;
  app.add_option("input", options.input,
                 "The JSON of tesselo-experiment --json or tesselo-recognize --json; standard "
                 "input when not given or -");
  app.add_option("-o,--output", options.output,
                 "The figure's file: FILE.png, FILE.svg or FILE.pdf");
  app.add_option("--size", size,
                 "WxH in pixels, from " + SizeRange() +
                     " (default: a size that "
                     "reads well, in proportion to --dpi)");
  app.add_option("--dpi", options.dpi, "Dots per inch: the text's scale and the size in print")
      ->check(CLI::Range(kLowestDpi, kHighestDpi));
  app.add_flag("--with-dictionary,!--without-dictionary", options.withDictionary,
               "A run or a recognition: the dictionary panel beside the bands (default on)");
  CLI::Option* startErrorFlag =
      app.add_flag("--start-error,!--no-start-error", startError,
                   "A study: the mean start error below the rate (default on when the rows have "
                   "one)");
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return EarlyExitOf(app, e);
  }
  if (startErrorFlag->count() > 0) options.startError = startError;
  if (options.input == "-") options.input.reset();
  if (!size.empty()) {
    options.size = SizeOf(size);
    if (!options.size)
      return EarlyExit{2, std::string(),
                       "--size \"" + size + "\": give WxH from " + SizeRange() + "\n"};
  }
  return options;
}

}  // namespace tesselo::cli
