#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How numbers are written in the files and reports.
namespace tesselo::formats {

// The numbers with `separator` between them: "3,11,16".
std::string Joined(std::span<const int> values, std::string_view separator);
std::string Joined(std::span<const std::int64_t> values, std::string_view separator);
std::string Joined(std::span<const std::string> items, std::string_view separator);
std::string Joined(std::span<const double> values, std::string_view separator);  // Plain

// The items of a comma-separated text, each as it stands, empty ones included: "known,unknown"
// gives "known" and "unknown", "" one empty item.
std::vector<std::string> CommaSeparated(std::string_view text);

// A count with its thousands grouped: "2,147,483,643".
std::string Grouped(std::int64_t count);

// A memory size: a whole number of bytes, or of K, M, G or T (powers of 1024) as in 512M or
// 8G. Nothing for text that is not one, for 0, or beyond 2^63 - 1 bytes.
std::optional<std::int64_t> ByteSize(std::string_view text);

// The shortest text that reads back as the same real number: "1000", "0.25".
std::string Shortest(double value);
// The same without an exponent: "3000000000", "0.00005"; how noise levels are written.
std::string Plain(double value);

// The shortest text, or an empty text for none (a CSV's missing value).
std::string ShortestOrEmpty(const std::optional<double>& value);

}  // namespace tesselo::formats
