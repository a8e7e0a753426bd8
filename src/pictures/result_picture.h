#pragma once

class QPainter;
class QRect;

namespace tesselo {

struct SeriesModel;

// The picture of the last experiment on `area`, as three bands from the top: the hidden
// sequence, its observation with the hidden sequence laid over it in blue, and the estimate
// of word `foundWord` (0 for none, which leaves the estimation band with only its baseline
// and title). Coloured stripes behind the first and last band mark the series, every
// fragment start is printed under its sequence, the true fragments are outlined dotted in
// the estimation band, and ticks under the hidden sequence mark the admissible starts. The
// area is filled white first; nothing is drawn outside it, and the painter's state is
// restored at the end.
void PaintResult(QPainter& painter, const QRect& area, const SeriesModel& model, int foundWord);

}  // namespace tesselo
