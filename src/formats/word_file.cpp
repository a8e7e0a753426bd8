/*
 * Reads a dictionary's words from a word file, checking their count, their lengths and their
 * letters. Writes a DicTable back in that format with an optional pattern note first, and finds
 * that note again in a file's text, so a pattern number written by WordFileText can be recovered
 * by NotedPattern.
 */
#include "formats/word_file.h"

#include <charconv>
#include <string>

#include "experiment/dictionary.h"
#include "formats/sample_file.h"

namespace tesselo::formats {
namespace {
constexpr std::string_view kPatternNote = "# pattern: ";
}  // namespace

std::vector<std::vector<int>> ReadWords(std::istream& in, std::string_view name, int letterCount) {
  const std::string file(name);
  std::vector<SampleLine> lines = ReadSampleLines(in, name, {});
  if (lines.empty()) throw FormatError{"no word: the dictionary is empty", file};
  std::vector<std::vector<int>> words;
  for (SampleLine& line : lines) {
    // Every error names the file and the line the word came from.
    const auto refuse = [&](const std::string& what) { return FormatError{what, file, line.line}; };
    const std::string number = std::to_string(words.size() + 1);
    // Checked before each word is added, so the error falls on the first word beyond kMaxWords.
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

std::string WordFileText(const DicTable& dictionary) {
  std::string text;
  if (dictionary.HasPattern())
    text += std::string(kPatternNote) + std::to_string(dictionary.PatNum) + "\n";
  // Words and their letters are numbered from 1; a word of no letters gives an empty line.
  for (int w = 1; w <= dictionary.NWords; ++w) {
    const DicWord& word = dictionary.Words[w];
    for (int j = 1; j <= word.Len; ++j) {
      if (j > 1) text += ',';
      text += std::to_string(word.Letters[j]);
    }
    text += '\n';
  }
  return text;
}

std::optional<int> NotedPattern(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no newline left, this is the last line, and the loop ends after it.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.starts_with(kPatternNote)) continue;
    line.remove_prefix(kPatternNote.size());
    // Drops the carriage return that a file with CRLF line ends leaves.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int pattern = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), pattern);
    // Only a line whose whole rest is a number counts: "# pattern: 7" gives 7, while "# pattern:
    // 7x" is passed over and the search goes on. from_chars accepts a leading minus but no plus
    // sign or space.
    if (error == std::errc{} && rest == line.data() + line.size()) return pattern;
  }
  return std::nullopt;
}

}  // namespace tesselo::formats
