#include "formats/number_text.h"

#include <charconv>

namespace tesselo::formats {

std::string Joined(std::span<const int> values, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += std::to_string(values[i]);
  }
  return text;
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ShortestOrEmpty(const std::optional<double>& value) {
  return value ? Shortest(*value) : std::string();
}

}  // namespace tesselo::formats
