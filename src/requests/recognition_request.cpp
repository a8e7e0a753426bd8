/*
 * Builds a recognition in two stages: ReadRecognitionRequest checks the values a face gave without
 * opening any file, and ReadRecognitionInput later reads the letters, the dictionary and the
 * observation into a RecognitionTask. The letters are read before the words because the words'
 * letter numbers are checked against the letter count. Every failure leaves as RequestRefused.
 */
#include "requests/recognition_request.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "formats/number_text.h"
#include "formats/sample_file.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"
#include "model/alphabet.h"
#include "requests/request_refusal.h"
#include "requests/word_values.h"

namespace tesselo {
namespace {

// The count mode and the fragment number must agree: "known" needs fragments, and fragments need
// "known". A missing count counts as unknown. The given text is passed to ReadCountMode both as
// the name and as the given modes.
bool KnownCount(const GivenRecognition& given) {
  const bool known = given.count && ReadCountMode(*given.count, *given.count) == CountMode::kKnown;
  if (known && !given.fragments)
    Refuse(Field::kCount, "known",
           "give the number of fragments with " + FieldText::Of(Field::kFragments, "M"));
  if (!known && given.fragments)
    Refuse(Field::kFragments, std::to_string(*given.fragments),
           "the number of fragments is for " + FieldText::Of(Field::kCount, "known"));
  return known;
}

// A dictionary is required. Words a face holds are checked here already; a file's words wait until
// ReadRecognitionInput reads them.
void CheckDictionaryGiven(const GivenRecognition& given) {
  if (!given.words)
    throw RequestRefused({Field::kWords,
                          "no dictionary: give its words with " +
                              FieldText::Of(Field::kWords, "L1,L2,...") + " (repeated) or " +
                              FieldText::Of(Field::kDictionary, "FILE"),
                          RefusalHead::kNone});
  if (const auto* words = std::get_if<std::vector<std::vector<Int64>>>(&*given.words))
    CheckSomeWords(*words);
}

std::vector<std::vector<int>> ReadWords(const WordsSource& source, int letterCount) {
  if (const auto* words = std::get_if<std::vector<std::vector<Int64>>>(&source))
    return ReadWordValues(*words, letterCount);
  const std::string& path = std::get<std::string>(source);
  try {
    std::ifstream file = formats::OpenForReading(path);
    return formats::ReadWords(file, path, letterCount);
  } catch (const formats::FormatError& bad) {
    throw FileRefused(Field::kDictionary, bad);
  }
}

}  // namespace

RecognitionRequest ReadRecognitionRequest(const GivenRecognition& given) {
  RecognitionRequest request;
  request.observation = given.observation;
  request.alphabet = given.alphabet;
  const bool known = KnownCount(given);
  request.scale = ReadScale(given.scale);
  CheckDictionaryGiven(given);
  // CheckDictionaryGiven has thrown when no words were given, so this dereference always finds a
  // value.
  request.words = *given.words;
  CheckOwnLettersDistances(given.alphabet.has_value(), given.tmin, given.tmax);
  request.bounds = ReadBounds(given);
  // The fragment count is kept only for a known count; KnownCount has already refused fragments
  // given without it.
  if (known) request.fragments = WholeIfGiven(Field::kFragments, given.fragments);
  request.estimation = ReadEstimation(given.threads, given.memoryLimit);
  return request;
}

RecognitionInput ReadRecognitionInput(const RecognitionRequest& request,
                                      std::istream& standardInput) {
  const formats::SampleReading reading{request.scale};
  RecognitionInput input;
  RecognitionTask& task = input.task;
  formats::RecognitionSource& source = input.source;
  source.scale = request.scale.value_or(1.0);
  task.letters = ReadOwnLetters(request.alphabet, reading);
  source.alphabet = LettersName(request.alphabet);
  const int letterCount = LetterCount(task.letters);
  task.words = ReadWords(request.words, letterCount);
  source.observation = ObservationName(request.observation);
  task.observation =
      ReadObservationSource(request.observation, reading, standardInput, input.samples);
  task.bounds = request.bounds;
  task.fragments = request.fragments;
  task.estimation = request.estimation;
  return input;
}

}  // namespace tesselo
