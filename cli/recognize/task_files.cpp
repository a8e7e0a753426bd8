/*
 * Builds a RecognitionTask from the command's options. The alphabet file comes first, if one is
 * given. Then come the words, from a dictionary file or from --word values, checked against the
 * letter count, and last the observation, from a file or standard input. All samples are read with
 * the same scale. The observation lands in the caller's vector, so that vector must stay alive and
 * unchanged as long as the task is used.
 */
#include "cli/recognize/task_files.h"

#include <fstream>
#include <vector>

#include "cli/common/command_values.h"
#include "formats/sample_file.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"
#include "model/alphabet.h"

namespace tesselo::cli {
namespace {

// "-" reads from `in` rather than opening a file; the name given to the reader is the one messages
// use for this observation.
std::vector<int> ReadObservation(const RecognizeOptions& options,
                                 const formats::SampleReading& reading, std::istream& in) {
  const std::string name = ObservationName(options);
  if (options.observation == "-") return formats::ReadObservation(in, name, reading);
  std::ifstream file = formats::OpenForReading(options.observation);
  return formats::ReadObservation(file, name, reading);
}

std::vector<std::vector<int>> ReadLetters(const std::string& path,
                                          const formats::SampleReading& reading) {
  std::ifstream file = formats::OpenForReading(path);
  return formats::ReadLetters(file, path, reading);
}

std::vector<std::vector<int>> ReadWords(const std::string& path, int letterCount) {
  std::ifstream file = formats::OpenForReading(path);
  return formats::ReadWords(file, path, letterCount);
}

}  // namespace

std::string ObservationName(const RecognizeOptions& options) {
  return options.observation == "-" ? std::string("standard input") : options.observation;
}

RecognitionTask ReadTask(const RecognizeOptions& options, std::istream& in,
                         std::vector<int>& samples) {
  const formats::SampleReading reading{options.scale};
  RecognitionTask task;
  if (options.alphabet) task.letters = ReadLetters(*options.alphabet, reading);
  // Without --alphabet the words are checked against the program's own kOwnSize letters.
  const int letterCount =
      task.letters ? static_cast<int>(task.letters->size()) : Alphabet::kOwnSize;
  task.words = options.dictionary ? ReadWords(*options.dictionary, letterCount)
                                  : WordsOf(options.words, letterCount);
  // The observation is read after the alphabet and words, so a bad alphabet or dictionary is
  // reported before standard input is consumed.
  samples = ReadObservation(options, reading, in);
  // The task refers to `samples` rather than holding its own copy.
  task.observation = samples;
  task.bounds = {options.T_min, options.T_max, options.A_plus, options.B_minus};
  task.fragments = options.fragments;
  task.workers = options.jobs;
  return task;
}

}  // namespace tesselo::cli
