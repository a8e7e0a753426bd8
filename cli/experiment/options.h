#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/common/command_exit.h"
#include "requests/experiment_request.h"

namespace tesselo::cli {

enum class OutputFormat { kText, kJson, kCsv };

// Where the report goes and how it reads.
struct OutputOptions {
  OutputFormat format = OutputFormat::kText;
  std::optional<std::string> file;        // standard output when not given
  std::optional<std::string> trialsFile;  // a study's trials as CSV, when given
  bool quiet = false;                     // no progress line
};

// What `tesselo-experiment` was asked to do: one run, a study (or a shard of one), or a plan
// for shards, and where the report goes.
struct ExperimentOptions {
  std::variant<RunRequest, StudyRequest, PlanRequest> request;
  OutputOptions output;
  std::optional<std::string> planFile;  // the plan the shard starts its trials from
};

// What `tesselo-experiment merge` was asked to do.
struct MergeOptions {
  std::vector<std::string> files;
  OutputOptions output;
};

// Reads the command line (argv[0] is the program) into the request of its job: a study when it
// asks for several runs or for CSV. A missing --seed takes the current time; no argument at all
// gets a short usage.
std::variant<ExperimentOptions, EarlyExit> ParseExperimentOptions(int argc,
                                                                  const char* const* argv);

// Reads the command line of `merge` (argv[0] is the program, argv[1] "merge").
std::variant<MergeOptions, EarlyExit> ParseMergeOptions(int argc, const char* const* argv);

}  // namespace tesselo::cli
