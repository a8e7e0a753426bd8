/*
 * Input helpers shared by recognition and segmentation: they check the scale, threads and memory
 * limit. They read letters and an observation either from a file (standard input for "-") or from
 * values a face holds. Held observation samples are viewed in place, while a file's samples land
 * in a caller-owned vector that the returned span views.
 */
#include "requests/signal_input.h"

#include <fstream>
#include <utility>

#include "formats/number_text.h"
#include "formats/whole_file.h"
#include "model/alphabet.h"
#include "requests/request_refusal.h"

namespace tesselo {
namespace {

const std::string kStandardInput = "-";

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
  // Each letter is compared with the first letter's length. With letters of 20, 20 and 18 samples,
  // letter 3 is refused, named by its 1-based number, while its item is 2.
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
  // An empty observation, or one beyond formats::kMostSamples, is refused on the observation
  // field, headed by its name.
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

// Messages name "-" as standard input and anything else by its path. "-" reads from the caller's
// stream instead of opening a file.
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

// Refused on the alphabet field when own letters come without both T_min and T_max; the program's
// own letters need neither.
void CheckOwnLettersDistances(bool ownLetters, const std::optional<Int64>& tmin,
                              const std::optional<Int64>& tmax) {
  if (ownLetters && !(tmin && tmax))
    throw RequestRefused(
        {Field::kAlphabet,
         "give the distances between fragment starts, " + FieldText::Of(Field::kTMin) + " and " +
             FieldText::Of(Field::kTMax) +
             ", for these letters (the program's 40 and 135 suit its own letters of 20 samples)",
         RefusalHead::kName});
}

// Threads always get a value from ReadThreads; the memory limit stays unset unless given.
EstimationSettings ReadEstimation(std::optional<Int64> threads,
                                  const std::optional<GivenMemoryLimit>& memoryLimit) {
  EstimationSettings estimation;
  estimation.workers = ReadThreads(threads);
  if (memoryLimit) estimation.memoryLimit = ReadMemoryLimit(*memoryLimit);
  return estimation;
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

// An absent scale passes through untouched. A given one must be finite and above 0, so 0, negative
// values, NaN and infinity are refused.
std::optional<double> ReadScale(std::optional<double> given) {
  if (given && !(std::isfinite(*given) && *given > 0))
    Refuse(Field::kScale, formats::Shortest(*given), "the scale must be a number greater than 0");
  return given;
}

std::optional<std::vector<std::vector<int>>> ReadOwnLetters(
    const std::optional<LettersSource>& source, const formats::SampleReading& reading) {
  if (!source) return std::nullopt;
  return ReadLetters(*source, reading);
}

// Names the letters for the result document: the path for a file, "array" for held letters, and
// nothing for the program's own.
std::optional<std::string> LettersName(const std::optional<LettersSource>& source) {
  if (!source) return std::nullopt;
  const auto* path = std::get_if<std::string>(&*source);
  return path ? *path : std::string("array");
}

// Without own letters, the count is the program alphabet's own size.
int LetterCount(const std::optional<std::vector<std::vector<int>>>& letters) {
  return letters ? static_cast<int>(letters->size()) : Alphabet::kOwnSize;
}

// For a path, the samples are read into held and the returned span views held, so held must
// outlive the span. RecognitionInput and SegmentationInput keep that vector beside their task.
std::span<const int> ReadObservationSource(const ObservationSource& source,
                                           const formats::SampleReading& reading,
                                           std::istream& standardInput, std::vector<int>& held) {
  if (const auto* path = std::get_if<std::string>(&source)) {
    held = ReadObservation(*path, reading, standardInput);
    return held;
  }
  return CheckedObservation(std::get<std::span<const int>>(source));
}

// Held samples are named "array"; "-" is named "standard input".
std::string ObservationName(const ObservationSource& source) {
  const auto* path = std::get_if<std::string>(&source);
  if (!path) return "array";
  return *path == kStandardInput ? std::string("standard input") : *path;
}

}  // namespace tesselo
