/*
 * Runs tesselo-figure once its command line is read. It settles the output format, reads and
 * parses the input JSON and builds the figure from it. It then checks the paper time window
 * against the figure's signal, settles the pixel size, and renders and delivers the bytes. Every
 * problem found on the way becomes Unusable, which RunFigureCommand turns into a message on the
 * error stream and exit status 2; a command line that ends early goes through Finish instead.
 */
#include "cli/figure/figure_command.h"

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "cli/common/output_file.h"
#include "cli/figure/figure_options.h"
#include "formats/json_document.h"
#include "formats/number_text.h"
#include "formats/whole_file.h"
#include "pictures/document_figure.h"

namespace tesselo::cli {
namespace {

using formats::FormatError;
using formats::Json;

constexpr int kWritten = 0;
constexpr int kUnusable = 2;

// A problem that ends the command with nothing written.
struct Unusable {
  std::string message;
};

std::string InputName(const FigureOptions& options) {
  // The name the input goes by in messages.
  return options.input ? *options.input : std::string("standard input");
}

std::string InputText(const FigureOptions& options, std::istream& in) {
  const std::string text = options.input ? formats::ReadWholeFile(*options.input)
                                         : std::string(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
  // An empty input is refused before any parsing, with a hint of where the JSON comes from.
  if (text.empty())
    throw FormatError{
        "empty: nothing to draw (give the JSON of tesselo-experiment --json or "
        "tesselo-recognize --json)"};
  return text;
}

// The default size at the resolution asked for, the text keeping its proportion.
PixelSize DefaultSize(PixelSize size, int dpi) {
  if (const std::optional<PixelSize> scaled = ScaledSize(size, dpi)) return *scaled;
  // Used only to tell the size that was too large: at twice kDefaultDpi, an 800x600 default would
  // be reported as 1600x1200.
  const double scale = static_cast<double>(dpi) / kDefaultDpi;
  throw Unusable{"--dpi " + std::to_string(dpi) + ": the default size would be " +
                 std::to_string(std::lround(size.width * scale)) + "x" +
                 std::to_string(std::lround(size.height * scale)) + " pixels, more than " +
                 std::to_string(kLargestSize.width) + "x" + std::to_string(kLargestSize.height) +
                 "; give --size"};
}

// Where the figure goes and in which format; checked before any drawing.
FigureFormat OutputFormat(const FigureOptions& options, Terminals terminals) {
  // Without -o the PNG goes to `out`, which is refused when it is a terminal.
  if (!options.output) {
    if (terminals.output)
      throw Unusable{
          "standard output is a terminal: give -o FILE.png, FILE.svg or FILE.pdf, "
          "or send the PNG into a file or a pipe"};
    return FigureFormat::kPng;
  }
  const std::optional<FigureFormat> format = FormatOf(*options.output);
  if (!format)
    throw Unusable{"-o \"" + *options.output +
                   "\": the format follows the extension, which must be .png, .svg or .pdf"};
  // The file is checked for writing now, so an unwritable -o ends the command before any input is
  // read or drawn.
  if (const auto why = formats::WhyNotWritable(*options.output)) throw Unusable{"-o " + *why};
  return *format;
}

// The paper figure's time axis on the signal the figure draws: a study has none, and a window
// lies within the signal's samples.
void CheckTime(const FigureOptions& options, const DocumentFigure& figure) {
  const PaperTime& time = options.time;
  const std::optional<TimeFault> fault = WindowFault(time, figure.samples);
  if (!fault) return;
  // A study's figure has no samples, so any time option at all is refused for it.
  if (fault == TimeFault::kNoSignal)
    throw Unusable{
        "--rate, --from and --to set the time axis of a run, a recognition or a segmentation; a "
        "study's figure has none"};
  const TimeSpan signal = SignalSpan(*figure.samples, time.rate);
  const std::string unit = time.rate ? " s" : " samples";
  // Only the ends that were given are named in the message, --from before --to.
  std::string given;
  if (time.from) given += "--from " + formats::Shortest(*time.from);
  if (time.to)
    given += std::string(given.empty() ? "" : " ") + "--to " + formats::Shortest(*time.to);
  throw Unusable{given + ": the window must lie within the signal, which runs from " +
                 formats::Shortest(signal.low) + " to " + formats::Shortest(signal.high) + unit +
                 (time.rate ? " at --rate " + formats::Shortest(*time.rate) : std::string()) +
                 ", and end after it starts"};
}

int Draw(const FigureOptions& options, std::istream& in, std::ostream& out, Terminals terminals) {
  // The output is settled first, so a bad -o or a terminal costs no reading or parsing.
  const FigureFormat format = OutputFormat(options, terminals);
  DocumentFigure figure;
  try {
    figure =
        FigureOfDocument(formats::ParseDocument(InputText(options, in)),
                         {options.withDictionary, options.startError, options.look, options.time});
  } catch (const FormatError& bad) {
    // Parse and figure errors get the input's name attached and end as Unusable.
    throw Unusable{formats::InFile(bad, InputName(options)).Message()};
  }
  CheckTime(options, figure);
  const PixelSize size =
      options.size ? *options.size : DefaultSize(figure.defaultSize, options.dpi);
  const std::string bytes = RenderFigure(format, size, options.dpi, figure.paint);
  // Deliver returns a message when the bytes could not be written.
  if (const auto failed = Deliver(bytes, options.output, out)) throw Unusable{*failed};
  return kWritten;
}

}  // namespace

int RunFigureCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                     std::ostream& error, Terminals terminals) {
  return Guarded("tesselo-figure", error, [&] {
    std::variant<FigureOptions, EarlyExit> parsed = ParseFigureOptions(argc, argv, terminals.input);
    // Help, version and command-line errors end here, with nothing drawn.
    if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
    try {
      return Draw(std::get<FigureOptions>(parsed), in, out, terminals);
    } catch (const Unusable& unusable) {
      error << "tesselo-figure: " << unusable.message << "\n";
      // Only Unusable is caught here; any other exception passes out of this lambda to Guarded.
      return kUnusable;
    }
  });
}

}  // namespace tesselo::cli
