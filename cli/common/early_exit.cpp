/*
 * Captures CLI11's help or error text for a parse exception in strings, mapping any nonzero status
 * to 2.
 */
#include "cli/common/early_exit.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace tesselo::cli {

EarlyExit EarlyExitOf(const CLI::App& app, const CLI::ParseError& e) {
  std::ostringstream out;
  std::ostringstream error;
  const int status = app.exit(e, out, error);
  return EarlyExit{status == 0 ? 0 : 2, out.str(), error.str()};
}

}  // namespace tesselo::cli
