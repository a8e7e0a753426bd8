#include "cli/recognize/task_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cli/common/command_values.h"
#include "cli/common/json_document.h"
#include "cli/common/sample_file.h"
#include "experiment/dictionary.h"
#include "model/alphabet.h"

namespace tesselo::cli {
namespace {

BadDocument Bad(const std::string& where, const std::string& what) {
  return BadDocument{where + ": " + what};
}

std::string At(const std::string& file, std::int64_t line) {
  return file + ":" + std::to_string(line);
}

std::ifstream Opened(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Bad(path, std::string("cannot be opened: ") + std::strerror(errno));
  return file;
}

// The letters, one a line, all of one length of at least 2 samples.
std::vector<std::vector<int>> ReadLetters(const std::string& path, const SampleReading& reading) {
  std::ifstream file = Opened(path);
  std::vector<SampleLine> lines = ReadSampleLines(file, path, reading);
  if (lines.empty()) throw Bad(path, "no letter: the alphabet is empty");
  std::vector<std::vector<int>> letters;
  for (SampleLine& line : lines) {
    const std::size_t q = line.values.size();
    const std::string number = std::to_string(letters.size() + 1);
    if (letters.size() == Alphabet::kMostLetters)
      throw Bad(At(path, line.line), "a letter more than the " +
                                         std::to_string(Alphabet::kMostLetters) +
                                         " an alphabet holds");
    if (q < Alphabet::kLeastLetterLength)
      throw Bad(At(path, line.line), "letter " + number + " has 1 sample; a letter has at least " +
                                         std::to_string(Alphabet::kLeastLetterLength));
    if (!letters.empty() && q != letters.front().size())
      throw Bad(At(path, line.line), "letter " + number + " has " + std::to_string(q) +
                                         " samples, letter 1 has " +
                                         std::to_string(letters.front().size()) +
                                         ": the letters must all have one length");
    letters.push_back(std::move(line.values));
  }
  return letters;
}

// The words of a file, one a line, as the dictionary holds them.
std::vector<std::vector<int>> ReadWords(const std::string& path, int letterCount) {
  std::ifstream file = Opened(path);
  std::vector<SampleLine> lines = ReadSampleLines(file, path, {});
  if (lines.empty()) throw Bad(path, "no word: the dictionary is empty");
  std::vector<std::vector<int>> words;
  for (SampleLine& line : lines) {
    const std::string number = std::to_string(words.size() + 1);
    if (words.size() == DicTable::kMaxWords)
      throw Bad(At(path, line.line), "a word more than the " + std::to_string(DicTable::kMaxWords) +
                                         " the dictionary holds");
    if (line.values.size() > static_cast<std::size_t>(DicWord::kMaxLetters))
      throw Bad(At(path, line.line),
                "word " + number + " has " + std::to_string(line.values.size()) +
                    " letters; a word has at most " + std::to_string(DicWord::kMaxLetters));
    for (const int letter : line.values)
      if (letter < 1 || letter > letterCount)
        throw Bad(At(path, line.line), "letter " + std::to_string(letter) + " of word " + number +
                                           " is outside 1.." + std::to_string(letterCount) +
                                           ", the alphabet's letters");
    words.push_back(std::move(line.values));
  }
  return words;
}

std::vector<int> ReadObservation(const RecognizeOptions& options, const SampleReading& reading,
                                 std::istream& in) {
  const std::string name = ObservationName(options);
  std::vector<int> samples;
  if (options.observation == "-") {
    samples = ReadSamples(in, name, reading);
  } else {
    std::ifstream file = Opened(options.observation);
    samples = ReadSamples(file, name, reading);
  }
  if (samples.empty()) throw Bad(name, "no sample: the observation is empty");
  return samples;
}

}  // namespace

std::string ObservationName(const RecognizeOptions& options) {
  return options.observation == "-" ? std::string("standard input") : options.observation;
}

RecognitionTask ReadTask(const RecognizeOptions& options, std::istream& in) {
  const SampleReading reading{options.scale};
  RecognitionTask task;
  if (options.alphabet) task.letters = ReadLetters(*options.alphabet, reading);
  const int letterCount =
      task.letters ? static_cast<int>(task.letters->size()) : Alphabet::kOwnSize;
  task.words = options.dictionary ? ReadWords(*options.dictionary, letterCount)
                                  : WordsOf(options.words, letterCount);
  task.observation = ReadObservation(options, reading, in);
  task.bounds = {options.T_min, options.T_max, options.A_plus, options.B_minus};
  task.fragments = options.fragments;
  task.workers = options.jobs;
  return task;
}

}  // namespace tesselo::cli
