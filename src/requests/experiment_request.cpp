/*
 * Reads the values a face gives for an experiment into checked run, study and plan requests.
 * ReadAll does the work for all three. It reads the letters first, because the words' letter
 * count, the noise levels' scale and the derived bounds depend on them. It then reads each further
 * value and checks bounds of one's own last, once words, pattern and letters are known. Every bad
 * value ends the reading by throwing a refusal that names its field, the value as given and what
 * was expected. JobOf picks the kind of job from the raw values, before any of them is checked.
 */
#include "requests/experiment_request.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <span>
#include <string>

#include "estimation/worker_threads.h"
#include "experiment/dictionary.h"
#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/whole_file.h"
#include "model/alphabet.h"
#include "requests/request_refusal.h"
#include "requests/signal_input.h"
#include "requests/word_values.h"

namespace tesselo {
namespace {

using std::to_string;

// Everything the given values ask for, checked: the basis and what a study or a plan adds.
struct ReadValues {
  ExperimentBasis basis;
  // A run's single trial when none is given.
  int trials = 1;
  std::optional<Shard> shard;
  // Set only when the values ask for a shard plan.
  std::optional<int> planShards;
};

// The numbers, or the names, as a list: "0,60", "known,unknown".
template <typename Item>
std::string Listed(const std::vector<Item>& items) {
  return formats::Joined(std::span<const Item>(items), ",");
}

// The noise levels in the letters' units: whole numbers of sample units without a scale; with
// one, any whose deviation in samples (the level times the scale) is within 32 bits.
std::vector<double> NoiseLevels(const std::vector<double>& given, std::optional<double> scale) {
  // The list as given, such as "0,60", goes into every refusal.
  const std::string value = Listed(given);
  if (given.empty()) Refuse(Field::kNoise, value, "give at least one noise level");
  // With a scale, the bound is kIntMax divided by it: a scale of 0.5 lets levels reach twice
  // kIntMax, a scale of 4 only a quarter of it.
  const double highest = scale ? kIntMax / *scale : kIntMax;
  for (const double level : given) {
    const std::string text = "level " + formats::Plain(level);
    // Written as a negation, so a NaN level, for which both comparisons are false, is refused too.
    if (!(level >= 0 && level <= highest))
      Refuse(Field::kNoise, value, text + " is outside 0.." + formats::Plain(highest));
    // Without a scale, a level such as 2.5 is refused, while 3 passes.
    if (!scale && std::trunc(level) != level)
      Refuse(Field::kNoise, value,
             text + " is not whole: without " + FieldText::Of(Field::kScale) +
                 " the levels are in sample units");
  }
  return given;
}

SeriesPreset Preset(Int64 given) {
  // Values outside 1..kIntMax are refused before the narrowing cast; StandardPreset decides among
  // the rest.
  const std::optional<SeriesPreset> preset =
      given > 0 && given <= kIntMax ? StandardPreset(static_cast<int>(given)) : std::nullopt;
  if (!preset) Refuse(Field::kParams, to_string(given), "a standard preset is 200, 600 or 1200");
  return *preset;
}

SeriesParameters CustomBounds(const std::vector<Int64>& given) {
  if (given.size() != 5)
    Refuse(Field::kCustom, Listed(given), "expected five whole numbers A+,B-,B,T_min,T_max");
  std::vector<int> values;
  // Each of the five must fit 32 bits before the span of exactly five is formed.
  for (const Int64 value : given) values.push_back(WholeWithin32Bits(Field::kCustom, value));
  return HandSetBounds(std::span<const int, 5>(values.data(), 5));
}

// The count modes in order, each once.
std::vector<CountMode> CountModes(const std::vector<std::string>& given) {
  const std::string value = Listed(given);
  if (given.empty()) Refuse(Field::kCount, value, "give known, unknown or both");
  std::vector<CountMode> modes;
  for (const std::string& name : given) {
    const CountMode mode = ReadCountMode(name, value);
    // Order is kept and duplicates are refused: known,unknown gives two modes, while known,known
    // is refused as given twice.
    if (std::find(modes.begin(), modes.end(), mode) != modes.end())
      Refuse(Field::kCount, value, name + " is given twice");
    modes.push_back(mode);
  }
  return modes;
}

// K shards of a study of `trials` trials in all, given as `value`: at most the trials, since
// each further shard would hold none.
void CheckShardsAtMostTrials(Field field, const std::string& value, Int64 count, Int64 trials) {
  // Example: 4 shards of a study of 3 trials are refused; 3 are accepted.
  if (count > trials)
    Refuse(field, value,
           "the number of shards K must be at most the study's " + to_string(trials) + " trials (" +
               FieldText::Of(Field::kTrials) + " times the " + FieldText::Of(Field::kNoise) +
               " levels)");
}

// Shard I of K of a study of `trials` trials in all.
Shard ShardOf(const std::pair<Int64, Int64>& given, Int64 trials) {
  const auto [index, count] = given;
  const std::string value = to_string(index) + "/" + to_string(count);
  // K is checked first, so the range 0..K-1 in the next message is never empty.
  if (count < 1) Refuse(Field::kShard, value, "the number of shards K must be at least 1");
  if (index < 0 || index >= count)
    Refuse(Field::kShard, value, "the shard number must be in 0.." + to_string(count - 1));
  CheckShardsAtMostTrials(Field::kShard, value, count, trials);
  return {static_cast<int>(index), WholeWithin32Bits(Field::kShard, count)};
}

// The bounds of a sequence of `given.length` samples with the given distances between starts.
SeriesParameters DerivedBounds(const GivenExperiment& given, int q) {
  // Bounds derived from a length exclude both other kinds, a standard preset and five bounds of
  // one's own.
  if (given.params || given.custom)
    throw RequestRefused({Field::kLength,
                          FieldText::Of(Field::kLength) + " excludes " +
                              FieldText::Of(Field::kParams) + " and " +
                              FieldText::Of(Field::kCustom) + ": give one kind of bounds",
                          RefusalHead::kName});
  // Any one of the three brings the reader here, so all three are required together.
  if (!given.length || !given.tmin || !given.tmax)
    throw RequestRefused({Field::kLength,
                          "give " + FieldText::Of(Field::kLength) + ", " +
                              FieldText::Of(Field::kTMin) + " and " + FieldText::Of(Field::kTMax) +
                              " together",
                          RefusalHead::kName});
  const Int64 N = WholeWithin32Bits(Field::kLength, *given.length);
  const int T_min = WholeWithin32Bits(Field::kTMin, *given.tmin);
  const int T_max = WholeWithin32Bits(Field::kTMax, *given.tmax);
  // The five values are T_min, T_max, T_max - q, N - T_max and N - q, each worked out in 64 bits
  // and saturated to int. For example, N = 1000, T_min = 30, T_max = 60 and letters of q = 20
  // samples give 30, 60, 40, 940 and 980.
  return {T_min, T_max, SaturateToInt(Int64{T_max} - q), SaturateToInt(N - T_max),
          SaturateToInt(N - q)};
}

// The bounds of one's own, checked as the parameters dialog checks them against the typed
// dictionary's pattern, on the program's start state (A- = 0) with the letters' length.
void CheckCustomBounds(const ExperimentBasis& basis, Field field) {
  const DicTable dictionary = TypedDictionary(basis.words, basis.pattern);
  // A- is 0, as on the program's start state, and the pattern's length comes from the typed
  // dictionary.
  const auto refused =
      ExplainSeriesParameters(*basis.custom, 0, basis.LetterLength(), dictionary.PatLen);
  if (refused) {
    // The refusal names the field the bounds came from and carries both the broken condition and
    // the program's own message.
    RefusedValue value(field, refused->condition, RefusalHead::kName);
    value.programMessage = refused->message;
    throw RequestRefused(std::move(value));
  }
}

// The letters of a file that is a run's or a study's document, as it records them.
std::optional<formats::AlphabetRecord> DocumentsAlphabet(const LettersSource& source) {
  const auto* path = std::get_if<std::string>(&source);
  // Letters given other than by a path are never a document.
  if (!path) return std::nullopt;
  std::string text;
  try {
    text = formats::ReadWholeFile(*path);
  } catch (const formats::FormatError&) {
    return std::nullopt;  // the letters' reader says why
  }
  // A file that is not document text is left to the letters' reader.
  if (!formats::IsDocumentText(text)) return std::nullopt;
  try {
    return formats::RecordedAlphabet(formats::ParseDocument(text));
  } catch (const formats::FormatError& bad) {
    // Once a file is known to be a document, a parse failure is refused with its path rather than
    // passed on.
    throw RequestRefused({Field::kAlphabet, *path + ": " + bad.what, RefusalHead::kName});
  }
}

// Letters as a document recorded them: their scale is theirs.
formats::AlphabetRecord Recorded(const formats::AlphabetRecord& record,
                                 const GivenExperiment& given) {
  // Any given scale is refused, even one equal to the recorded scale.
  if (given.scale)
    throw RequestRefused({Field::kScale,
                          "the letters of a document carry their own scale, " +
                              formats::Shortest(record.scale) + ": give no other",
                          RefusalHead::kName});
  return record;
}

// The researcher's letters, read with the scale; refused when they have no bounds of their own.
std::optional<formats::AlphabetRecord> OwnAlphabet(const GivenExperiment& given) {
  const std::optional<double> scale = ReadScale(given.scale);
  if (!given.alphabet && !given.recordedAlphabet) {
    // A scale without letters of one's own is refused rather than ignored.
    if (scale)
      throw RequestRefused({Field::kScale,
                            "a scale is for letters of one's own, given with " +
                                FieldText::Of(Field::kAlphabet) +
                                "; the program's letters and noise levels are in sample units",
                            RefusalHead::kName});
    return std::nullopt;
  }
  // Any one kind of bounds is enough here; DerivedBounds later insists on length, T_min and T_max
  // together.
  if (!given.custom && !given.length && !given.tmin && !given.tmax)
    throw RequestRefused(
        {Field::kAlphabet,
         "give the series bounds for these letters, " + FieldText::Of(Field::kCustom) + " or " +
             FieldText::Of(Field::kLength) + ", " + FieldText::Of(Field::kTMin) + " and " +
             FieldText::Of(Field::kTMax) +
             " (the standard presets suit the program's own letters of 20 samples)",
         RefusalHead::kName});
  // Letters already recorded come first, then a document named as the letters' source, and only
  // then letters read with the scale, which defaults to 1.
  if (given.recordedAlphabet) return Recorded(*given.recordedAlphabet, given);
  if (const auto recorded = DocumentsAlphabet(*given.alphabet)) return Recorded(*recorded, given);
  return formats::AlphabetRecord{*LettersName(given.alphabet), scale.value_or(1),
                                 ReadLetters(*given.alphabet, {scale})};
}

// The scale the letters were read with, which the noise levels are in: the one given, or that of
// the letters a document recorded; none for sample units.
std::optional<double> LevelScale(const GivenExperiment& given, const ExperimentBasis& basis) {
  // A given scale wins. Without one, letters of scale 1 give no scale, so their levels must be
  // whole numbers; any other recorded scale is returned.
  if (given.scale || !basis.alphabet || basis.alphabet->scale == 1) return given.scale;
  return basis.alphabet->scale;
}

ReadValues ReadAll(const GivenExperiment& given) {
  ReadValues read;
  ExperimentBasis& basis = read.basis;
  // Letters come first: the words' letter count, the noise levels' scale and the derived bounds'
  // letter length all depend on them.
  basis.alphabet = OwnAlphabet(given);
  if (given.words) {
    CheckSomeWords(*given.words);
    // Words are checked against the letters' count, or against Alphabet::kOwnSize when there are
    // no letters of one's own.
    basis.words = ReadWordValues(
        *given.words,
        basis.alphabet ? static_cast<int>(basis.alphabet->letters.size()) : Alphabet::kOwnSize);
  }
  if (given.pattern) basis.pattern = WholeWithin32Bits(Field::kPattern, *given.pattern);
  if (given.noise) basis.noiseLevels = NoiseLevels(*given.noise, LevelScale(given, basis));
  if (given.params) basis.preset = Preset(*given.params);
  // A preset and bounds of one's own exclude each other, and custom bounds set the preset to
  // kAnother.
  if (given.custom) {
    if (given.params)
      throw RequestRefused(
          {Field::kCustom,
           FieldText::Of(Field::kParams) + " and " + FieldText::Of(Field::kCustom) +
               " exclude each other: give a standard preset or bounds of one's own",
           RefusalHead::kName});
    basis.custom = CustomBounds(*given.custom);
    basis.preset = SeriesPreset::kAnother;
  }
  // When custom bounds or a preset were also given, DerivedBounds refuses, so at most one kind of
  // bounds reaches the basis.
  if (given.length || given.tmin || given.tmax) {
    basis.custom = DerivedBounds(given, basis.LetterLength());
    basis.preset = SeriesPreset::kAnother;
  }
  if (given.count) basis.countModes = CountModes(*given.count);
  // A given seed must fit in an unsigned 32-bit value; without one, the current time is truncated
  // to 32 bits.
  basis.seed = given.seed
                   ? static_cast<std::uint32_t>(WithinRange(
                         Field::kSeed, *given.seed, 0, std::numeric_limits<std::uint32_t>::max()))
                   : static_cast<std::uint32_t>(std::time(nullptr));
  if (given.trials)
    read.trials = static_cast<int>(WithinRange(Field::kTrials, *given.trials, 1, kIntMax));
  basis.threads = ReadThreads(given.threads);
  // Counted in 64 bits, since trials can reach kIntMax: 1000 trials at 3 levels give 3000.
  const Int64 totalTrials = Int64{read.trials} * static_cast<Int64>(basis.noiseLevels.size());
  // The shard is checked against this total, so a shard count above it is refused.
  if (given.shard) read.shard = ShardOf(*given.shard, totalTrials);
  if (given.planShards) {
    read.planShards =
        static_cast<int>(WithinRange(Field::kPlanShards, *given.planShards, 1, kIntMax));
    // The plan's shard count is range-checked before its clash with a shard is reported.
    if (given.shard)
      throw RequestRefused({Field::kPlanShards,
                            FieldText::Of(Field::kPlanShards) + " and " +
                                FieldText::Of(Field::kShard) +
                                " exclude each other: plan the shards first, then run each",
                            RefusalHead::kName});
    CheckShardsAtMostTrials(Field::kPlanShards, to_string(*given.planShards), *read.planShards,
                            totalTrials);
  }
  if (given.memoryLimit) basis.memoryLimit = ReadMemoryLimit(*given.memoryLimit);
  // Custom bounds are checked last, once words, pattern and letters are read; the refusal names
  // the custom field when custom bounds were given, and the length otherwise.
  if (basis.custom) CheckCustomBounds(basis, given.custom ? Field::kCustom : Field::kLength);
  return read;
}

}  // namespace

int ExperimentBasis::LetterLength() const {
  return alphabet ? static_cast<int>(alphabet->letters.front().size()) : Alphabet::kOwnLetterLength;
}

StudyPlan StudyRequest::Plan() const {
  StudyPlan plan;
  plan.noiseLevels = basis.noiseLevels;
  plan.countModes = basis.countModes;
  plan.trials = trials;
  plan.jobs = basis.threads;
  // Without a shard, the plan gets a default-constructed Shard.
  plan.shard = shard.value_or(Shard{});
  plan.memoryLimit = basis.memoryLimit;
  plan.keepTrials = keepTrials;
  return plan;
}

ExperimentJob JobOf(const GivenExperiment& given) {
  // A shard plan wins over every other sign.
  if (given.planShards) return ExperimentJob::kPlan;
  // Judged on the raw values: more than one trial, level or count mode, or any shard, makes a
  // study. For example, trials 1 with levels 0,60 is a study, while a single level and mode is a
  // run.
  const bool several = (given.trials && *given.trials > 1) ||
                       (given.noise && given.noise->size() > 1) ||
                       (given.count && given.count->size() > 1) || given.shard;
  return several ? ExperimentJob::kStudy : ExperimentJob::kRun;
}

RunRequest ReadRunRequest(const GivenExperiment& given) {
  ReadValues read = ReadAll(given);
  const ExperimentBasis& basis = read.basis;
  // ReadAll accepts several levels and modes; a run is refused them here.
  if (basis.noiseLevels.size() > 1)
    Refuse(Field::kNoise, Listed(*given.noise), "a run has one noise level; a study has several");
  if (basis.countModes.size() > 1)
    Refuse(Field::kCount, Listed(*given.count), "a run has one count mode; a study may have both");
  return {std::move(read.basis)};
}

StudyRequest ReadStudyRequest(const GivenExperiment& given) {
  ReadValues read = ReadAll(given);
  // Only a study request keeps the keepTrials choice.
  return {std::move(read.basis), read.trials, read.shard, given.keepTrials};
}

PlanRequest ReadPlanRequest(const GivenExperiment& given) {
  ReadValues read = ReadAll(given);
  // A plan's shard count defaults to 1, and its study leaves keepTrials at its default.
  return {{std::move(read.basis), read.trials, read.shard}, read.planShards.value_or(1)};
}

CountMode ReadCountMode(const std::string& name, const std::string& given) {
  // Only the exact names known and unknown are accepted.
  if (name != "known" && name != "unknown")
    Refuse(Field::kCount, given, "\"" + name + "\" is neither known nor unknown");
  return formats::CountModeOf(name);
}

Int64 ReadMemoryLimit(const GivenMemoryLimit& given) {
  if (const auto* text = std::get_if<std::string>(&given)) {
    // Text sizes such as 512M go through ByteSize; plain numbers must be at least one byte.
    if (const std::optional<Int64> bytes = formats::ByteSize(*text)) return *bytes;
    Refuse(Field::kMemoryLimit, *text,
           "expected a size such as 512M or 8G (bytes, or K, M, G, T: powers of 1024)");
  }
  const Int64 bytes = std::get<Int64>(given);
  if (bytes < 1)
    Refuse(Field::kMemoryLimit, to_string(bytes),
           "the limit must be a number of bytes greater than 0");
  return bytes;
}

int ReadThreads(std::optional<Int64> given) {
  // Without a value, the usable cores are used, capped at kMostThreads; a given value must lie in
  // 1..kMostThreads.
  if (!given) return std::min(UsableCores(), kMostThreads);
  return static_cast<int>(WithinRange(Field::kThreads, *given, 1, kMostThreads));
}

}  // namespace tesselo
