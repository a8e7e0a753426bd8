/*
 * Formats numbers and lists for files and reports, and reads comma lists and memory sizes. The
 * integer and text joins share one template, while reals go through Plain so that they never show
 * an exponent. ByteSize reads a count and an optional unit into bytes.
 */
#include "formats/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <type_traits>

namespace tesselo::formats {

namespace {

template <typename Item>
std::string JoinedItems(std::span<const Item> items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += separator;
    // if constexpr keeps the to_string branch from being compiled for strings, which to_string
    // does not take.
    if constexpr (std::is_same_v<Item, std::string>)
      text += items[i];
    else
      text += std::to_string(items[i]);
  }
  return text;
}

}  // namespace

std::string Joined(std::span<const int> values, std::string_view separator) {
  return JoinedItems(values, separator);
}

std::string Joined(std::span<const std::int64_t> values, std::string_view separator) {
  return JoinedItems(values, separator);
}

std::string Joined(std::span<const std::string> items, std::string_view separator) {
  return JoinedItems(items, separator);
}

std::string Joined(std::span<const double> values, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i)
    text += (i ? std::string(separator) : std::string()) + Plain(values[i]);
  return text;
}

std::vector<std::string> CommaSeparated(std::string_view text) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  // The <= lets an empty text or a trailing comma give a final empty item: "a," gives "a" and "".
  // begin passes the end only after the last item.
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    items.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return items;
}

std::string Grouped(std::int64_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of 3 digits after it: 1234567 gives
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Plain(double value) {
  char text[400];  // the longest fixed form of a double
  return std::string(text,
                     std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

std::string ShortestOrEmpty(const std::optional<double>& value) {
  return value ? Shortest(*value) : std::string();
}

std::optional<std::int64_t> ByteSize(std::string_view text) {
  std::int64_t number = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars takes no leading '+' or blanks, so such text gives nothing. The <= 0 test refuses 0
  // and negative sizes.
  if (error != std::errc() || rest == text.data() || number <= 0) return std::nullopt;
  std::string_view unit(rest, text.data() + text.size() - rest);
  // An optional B or b is stripped, then an i, so "8G", "8GB", "8GiB" and "8gib" read the same. A
  // bare "8i" keeps its i and is refused.
  if (!unit.empty() && (unit.back() == 'B' || unit.back() == 'b')) unit.remove_suffix(1);
  if (unit.size() > 1 && unit.back() == 'i') unit.remove_suffix(1);
  int shift = 0;
  if (unit.size() == 1) {
    const std::string_view units = "KMGT";
    const std::size_t at = units.find(static_cast<char>(std::toupper(unit.front())));
    if (at == std::string_view::npos) return std::nullopt;
    // K, M, G and T give shifts of 10, 20, 30 and 40 bits.
    shift = 10 * static_cast<int>(at + 1);
  } else if (!unit.empty()) {
    return std::nullopt;
  }
  // The overflow check comes before the shift. 8G is 8 << 30 = 8589934592, while 9000000000T
  // exceeds 2^63 - 1 and gives nothing.
  if (number > (std::numeric_limits<std::int64_t>::max() >> shift)) return std::nullopt;
  return number << shift;
}

}  // namespace tesselo::formats
