#pragma once
#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace tesselo::cli {

// The end of a command before any work: `--help`, a bare invocation, or a command line that
// cannot be used.
struct EarlyExit {
  int status;         // 0 after the help, 2 for a bad command line
  std::string out;    // for standard output (the help)
  std::string error;  // for standard error
};

// What CLI11 says of a help request or a command line it cannot read.
EarlyExit EarlyExitOf(const CLI::App& app, const CLI::ParseError& e);

}  // namespace tesselo::cli
