#pragma once
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "estimation/estimation_settings.h"
#include "experiment/recognition.h"
#include "formats/sample_file.h"
#include "model/int_math.h"
#include "requests/experiment_request.h"
#include "requests/request_refusal.h"

namespace tesselo {

// Where samples come from: a file (for the observation "-", standard input), or the values a
// face holds already.
using ObservationSource = std::variant<std::string, std::span<const int>>;

// The scale, refused unless it is a number greater than 0.
std::optional<double> ReadScale(std::optional<double> given);

// Refused unless both distances between fragment starts are given with one's own letters: the
// program's own distances suit its own letters only.
void CheckOwnLettersDistances(bool ownLetters, const std::optional<Int64>& tmin,
                              const std::optional<Int64>& tmax);

// The bounds of the given values (tmin, tmax, firstStartMax, lastStartMin), each refused
// unless it is a whole number of 32 bits.
template <typename Given>
RecognitionBounds ReadBounds(const Given& given) {
  return {WholeIfGiven(Field::kTMin, given.tmin), WholeIfGiven(Field::kTMax, given.tmax),
          WholeIfGiven(Field::kFirstStartMax, given.firstStartMax),
          WholeIfGiven(Field::kLastStartMin, given.lastStartMin)};
}

// The threads and the memory limit given, checked as ReadThreads and ReadMemoryLimit check them.
EstimationSettings ReadEstimation(std::optional<Int64> threads,
                                  const std::optional<GivenMemoryLimit>& memoryLimit);

// The letters of a file, or those a face holds checked as a file's are: 1 to the most an
// alphabet holds, each of at least the least length, all of one length. RequestRefused naming
// the file, the line and the column, or the letter.
std::vector<std::vector<int>> ReadLetters(const LettersSource& source,
                                          const formats::SampleReading& reading);

// The researcher's letters when the request has some, read as ReadLetters reads them; how the
// documents name where they came from (the file, or "array"); how many letters the task has,
// the program's own when the researcher's are not given.
std::optional<std::vector<std::vector<int>>> ReadOwnLetters(
    const std::optional<LettersSource>& source, const formats::SampleReading& reading);
std::optional<std::string> LettersName(const std::optional<LettersSource>& source);
int LetterCount(const std::optional<std::vector<std::vector<int>>>& letters);

// The observation's samples: a file's (standard input's for "-") read into `held`, or those a
// face holds, checked as a file's are: some, and no more than a file holds. RequestRefused
// naming the file, the line and the column, or the samples.
std::span<const int> ReadObservationSource(const ObservationSource& source,
                                           const formats::SampleReading& reading,
                                           std::istream& standardInput, std::vector<int>& held);

// How the observation's source is named in messages and documents: its file, "standard input"
// for "-", "array" for values a face holds.
std::string ObservationName(const ObservationSource& source);

}  // namespace tesselo
