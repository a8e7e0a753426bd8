#pragma once
#include <QStringList>
#include <optional>

class QFontMetricsF;
class QPainter;
class QRect;

namespace tesselo {

struct DicTable;
struct SeriesModel;

// The dictionary statistics on `area`: the dictionary, one row per word with word 1 at the
// bottom, the found word `foundWord` on a grey band (0 for none), the pattern bold and blue,
// and in the row above the words the lines of StatisticsFigures. That row is as high as a
// word's, or higher when that leaves it too few pixels to hold the lines apart and over the
// words (a large dictionary), up to half the area. The width holds exactly the longest word. The
// area is filled white first, and stays white for an empty dictionary; nothing is drawn outside it,
// and the painter's state is restored at the end.
void PaintStatistics(QPainter& painter, const QRect& area, const SeriesModel& model,
                     const DicTable& dictionary, int foundWord);

// The word (from 1) whose row holds pixel row `y`, counted from the top, of a picture of
// `words` words `height` pixels high whose text has `metrics`; nothing on the header above
// the words. Below the words' bottom it is below 1.
std::optional<int> WordAtRow(int y, int height, int words, const QFontMetricsF& metrics);

// The four lines of figures over the words, from the top: N and the alphabet's size (0 with
// no alphabet), the distance bounds, and the energy ratios of `noise` to `unobservable` over
// the fragments and over the whole sequence, "-" for a ratio whose signal has no energy.
QStringList StatisticsFigures(const SeriesModel& model);

}  // namespace tesselo
