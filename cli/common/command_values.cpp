#include "cli/common/command_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

#include "experiment/dictionary.h"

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

std::optional<std::int64_t> ByteSize(std::string_view text) {
  std::int64_t number = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || rest == text.data() || number <= 0) return std::nullopt;
  std::string_view unit(rest, text.data() + text.size() - rest);
  if (!unit.empty() && (unit.back() == 'B' || unit.back() == 'b')) unit.remove_suffix(1);
  if (unit.size() > 1 && unit.back() == 'i') unit.remove_suffix(1);
  int shift = 0;
  if (unit.size() == 1) {
    const std::string_view units = "KMGT";
    const std::size_t at = units.find(static_cast<char>(std::toupper(unit.front())));
    if (at == std::string_view::npos) return std::nullopt;
    shift = 10 * static_cast<int>(at + 1);
  } else if (!unit.empty()) {
    return std::nullopt;
  }
  if (number > (std::numeric_limits<std::int64_t>::max() >> shift)) return std::nullopt;
  return number << shift;
}

std::int64_t MemoryLimit(std::string_view text) {
  if (const std::optional<std::int64_t> bytes = ByteSize(text)) return *bytes;
  throw BadValue{"--memory-limit " + Quoted(text) +
                 ": expected a size such as 512M or 8G (bytes, or K, M, G, T: powers of 1024)"};
}

std::string BytesText(std::int64_t bytes) {
  const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double value = static_cast<double>(bytes);
  int unit = -1;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  std::string text = std::to_string(bytes) + " bytes";
  if (unit < 0) return text;
  char scaled[32];
  std::snprintf(scaled, sizeof scaled, " (%.1f %s)", value, units[unit]);
  return text + scaled;
}

std::string MemoryShortfallText(const MemoryShortfall& shortfall, bool limitGiven,
                                std::string_view tables) {
  const std::string limit =
      BytesText(shortfall.limit) +
      (limitGiven ? " (--memory-limit)" : " (three quarters of the memory available)");
  if (shortfall.needed > 0)
    return std::string(tables) + " need " + BytesText(shortfall.needed) +
           ", more than the limit of " + limit;
  return "memory for " + std::string(tables) + " could not be obtained within the limit of " +
         limit;
}

}  // namespace tesselo::cli
