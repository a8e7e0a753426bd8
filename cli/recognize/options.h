#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/common/command_exit.h"

namespace tesselo::cli {

// What `tesselo-recognize` was asked to do; the files are read afterwards.
struct RecognizeOptions {
  std::string observation;                // a file, or "-" for standard input
  std::optional<std::string> alphabet;    // the researcher's letters; else the program's own
  std::vector<std::string> words;         // --word values, read once the alphabet is known
  std::optional<std::string> dictionary;  // or a file of words
  std::optional<int> T_min;               // given with the researcher's letters, or the
  std::optional<int> T_max;               // program's 40 and 135 with its own
  std::optional<int> A_plus;              // --first-start-max
  std::optional<int> B_minus;             // --last-start-min
  std::optional<int> fragments;           // the count, with --count known
  std::optional<double> scale;            // samples multiplied by it and rounded
  bool json = false;
  std::optional<std::string> output;  // standard output when not given
  bool quiet = false;                 // no progress line
  int jobs = 1;
  std::optional<std::int64_t> memoryLimit;  // bytes the estimation's tables may take
};

// Reads the command line (argv[0] is the program); no argument at all gets a short usage.
std::variant<RecognizeOptions, EarlyExit> ParseRecognizeOptions(int argc, const char* const* argv);

}  // namespace tesselo::cli
