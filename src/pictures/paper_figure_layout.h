#pragma once
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "pictures/paper_figure_data.h"
#include "pictures/placed_text.h"
#include "pictures/round_ticks.h"

class QPaintDevice;

namespace tesselo {

// The lines of the paper figure, as its legend shows them.
enum class PaperLine { kObservation, kEstimate, kHidden };

// A line's sample in the legend, left of its label.
struct PaperLegendSample {
  PaperLine line;
  QRectF rect;
};

// A letter's waveform beside the legend: the letter, by its place in the data's letters, and
// its box.
struct PaperLetterBox {
  std::size_t letter;
  QRectF rect;
};

// Something of the legend's rows: its size, the room after it in its row, and what places it
// once its row is known.
struct LegendItem {
  double width = 0;
  double height = 0;
  double gapAfter = 0;
  std::function<void(QPointF topLeft)> place;
};

// Where everything of a paper figure goes in `area`, for `font` measured on `device` (the
// screen's resolution when none). From the top: the legend, its lines' samples and labels,
// then the word "letters" and each letter's number with its waveform's box, in rows that wrap
// where the width ends; the amplitude axis's title; a run's hidden sequence's panel; the
// observation's panel, the estimate over it; the strip of the series, named "series" on its
// left, a series' letter in its span where the letter fits; the time axis's tick labels and
// title. The panels and the strip share the time axis, each with its tick marks; the panels
// share the amplitude axis, each with its tick marks and labels. Frames' edges lie on pixel
// centres.
//
// The time axis runs over the window, which lies within the signal and ends after it starts
// (the whole signal when none is given). The amplitude axis runs over every sample drawn (those
// within the window, and the one either side of it that the lines run to), in the letters'
// units, with a margin of 5 % of their range either side. The ticks of each are the multiples
// within it of the first round step, at most ten intervals of time and six of amplitude,
// whose labels keep apart (in the observation's panel), or fewer of them down to one
// (ThinnedTicksWithin). Every text is in the font, but for a series' letter too wide for its
// span, which takes 7/9 of it (7 pt of 9); each keeps inside the area and clear of the others,
// a tick label that would meet another being left out.
class PaperFigureLayout {
 public:
  PaperFigureLayout(const QRect& area, const QFont& font, const PaperFigureData& data,
                    const PaperTime& time, const QPaintDevice* device = nullptr);

  // The frames, top to bottom: the hidden sequence's panel (a run's), the observation's, the
  // strip of the series.
  const std::optional<QRectF>& HiddenFrame() const { return hiddenFrame_; }
  const QRectF& SignalFrame() const { return signalFrame_; }
  const QRectF& StripFrame() const { return stripFrame_; }

  // The samples drawn, first to last: those in the window and one either side of it, within
  // the signal.
  int FirstSample() const { return firstSample_; }
  int LastSample() const { return lastSample_; }

  const AxisTicks& TimeTicks() const { return time_; }
  const AxisTicks& AmplitudeTicks() const { return amplitude_; }

  // The pixel x of a time on the time axis, and of a sample (counted from 0).
  double XOfTime(double time) const;
  double XOfSample(double sample) const;
  // The pixel y in a panel of an amplitude in the letters' units, and of a sample's value.
  double YOfAmplitude(const QRectF& frame, double amplitude) const;
  double YOfSample(const QRectF& frame, double sample) const;

  // Every text: the legend's labels, the letters' numbers, the axes' titles, the tick labels,
  // the strip's name and the series' letters.
  const std::vector<PlacedText>& Texts() const { return texts_; }
  const std::vector<PaperLegendSample>& LegendSamples() const { return legendSamples_; }
  const std::vector<PaperLetterBox>& LetterBoxes() const { return letterBoxes_; }

  double TickLength() const { return tickLength_; }
  // The width of the estimate's and the hidden sequence's lines, and of the observation's.
  double LineWidth() const { return lineWidth_; }
  double ThinLineWidth() const { return thinLineWidth_; }
  // Each fragment start's tick in the strip, down from its top.
  double StartTickLength() const { return startTickLength_; }

 private:
  double PlaceLegend(const QRectF& inner, const QFont& font, const PaperFigureData& data,
                     const QPaintDevice* device);
  std::vector<LegendItem> LineEntries(double room, const QFont& font, const PaperFigureData& data,
                                      const QPaintDevice* device);
  std::vector<LegendItem> LetterEntries(double room, const QFont& font, const PaperFigureData& data,
                                        const QPaintDevice* device);
  void PlaceFramesVertically(const QRectF& inner, double top, bool hiddenPanel);
  void ChooseAmplitudeTicks(const PaperFigureData& data);
  void ChooseTimeTicks(const QRectF& inner, const QFont& font, const QPaintDevice* device,
                       double leftLabels);
  void PlaceAmplitudeTexts(const QRectF& inner, const QFont& font, const QPaintDevice* device,
                           const QString& title);
  void PlaceStripTexts(const QRectF& inner, const QFont& font, const QPaintDevice* device,
                       const PaperFigureData& data, const QString& stripName,
                       const QString& timeTitle);
  // Adds the text unless it meets one already placed.
  void PlaceApart(const PlacedText& text);

  double line_ = 0;
  double scale_ = 1;
  double rate_ = 1;  // samples per unit of the time axis
  int firstSample_ = 0, lastSample_ = 0;
  std::optional<QRectF> hiddenFrame_;
  QRectF signalFrame_, stripFrame_;
  AxisTicks time_, amplitude_;
  std::vector<PlacedText> texts_;
  std::vector<PaperLegendSample> legendSamples_;
  std::vector<PaperLetterBox> letterBoxes_;
  double tickLength_ = 0, lineWidth_ = 0, thinLineWidth_ = 0, startTickLength_ = 0;
};

}  // namespace tesselo
