/*
 * Binds the experiment commands to Python as `_experiment`, `_simulate`, `_study`, `_merge` and
 * `_alphabet`. Each call takes a dict of keywords into ExperimentArguments. Given reads them into
 * a GivenExperiment and notes the repr of each value that is not None, and Requested turns a
 * RequestRefused into a ValueError that quotes those reprs. The job then runs under Interruptible
 * with the GIL released, and the completed run or study is written out as the command line's JSON
 * and CSV texts. An ExperimentRefused becomes RefusedError or MemoryLimitError.
 */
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

// The values a run and a study share, as Python gives them: each keyword's value, None when
// not given.
struct ExperimentArguments {
  // Each member holds None when its keyword was absent, so the readers treat a missing keyword and
  // an explicit None alike.
  py::object alphabet, alphabetDocument, scale, words, pattern, noise, seed, params, custom, length,
      tmin, tmax, count, threads, memoryLimit;

  explicit ExperimentArguments(const py::dict& given) {
    // An absent key reads as None, and keys in the dict beyond these are not read.
    const auto take = [&given](const char* key) {
      return given.contains(key) ? py::object(given[key]) : py::object(py::none());
    };
    alphabet = take("alphabet"), alphabetDocument = take("alphabet_document");
    scale = take("scale"), words = take("words");
    pattern = take("pattern"), noise = take("noise"), seed = take("seed");
    params = take("params"), custom = take("custom"), length = take("length");
    tmin = take("tmin"), tmax = take("tmax"), count = take("count");
    threads = take("threads"), memoryLimit = take("memory_limit");
  }
};

// The letters a result's document records; ValueError naming the alphabet when it has none.
formats::AlphabetRecord RecordedAlphabetOf(const py::object& document) {
  // The text is parsed as a whole document and only its recorded alphabet is kept; every format
  // error in it is reported under the `alphabet` argument.
  try {
    return formats::RecordedAlphabet(formats::ParseDocument(document.cast<std::string>()));
  } catch (const formats::FormatError& bad) {
    throw py::value_error("alphabet: " + bad.what);
  }
}

// The values given, read into the request's types, and what Python shows of each.
GivenExperiment Given(const ExperimentArguments& a, GivenReprs& reprs) {
  GivenExperiment given;
  // Reprs are taken from the Python objects before conversion, so messages quote what the caller
  // wrote; None values are not noted.
  const auto note = [&reprs](Field field, const py::object& value) {
    if (!value.is_none()) reprs[field] = Repr(value);
  };
  note(Field::kScale, a.scale);
  // Scale is read first because AlphabetOf needs the scale already read.
  given.scale = ScaleOf(a.scale, reprs);
  note(Field::kAlphabet, a.alphabet);
  given.alphabet = AlphabetOf(a.alphabet, given.scale);
  if (!a.alphabetDocument.is_none())
    given.recordedAlphabet = RecordedAlphabetOf(a.alphabetDocument);
  note(Field::kWords, a.words);
  given.words = WordsOf(a.words);
  note(Field::kPattern, a.pattern);
  given.pattern = WholeOf(a.pattern, "pattern");
  note(Field::kNoise, a.noise);
  // Noise, custom and count are read only when given, so their fields keep their defaults when the
  // keyword is None.
  if (!a.noise.is_none()) given.noise = NumbersOf(a.noise, "noise");
  note(Field::kParams, a.params);
  given.params = WholeOf(a.params, "params");
  note(Field::kCustom, a.custom);
  if (!a.custom.is_none()) given.custom = WholesOf(a.custom, "custom");
  note(Field::kLength, a.length);
  given.length = WholeOf(a.length, "length");
  note(Field::kTMin, a.tmin);
  given.tmin = WholeOf(a.tmin, "tmin");
  note(Field::kTMax, a.tmax);
  given.tmax = WholeOf(a.tmax, "tmax");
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
  // RaiseRefusedValue never returns, so the only value returned is read's result.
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
  // The request is read before any work starts, so a refused value raises without running a job.
  const RunRequest request = Requested(ReadRunRequest, given, reprs);
  try {
    // `estimate` chooses between the estimation job, which is handed the stop flag through its
    // watch, and the simulation job, which is given no watch.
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
  // A shard's result is one JSON document with its definition, shard, rows and trials, kept for a
  // later merge. A whole study gets figures derived from its rows, and a trials CSV only when
  // trials were kept.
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
  // trials and shard are keywords of `_study` itself, so their reprs are noted here, apart from
  // Given's.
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
    // The relay goes into the watch, where the study's threads note progress, and to
    // Interruptible, whose calling thread passes that progress to the Python callable with the GIL
    // held.
    const CompletedStudy study = Interruptible(
        [&](const StopFlag* stop) {
          JobWatch watch;
          watch.studyProgress = relay.StudyReport();
          watch.stop = stop;
          return StudyJob(request, watch);
        },
        &relay);
    // Whether the result is written as a shard follows the request as read.
    return StudyDocuments(study, request.shard.has_value());
  } catch (const ExperimentRefused& refused) {
    RaiseExperimentRefused(refused.Refusal());
  }
}

// Each (name, text) pair becomes a ShardSource. The merge runs on the calling thread with the GIL
// held, and its result is written as a whole study, never as a shard. No reprs are passed, so a
// refusal's head uses the core's own value text.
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

// The letters come from a fresh model reset to its start state, as a kOwnSize by kOwnLetterLength
// array. The alphabet is read from index 1, so row l holds letter l + 1.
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
  // `_experiment` and `_simulate` differ only in the estimate flag passed to Experiment.
  module.def(
      "_experiment",
      [](const py::dict& arguments) { return Experiment(ExperimentArguments(arguments), true); },
      py::arg("arguments"));
  module.def(
      "_simulate",
      [](const py::dict& arguments) { return Experiment(ExperimentArguments(arguments), false); },
      py::arg("arguments"));
  module.def(
      "_study",
      [](const py::dict& arguments, py::object trials, py::object shard, bool keepTrials,
         py::object progress) {
        return Study(ExperimentArguments(arguments), trials, shard, keepTrials, progress);
      },
      py::arg("arguments"), py::arg("trials"), py::arg("shard"), py::arg("keep_trials"),
      py::arg("progress"));
  module.def("_merge", &Merge, py::arg("shards"));
  module.def("_alphabet", &AlphabetArray);
}

}  // namespace tesselo::python
