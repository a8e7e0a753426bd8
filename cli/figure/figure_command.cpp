#include "cli/figure/figure_command.h"

#include <QPainter>
#include <QRect>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "cli/common/output_file.h"
#include "cli/figure/figure_options.h"
#include "cli/figure/study_plot_of.h"
#include "formats/json_document.h"
#include "formats/shard_document.h"
#include "formats/study_document.h"
#include "formats/whole_file.h"
#include "pictures/experiment_figure.h"
#include "pictures/figure_file.h"
#include "pictures/run_picture.h"
#include "pictures/study_plot.h"

namespace tesselo::cli {
namespace {

using formats::FormatError;
using formats::Json;

constexpr int kWritten = 0;
constexpr int kUnusable = 2;

// The sizes that read well at the default resolution; other resolutions scale them.
constexpr PixelSize kStudySize{1000, 750};
constexpr PixelSize kStudySizeWithoutStartError{1000, 560};

// A problem that ends the command with nothing written.
struct Unusable {
  std::string message;
};

// What is to be drawn: how, and at which size unless --size says.
struct Figure {
  Painting paint;
  PixelSize defaultSize;
};

std::string InputName(const FigureOptions& options) {
  return options.input ? *options.input : std::string("standard input");
}

std::string InputText(const FigureOptions& options, std::istream& in) {
  const std::string text = options.input ? formats::ReadWholeFile(*options.input)
                                         : std::string(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
  if (text.empty())
    throw FormatError{
        "empty: nothing to draw (give the JSON of tesselo-experiment --json or "
        "tesselo-recognize --json)"};
  return text;
}

Figure RunFigure(const Json& document, const FigureOptions& options) {
  auto run = std::make_shared<const RunPicture>(RunPictureOf(document));
  const bool withDictionary = options.withDictionary;
  return {[run, withDictionary](QPainter& painter, const QRect& area) {
            PaintExperimentFigure(painter, area.size(), run->model, run->dictionary, run->foundWord,
                                  withDictionary, run->bands);
          },
          withDictionary ? kRunFigureSize : kRunFigureSizeWithoutDictionary};
}

Figure StudyFigure(const Json& document, const FigureOptions& options) {
  auto data = std::make_shared<const StudyPlotData>(
      StudyPlotOf(formats::ReadStudyDocument(document), options.startError));
  return {[data](QPainter& painter, const QRect& area) { PaintStudyPlot(painter, area, *data); },
          data->startErrorPanel ? kStudySize : kStudySizeWithoutStartError};
}

// A run has its sequences, a recognition its observation and estimate, a study its rows;
// anything else is named as well as it can be.
Figure FigureOf(const Json& document, const FigureOptions& options) {
  if (formats::IsStudyDocument(document)) return StudyFigure(document, options);
  if (IsRunOrRecognition(document)) return RunFigure(document, options);
  if (formats::IsShardDocument(document))
    throw FormatError{"a shard of a study: merge the shards first (tesselo-experiment merge)"};
  throw FormatError{
      "neither a run (tesselo-experiment --json), a recognition (tesselo-recognize --json) nor "
      "a study (tesselo-experiment --json with several --trials, --noise levels or --count "
      "modes)"};
}

// The default size at the resolution asked for, the text keeping its proportion.
PixelSize ScaledSize(PixelSize size, int dpi) {
  const double scale = static_cast<double>(dpi) / kDefaultDpi;
  const PixelSize scaled{static_cast<int>(std::lround(size.width * scale)),
                         static_cast<int>(std::lround(size.height * scale))};
  if (scaled.width > kLargestSize.width || scaled.height > kLargestSize.height)
    throw Unusable{"--dpi " + std::to_string(dpi) + ": the default size would be " +
                   std::to_string(scaled.width) + "x" + std::to_string(scaled.height) +
                   " pixels, more than " + std::to_string(kLargestSize.width) + "x" +
                   std::to_string(kLargestSize.height) + "; give --size"};
  return scaled;
}

// Where the figure goes and in which format; checked before any drawing.
FigureFormat OutputFormat(const FigureOptions& options, Terminals terminals) {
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
  if (const auto why = formats::WhyNotWritable(*options.output)) throw Unusable{"-o " + *why};
  return *format;
}

int Draw(const FigureOptions& options, std::istream& in, std::ostream& out, Terminals terminals) {
  const FigureFormat format = OutputFormat(options, terminals);
  Figure figure;
  try {
    figure = FigureOf(formats::ParseDocument(InputText(options, in)), options);
  } catch (const FormatError& bad) {
    throw Unusable{formats::InFile(bad, InputName(options)).Message()};
  }
  const PixelSize size = options.size ? *options.size : ScaledSize(figure.defaultSize, options.dpi);
  const std::string bytes = RenderFigure(format, size, options.dpi, figure.paint);
  if (const auto failed = Deliver(bytes, options.output, out)) throw Unusable{*failed};
  return kWritten;
}

}  // namespace

int RunFigureCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                     std::ostream& error, Terminals terminals) {
  return Guarded("tesselo-figure", error, [&] {
    std::variant<FigureOptions, EarlyExit> parsed = ParseFigureOptions(argc, argv, terminals.input);
    if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
    try {
      return Draw(std::get<FigureOptions>(parsed), in, out, terminals);
    } catch (const Unusable& unusable) {
      error << "tesselo-figure: " << unusable.message << "\n";
      return kUnusable;
    }
  });
}

}  // namespace tesselo::cli
