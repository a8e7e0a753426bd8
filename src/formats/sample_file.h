#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/format_error.h"

// Reading files of samples (a recorded signal, an alphabet's letters): whole numbers, or real
// numbers and a scale, separated by whitespace, commas or semicolons, as a text file or a CSV
// of one row or one column holds them. Lines whose first non-blank character is '#' are
// comments. A file is read in chunks, so a file of many megabytes on one line is no burden.
namespace tesselo::formats {

// The most numbers one file of samples may hold: a file past this is refused as soon as its
// count passes it, rather than exhausting memory.
inline constexpr std::int64_t kMostSamples = 100'000'000;

// How the numbers of a file become samples: without a scale each must be whole; with one, each
// is multiplied by it and rounded to the nearest whole number (halves away from zero).
struct SampleReading {
  std::optional<double> scale;
};

// A line of a file of samples that holds numbers: its number (from 1) and its numbers.
struct SampleLine {
  std::int64_t line = 0;
  std::vector<int> values;
};

// Every number of the text in order, whatever the lines. `name` names the source in messages,
// which say where a number is wrong as NAME:LINE:COLUMN (the column counted in bytes). An empty
// text gives no numbers. FormatError when a number is wrong (of kind kFractionalSample for a
// fractional one without a scale), when there are too many or when the stream cannot be read.
std::vector<int> ReadSamples(std::istream& in, std::string_view name, const SampleReading& reading);

// The numbers line by line; lines without numbers (blank, comment) are left out.
std::vector<SampleLine> ReadSampleLines(std::istream& in, std::string_view name,
                                        const SampleReading& reading);

// An observation: the samples of a recorded signal, at least one.
std::vector<int> ReadObservation(std::istream& in, std::string_view name,
                                 const SampleReading& reading);

// An alphabet's letters, one a line, letter 1 first: 1 to Alphabet::kMostLetters letters, all
// of one length of at least Alphabet::kLeastLetterLength samples. The messages name the line.
std::vector<std::vector<int>> ReadLetters(std::istream& in, std::string_view name,
                                          const SampleReading& reading);

// A number given otherwise than in a file (a numpy array's, say) as a sample, by the rules the
// files' numbers follow. FormatError, with no place, for a fractional value without a scale
// (kFractionalSample), for NaN or infinity, and for a value beyond the 32-bit range.
int RealSample(double value, const SampleReading& reading);

namespace detail {

// How much of a stream is read at once (at least a byte), and how many numbers it may hold;
// the tests make both small.
struct ReadingBounds {
  std::size_t chunkBytes = std::size_t{1} << 20;
  std::int64_t mostSamples = kMostSamples;
};

// Hands each sample of the stream to `take` with the number of its line, in order; what the two
// readers above share.
void ForEachSample(std::istream& in, std::string_view name, const SampleReading& reading,
                   const ReadingBounds& bounds,
                   const std::function<void(std::int64_t line, int sample)>& take);

}  // namespace detail
}  // namespace tesselo::formats
