/*
 * Turns a parsed JSON document into a figure: a paint callback plus the pixel size the figure
 * reads well at. FigureOfDocument tests the document's kind and picks a builder. Each builder
 * computes its picture data once, before returning, and the callback holds that data through a
 * shared pointer, so it can be copied and called again. The paper look replaces the program's
 * picture for runs, recognitions and segmentations, but not for studies.
 */
#include "pictures/document_figure.h"

#include <QPainter>
#include <QRect>
#include <cmath>
#include <memory>

#include "formats/format_error.h"
#include "formats/segmentation_document.h"
#include "formats/shard_document.h"
#include "formats/study_document.h"
#include "pictures/experiment_figure.h"
#include "pictures/paper_figure.h"
#include "pictures/paper_figure_of.h"
#include "pictures/run_picture.h"
#include "pictures/segmentation_picture.h"
#include "pictures/study_plot_of.h"

namespace tesselo {
namespace {

using formats::FormatError;
using formats::Json;

// The sizes that read well at the default resolution; other resolutions scale them.
constexpr PixelSize kStudySize{1000, 750};
// Used when the study plot has no start-error panel; only the height shrinks.
constexpr PixelSize kStudySizeWithoutStartError{1000, 560};

// The lambda captures the shared picture and the dictionary flag by value, so the figure no longer
// refers to `document` or `style`.
DocumentFigure RunFigure(const Json& document, const FigureStyle& style) {
  auto run = std::make_shared<const RunPicture>(RunPictureOf(document));
  const bool withDictionary = style.withDictionary;
  return {[run, withDictionary](QPainter& painter, const QRect& area) {
            PaintExperimentFigure(painter, area.size(), run->model, run->dictionary, run->foundWord,
                                  withDictionary, run->bands);
          },
          withDictionary ? kRunFigureSize : kRunFigureSizeWithoutDictionary};
}

// A segmentation has no dictionary to show beside its bands.
DocumentFigure SegmentationFigure(const Json& document) {
  auto picture = std::make_shared<const SegmentationPicture>(
      SegmentationPictureOf(formats::ReadSegmentationDocument(document)));
  return {[picture](QPainter& painter, const QRect& area) {
            PaintSegmentation(painter, area.size(), *picture);
          },
          kSegmentationFigureSize};
}

DocumentFigure StudyFigure(const Json& document, const FigureStyle& style) {
  auto data = std::make_shared<const StudyPlotData>(
      StudyPlotOf(formats::ReadStudyDocument(document), style.startError));
  // The size is picked after the data is built, because the data's startErrorPanel flag decides
  // the height.
  return {[data](QPainter& painter, const QRect& area) { PaintStudyPlot(painter, area, *data); },
          data->startErrorPanel ? kStudySize : kStudySizeWithoutStartError};
}

// Serves segmentations, runs and recognitions in the paper look. A hidden panel changes the size,
// and the third field carries the number of observation samples.
DocumentFigure PaperFigure(const Json& document, const PaperTime& time) {
  auto data = std::make_shared<const PaperFigureData>(PaperFigureOf(document));
  return {[data, time](QPainter& painter, const QRect& area) {
            PaintPaperFigure(painter, area, *data, time);
          },
          data->hidden ? kPaperFigureSizeWithHiddenPanel : kPaperFigureSize,
          static_cast<int>(data->observation.size())};
}

}  // namespace

// A run has its sequences, a recognition its observation and estimate, a segmentation its
// format, a study its rows; anything else is named as well as it can be.
std::optional<FigureLook> LookNamed(std::string_view name) {
  // Only these two exact names are accepted; any other name gives no look.
  if (name == "program") return FigureLook::kProgram;
  if (name == "paper") return FigureLook::kPaper;
  return std::nullopt;
}

// Faults in the time values themselves are reported first. After that, setting rate, from or to
// outside the paper look is a fault.
std::optional<TimeFault> StyleTimeFault(const FigureStyle& style) {
  if (const std::optional<TimeFault> fault = TimeValuesFault(style.time)) return fault;
  const PaperTime& time = style.time;
  if (style.look != FigureLook::kPaper && (time.rate || time.from || time.to))
    return TimeFault::kNotPaper;
  return std::nullopt;
}

DocumentFigure FigureOfDocument(const Json& document, const FigureStyle& style) {
  const bool paper = style.look == FigureLook::kPaper;
  if (formats::IsSegmentationDocument(document))
    return paper ? PaperFigure(document, style.time) : SegmentationFigure(document);
  if (formats::IsStudyDocument(document)) return StudyFigure(document, style);
  if (IsRunOrRecognition(document))
    return paper ? PaperFigure(document, style.time) : RunFigure(document, style);
  // A shard is reported only when none of the earlier kinds matched.
  if (formats::IsShardDocument(document))
    throw FormatError{"a shard of a study: merge the shards first (tesselo-experiment merge)"};
  throw FormatError{
      "neither a run (tesselo-experiment --json), a recognition (tesselo-recognize --json), a "
      "segmentation (tesselo-recognize --grammar ... --json) nor a study (tesselo-experiment "
      "--json with several --trials, --noise levels or --count modes)"};
}

// Scales each side by dpi over kDefaultDpi and rounds it. For example, 1000 by 750 at twice the
// default resolution becomes 2000 by 1500, and the result is refused when either side exceeds
// kLargestSize.
std::optional<PixelSize> ScaledSize(PixelSize size, int dpi) {
  const double scale = static_cast<double>(dpi) / kDefaultDpi;
  const PixelSize scaled{static_cast<int>(std::lround(size.width * scale)),
                         static_cast<int>(std::lround(size.height * scale))};
  if (scaled.width > kLargestSize.width || scaled.height > kLargestSize.height) return std::nullopt;
  return scaled;
}

}  // namespace tesselo
