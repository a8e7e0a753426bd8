#pragma once
#include <QColor>
#include <QRect>

#include "pictures/figure_file.h"
#include "pictures/paper_figure_data.h"
#include "pictures/paper_figure_layout.h"

class QPainter;

namespace tesselo {

// The sizes at which the paper figure reads well at kDefaultDpi: with a run's hidden sequence's
// panel, and without.
inline constexpr PixelSize kPaperFigureSize{1000, 560};
inline constexpr PixelSize kPaperFigureSizeWithHiddenPanel{1000, 700};

// The paper figure's colours, apart for colour-blind readers and in grey print: the
// observation a thin grey line, lighter in print than the estimate's thicker blue over it;
// the hidden sequence vermilion; the series' spans in two light tints one after the other, the
// blue a little darker in print than the orange.
namespace paper_colours {
inline const QColor kObservation(0x85, 0x85, 0x85);
inline const QColor kEstimate(0x00, 0x72, 0xB2);
inline const QColor kHidden(0xD5, 0x5E, 0x00);
inline const QColor kSeriesA(0xB3, 0xD5, 0xEC);  // a light sky blue
inline const QColor kSeriesB(0xFA, 0xE6, 0xC8);  // a light orange
}  // namespace paper_colours

// A line's colour.
QColor PaperLineColour(PaperLine line);

// Paints the paper figure of the data over `area` in the painter's font, laid out by
// PaperFigureLayout: a white background; each frame with its tick marks; in the panels the
// samples the layout draws as lines, clipped to the frames' sides, the hidden sequence's in
// its panel, the observation's with the estimate's over it; in the strip each series' span in
// its tint, every second series in the other, and each fragment's start as a tick down from
// the strip's top; the legend's samples, each letter's waveform in its box, 0 at the box's
// middle and the letters' greatest magnitude near its edges; the texts. Everything stays
// inside `area`; the painter's state is as it was afterwards.
void PaintPaperFigure(QPainter& painter, const QRect& area, const PaperFigureData& data,
                      const PaperTime& time);

}  // namespace tesselo
