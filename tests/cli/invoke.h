#pragma once
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/experiment/experiment_command.h"

// Runs `tesselo-experiment`, or another command, in-process with the given arguments.
namespace tesselo::test_support {

struct Result {
  int status;
  std::string out;
  std::string error;
};

// Runs a command in-process: `run(argc, argv, out, error)` with `program` as argv[0], its
// standard output and error collected.
template <typename Run>
Result InvokeInProcess(const std::string& program, std::vector<std::string> args, Run run) {
  args.insert(args.begin(), program);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream error;
  const int status = run(static_cast<int>(argv.size()), argv.data(), out, error);
  return {status, out.str(), error.str()};
}

inline Result Invoke(std::vector<std::string> args, bool showProgress = false) {
  return InvokeInProcess(
      "tesselo-experiment", std::move(args),
      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
        return cli::RunExperimentCommand(argc, argv, out, error, showProgress);
      });
}

}  // namespace tesselo::test_support
