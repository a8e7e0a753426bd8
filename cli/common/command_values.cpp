/*
 * Reads option values given as comma-separated lists: formats::CommaSeparated splits the text,
 * std::from_chars parses each item, and a bad item throws BadValue quoting the option, the whole
 * text and that item.
 */
#include "cli/common/command_values.h"

#include <charconv>
#include <cmath>

#include "formats/number_text.h"

namespace tesselo::cli {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<Int64> WholeNumbers(std::string_view option, std::string_view text) {
  std::vector<Int64> numbers;
  for (const std::string& item : formats::CommaSeparated(text)) {
    // The value is parsed into an int, so 3000000000 fails with an out-of-range error; "12x"
    // parses 12 but stops short of the end and is refused, as is an empty item.
    int value = 0;
    const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (item.empty() || error != std::errc() || rest != item.data() + item.size())
      throw BadValue{std::string(option) + " " + Quoted(text) + ": " + Quoted(item) +
                     " is not a whole number within 32 bits"};
    numbers.push_back(value);
  }
  return numbers;
}

std::vector<double> RealNumbers(std::string_view option, std::string_view text) {
  std::vector<double> numbers;
  for (const std::string& item : formats::CommaSeparated(text)) {
    double value = 0;
    const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The double from_chars also accepts spellings such as "inf" and "nan", which the isfinite
    // test then refuses.
    if (item.empty() || error != std::errc() || rest != item.data() + item.size() ||
        !std::isfinite(value))
      throw BadValue{std::string(option) + " " + Quoted(text) + ": " + Quoted(item) +
                     " is not a number"};
    numbers.push_back(value);
  }
  return numbers;
}

std::vector<std::vector<Int64>> GivenWords(const std::vector<std::string>& texts) {
  std::vector<std::vector<Int64>> words;
  // Each --word text is read by the same rules, so a bad one is reported under the name --word.
  for (const std::string& text : texts) words.push_back(WholeNumbers("--word", text));
  return words;
}

}  // namespace tesselo::cli
