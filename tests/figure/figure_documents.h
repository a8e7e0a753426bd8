#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "cli/figure/figure_command.h"
#include "cli/invoke.h"

// The documents the figure tests draw, made by `tesselo-experiment` in-process, and the
// figure command run in-process.
namespace tesselo::cli::testing_support {

// Seed 12345, words 5 18 21 / 3 11 16 / 3 16, pattern 2, noise 60: a three-letter pattern
// hidden as three one-fragment series, found again.
inline std::string SeededRunJson() {
  return Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2",
                 "--noise", "60", "--seed", "12345", "--json"})
      .out;
}

// A paired study of the same dictionary over three noise levels, six trials each.
inline std::string PairedStudyJson() {
  return Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2",
                 "--noise", "0,90,150", "--trials", "6", "--count", "known,unknown", "--seed", "41",
                 "--json"})
      .out;
}

inline Result InvokeFigure(std::vector<std::string> args, const std::string& input = "",
                           Terminals terminals = {}) {
  args.insert(args.begin(), "tesselo-figure");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream error;
  const int status =
      RunFigureCommand(static_cast<int>(argv.size()), argv.data(), in, out, error, terminals);
  return {status, out.str(), error.str()};
}

}  // namespace tesselo::cli::testing_support
