#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "cli/experiment/experiment_command.h"

// Runs `tesselo-experiment` in-process with the given arguments.
namespace tesselo::cli::testing_support {

struct Result {
  int status;
  std::string out;
  std::string error;
};

inline Result Invoke(std::vector<std::string> args, bool showProgress = false) {
  args.insert(args.begin(), "tesselo-experiment");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream error;
  const int status =
      RunExperimentCommand(static_cast<int>(argv.size()), argv.data(), out, error, showProgress);
  return {status, out.str(), error.str()};
}

}  // namespace tesselo::cli::testing_support
