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

const std::string kStandardInput = "-";

std::optional<int> Whole(Field field, std::optional<Int64> given) {
  if (!given) return std::nullopt;
  return WholeWithin32Bits(field, *given);
}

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

void CheckOwnLettersDistances(const GivenRecognition& given) {
  if (given.alphabet && !(given.tmin && given.tmax))
    throw RequestRefused(
        {Field::kAlphabet,
         "give the distances between fragment starts, " + FieldText::Of(Field::kTMin) + " and " +
             FieldText::Of(Field::kTMax) +
             ", for these letters (the program's 40 and 135 suit its own letters of 20 samples)",
         RefusalHead::kName});
}

// A letter of those a face holds, refused by `rule`.
[[noreturn]] void RefuseLetter(std::optional<std::size_t> item, FieldText rule) {
  RefusedValue refused(Field::kAlphabet, std::move(rule), RefusalHead::kName);
  refused.item = item;
  throw RequestRefused(std::move(refused));
}

// The letters a face holds, checked as a file's letters are: 1 to the most an alphabet holds,
// each of at least the least length, all of one length.
const std::vector<std::vector<int>>& CheckedLetters(const std::vector<std::vector<int>>& letters) {
  using std::to_string;
  if (letters.empty()) RefuseLetter(std::nullopt, "no letter: the alphabet is empty");
  if (letters.size() > static_cast<std::size_t>(Alphabet::kMostLetters))
    RefuseLetter(std::nullopt, to_string(letters.size()) + " letters, more than the " +
                                   to_string(Alphabet::kMostLetters) + " an alphabet holds");
  for (std::size_t l = 0; l < letters.size(); ++l) {
    const std::size_t q = letters[l].size();
    if (q < static_cast<std::size_t>(Alphabet::kLeastLetterLength))
      RefuseLetter(l, "letter " + to_string(l + 1) + " has " + to_string(q) +
                          (q == 1 ? " sample" : " samples") + "; a letter has at least " +
                          to_string(Alphabet::kLeastLetterLength));
    if (q != letters.front().size())
      RefuseLetter(l, "letter " + to_string(l + 1) + " has " + to_string(q) +
                          " samples, letter 1 has " + to_string(letters.front().size()) +
                          ": the letters must all have one length");
  }
  return letters;
}

// The samples a face holds, checked as a file's are: some, and no more than a file holds.
std::span<const int> CheckedObservation(std::span<const int> samples) {
  if (samples.empty())
    throw RequestRefused(
        {Field::kObservation, "no samples; give at least one", RefusalHead::kName});
  if (samples.size() > static_cast<std::size_t>(formats::kMostSamples))
    throw RequestRefused({Field::kObservation,
                          std::to_string(samples.size()) + " samples, more than the " +
                              formats::Grouped(formats::kMostSamples) + " a signal may have",
                          RefusalHead::kName});
  return samples;
}

std::vector<std::vector<int>> ReadLetters(const LettersSource& source,
                                          const formats::SampleReading& reading) {
  if (const auto* letters = std::get_if<std::vector<std::vector<int>>>(&source))
    return CheckedLetters(*letters);
  const std::string& path = std::get<std::string>(source);
  try {
    std::ifstream file = formats::OpenForReading(path);
    return formats::ReadLetters(file, path, reading);
  } catch (const formats::FormatError& bad) {
    throw FileRefused(Field::kAlphabet, bad);
  }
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

std::vector<int> ReadObservation(const std::string& path, const formats::SampleReading& reading,
                                 std::istream& standardInput) {
  const std::string name = ObservationName(path);
  try {
    if (path == kStandardInput) return formats::ReadObservation(standardInput, name, reading);
    std::ifstream file = formats::OpenForReading(path);
    return formats::ReadObservation(file, name, reading);
  } catch (const formats::FormatError& bad) {
    throw FileRefused(Field::kObservation, bad);
  }
}

}  // namespace

std::optional<double> ReadScale(std::optional<double> given) {
  if (given && !(std::isfinite(*given) && *given > 0))
    Refuse(Field::kScale, formats::Shortest(*given), "the scale must be a number greater than 0");
  return given;
}

RecognitionRequest ReadRecognitionRequest(const GivenRecognition& given) {
  RecognitionRequest request;
  request.observation = given.observation;
  request.alphabet = given.alphabet;
  const bool known = KnownCount(given);
  request.scale = ReadScale(given.scale);
  CheckDictionaryGiven(given);
  request.words = *given.words;
  CheckOwnLettersDistances(given);
  request.bounds = {Whole(Field::kTMin, given.tmin), Whole(Field::kTMax, given.tmax),
                    Whole(Field::kFirstStartMax, given.firstStartMax),
                    Whole(Field::kLastStartMin, given.lastStartMin)};
  if (known) request.fragments = Whole(Field::kFragments, given.fragments);
  request.estimation.workers = ReadThreads(given.threads);
  if (given.memoryLimit) request.estimation.memoryLimit = ReadMemoryLimit(*given.memoryLimit);
  return request;
}

RecognitionInput ReadRecognitionInput(const RecognitionRequest& request,
                                      std::istream& standardInput) {
  const formats::SampleReading reading{request.scale};
  RecognitionInput input;
  RecognitionTask& task = input.task;
  formats::RecognitionSource& source = input.source;
  source.scale = request.scale.value_or(1.0);
  if (request.alphabet) {
    task.letters = ReadLetters(*request.alphabet, reading);
    const auto* path = std::get_if<std::string>(&*request.alphabet);
    source.alphabet = path ? *path : std::string("array");
  }
  const int letterCount =
      task.letters ? static_cast<int>(task.letters->size()) : Alphabet::kOwnSize;
  task.words = ReadWords(request.words, letterCount);
  source.observation = ObservationName(request.observation);
  if (const auto* path = std::get_if<std::string>(&request.observation)) {
    input.samples = ReadObservation(*path, reading, standardInput);
    task.observation = input.samples;
  } else {
    task.observation = CheckedObservation(std::get<std::span<const int>>(request.observation));
  }
  task.bounds = request.bounds;
  task.fragments = request.fragments;
  task.estimation = request.estimation;
  return input;
}

std::string ObservationName(const ObservationSource& source) {
  const auto* path = std::get_if<std::string>(&source);
  if (!path) return "array";
  return *path == kStandardInput ? std::string("standard input") : *path;
}

}  // namespace tesselo
