#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/common/command_exit.h"
#include "experiment/experiment_request.h"

namespace tesselo::cli {

enum class OutputFormat { kText, kJson, kCsv };

// Where the report goes and how it reads.
struct OutputOptions {
  OutputFormat format = OutputFormat::kText;
  std::optional<std::string> file;  // standard output when not given
  bool quiet = false;               // no progress line
};

// What `tesselo-experiment` was asked to do: the runs, and where their report goes.
struct ExperimentOptions {
  ExperimentRequest request;
  OutputOptions output;
  std::optional<std::int64_t> memoryLimit;  // bytes the estimation's tables may take
  std::optional<int> planShards;            // write the plan for this many shards, run nothing
  std::optional<std::string> planFile;      // the plan the shard starts its trials from

  // Whether the command runs a study (rows of figures) rather than one experiment.
  bool IsStudy() const { return request.IsStudy() || output.format == OutputFormat::kCsv; }
};

// What `tesselo-experiment merge` was asked to do.
struct MergeOptions {
  std::vector<std::string> files;
  OutputOptions output;
};

// Reads the command line (argv[0] is the program). A missing --seed takes the current time;
// no argument at all gets a short usage.
std::variant<ExperimentOptions, EarlyExit> ParseExperimentOptions(int argc,
                                                                  const char* const* argv);

// Reads the command line of `merge` (argv[0] is the program, argv[1] "merge").
std::variant<MergeOptions, EarlyExit> ParseMergeOptions(int argc, const char* const* argv);

// The most threads --jobs takes.
inline constexpr int kMostJobs = 1024;

}  // namespace tesselo::cli
