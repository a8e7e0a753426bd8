#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How numbers are written in the files and reports.
namespace tesselo::formats {

// The numbers with `separator` between them: "3,11,16".
std::string Joined(std::span<const int> values, std::string_view separator);

// The shortest text that reads back as the same real number: "1000", "0.25".
std::string Shortest(double value);
// The same, or an empty text for none (a CSV's missing value).
std::string ShortestOrEmpty(const std::optional<double>& value);

}  // namespace tesselo::formats
