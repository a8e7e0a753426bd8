/*
 * Draws a stored segmentation as the result picture's observation and estimation bands, with a
 * line naming the series' letters beneath. SegmentationPictureOf builds a model from the record's
 * bounds, observation and estimate, with a one-word list of those letters; PaintSegmentation gives
 * the bands all but that line's height.
 */
#include "pictures/segmentation_picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "experiment/start_state.h"
#include "model/int_math.h"
#include "pictures/drawing.h"
#include "pictures/experiment_figure.h"

namespace tesselo {
namespace {

// The line of the series' letters: this many text lines high, this many pixels in from the
// left edge.
constexpr double kLetterLineHeight = 1.5;
constexpr int kLetterLineIndent = 8;

// The estimate as the bands draw it: whole samples, the fragments' starts and the series'
// last fragments, each list from entry 1.
FragmentSequence EstimateOf(const Segmentation& segmentation) {
  FragmentSequence estimate;
  // Rounded half away from zero: 2.5 becomes 3, -2.5 becomes -3.
  for (const double sample : segmentation.estimate)
    estimate.samples.push_back(TruncateToInt(std::round(sample)));
  estimate.length = static_cast<int>(estimate.samples.size());
  estimate.count = static_cast<int>(segmentation.fragments.size());
  // A 0 at entry 0 puts fragment k at index k, as the bands count from 1; seriesEnds gets the same
  // placeholder.
  estimate.starts.assign(1, 0);
  for (const SegmentFragment& fragment : segmentation.fragments)
    estimate.starts.push_back(fragment.start);
  estimate.seriesEnds.assign(1, 0);
  for (const SegmentSeries& series : segmentation.series)
    estimate.seriesEnds.push_back(series.last);
  return estimate;
}

int GreatestMagnitude(const std::vector<int>& samples) {
  Int64 greatest = 0;
  // Taken in 64 bits so the magnitude of the least int does not overflow, then saturated back; no
  // samples give 0.
  for (const int sample : samples) greatest = std::max(greatest, std::abs(Int64{sample}));
  return SaturateToInt(greatest);
}

}  // namespace

SegmentationPicture SegmentationPictureOf(const formats::SegmentationRecord& record) {
  const Segmentation& segmentation = record.segmentation;
  const SegmentationBounds& b = segmentation.bounds;
  SegmentationPicture picture;
  for (const SegmentSeries& series : segmentation.series)
    picture.seriesLetters.push_back(series.letter);

  RunPicture& bands = picture.bands;
  bands.bands = ResultBands::kWithoutHiddenSequence;
  bands.foundWord = 1;
  SeriesModel& model = bands.model;
  ResetToStartState(model);
  if (record.letters) model.alphabet->Assign(*record.letters);
  model.SetRanges(b.N, b.A_plus, b.B_minus, b.T_min, b.T_max, b.q);
  model.observable.samples = record.observation;
  model.observable.length = b.N;
  model.estimation = EstimateOf(segmentation);
  model.M = model.estimation.count;
  model.words = std::make_unique<WordList>();
  // Entry 0 stays unused: WordLength accepts only indices from 1 below the list's size, so word 1
  // needs two entries.
  model.words->words.resize(2);
  model.words->words[1].Assign(picture.seriesLetters);
  model.words->count = 1;
  model.words->maxLength = model.words->words[1].length;
  // Gains above 1 may make the estimate larger than any letter.
  Alphabet& alphabet = *model.alphabet;
  // The curves' scale is 150 over this amplitude, so a peak of 300 over letters reaching 150
  // halves it and stays 150 units from the baseline.
  alphabet.maxAmplitude =
      std::max(alphabet.maxAmplitude, GreatestMagnitude(model.estimation.samples));
  return picture;
}

void PaintSegmentation(QPainter& painter, QSize size, const SegmentationPicture& picture) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  // One and a half text lines, rounded up to whole pixels, come off the bottom; a shorter size
  // leaves the bands zero high.
  const int lineHeight = static_cast<int>(std::ceil(metrics.height() * kLetterLineHeight));
  const QSize bandsSize(size.width(), std::max(0, size.height() - lineHeight));
  const RunPicture& bands = picture.bands;
  painter.fillRect(QRect(QPoint(0, 0), size), colours::kBackground);
  PaintExperimentFigure(painter, bandsSize, bands.model, bands.dictionary, bands.foundWord, false,
                        bands.bands);

  QStringList letters;
  for (const int letter : picture.seriesLetters) letters << QString::number(letter);
  // Starts where the bands end, 8 pixels in on both sides; the text is elided to that width, never
  // below 0.
  const QRectF line(kLetterLineIndent, bandsSize.height(), size.width() - 2 * kLetterLineIndent,
                    lineHeight);
  painter.save();
  painter.setPen(colours::kInk);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText("Letters of the series: " + letters.join(' '), Qt::ElideRight,
                                      std::max(0.0, line.width())));
  painter.restore();
}

}  // namespace tesselo
