/*
 * Helpers that end a command: a --version option, CLI11's help or parse failure captured as an
 * EarlyExit whose texts Finish writes out later, and a guard that turns any escaping exception
 * into a message and the status kUnforeseenFailure.
 */
#include "cli/common/command_exit.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <sstream>

#include "version.h"

namespace tesselo::cli {

void AddVersionFlag(CLI::App& app, std::string_view program) {
  app.set_version_flag("--version", std::string(program) + " (Tesselo) " + kVersion,
                       "Print the program's version and exit");
}

EarlyExit EarlyExitOf(const CLI::App& app, const CLI::ParseError& e) {
  std::ostringstream out;
  std::ostringstream error;
  const int status = app.exit(e, out, error);
  // Any nonzero CLI11 status becomes 2, so every unusable command line ends with the same status.
  return EarlyExit{status == 0 ? 0 : 2, out.str(), error.str()};
}

int Finish(const EarlyExit& exit, std::ostream& out, std::ostream& error) {
  out << exit.out;
  error << exit.error;
  return exit.status;
}

int Guarded(std::string_view program, std::ostream& error, const std::function<int()>& command) {
  try {
    return command();
  } catch (const std::exception& failure) {
    error << program << ": stopped by an unforeseen failure: " << failure.what() << "\n";
  } catch (...) {
    error << program << ": stopped by an unforeseen failure\n";
  }
  return kUnforeseenFailure;
}

}  // namespace tesselo::cli
