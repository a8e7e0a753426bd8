#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace tesselo::cli {

// The end of a command before any work: `--help`, a bare invocation, or a command line that
// cannot be used.
struct EarlyExit {
  int status;         // 0 after the help or the version, 2 for a bad command line
  std::string out;    // for standard output (the help or the version)
  std::string error;  // for standard error
};

// Gives `app` the option --version, which prints "PROGRAM (Tesselo) VERSION" and ends the
// command with status 0.
void AddVersionFlag(CLI::App& app, std::string_view program);

// What CLI11 says of a help request or a command line it cannot read.
EarlyExit EarlyExitOf(const CLI::App& app, const CLI::ParseError& e);

// Writes the early exit's texts to their streams; returns its status.
int Finish(const EarlyExit& exit, std::ostream& out, std::ostream& error);

// The status a command ends with when something it did not foresee stops it (an exception
// that it does not handle itself): the failure is named on standard error.
inline constexpr int kUnforeseenFailure = 1;

// Runs `command` and returns its status; an exception escaping it is named on `error` after
// `program` and ends the command with kUnforeseenFailure.
int Guarded(std::string_view program, std::ostream& error, const std::function<int()>& command);

}  // namespace tesselo::cli
