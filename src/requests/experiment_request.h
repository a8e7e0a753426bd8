#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "experiment/parameter_checks.h"
#include "experiment/series_presets.h"
#include "experiment/study.h"
#include "formats/alphabet_record.h"
#include "model/count_mode.h"
#include "model/int_math.h"

namespace tesselo {

// The most threads a job takes.
inline constexpr int kMostThreads = 1024;

// Where a researcher's letters come from: a file, or the values a face holds already.
using LettersSource = std::variant<std::string, std::vector<std::vector<int>>>;

// A memory limit as a face takes it: a size such as "512M", or a number of bytes.
using GivenMemoryLimit = std::variant<std::string, Int64>;

// The values of a run or a study of the experiment as a face read them, each given or not, in
// their own types but not yet checked: numbers as wide as any face gives them.
struct GivenExperiment {
  // The researcher's letters, or a run's or a study's document that records them (which then
  // carry their scale); else the program's own.
  std::optional<LettersSource> alphabet;
  std::optional<formats::AlphabetRecord> recordedAlphabet;  // letters a face read from a document
  std::optional<double> scale;  // what the letters' numbers are multiplied by
  std::optional<std::vector<std::vector<Int64>>> words;  // letter numbers, in dictionary order
  std::optional<Int64> pattern;                          // the pattern word's number
  std::optional<std::vector<double>> noise;              // the noise levels, in the letters' units
  std::optional<Int64> params;                           // a standard preset's length
  std::optional<std::vector<Int64>> custom;              // A+, B-, B, T_min, T_max
  std::optional<Int64> length;                    // with tmin and tmax: the sequence length N,
  std::optional<Int64> tmin;                      // the distances between fragment starts, and
  std::optional<Int64> tmax;                      // the start windows derived from them
  std::optional<std::vector<std::string>> count;  // "known", "unknown", in order
  std::optional<Int64> seed;
  std::optional<Int64> trials;                   // per noise level
  std::optional<Int64> threads;                  // that estimate at once
  std::optional<std::pair<Int64, Int64>> shard;  // shard I of K
  std::optional<Int64> planShards;               // K shards to plan for
  std::optional<GivenMemoryLimit> memoryLimit;
  bool keepTrials = false;  // a study keeps a row of each estimation of each trial
};

// What every run and study is made of, checked and with its defaults: the researcher's letters
// (none for the program's 21), the dictionary as typed, the pattern's number as given, the noise
// levels in the letters' units, the series parameters (a standard preset, or bounds of one's
// own), the count modes in order, the random source's seed, the threads and the memory limit.
struct ExperimentBasis {
  std::optional<formats::AlphabetRecord> alphabet;
  std::vector<std::vector<int>> words;
  std::optional<int> pattern;
  std::vector<double> noiseLevels{0};
  SeriesPreset preset = SeriesPreset::kStandard200;
  std::optional<SeriesParameters> custom;  // accepted by the parameters dialog's checks

  // The length of the letters: the researcher's, or the program's 20.
  int LetterLength() const;
  std::vector<CountMode> countModes{CountMode::kKnown};
  std::uint32_t seed = 0;
  int threads = 1;
  std::optional<Int64> memoryLimit;
};

// One press of "Create": the first noise level and count mode of the basis.
struct RunRequest {
  ExperimentBasis basis;
};

// A study: `trials` runs per noise level in one random stream, the whole study or a shard.
struct StudyRequest {
  ExperimentBasis basis;
  int trials = 1;
  std::optional<Shard> shard;
  bool keepTrials = false;

  Int64 TotalTrials() const { return Int64{trials} * static_cast<Int64>(basis.noiseLevels.size()); }
  // The study's plan: its levels, modes, trials, threads, memory and shard.
  StudyPlan Plan() const;
};

// The plan that lets each of `shards` shards of a study start at its own trials.
struct PlanRequest {
  StudyRequest study;
  int shards = 1;
};

// Which job the given values ask for: a plan when shards to plan for are given, a study for
// several trials, noise levels or count modes or for a shard, else one run.
enum class ExperimentJob { kRun, kStudy, kPlan };
ExperimentJob JobOf(const GivenExperiment& given);

// The requests of the given values, each default applied and each value checked once: in the
// order the values are listed above (the letters' file read first), the bounds set by hand last
// (a run then has one noise level and one count mode). One's own letters need bounds of one's
// own: `custom`, or `length`, `tmin` and `tmax`, which give A+ = T_max - q, B- = N - T_max and
// B = N - q (q the letters' length), the bounds a preset derives from its length. Without a
// scale the noise levels are whole numbers of sample units. RequestRefused names the first
// value refused.
RunRequest ReadRunRequest(const GivenExperiment& given);
StudyRequest ReadStudyRequest(const GivenExperiment& given);
PlanRequest ReadPlanRequest(const GivenExperiment& given);

// The count mode `name` names, of the count modes `given`; RequestRefused for a name that is
// neither "known" nor "unknown".
CountMode ReadCountMode(const std::string& name, const std::string& given);

// The memory limit in bytes; RequestRefused for a text that is no size, or no bytes.
Int64 ReadMemoryLimit(const GivenMemoryLimit& given);

// The threads, all the cores the process may use when not given.
int ReadThreads(std::optional<Int64> given);

}  // namespace tesselo
