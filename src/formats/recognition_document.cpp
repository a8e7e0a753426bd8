/*
 * Writes a recognition's JSON document and reads it back into a model, a typed dictionary and the
 * findings. Writing gathers the source, the parameters, the model's sequences and the
 * recognition's results into one ObjectText, adding the researcher's letters only when a letters
 * file was named. Reading keeps a fixed order: the model is reset and the letters are taken first,
 * because the dictionary's letter numbers are checked against the alphabet's size. The found word
 * comes before the estimate, whose series count is that word's length, and the parameters come
 * before the sequences, which N sizes. The source is read last and checked against whether letters
 * were present.
 */
#include "formats/recognition_document.h"

#include <limits>
#include <utility>

#include "experiment/experiment_run.h"
#include "experiment/start_state.h"
#include "formats/count_name.h"
#include "formats/parameters_record.h"
#include "formats/run_document.h"
#include "formats/run_parts.h"

namespace tesselo::formats {
namespace {

// The upper bound for costs, the margin and the residual, so that only 64 bits limit them.
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();

// A null letters file stands for the program's own letters; SourceOf reads the null back as no
// file.
Json SourceJson(const RecognitionSource& source) {
  using namespace recognition_keys;
  return {{kObservation, source.observation},
          {kAlphabetFile, source.alphabet ? Json(*source.alphabet) : Json(nullptr)},
          {kScale, source.scale}};
}

// One {word, cost} object per ranked word, in the ranking's own order.
Json RankingJson(const std::vector<RankedWord>& ranking) {
  using namespace recognition_keys;
  Json list = Json::array();
  for (const RankedWord& ranked : ranking)
    list.push_back({{kWord, ranked.word}, {kCost, ranked.cost}});
  return list;
}

// The alphabet numbers its letters from 1, so l runs over 1..AlSize and index 0 is not written;
// each letter becomes its list of samples.
Json LettersJson(const Alphabet& alphabet) {
  Json letters = Json::array();
  for (int l = 1; l <= alphabet.AlSize; ++l) letters.push_back(alphabet.letters[l].samples);
  return letters;
}

RecognitionSource SourceOf(const Json& document) {
  using namespace recognition_keys;
  const Json& source = Field(document, kRecognition);
  RecognitionSource read;
  read.observation = ReadText(source, kObservation);
  if (!Field(source, kAlphabetFile).is_null()) read.alphabet = ReadText(source, kAlphabetFile);
  read.scale = ReadReal(source, kScale);
  // Written as a negation so that a scale that is not a number, which compares false, is refused
  // as well as zero or a negative one.
  if (!(read.scale > 0)) throw FormatError{"\"scale\" is not greater than 0"};
  return read;
}

// Each word number must be in 1..words, while a cost may be any 64-bit value, negative ones
// included.
std::vector<RankedWord> RankingOf(const Json& document, int words) {
  using namespace recognition_keys;
  const Json& list = Field(document, kRanking);
  if (!list.is_array()) throw FormatError{"\"ranking\" is not a list of words and costs"};
  std::vector<RankedWord> ranking;
  for (const Json& ranked : list)
    ranking.push_back({static_cast<int>(ReadWhole(ranked, kWord, 1, words)),
                       ReadWhole(ranked, kCost, std::numeric_limits<Int64>::min(), kInt64Max)});
  return ranking;
}

// What the estimation found, as the document states it.
Recognition FindingsOf(const Json& document, int foundWord, int words) {
  using namespace run_keys;
  using namespace recognition_keys;
  // foundWord has already been checked by the caller; the costs must hold exactly one entry per
  // dictionary word.
  Recognition found;
  found.count = CountModeOf(ReadText(document, kCount));
  found.foundWord = foundWord;
  found.costs = CostsOf(document, words);
  found.ranking = RankingOf(document, words);
  // The margin may be null; otherwise it must not be negative.
  found.margin = ReadWholeOrNull(document, kMargin, 0, kInt64Max);
  found.seriesLetters = ReadWholeList(document, kSeriesLetters);
  found.residualSumOfSquares = ReadWhole(document, kResidualSumOfSquares, 0, kInt64Max);
  // The two ratios are stored in the order fragments, then all, and either may be null.
  found.ratios = {ReadRealOrNull(document, kNsr), ReadRealOrNull(document, kAllNsr)};
  return found;
}

}  // namespace

std::string RecognitionDocumentText(const RecognitionRecord& record) {
  using namespace run_keys;
  using namespace recognition_keys;
  // When source.alphabet is set, m.alphabet is dereferenced below, so the model must then hold
  // letters.
  const SeriesModel& m = record.model;
  const Recognition& r = record.recognition;
  ObjectText text;
  text.Add(kRecognition, SourceJson(record.source))
      .Add(kParameters, ParametersJson(ParametersRecord::Of(m)))
      .Add(kCount, CountName(r.count))
      .AddWholes(kObservable, m.observable.samples)
      .AddObject(kEstimation, LayoutText(m.estimation))
      .AddWholes(kSeriesLetters, r.seriesLetters)
      .Add(kFoundWord, r.foundWord)
      .Add(kCosts, CostsJson(r.costs))
      .Add(kRanking, RankingJson(r.ranking))
      .Add(kMargin, OrNull(r.margin))
      .Add(kResidualSumOfSquares, r.residualSumOfSquares)
      .Add(kNsr, OrNull(r.ratios.fragments))
      .Add(kAllNsr, OrNull(r.ratios.all))
      .Add(kDictionary, DictionaryJson(m));
  // The letters are written only when their file was named, which is the pairing
  // ReadRecognitionDocument checks on reading.
  if (record.source.alphabet) text.Add(kAlphabet, LettersJson(*m.alphabet));
  return std::move(text).DocumentText();
}

bool IsRecognitionDocument(const Json& document) {
  using namespace run_keys;
  // A run's document holds the unobservable key, so its absence is what keeps a run from passing
  // as a recognition.
  return document.is_object() && !document.contains(kUnobservable) &&
         document.contains(kObservable) && document.contains(kEstimation);
}

RecognitionDocument ReadRecognitionDocument(const Json& recognition) {
  using namespace run_keys;
  RecognitionDocument document;
  SeriesModel& model = document.model;
  // Resetting first leaves the program's own alphabet in place for a document without letters.
  ResetToStartState(model);
  const bool ownLetters = recognition.contains(recognition_keys::kAlphabet);
  if (ownLetters)
    model.alphabet->Assign(ReadResearcherLetters(recognition, recognition_keys::kAlphabet));
  // This needs the final alphabet's size, so it must come after the letters are assigned.
  document.dictionary = DictionaryOf(recognition, model.alphabet->AlSize);
  const DicTable& dictionary = document.dictionary;
  // A recognition has always found a word, so 0 is refused here, whereas a simulated run's
  // document allows it.
  const int foundWord = static_cast<int>(ReadWhole(recognition, kFoundWord, 1, dictionary.NWords));
  CopyDictionary(model, dictionary);
  // The longest dictionary word bounds the parameters, since the recognition could have sought any
  // word.
  ReadParameters(recognition, dictionary.MaxLen, model);
  model.observable = SequenceOf(recognition, kObservable, model.N);
  // The estimate's series ends are counted by the found word's letters; Words is indexed by word
  // number from 1.
  model.estimation = LayoutOf(recognition, kEstimation, model, dictionary.Words[foundWord].Len);
  if (model.estimation.count == 0) throw FormatError{"\"estimation\" places no fragment"};
  // M follows from the estimate, which was just checked to place at least one fragment.
  model.M = model.estimation.count;
  document.source = SourceOf(recognition);
  // Letters in the document and a named letters file must go together; either one without the
  // other is refused.
  if (document.source.alphabet.has_value() != ownLetters)
    throw FormatError{"\"alphabet\": the letters are given exactly when their file is named"};
  document.recognition = FindingsOf(recognition, foundWord, dictionary.NWords);
  return document;
}

}  // namespace tesselo::formats
