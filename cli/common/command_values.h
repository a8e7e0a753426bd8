#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the values of the commands' options.
namespace tesselo::cli {

// A command-line value that cannot be used; its text names the option and the value.
struct BadValue {
  std::string message;
};

// The text in double quotes, as the messages quote values.
std::string Quoted(std::string_view text);

// The comma-separated whole numbers of an option's value, each within 32 bits.
std::vector<int> WholeNumbers(std::string_view option, std::string_view text);

// A word of --word as letter numbers L1,L2,..., each in 1..letterCount, at most as many as a
// word of the dictionary holds.
std::vector<int> WordOf(std::string_view text, int letterCount);

// The words of repeated --word options, in order, at most as many as the dictionary holds.
std::vector<std::vector<int>> WordsOf(const std::vector<std::string>& texts, int letterCount);

// The value of --memory-limit: a size as formats::ByteSize reads it.
std::int64_t MemoryLimit(std::string_view text);

}  // namespace tesselo::cli
