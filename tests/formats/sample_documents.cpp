/*
 * Builds sample documents of each kind by running the core in-process from fixed seeds and passing
 * the outcomes to the format writers. Helpers in the anonymous namespace hold the shared inputs:
 * the three words, a dictionary typed with a pattern, the researcher's own letters and bounds, and
 * the seeded study plan with the definition that describes it. Run, study, shard and plan texts
 * each begin from `ResetToStartState` on a fresh model. The program-letters recognition parses the
 * run text back through `ReadRunDocument` to take its observation, so it depends on `RunText` and
 * the run reader.
 */
#include "formats/sample_documents.h"

#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "experiment/recognition.h"
#include "experiment/start_state.h"
#include "experiment/study.h"
#include "formats/alphabet_record.h"
#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/run_document.h"
#include "formats/shard_document.h"
#include "formats/shard_plan.h"
#include "formats/study_document.h"
#include "model/random_source.h"

namespace tesselo::test_support {

using namespace formats;

namespace {

using Words = std::vector<std::vector<int>>;

// Words shared by the run, the seeded study, its shard and plan, and the program-letters
// recognition.
const Words kWords = {{5, 18, 21}, {3, 11, 16}, {3, 16}};

// Every word is added, in order, before `ChoosePattern` is called on the filled dictionary.
DicTable Typed(const Words& words, int pattern) {
  DicTable dictionary;
  for (const std::vector<int>& word : words) dictionary.AddWord(word);
  dictionary.ChoosePattern(pattern);
  return dictionary;
}

// Each call recognizes with a new default `SeriesModel`, and that model is what the document
// records beside the source.
std::string RecognitionText(const RecognitionTask& task, const RecognitionSource& source) {
  SeriesModel model;
  const Recognition recognition = Recognize(model, task);
  return RecognitionDocumentText({source, model, recognition});
}

// Four letters of 5 samples, read at scale 1000.
const AlphabetRecord kOwnLetters{"letters.txt",
                                 1000,
                                 {{100, 400, 900, 400, 100},
                                  {-800, -300, 0, 300, 800},
                                  {500, -500, 500, -500, 500},
                                  {0, 250, -250, 250, 0}}};
const SeriesParameters kOwnBounds{7, 20, 15, 60, 75};  // N = 80: A+ = 20 - 5, B- = 80 - 20

// The model at start with the own letters and bounds.
void StartWithOwnLetters(SeriesModel& model) {
  // The own alphabet and bounds are set on top of the start state, in the same order by both
  // callers.
  ResetToStartState(model);
  UseAlphabet(kOwnLetters, *model.alphabet);
  StoreSeriesParameters(model, kOwnBounds);
}

// The noise levels, count modes and trial count here must match `DefinitionOfSeededStudy`, so that
// each document states the plan that produced its rows.
const StudyPlan kSeededPlan{{0, 90, 1000}, {CountMode::kKnown, CountMode::kUnknown}, 4, 1, {}};

// The study's model, dictionary and random source, in the state in which the study begins.
struct SeededStudyStart {
  SeriesModel model;
  // Typed with pattern 2 and seeded with 41, the same pattern and seed the definition reports.
  DicTable dictionary = Typed(kWords, 2);
  RandomSource random{41};

  // Default member initializers run before this body, so the dictionary and random source are
  // built before the model is reset.
  SeededStudyStart() { ResetToStartState(model); }
};

// Each call builds a new start, so a shard and the full study begin from the same model,
// dictionary and random state. Only the plan's shard and keepTrials fields change.
StudyOutcome SeededStudy(const Shard& shard, bool keepTrials = false) {
  SeededStudyStart start;
  StudyPlan plan = kSeededPlan;
  plan.shard = shard;
  plan.keepTrials = keepTrials;
  return RunStudy(start.model, start.dictionary, start.random, SeriesPreset::kStandard200, plan);
}

// The parameters are taken from a model just reset, the same state `SeededStudyStart` gives the
// study.
StudyDefinition DefinitionOfSeededStudy() {
  SeriesModel model;
  ResetToStartState(model);
  return {"tesselo-experiment",
          "1.0",
          41,
          ParametersRecord::Of(model),
          {CountMode::kKnown, CountMode::kUnknown},
          {0, 90, 1000},
          4,
          kWords,
          2};
}

}  // namespace

// `words` is a copy, so `kWords` stays at three words for the other documents. The added
// eight-letter word is longer than the 200 preset's greatest count, so its cost is null. Seed
// 12345 seeds the random source and is also recorded in the document.
std::string RunText(CountMode count) {
  SeriesModel model;
  ResetToStartState(model);
  Words words = kWords;
  words.push_back({1, 2, 3, 4, 5, 6, 7, 8});
  DicTable dictionary = Typed(words, 2);
  RandomSource random(12345);
  const ExperimentOutcome outcome =
      RunExperiment(model, dictionary, random, {count, 60, SeriesPreset::kStandard200});
  return RunDocumentText({12345, count, model, outcome});
}

// `kAnother` preset with noise 0.03, the count known, seed 7.
std::string OwnLettersRunText() {
  SeriesModel model;
  StartWithOwnLetters(model);
  DicTable dictionary = Typed({{1, 2, 3}, {4, 1}}, 1);
  RandomSource random(7);
  const ExperimentOutcome outcome =
      RunExperiment(model, dictionary, random, {CountMode::kKnown, 0.03, SeriesPreset::kAnother});
  return RunDocumentText({7, CountMode::kKnown, model, outcome, kOwnLetters});
}

// The observation comes from parsing `RunText`'s output, not from a model in memory, so the writer
// and reader both sit in its path. `task.letters` stays unset, so the program's letters are used.
std::string ProgramLettersRecognitionText() {
  RecognitionTask task;
  const RunDocument run = ReadRunDocument(ParseDocument(RunText(CountMode::kKnown)));
  task.observation = run.model.observable.samples;
  task.words = kWords;
  return RecognitionText(task, {"obs\xff.csv", std::nullopt, 1});
}

std::string OwnLettersRecognitionText() {
  RecognitionTask task;
  task.letters = {{0, 50, 100, 150, 100, 50, 0},
                  {-150, -100, -50, 0, 50, 100, 150},
                  {90, 90, 90, -45, -45, -45, -45}};
  // Letters are written in thousandths and scaled here, so the first letter's samples become 0,
  // 50000, 100000 and so on.
  for (auto& letter : *task.letters)
    for (int& sample : letter) sample *= 1000;
  std::vector<int> observation(120, 0);
  const int starts[] = {3, 15, 40, 65, 92};
  const int letterOf[] = {1, 1, 3, 2, 2};
  // Five letters are laid over 120 zeros at 3..9, 15..21, 40..46, 65..71 and 92..98, none
  // overlapping. `letterOf` is 1-based, hence the -1 index. The added term cycles -37, 0, 37 over
  // i, so observation[3] = 0 - 37 = -37 and observation[4] = 50000 + 0.
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 7; ++i)
      observation[starts[k] + i] = (*task.letters)[letterOf[k] - 1][i] + 37 * (i % 3 - 1);
  task.observation = observation;
  task.words = {{1, 3, 2}, {2, 1}, {3}};
  task.bounds = {10, 30, std::nullopt, std::nullopt};
  task.fragments = 5;
  return RecognitionText(task, {"signal.csv", "shapes.csv", 1000});
}

// The whole study, with no shard and no trials kept.
std::string StudyText() {
  const StudyOutcome study = SeededStudy({});
  return StudyDocumentText({DefinitionOfSeededStudy(), FiguresOf(study.rows)});
}

std::string OwnLettersStudyText() {
  SeriesModel model;
  StartWithOwnLetters(model);
  DicTable dictionary = Typed({{1, 2, 3}, {4, 1}}, 1);
  RandomSource random(7);
  const StudyPlan plan{{0.01, 0.25}, {CountMode::kKnown}, 3, 1, {}};
  // Parameters are recorded from the model after the study has run. Seed 7, the two words, pattern
  // 1 and `kOwnLetters` repeat the inputs above.
  const StudyOutcome study = RunStudy(model, dictionary, random, SeriesPreset::kAnother, plan);
  return StudyDocumentText({{"tesselo-experiment",
                             "1.0",
                             7,
                             ParametersRecord::Of(model),
                             plan.countModes,
                             plan.noiseLevels,
                             3,
                             {{1, 2, 3}, {4, 1}},
                             1,
                             kOwnLetters},
                            FiguresOf(study.rows)});
}

// Shard 1 of 3 with trials kept, so the document holds each trial's estimations besides the rows.
std::string ShardText() {
  const Shard shard{1, 3};
  const StudyOutcome study = SeededStudy(shard, true);
  return ShardDocumentText({DefinitionOfSeededStudy(), shard, study.rows, study.trials});
}

std::string ShardPlanText() {
  SeededStudyStart start;
  // Walks the seeded start with blocks of 2 trials. The block starts are moved into the plan text
  // written for 3 shards.
  ShardStartsOutcome walked = ShardStarts(start.model, start.dictionary, start.random,
                                          SeriesPreset::kStandard200, kSeededPlan, 2);
  return formats::ShardPlanText({DefinitionOfSeededStudy(), 3, 2, std::move(walked.blockStarts)});
}

}  // namespace tesselo::test_support
