#include "experiment_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <climits>
#include <ctime>

#include "arguments.h"
#include "errors.h"
#include "estimation/worker_threads.h"
#include "experiment/experiment_request.h"
#include "experiment/refusal_advice.h"
#include "experiment/start_state.h"
#include "formats/count_name.h"
#include "formats/format_error.h"
#include "formats/run_document.h"
#include "formats/shard_document.h"
#include "formats/shard_merge.h"
#include "formats/study_document.h"
#include "interruptible.h"
#include "model/alphabet.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

constexpr int kMostThreads = 1024;

// A run or a study that the experiment refused: the program's message, the advice, and the
// shortfall when memory was lacking.
struct Refused {
  std::string message;
  std::string advice;
  std::optional<MemoryShortfall> shortfall;
};

// What the experiment and the study are given, as Python gives it.
struct ExperimentArguments {
  py::object words;
  std::optional<int> pattern;
  std::vector<long long> noise;
  std::optional<long long> seed;
  int params = 200;
  std::optional<std::vector<int>> custom;
  std::vector<std::string> count;
};

std::vector<int> NoiseLevels(const std::vector<long long>& noise) {
  if (noise.empty()) throw py::value_error("noise: give at least one noise level");
  std::vector<int> levels;
  for (const long long level : noise) {
    if (level < 0 || level > INT_MAX)
      throw py::value_error("noise: level " + std::to_string(level) + " is outside 0..2147483647");
    levels.push_back(static_cast<int>(level));
  }
  return levels;
}

std::vector<CountMode> CountModes(const std::vector<std::string>& names) {
  if (names.empty()) throw py::value_error("count: give \"known\", \"unknown\" or both");
  std::vector<CountMode> modes;
  for (const std::string& name : names) {
    if (name != "known" && name != "unknown")
      throw py::value_error("count: \"" + name + "\" is neither known nor unknown");
    const CountMode mode = formats::CountModeOf(name);
    if (std::find(modes.begin(), modes.end(), mode) != modes.end())
      throw py::value_error("count: " + name + " is given twice");
    modes.push_back(mode);
  }
  return modes;
}

SeriesParameters CustomBounds(const std::vector<int>& v) {
  if (v.size() != 5)
    throw py::value_error("custom: expected five whole numbers A+, B-, B, T_min, T_max");
  return HandSetBounds(std::span<const int, 5>(v.data(), 5));
}

ExperimentRequest RequestOf(const ExperimentArguments& a) {
  ExperimentRequest request;
  request.words = WordsOf(a.words, Alphabet::kOwnSize);
  request.pattern = a.pattern;
  request.noiseLevels = NoiseLevels(a.noise);
  const std::optional<SeriesPreset> preset = StandardPreset(a.params);
  if (!preset || *preset == SeriesPreset::kAnother)
    throw py::value_error("params " + std::to_string(a.params) +
                          ": a standard preset is 200, 600 or 1200");
  request.paramsChoice = *preset;
  if (a.custom) request.custom = CustomBounds(*a.custom);
  request.countModes = CountModes(a.count);
  if (a.seed && (*a.seed < 0 || *a.seed > UINT32_MAX))
    throw py::value_error("seed " + std::to_string(*a.seed) + ": give 0..4294967295");
  request.seed =
      a.seed ? static_cast<std::uint32_t>(*a.seed) : static_cast<std::uint32_t>(std::time(nullptr));
  return request;
}

// The dictionary of a request begun on the global model; ValueError for hand-set bounds that
// the checks refuse.
DicTable Begin(ExperimentRequest& request) {
  std::variant<DicTable, ParameterRefusal> begun = BeginRequest(request);
  if (const ParameterRefusal* refused = std::get_if<ParameterRefusal>(&begun))
    throw py::value_error(std::string(refused->message) + "\ncustom: " + refused->condition);
  return std::move(std::get<DicTable>(begun));
}

Refused RefusalOf(const ExperimentOutcome& outcome, const DicTable& dictionary, int jobs) {
  return {std::string(outcome.refusal->message),
          RefusalAdvice({outcome, dictionary, Model(), std::nullopt, jobs}),
          outcome.memoryShortfall};
}

// Raises what the refusal is in Python.
[[noreturn]] void Raise(const Refused& refused) {
  if (refused.shortfall)
    RaiseMemoryLimit(refused.message + "\n" + refused.advice, *refused.shortfall);
  RaiseRefused(refused.message, refused.advice);
}

std::string Experiment(const ExperimentArguments& arguments) {
  ExperimentRequest request = RequestOf(arguments);
  try {
    return Locked([&] {
      DicTable dictionary = Begin(request);
      const CountMode known = request.countModes.front();
      const ExperimentOutcome outcome = RunExperiment(
          dictionary, known, request.noiseLevels.front(), request.paramsChoice, request.jobs);
      if (outcome.refusal) throw RefusalOf(outcome, dictionary, 1);
      return formats::RunDocumentText({request.seed, known, Model(), outcome});
    });
  } catch (const Refused& refused) {
    Raise(refused);
  }
}

std::optional<Shard> ShardOf(const std::optional<std::pair<int, int>>& shard, Int64 trials) {
  if (!shard) return std::nullopt;
  const auto [index, count] = *shard;
  if (count < 1) throw py::value_error("shard: the number of shards K must be at least 1");
  if (index < 0 || index >= count)
    throw py::value_error("shard: the shard number must be in 0.." + std::to_string(count - 1));
  if (count > trials)
    throw py::value_error("shard: the number of shards K must be at most the study's " +
                          std::to_string(trials) + " trials (trials times the noise levels)");
  return Shard{index, count};
}

// A study's documents: the JSON and the CSV, or a shard's result.
py::dict StudyDocuments(const formats::StudyDefinition& definition,
                        const std::vector<StudyRow>& rows, const std::optional<Shard>& shard) {
  py::dict documents;
  if (shard) {
    documents["shard"] = formats::ShardDocumentText({definition, *shard, rows});
    return documents;
  }
  const formats::StudyDocument study{definition, formats::FiguresOf(rows)};
  documents["json"] = formats::StudyDocumentText(study);
  documents["csv"] = formats::StudyCsv(study);
  return documents;
}

py::dict Study(const ExperimentArguments& arguments, int trials, std::optional<int> threads,
               const std::optional<std::pair<int, int>>& shard) {
  ExperimentRequest request = RequestOf(arguments);
  if (trials < 1)
    throw py::value_error("trials " + std::to_string(trials) + ": give 1..2147483647");
  request.trials = trials;
  request.jobs = threads.value_or(UsableCores());
  if (request.jobs < 1 || request.jobs > kMostThreads)
    throw py::value_error("threads " + std::to_string(request.jobs) + ": give 1 to " +
                          std::to_string(kMostThreads));
  request.shard = ShardOf(shard, Int64{trials} * static_cast<Int64>(request.noiseLevels.size()));
  struct Done {
    formats::StudyDefinition definition;
    std::vector<StudyRow> rows;
  };
  try {
    const Done done = Interruptible([&](const StopFlag* stop) {
      DicTable dictionary = Begin(request);
      StudyPlan plan = request.Plan();
      plan.stop = stop;
      StudyOutcome study = RunStudy(Model(), dictionary, request.paramsChoice, plan);
      if (study.refused.refusal) throw RefusalOf(study.refused, dictionary, plan.jobs);
      return Done{formats::DefinitionOf(request, dictionary.PatNum), std::move(study.rows)};
    });
    return StudyDocuments(done.definition, done.rows, request.shard);
  } catch (const Refused& refused) {
    Raise(refused);
  }
}

py::dict Merge(const std::vector<std::pair<std::string, std::string>>& named) {
  std::vector<formats::NamedShard> shards;
  for (const auto& [name, text] : named) {
    try {
      shards.push_back({name, formats::ReadShardDocument(formats::ParseDocument(text))});
    } catch (const formats::FormatError& bad) {
      throw py::value_error(formats::InFile(bad, name).Message());
    }
  }
  try {
    const formats::ShardResult study = formats::MergeShards(shards);
    return StudyDocuments(study.definition, study.rows, std::nullopt);
  } catch (const formats::MergeRefusal& refused) {
    throw py::value_error(refused.what());
  }
}

py::array_t<int> AlphabetArray() {
  SeriesModel model;
  Locked([&] {
    ResetToStartState(model);
    return 0;
  });
  const Alphabet& alphabet = *model.alphabet;
  py::array_t<int> letters({Alphabet::kOwnSize, Alphabet::kOwnLetterLength});
  auto out = letters.mutable_unchecked<2>();
  for (int l = 0; l < Alphabet::kOwnSize; ++l)
    for (int i = 0; i < Alphabet::kOwnLetterLength; ++i)
      out(l, i) = alphabet.letters[l + 1].samples[i];
  return letters;
}

}  // namespace

void DefineExperiment(py::module_& module) {
  module.def(
      "_experiment",
      [](py::object words, std::optional<int> pattern, long long noise,
         std::optional<long long> seed, int params, std::optional<std::vector<int>> custom,
         std::string count) {
        return Experiment({words, pattern, {noise}, seed, params, custom, {count}});
      },
      py::arg("words"), py::arg("pattern"), py::arg("noise"), py::arg("seed"), py::arg("params"),
      py::arg("custom"), py::arg("count"));
  module.def(
      "_study",
      [](py::object words, std::optional<int> pattern, std::vector<long long> noise, int trials,
         std::optional<long long> seed, std::vector<std::string> count, int params,
         std::optional<std::vector<int>> custom, std::optional<int> threads,
         std::optional<std::pair<int, int>> shard) {
        return Study({words, pattern, noise, seed, params, custom, count}, trials, threads, shard);
      },
      py::arg("words"), py::arg("pattern"), py::arg("noise"), py::arg("trials"), py::arg("seed"),
      py::arg("count"), py::arg("params"), py::arg("custom"), py::arg("threads"), py::arg("shard"));
  module.def("_merge", &Merge, py::arg("shards"));
  module.def("_alphabet", &AlphabetArray);
}

}  // namespace tesselo::python
