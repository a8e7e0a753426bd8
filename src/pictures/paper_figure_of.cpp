/*
 * Turns a run's, a recognition's or a segmentation's document into the data the paper figure
 * draws. PaperFigureOf picks a reader by testing for a segmentation first, then a recognition, and
 * reads anything else as a run. Each builder copies the integer samples into doubles, turns a
 * fragment layout into series spans (SeriesOf, or a segmentation's own fragments), records the
 * fragment starts, and then gathers the letters those series use, with LettersUsed reading their
 * samples from the alphabet.
 */
#include "pictures/paper_figure_of.h"

#include <set>
#include <span>

#include "experiment/start_state.h"
#include "formats/recognition_document.h"
#include "formats/run_document.h"
#include "formats/segmentation_document.h"
#include "model/alphabet.h"
#include "model/series_model.h"

namespace tesselo {
namespace {

std::vector<double> Reals(const std::vector<int>& samples) {
  return {samples.begin(), samples.end()};
}

// The series of a layout whose series e has letter seriesLetters[e - 1], for fragments of q
// samples.
std::vector<PaperSeries> SeriesOf(const FragmentSequence& layout,
                                  std::span<const int> seriesLetters, int q) {
  // ends[e] is the 1-based number of series e's last fragment, so a series spans from its first
  // fragment's start to q samples past its last one's start. With starts {0, 10, 20, 30}, ends {2,
  // 4} and q = 10, this gives the spans 0 to 20 and 20 to 40. The loop stops at the shorter of
  // ends and seriesLetters.
  const std::span<const int> starts = layout.RecordedStarts();
  const std::span<const int> ends = layout.RecordedSeriesEnds();
  std::vector<PaperSeries> series;
  int first = 0;  // the series' first fragment, from 0
  for (std::size_t e = 0; e < ends.size() && e < seriesLetters.size(); ++e) {
    const int last = ends[e] - 1;
    series.push_back({seriesLetters[e], starts[first], starts[last] + q});
    first = last + 1;
  }
  return series;
}

// A word's letters, from its first.
std::span<const int> LettersOf(const Word& word) {
  // Letters are stored from index 1, so word.letters must hold at least length + 1 entries for
  // this subspan to be valid.
  return std::span<const int>(word.letters).subspan(1, word.length);
}

// The samples of each letter of the series, and of `more`, in the order of their numbers.
std::vector<PaperLetter> LettersUsed(const Alphabet& alphabet,
                                     const std::vector<PaperSeries>& series,
                                     std::span<const int> more = {}) {
  // The set drops duplicates and sorts, so a letter shared by several series, or also in `more`,
  // appears once, in ascending order; each number must index alphabet.letters.
  std::set<int> numbers(more.begin(), more.end());
  for (const PaperSeries& s : series) numbers.insert(s.letter);
  std::vector<PaperLetter> letters;
  for (const int number : numbers) letters.push_back({number, alphabet.letters[number].samples});
  return letters;
}

std::vector<int> StartsOf(const FragmentSequence& layout) {
  const std::span<const int> starts = layout.RecordedStarts();
  return {starts.begin(), starts.end()};
}

// The estimate's series, or the hidden sequence's when the run made its sequences alone.
PaperFigureData RunFigure(const formats::RunDocument& run) {
  const SeriesModel& model = run.model;
  const int found = run.outcome.foundWord;
  const Word& pattern = model.words->words[model.PatNum];
  // A positive foundWord shows the estimation's layout with the found word's letters; otherwise
  // the hidden sequence's layout with the pattern's letters.
  const FragmentSequence& shown = found > 0 ? model.estimation : model.unobservable;
  const Word& shownWord = found > 0 ? model.words->words[found] : pattern;
  PaperFigureData data;
  data.observation = Reals(model.observable.samples);
  data.estimate = Reals(model.estimation.samples);
  data.hidden = Reals(model.unobservable.samples);
  data.series = SeriesOf(shown, LettersOf(shownWord), model.q);
  data.starts = StartsOf(shown);
  // The pattern's letters are always added, so their waveforms appear even when the found word
  // uses others.
  data.letters = LettersUsed(*model.alphabet, data.series, LettersOf(pattern));
  // Without an alphabet of the run's own, the scale is 1.
  data.scale = run.alphabet ? run.alphabet->scale : 1;
  return data;
}

PaperFigureData RecognitionFigure(const formats::RecognitionDocument& recognition) {
  const SeriesModel& model = recognition.model;
  PaperFigureData data;
  data.observation = Reals(model.observable.samples);
  data.estimate = Reals(model.estimation.samples);
  data.series = SeriesOf(model.estimation, recognition.recognition.seriesLetters, model.q);
  data.starts = StartsOf(model.estimation);
  data.letters = LettersUsed(*model.alphabet, data.series);
  data.scale = recognition.source.scale;
  return data;
}

PaperFigureData SegmentationFigure(const formats::SegmentationRecord& record) {
  const Segmentation& segmentation = record.segmentation;
  // The program's own alphabet comes from the start state; the record's letters, when present,
  // replace it.
  SeriesModel model;
  ResetToStartState(model);
  if (record.letters) model.alphabet->Assign(*record.letters);
  PaperFigureData data;
  data.observation = Reals(record.observation);
  data.estimate = segmentation.estimate;
  for (const SegmentFragment& fragment : segmentation.fragments)
    data.starts.push_back(fragment.start);
  // series.first and series.last are 1-based fragment numbers into the starts filled just above.
  for (const SegmentSeries& series : segmentation.series)
    data.series.push_back({series.letter, data.starts[series.first - 1],
                           data.starts[series.last - 1] + segmentation.bounds.q});
  data.letters = LettersUsed(*model.alphabet, data.series);
  data.scale = record.source.scale;
  return data;
}

}  // namespace

PaperFigureData PaperFigureOf(const formats::Json& document) {
  if (formats::IsSegmentationDocument(document))
    return SegmentationFigure(formats::ReadSegmentationDocument(document));
  if (formats::IsRecognitionDocument(document))
    return RecognitionFigure(formats::ReadRecognitionDocument(document));
  return RunFigure(formats::ReadRunDocument(document));
}

}  // namespace tesselo
