#pragma once
#include <optional>
#include <string_view>

#include "formats/json_document.h"
#include "pictures/figure_file.h"
#include "pictures/paper_figure_data.h"
#include "pictures/study_plot.h"

// The figure of a document that `tesselo-experiment` or `tesselo-recognize` writes, as
// `tesselo-figure` and the Python module draw it.
namespace tesselo {

// The sizes a figure takes (from the smallest at which a study plot's texts keep clear of one
// another), and the resolutions.
inline constexpr PixelSize kSmallestSize{kStudyPlotMinimumSize.width(),
                                         kStudyPlotMinimumSize.height()};
inline constexpr PixelSize kLargestSize{10000, 10000};
inline constexpr int kLowestDpi = 36;
inline constexpr int kHighestDpi = 600;

// How a run, a recognition or a segmentation is drawn: as the program's result picture, or as
// the paper figure (a study is drawn as its plot either way).
enum class FigureLook { kProgram, kPaper };

// What a figure shows beside its bands or curves.
struct FigureStyle {
  bool withDictionary = true;      // a run: the dictionary panel beside the bands
  std::optional<bool> startError;  // a study: the start-error panel; by the rows when not given
  FigureLook look = FigureLook::kProgram;
  PaperTime time{};  // the paper figure's time axis
};

// The look a style's name names, "program" or "paper"; nothing for another name.
std::optional<FigureLook> LookNamed(std::string_view name);

// The first fault of a style's time axis before any document is read: those of its values,
// and a time axis set on the program's picture, which has none.
std::optional<TimeFault> StyleTimeFault(const FigureStyle& style);

// What is to be drawn: how, and at which size unless another is asked for.
struct DocumentFigure {
  Painting paint;
  PixelSize defaultSize;
  std::optional<int> samples{};  // a paper figure's: the signal's length
};

// The figure of a run's, a recognition's, a segmentation's or a study's document: a study's
// plot, or the other documents' pictures in the style's look. FormatError naming the problem
// for any other document (a shard result among them: it is to be merged first) and as the
// documents' readers give it.
DocumentFigure FigureOfDocument(const formats::Json& document, const FigureStyle& style);

// The default size at the resolution `dpi`, the text keeping its proportion; nothing when it
// would exceed kLargestSize.
std::optional<PixelSize> ScaledSize(PixelSize size, int dpi);

}  // namespace tesselo
