#include "experiment_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "errors.h"
#include "experiment/start_state.h"
#include "formats/run_document.h"
#include "formats/shard_document.h"
#include "formats/study_document.h"
#include "formats/trial_rows.h"
#include "interruptible.h"
#include "model/alphabet.h"
#include "requests/experiment_jobs.h"
#include "requests/merge_request.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// The values a run and a study share, as Python gives them.
struct ExperimentArguments {
  py::object words;
  py::object pattern;
  py::object noise;
  py::object seed;
  py::object params;
  py::object custom;
  py::object count;
  py::object threads;
  py::object memoryLimit;
};

// The values given, read into the request's types, and what Python shows of each.
GivenExperiment Given(const ExperimentArguments& a, GivenReprs& reprs) {
  GivenExperiment given;
  const auto note = [&reprs](Field field, const py::object& value) {
    if (!value.is_none()) reprs[field] = Repr(value);
  };
  note(Field::kWords, a.words);
  given.words = WordsOf(a.words);
  note(Field::kPattern, a.pattern);
  given.pattern = WholeOf(a.pattern, "pattern");
  note(Field::kNoise, a.noise);
  if (!a.noise.is_none()) given.noise = WholesOf(a.noise, "noise");
  note(Field::kParams, a.params);
  given.params = WholeOf(a.params, "params");
  note(Field::kCustom, a.custom);
  if (!a.custom.is_none()) given.custom = WholesOf(a.custom, "custom");
  note(Field::kCount, a.count);
  if (!a.count.is_none()) given.count = TextsOf(a.count, "count");
  note(Field::kSeed, a.seed);
  given.seed = WholeOf(a.seed, "seed");
  note(Field::kThreads, a.threads);
  given.threads = WholeOf(a.threads, "threads");
  note(Field::kMemoryLimit, a.memoryLimit);
  given.memoryLimit = MemoryLimitOf(a.memoryLimit);
  return given;
}

// The request that `read` makes of the values; ValueError naming the value it refuses.
template <typename Read>
auto Requested(Read read, const GivenExperiment& given, const GivenReprs& reprs) {
  try {
    return read(given);
  } catch (const RequestRefused& refused) {
    RaiseRefusedValue(refused.Refused(), reprs);
  }
}

// The document of a run of the arguments: estimated, or only simulated.
std::string Experiment(const ExperimentArguments& arguments, bool estimate) {
  GivenReprs reprs;
  const GivenExperiment given = Given(arguments, reprs);
  const RunRequest request = Requested(ReadRunRequest, given, reprs);
  try {
    const CompletedRun run = Interruptible([&](const StopFlag* stop) {
      JobWatch watch;
      watch.stop = stop;
      return estimate ? RunJob(request, watch) : SimulationJob(request);
    });
    return formats::RunDocumentText(run.Record());
  } catch (const ExperimentRefused& refused) {
    RaiseExperimentRefused(refused.Refusal());
  }
}

// A study's documents: the JSON, the CSV and the trials' CSV when it kept them, or a shard's
// result.
py::dict StudyDocuments(const CompletedStudy& study, bool shard) {
  py::dict documents;
  if (shard) {
    documents["shard"] =
        formats::ShardDocumentText({study.definition, study.shard, study.rows, study.trials});
    return documents;
  }
  const formats::StudyDocument document{study.definition, formats::FiguresOf(study.rows)};
  documents["json"] = formats::StudyDocumentText(document);
  documents["csv"] = formats::StudyCsv(document);
  if (!study.trials.empty())
    documents["trials"] = formats::TrialsCsv(study.definition, study.trials);
  return documents;
}

py::dict Study(const ExperimentArguments& arguments, const py::object& trials,
               const py::object& shard, bool keepTrials, const py::object& progress) {
  GivenReprs reprs;
  GivenExperiment given = Given(arguments, reprs);
  if (!trials.is_none()) reprs[Field::kTrials] = Repr(trials);
  given.trials = WholeOf(trials, "trials");
  if (!shard.is_none()) {
    reprs[Field::kShard] = Repr(shard);
    given.shard = PairOf(shard, "shard");
  }
  // A whole study keeps its trials for Study.trials; a shard when asked to, for the merge.
  given.keepTrials = shard.is_none() || keepTrials;
  const StudyRequest request = Requested(ReadStudyRequest, given, reprs);
  ProgressRelay relay(progress);
  try {
    const CompletedStudy study = Interruptible(
        [&](const StopFlag* stop) {
          JobWatch watch;
          watch.studyProgress = relay.StudyReport();
          watch.stop = stop;
          return StudyJob(request, watch);
        },
        &relay);
    return StudyDocuments(study, request.shard.has_value());
  } catch (const ExperimentRefused& refused) {
    RaiseExperimentRefused(refused.Refusal());
  }
}

py::dict Merge(const std::vector<std::pair<std::string, std::string>>& named) {
  std::vector<ShardSource> shards;
  for (const auto& [name, text] : named) shards.push_back({name, text});
  try {
    const formats::ShardResult merged = MergeJob(shards);
    return StudyDocuments({merged.definition, merged.shard, merged.rows, merged.trials}, false);
  } catch (const RequestRefused& refused) {
    RaiseRefusedValue(refused.Refused());
  }
}

py::array_t<int> AlphabetArray() {
  SeriesModel model;
  ResetToStartState(model);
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
      [](py::object words, py::object pattern, py::object noise, py::object seed, py::object params,
         py::object custom, py::object count, py::object threads, py::object memoryLimit) {
        return Experiment(
            {words, pattern, noise, seed, params, custom, count, threads, memoryLimit}, true);
      },
      py::arg("words"), py::arg("pattern"), py::arg("noise"), py::arg("seed"), py::arg("params"),
      py::arg("custom"), py::arg("count"), py::arg("threads"), py::arg("memory_limit"));
  module.def(
      "_simulate",
      [](py::object words, py::object pattern, py::object noise, py::object seed, py::object params,
         py::object custom, py::object count) {
        return Experiment(
            {words, pattern, noise, seed, params, custom, count, py::none(), py::none()}, false);
      },
      py::arg("words"), py::arg("pattern"), py::arg("noise"), py::arg("seed"), py::arg("params"),
      py::arg("custom"), py::arg("count"));
  module.def(
      "_study",
      [](py::object words, py::object pattern, py::object noise, py::object trials, py::object seed,
         py::object count, py::object params, py::object custom, py::object threads,
         py::object shard, bool keepTrials, py::object memoryLimit, py::object progress) {
        return Study({words, pattern, noise, seed, params, custom, count, threads, memoryLimit},
                     trials, shard, keepTrials, progress);
      },
      py::arg("words"), py::arg("pattern"), py::arg("noise"), py::arg("trials"), py::arg("seed"),
      py::arg("count"), py::arg("params"), py::arg("custom"), py::arg("threads"), py::arg("shard"),
      py::arg("keep_trials"), py::arg("memory_limit"), py::arg("progress"));
  module.def("_merge", &Merge, py::arg("shards"));
  module.def("_alphabet", &AlphabetArray);
}

}  // namespace tesselo::python
