#include "cli/common/command_values.h"

#include <algorithm>
#include <charconv>

#include "experiment/dictionary.h"
#include "formats/number_text.h"

namespace tesselo::cli {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<int> WholeNumbers(std::string_view option, std::string_view text) {
  std::vector<int> numbers;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    const std::string_view item = text.substr(begin, end - begin);
    int value = 0;
    const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (item.empty() || error != std::errc() || rest != item.data() + item.size())
      throw BadValue{std::string(option) + " " + Quoted(text) + ": " + Quoted(item) +
                     " is not a whole number within 32 bits"};
    numbers.push_back(value);
    if (end == text.size()) return numbers;
    begin = end + 1;
  }
}

std::vector<int> WordOf(std::string_view text, int letterCount) {
  std::vector<int> letters = WholeNumbers("--word", text);
  for (const int letter : letters)
    if (letter < 1 || letter > letterCount)
      throw BadValue{"--word " + Quoted(text) + ": letter " + std::to_string(letter) +
                     " is outside 1.." + std::to_string(letterCount)};
  if (letters.size() > static_cast<std::size_t>(DicWord::kMaxLetters))
    throw BadValue{"--word: a word of " + std::to_string(letters.size()) +
                   " letters; a word has at most 99"};
  return letters;
}

std::vector<std::vector<int>> WordsOf(const std::vector<std::string>& texts, int letterCount) {
  if (texts.size() > static_cast<std::size_t>(DicTable::kMaxWords))
    throw BadValue{"--word: " + std::to_string(texts.size()) +
                   " words; the dictionary holds at most 99"};
  std::vector<std::vector<int>> words;
  for (const std::string& text : texts) words.push_back(WordOf(text, letterCount));
  return words;
}

std::int64_t MemoryLimit(std::string_view text) {
  if (const std::optional<std::int64_t> bytes = formats::ByteSize(text)) return *bytes;
  throw BadValue{"--memory-limit " + Quoted(text) +
                 ": expected a size such as 512M or 8G (bytes, or K, M, G, T: powers of 1024)"};
}

}  // namespace tesselo::cli
