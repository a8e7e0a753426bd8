#include "cli/common/command_values.h"

#include <algorithm>
#include <charconv>

namespace tesselo::cli {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<Int64> WholeNumbers(std::string_view option, std::string_view text) {
  std::vector<Int64> numbers;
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

std::vector<std::vector<Int64>> GivenWords(const std::vector<std::string>& texts) {
  std::vector<std::vector<Int64>> words;
  for (const std::string& text : texts) words.push_back(WholeNumbers("--word", text));
  return words;
}

}  // namespace tesselo::cli
