#include "formats/word_file.h"

#include <string>

#include "experiment/dictionary.h"
#include "formats/sample_file.h"

namespace tesselo::formats {

std::vector<std::vector<int>> ReadWords(std::istream& in, std::string_view name, int letterCount) {
  const std::string file(name);
  std::vector<SampleLine> lines = ReadSampleLines(in, name, {});
  if (lines.empty()) throw FormatError{"no word: the dictionary is empty", file};
  std::vector<std::vector<int>> words;
  for (SampleLine& line : lines) {
    const auto refuse = [&](const std::string& what) { return FormatError{what, file, line.line}; };
    const std::string number = std::to_string(words.size() + 1);
    if (words.size() == DicTable::kMaxWords)
      throw refuse("a word more than the " + std::to_string(DicTable::kMaxWords) +
                   " the dictionary holds");
    if (line.values.size() > static_cast<std::size_t>(DicWord::kMaxLetters))
      throw refuse("word " + number + " has " + std::to_string(line.values.size()) +
                   " letters; a word has at most " + std::to_string(DicWord::kMaxLetters));
    for (const int letter : line.values)
      if (letter < 1 || letter > letterCount)
        throw refuse("letter " + std::to_string(letter) + " of word " + number + " is outside 1.." +
                     std::to_string(letterCount) + ", the alphabet's letters");
    words.push_back(std::move(line.values));
  }
  return words;
}

}  // namespace tesselo::formats
