/*
 * Reads tesselo-figure's command line with CLI11 into FigureOptions or an EarlyExit. The options
 * are declared on one CLI::App and parsed, then checked in order. The start-error flag is kept
 * only when given, and the style and time window go through PaperLook. "-" turns into standard
 * input, and the size comes from inches at --dpi or from WxH, each bounded to
 * kSmallestSize..kLargestSize. Each problem found after parsing ends with status 2 and its
 * message; parse errors, help and version go through EarlyExitOf.
 */
#include "cli/figure/figure_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace tesselo::cli {
namespace {

// Shown when there is no argument and standard input is a terminal.
constexpr const char* kUsage =
    "tesselo-figure draws a run or a study of tesselo-experiment, or a recognition of "
    "tesselo-recognize (their --json output), as a picture: PNG, SVG or PDF.\n"
    "example: tesselo-experiment --word 5,18,21 --word 3,11,16 --pattern 2 --noise 60 --seed "
    "12345 --json | tesselo-figure -o run.svg\n"
    "see tesselo-figure --help for every option and the exit statuses\n";

// The footer of --help.
constexpr const char* kFooter =
    "A single run (tesselo-experiment --json) is drawn as the program's result window: the "
    "hidden sequence, the observation and the estimate, with the dictionary panel beside them. "
    "A recognition of a recorded signal (tesselo-recognize --json) is drawn the same way "
    "without the hidden sequence: the observation and the estimate, scaled so that the "
    "alphabet's letters reach the height of the program's own, and the researcher's own "
    "letters in the dictionary panel when the recognition had them. "
    "A study (several --trials, --noise levels or --count modes, --json) is drawn as the "
    "recognition rate against the noise level, one line per count mode with its 95 % Wilson "
    "band, and the mean start error with its 95 % interval below it.\n\n"
    "With --style paper a run, a recognition or a segmentation (tesselo-recognize --grammar ... "
    "--json) is drawn for a journal instead: the observation as a thin grey line with the "
    "estimate over it in blue, and a run's hidden sequence in vermilion in a panel above them, "
    "on one time axis in samples from 0 or, with --rate HZ, in seconds; the amplitude in samples, "
    "or in the letters' own units when the document records a scale other than 1; below them a "
    "strip with each series' span, tinted, its letter and its fragments' starts; beside the "
    "legend each letter used, its waveform in a small box with its number. --from X --to Y "
    "shows a window of a long signal (in samples, or in seconds with --rate), the amplitude axis "
    "fitted to the samples in it. The text keeps its 9 points (at least 7 at --width-in 3.5), "
    "and no label meets another.\n\n"
    "The format follows the output file's extension: .png, .svg or .pdf (vector). Without -o "
    "a PNG goes to standard output, unless that is a terminal. A file is written whole or not "
    "at all. No display is needed.\n\n"
    "Exit status: 0 the figure was written; 2 a command line or an input that cannot be used "
    "(the problem on standard error, no file written).";

// A decimal int that must take the whole text: empty text, trailing characters, a leading '+' or a
// value beyond int give nothing, so "800" is 800 and "80a" nothing. A leading minus passes here
// and is refused by Within.
std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || rest != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The allowed range as text, shared by the help and the messages.
std::string SizeRange() {
  return std::to_string(kSmallestSize.width) + "x" + std::to_string(kSmallestSize.height) + " to " +
         std::to_string(kLargestSize.width) + "x" + std::to_string(kLargestSize.height) + " pixels";
}

// The size when it lies within kSmallestSize..kLargestSize; nothing otherwise (not a number
// included).
std::optional<PixelSize> Within(double width, double height) {
  // Negated, so that a NaN, which fails every comparison, lands on the nothing side.
  if (!(width >= kSmallestSize.width && width <= kLargestSize.width &&
        height >= kSmallestSize.height && height <= kLargestSize.height))
    return std::nullopt;
  // The cast comes after the bounds check, so each value fits an int; both callers pass whole
  // numbers, so nothing is cut off.
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// "WxH" within kSmallestSize..kLargestSize; nothing for any other text.
std::optional<PixelSize> SizeOf(const std::string& text) {
  // Split at the first 'x': "800x600x2" leaves "600x2" for the height, which Whole refuses.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int> width = Whole(std::string_view(text).substr(0, x));
  const std::optional<int> height = Whole(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return Within(*width, *height);
}

// The pixels of a size in inches at `dpi`, rounded to whole pixels.
std::optional<PixelSize> InchesAt(double width, double height, int dpi) {
  // Rounded to the nearest pixel before the bounds are checked: 3.5 inches at 300 dpi is 1050
  // pixels.
  return Within(std::round(width * dpi), std::round(height * dpi));
}

// The options of the paper figure as given, before they are checked.
struct PaperOptions {
  // Any text is taken here; PaperLook checks it after parsing.
  std::string style = "program";
  // The options are kept so that messages can quote a value as it was given; the pointers belong
  // to the app and are used only while it lives.
  CLI::Option* rate = nullptr;
  CLI::Option* from = nullptr;
  CLI::Option* to = nullptr;
};

PaperOptions AddPaperOptions(CLI::App& app, FigureOptions& options) {
  PaperOptions paper;
  app.add_option("--style", paper.style,
                 "program (default): a run, a recognition or a segmentation as the program's "
                 "result picture; paper: as a figure for a journal, the signals on one time axis "
                 "in their units with a legend, the strip of the series and the letters used (a "
                 "study is drawn as its plot either way)")
      ->type_name("program|paper");
  paper.rate = app.add_option("--rate", options.time.rate,
                              "With --style paper, the sampling rate; the time axis in "
                              "seconds, sample i at i / HZ (default: in samples, from 0)")
                   ->type_name("HZ");
  paper.from = app.add_option("--from", options.time.from,
                              "With --style paper, the window's start, in samples or, with "
                              "--rate, in seconds (default: the first sample)")
                   ->type_name("X");
  paper.to = app.add_option("--to", options.time.to,
                            "With --style paper, the window's end (default: the last sample)")
                 ->type_name("Y");
  return paper;
}

// The option's value as it was given.
std::string Given(const CLI::Option& option) {
  // The option's name, then its value as the text that was given.
  return option.get_name() + " " + option.as<std::string>();
}

// Why the paper figure's options cannot be used, when they cannot; their look otherwise.
std::variant<FigureLook, std::string> PaperLook(const PaperOptions& paper, const PaperTime& time) {
  // An unknown style is refused before the time is looked at.
  const std::optional<FigureLook> look = LookNamed(paper.style);
  if (!look) return "--style \"" + paper.style + "\": give program or paper";
  constexpr const char* kTime = ": give a time, in samples or, with --rate, in seconds";
  // StyleTimeFault gives nothing when the time options fit; value_or maps that to kOutside, which,
  // like any fault not listed, lands in the default case and returns the look.
  switch (StyleTimeFault({true, std::nullopt, *look, time}).value_or(TimeFault::kOutside)) {
    case TimeFault::kRate:
      return Given(*paper.rate) + ": give the sampling rate in Hz, a number above 0";
    case TimeFault::kFrom:
      return Given(*paper.from) + kTime;
    case TimeFault::kTo:
      return Given(*paper.to) + kTime;
    case TimeFault::kOrder:
      // Both ends are quoted, since the fault lies between them.
      return Given(*paper.from) + " " + Given(*paper.to) + ": the window must end after it starts";
    case TimeFault::kNotPaper:
      return "--rate, --from and --to set the paper figure's time axis: give --style paper with "
             "them";
    default:
      return *look;
  }
}

}  // namespace

std::variant<FigureOptions, EarlyExit> ParseFigureOptions(int argc, const char* const* argv,
                                                          bool stdinIsTerminal) {
  // With no argument and a terminal on standard input there is nothing to read, so a short usage
  // with status 2 takes the place of a wait for input.
  if (argc <= 1 && stdinIsTerminal) return EarlyExit{2, std::string(), kUsage};
  CLI::App app(
      "Draws a run or a study of tesselo-experiment, or a recognition of tesselo-recognize, as a "
      "figure for a paper.",
      "tesselo-figure");
  AddVersionFlag(app, "tesselo-figure");
  FigureOptions options;
  std::string size;
  double widthInches = 0;
  double heightInches = 0;
  // Its default only matters when a flag is given; otherwise options.startError stays empty and
  // the rows decide.
  bool startError = true;
  app.add_option("input", options.input,
                 "The JSON of tesselo-experiment --json or tesselo-recognize --json; standard "
                 "input when not given or -");
  app.add_option("-o,--output", options.output,
                 "The figure's file: FILE.png, FILE.svg or FILE.pdf");
  CLI::Option* sizeOption = app.add_option("--size", size,
                                           "WxH in pixels, from " + SizeRange() +
                                               " (default: a size that "
                                               "reads well, in proportion to --dpi)");
  CLI::Option* widthOption =
      app.add_option("--width-in", widthInches,
                     "The figure's width in print, in inches (with --height-in, instead of "
                     "--size): 3.5 for a journal's column, 7 for its page; the pixels are the "
                     "inches times --dpi, and the text keeps its size in points")
          ->check(CLI::PositiveNumber);
  CLI::Option* heightOption =
      app.add_option("--height-in", heightInches, "The figure's height in print, in inches")
          ->check(CLI::PositiveNumber);
  // Width and height in inches come together and never with --size, so at most one of the two size
  // branches below sets options.size.
  widthOption->needs(heightOption)->excludes(sizeOption);
  heightOption->needs(widthOption)->excludes(sizeOption);
  // A dpi outside kLowestDpi..kHighestDpi is a parse error, handled with the others.
  app.add_option("--dpi", options.dpi, "Dots per inch: the text's scale and the size in print")
      ->check(CLI::Range(kLowestDpi, kHighestDpi));
  app.add_flag("--with-dictionary,!--without-dictionary", options.withDictionary,
               "A run or a recognition: the dictionary panel beside the bands (default on)");
  CLI::Option* startErrorFlag =
      app.add_flag("--start-error,!--no-start-error", startError,
                   "A study: the mean start error below the rate (default on when the rows have "
                   "one)");
  const PaperOptions paper = AddPaperOptions(app, options);
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return EarlyExitOf(app, e);
  }
  // count() tells whether --start-error or --no-start-error appeared at all.
  if (startErrorFlag->count() > 0) options.startError = startError;
  const std::variant<FigureLook, std::string> look = PaperLook(paper, options.time);
  if (const std::string* problem = std::get_if<std::string>(&look))
    return EarlyExit{2, std::string(), *problem + "\n"};
  options.look = std::get<FigureLook>(look);
  // "-" and no input both mean standard input.
  if (options.input == "-") options.input.reset();
  if (widthOption->count() > 0) {
    // Uses the parsed dpi, given or default, so the inches convert at the same resolution the text
    // is drawn at.
    options.size = InchesAt(widthInches, heightInches, options.dpi);
    if (!options.size)
      return EarlyExit{2, std::string(),
                       "--width-in " + widthOption->as<std::string>() + " --height-in " +
                           heightOption->as<std::string>() + " at --dpi " +
                           std::to_string(options.dpi) + ": give a size that comes to " +
                           SizeRange() + "\n"};
  }
  if (!size.empty()) {
    options.size = SizeOf(size);
    // Malformed text and an out-of-range size get the same message.
    if (!options.size)
      return EarlyExit{2, std::string(),
                       "--size \"" + size + "\": give WxH from " + SizeRange() + "\n"};
  }
  return options;
}

}  // namespace tesselo::cli
