#include "cli/common/report_text.h"

#include <charconv>
#include <cstdio>

namespace tesselo::cli {

Json OrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

std::string Joined(std::span<const int> values, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += std::to_string(values[i]);
  }
  return text;
}

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string FixedOrDash(const std::optional<double>& value) { return value ? Fixed(*value) : "-"; }

}  // namespace tesselo::cli
