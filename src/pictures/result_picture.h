#pragma once

class QPainter;
class QRect;

namespace tesselo {

struct SeriesModel;

// Which bands the result picture has.
enum class ResultBands {
  // The program's experiment: the hidden sequence, the observation with the hidden sequence
  // over it, the estimate; the samples scaled so that the alphabet's greatest magnitude is 150
  // units (one unit per value for the program's own letters, which reach 150).
  kWithHiddenSequence,
  // A recorded signal, whose hidden sequence nobody knows: the observation and the estimate
  // alone, the samples scaled so that the alphabet's greatest magnitude is 150 units, as
  // high as the program's own letters reach.
  kWithoutHiddenSequence,
};

// The part of a picture whose time axis is drawn wider than its area: the whole picture
// `width` pixels wide, its left edge `offset` pixels left of the area's. A width no greater
// than the area's, as by default, fits the whole picture to the area.
struct TimeAxisView {
  int width = 0;
  int offset = 0;
};

// The logical width of the picture's time axis: the N samples and a margin on either side.
int TimeAxisUnits(const SeriesModel& model);

// The picture of the last experiment on `area`, as three bands from the top: the hidden
// sequence, its observation with the hidden sequence laid over it in blue, and the estimate
// of word `foundWord` (0 for none, which leaves the estimation band with only its baseline
// and title). Coloured stripes behind the first and last band mark the series, every
// fragment start is printed under its sequence, the true fragments are outlined dotted in
// the estimation band, and ticks under the hidden sequence mark the admissible starts.
// Without the hidden sequence only the observation and the estimate remain, in a picture
// 700 units high instead of 1100, at the same heights from the bottom, with the estimate's
// stripes and starts. The area is filled white first; nothing is drawn outside it, and the
// painter's state is restored at the end. With a wider time axis (`view`) the curves,
// stripes and ticks stretch to its width while the texts keep their size and the start labels
// their distance from their starts in pixels; the band titles stay where the fitted picture
// has them, at the area's left edge.
void PaintResult(QPainter& painter, const QRect& area, const SeriesModel& model, int foundWord,
                 ResultBands bands = ResultBands::kWithHiddenSequence, TimeAxisView view = {});

}  // namespace tesselo
