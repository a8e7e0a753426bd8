/*
 * Rebuilds a model, a dictionary and a found word from the JSON of one experiment run or of one
 * recognition, refusing any field that does not fit. RunFromJson picks the path with
 * IsRecognition. Both paths first reset the model to its start state and read the dictionary
 * against the alphabet's size. They then call ReadParameters before any sequence, because Samples,
 * CheckStarts and LayoutOf check against the model.N, B, q and M_max it sets. The experiment path
 * reads the hidden layout, the noise and the observation. The recognition path reads only the
 * observation and the estimate, and makes the hidden layout and the noise from them.
 */
#include "cli/figure/run_document.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cli/common/parameters_record.h"
#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "experiment/recognition.h"
#include "experiment/start_state.h"
#include "model/int_math.h"

namespace tesselo::cli {
namespace {

BadDocument Bad(const std::string& what) { return BadDocument{what}; }

// The series parameters, checked as the parameters dialog checks them and as the run derives
// them, so that the bounds the pictures draw from are those of a real run. The longest word
// the fragments must hold has `patternLength` letters.
void ReadParameters(const Json& document, int patternLength, SeriesModel& model) {
  // The q read here is compared with the alphabet already in the model, so the alphabet, whether
  // the program's or the researcher's, must be set before this call.
  const ParametersRecord p = ParametersFromJson(Field(document, "parameters"));
  if (p.q != model.alphabet->letterLength)
    throw Bad("\"parameters\": q is " + std::to_string(p.q) + ", the letters have " +
              std::to_string(model.alphabet->letterLength) + " samples");
  const SeriesParameters bounds{p.T_min, p.T_max, p.A_plus, p.B_minus, p.B};
  // A refusal carries the condition that failed; the pattern length bounds the longest word the
  // fragments must hold.
  if (const auto refused = ExplainSeriesParameters(bounds, 0, p.q, patternLength))
    throw Bad("\"parameters\" are not bounds a run can have: " + refused->condition);
  // Summed in 64 bits so that a B near the int limit cannot overflow; for example, B = 980 and q =
  // 20 require N = 1000.
  if (Int64{p.B} + p.q != p.N)
    throw Bad("\"parameters\": N = " + std::to_string(p.N) +
              " is not B + q = " + std::to_string(Int64{p.B} + p.q));
  // SetRanges derives the remaining fields from the bounds. Comparing the record the model now
  // gives with the one read catches any derived field the document states differently.
  model.SetRanges(p.N, p.A_plus, p.B_minus, p.T_min, p.T_max, p.q);
  if (!(ParametersRecord::Of(model) == p))
    throw Bad("\"parameters\": N, M_min, M_max, A_minus or B do not follow from the bounds");
}

// A list must hold exactly N samples, neither more nor fewer.
std::vector<int> Samples(const Json& object, const char* key, int N) {
  std::vector<int> samples = ReadWholeList(object, key);
  if (samples.size() != static_cast<std::size_t>(N))
    throw Bad("\"" + std::string(key) + "\" holds " + std::to_string(samples.size()) +
              " samples, not N = " + std::to_string(N));
  return samples;
}

Sequence SequenceOf(const Json& run, const char* key, int N) {
  Sequence sequence;
  sequence.length = N;
  sequence.samples = Samples(run, key, N);
  return sequence;
}

// A list counted from 1, as the model keeps it.
std::vector<int> FromOne(std::vector<int> list) {
  // Puts a 0 in front so that element 1 is the first entry; {5, 60} becomes {0, 5, 60}. For series
  // ends, that leading 0 lets series e span the fragments seriesEnds[e-1]+1..seriesEnds[e].
  list.insert(list.begin(), 0);
  return list;
}

void CheckStarts(const std::vector<int>& starts, const SeriesModel& model, const char* name) {
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // A start lies in 0..B, the latest start at which a fragment of q samples still fits in N = B
    // + q samples.
    if (starts[k] < 0 || starts[k] > model.B)
      throw Bad("\"" + std::string(name) + "\": start " + std::to_string(starts[k]) +
                " is outside 0..B = " + std::to_string(model.B));
    // Consecutive starts must be at least q apart, so fragments of q samples neither overlap nor
    // go backwards; with q = 20, starts 10 and 29 are refused and 10 and 30 are accepted.
    if (k > 0 && starts[k] - starts[k - 1] < model.q)
      throw Bad("\"" + std::string(name) + "\": starts " + std::to_string(starts[k - 1]) + " and " +
                std::to_string(starts[k]) + " overlap or are out of order");
  }
}

// Series of a word of `letters` letters: the last fragment of each, increasing, the last
// series ending at the last fragment.
void CheckSeriesEnds(const std::vector<int>& ends, int count, int letters, const char* name) {
  const std::string where = "\"" + std::string(name) + "\": ";
  // Exactly one series end per letter of the word.
  if (ends.size() != static_cast<std::size_t>(letters))
    throw Bad(where + std::to_string(ends.size()) + " series for a word of " +
              std::to_string(letters) + " letters");
  // Each end is a fragment number in 1..count and exceeds the one before; with count 7 and 3
  // letters, 2,5,7 passes and 2,2,7 does not.
  for (std::size_t e = 0; e < ends.size(); ++e)
    if (ends[e] < 1 || ends[e] > count || (e > 0 && ends[e] <= ends[e - 1]))
      throw Bad(where + "the series ends are not increasing fragment numbers 1.." +
                std::to_string(count));
  // The last series must end at the last fragment, so that every fragment belongs to a series;
  // with no letters the list is empty and this check is skipped.
  if (!ends.empty() && ends.back() != count) throw Bad(where + "the last series ends early");
}

FragmentSequence LayoutOf(const Json& run, const char* name, const SeriesModel& model,
                          int letters) {
  const Json& layout = Field(run, name);
  FragmentSequence sequence;
  sequence.length = model.N;
  sequence.samples = Samples(layout, "samples", model.N);
  // The fragment count may be 0 up to M_max, the most the bounds allow.
  sequence.count = static_cast<int>(ReadWhole(layout, "count", 0, model.M_max));
  const std::vector<int> starts = ReadWholeList(layout, "starts");
  if (starts.size() != static_cast<std::size_t>(sequence.count))
    throw Bad("\"" + std::string(name) + "\": " + std::to_string(starts.size()) + " starts for " +
              std::to_string(sequence.count) + " fragments");
  CheckStarts(starts, model, name);
  const std::vector<int> ends = ReadWholeList(layout, "seriesEnds");
  // With no fragment there can be no series, so zero letters are expected; otherwise there is one
  // series per letter of the word.
  CheckSeriesEnds(ends, sequence.count, sequence.count == 0 ? 0 : letters, name);
  sequence.starts = FromOne(starts);
  sequence.seriesEnds = FromOne(ends);
  return sequence;
}

// The words, of letters 1..letterCount.
DicTable DictionaryOf(const Json& document, int letterCount) {
  // A word must have 1..kMaxWords entries, each a letter number in 1..letterCount. Words are added
  // in document order.
  const std::vector<std::vector<int>> words = ReadWholeLists(document, "dictionary");
  if (words.empty()) throw Bad("\"dictionary\" has no word");
  if (words.size() > static_cast<std::size_t>(DicTable::kMaxWords))
    throw Bad("\"dictionary\" has " + std::to_string(words.size()) + " words, more than " +
              std::to_string(DicTable::kMaxWords));
  DicTable dictionary;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::vector<int>& letters = words[w];
    const bool lettersOk = std::all_of(letters.begin(), letters.end(),
                                       [&](int l) { return l >= 1 && l <= letterCount; });
    if (letters.empty() || letters.size() > static_cast<std::size_t>(DicWord::kMaxLetters) ||
        !lettersOk)
      throw Bad("\"dictionary\": word " + std::to_string(w + 1) + " is not 1.." +
                std::to_string(DicWord::kMaxLetters) + " letters from 1.." +
                std::to_string(letterCount));
    dictionary.AddWord(letters);
  }
  return dictionary;
}

// A researcher's letters: 1..999 letters, all of one length of at least 2 samples.
std::vector<std::vector<int>> ResearcherLetters(const Json& recognition) {
  const std::vector<std::vector<int>> letters = ReadWholeLists(recognition, "alphabet");
  if (letters.empty()) throw Bad("\"alphabet\" has no letter");
  if (letters.size() > static_cast<std::size_t>(Alphabet::kMostLetters))
    throw Bad("\"alphabet\" has " + std::to_string(letters.size()) + " letters, more than " +
              std::to_string(Alphabet::kMostLetters));
  // The first letter's length sets the length every other letter must match, and it must be at
  // least kLeastLetterLength samples.
  const std::size_t length = letters.front().size();
  if (length < Alphabet::kLeastLetterLength)
    throw Bad("\"alphabet\": letter 1 has fewer than " +
              std::to_string(Alphabet::kLeastLetterLength) + " samples");
  for (std::size_t l = 1; l < letters.size(); ++l)
    if (letters[l].size() != length)
      throw Bad("\"alphabet\": letter " + std::to_string(l + 1) + " has " +
                std::to_string(letters[l].size()) + " samples, letter 1 has " +
                std::to_string(length));
  return letters;
}

RunPicture ExperimentRunFromJson(const Json& run) {
  RunPicture picture;
  SeriesModel& model = picture.model;
  // The reset comes first so that the alphabet is the program's own before letter numbers and q
  // are checked against it.
  ResetToStartState(model);
  picture.dictionary = DictionaryOf(run, model.alphabet->AlSize);
  DicTable& dictionary = picture.dictionary;
  // The pattern is a word number in 1..NWords, and foundWord below may also be 0.
  model.PatNum = static_cast<int>(ReadWhole(run, "pattern", 1, dictionary.NWords));
  dictionary.ChoosePattern(model.PatNum);
  picture.foundWord = static_cast<int>(ReadWhole(run, "foundWord", 0, dictionary.NWords));
  // Once the dictionary is copied, the model's word becomes the pattern. Its length is the pattern
  // length that ReadParameters needs, so this order cannot change.
  CopyDictionary(model, dictionary);
  *model.word = model.words->words[model.PatNum];
  ReadParameters(run, model.word->length, model);
  model.noiseLevel =
      static_cast<int>(ReadWhole(run, "noiseLevel", 0, std::numeric_limits<int>::max()));
  // The hidden layout's series are checked against the pattern word's letters, and its fragment
  // count becomes M.
  model.unobservable = LayoutOf(run, "unobservable", model, model.word->length);
  model.M = model.unobservable.count;
  model.noise = SequenceOf(run, "noise", model.N);
  model.observable = SequenceOf(run, "observable", model.N);
  // The estimate's series are checked against the found word's letters rather than the pattern's.
  model.estimation = LayoutOf(run, "estimation", model, dictionary.Words[picture.foundWord].Len);
  return picture;
}

// The estimate takes the hidden sequence's place, and the residual the noise's, for the
// statistics' ratios.
RunPicture RecognitionFromJson(const Json& recognition) {
  RunPicture picture;
  picture.bands = ResultBands::kWithoutHiddenSequence;
  SeriesModel& model = picture.model;
  ResetToStartState(model);
  // A researcher's alphabet replaces the program's before the dictionary is read, so letter
  // numbers are bounded by its size and q by its letter length.
  if (recognition.contains("alphabet")) model.alphabet->Assign(ResearcherLetters(recognition));
  picture.dictionary = DictionaryOf(recognition, model.alphabet->AlSize);
  const DicTable& dictionary = picture.dictionary;
  // Unlike an experiment run, a recognition must name a found word in 1..NWords.
  picture.foundWord = static_cast<int>(ReadWhole(recognition, "foundWord", 1, dictionary.NWords));
  CopyDictionary(model, dictionary);
  // There is no pattern, so the dictionary's longest word stands in as the word the bounds must
  // hold.
  ReadParameters(recognition, dictionary.MaxLen, model);
  model.observable = SequenceOf(recognition, "observable", model.N);
  model.estimation =
      LayoutOf(recognition, "estimation", model, dictionary.Words[picture.foundWord].Len);
  if (model.estimation.count == 0) throw Bad("\"estimation\" places no fragment");
  model.M = model.estimation.count;
  // The estimate fills the hidden sequence's place, and the observation less the estimate fills
  // the noise's place.
  model.unobservable = model.estimation;
  model.noise = ResidualOf(model.observable, model.estimation);
  return picture;
}

}  // namespace

bool IsRecognition(const Json& document) {
  // A recognition needs both observable and estimation and must lack unobservable; anything else,
  // a non-object included, takes the experiment path.
  return document.is_object() && !document.contains("unobservable") &&
         document.contains("observable") && document.contains("estimation");
}

RunPicture RunFromJson(const Json& document) {
  return IsRecognition(document) ? RecognitionFromJson(document) : ExperimentRunFromJson(document);
}

}  // namespace tesselo::cli
