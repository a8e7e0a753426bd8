#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimation/memory_budget.h"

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

// A memory size: a whole number of bytes, or of K, M, G or T (powers of 1024) as in 512M or
// 8G. Nothing for text that is not one, for 0, or beyond 2^63 - 1 bytes.
std::optional<std::int64_t> ByteSize(std::string_view text);

// The value of --memory-limit.
std::int64_t MemoryLimit(std::string_view text);

// A size in bytes as people read it, with the exact count: "1610612736 bytes (1.5 GiB)".
std::string BytesText(std::int64_t bytes);

// What a memory refusal says of `tables`: the bytes they need beyond the limit, or that they
// could not be obtained within it, and whether the limit came from --memory-limit or the
// machine.
std::string MemoryShortfallText(const MemoryShortfall& shortfall, bool limitGiven,
                                std::string_view tables);

}  // namespace tesselo::cli
