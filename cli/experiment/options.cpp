/*
 * Turns the command line into the request of one job, with CLI11. Describe and DescribeOutput bind
 * each option to a field of RawOptions or RawOutput, and parsing fills those fields. Given copies
 * them into a GivenExperiment, keeping the raw texts of the fields the command parses itself.
 * Interpret then chooses the job and reads the matching request, rethrowing a refused request as
 * BadValue whose message can quote the texts as typed. CLI11 parse errors and BadValue both become
 * an EarlyExit. The merge parser shares the output options and skips argv[0], so that "merge"
 * stands as the program name.
 */
#include "cli/experiment/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "cli/common/command_values.h"
#include "cli/common/option_spelling.h"
#include "formats/number_text.h"

namespace tesselo::cli {
namespace {

// Shard I of K as given: I/K.
std::pair<Int64, Int64> GivenShard(std::string_view text) {
  // Each part must be a whole int and nothing else: an empty part, a non-digit, trailing text or
  // an out-of-range value throws. The 0 <= I < K rule is not checked here.
  const auto number = [&](std::string_view item) {
    int value = 0;
    const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (item.empty() || error != std::errc() || rest != item.data() + item.size())
      throw BadValue{"--shard " + Quoted(text) +
                     ": expected I/K, shard I of K with 0 <= I < K, as in 3/64"};
    return value;
  };
  // find returns npos when there is no slash; clamping it to the size gives an empty count, which
  // then throws. So "3" fails, "3/64" gives 3 and 64, and "3/4/5" fails because "4/5" leaves text
  // after 4.
  const std::size_t slash = std::min(text.find('/'), text.size());
  const int index = number(text.substr(0, slash));
  const int count = number(slash < text.size() ? text.substr(slash + 1) : std::string_view());
  return {index, count};
}

// The raw output options, as CLI11 reads them.
struct RawOutput {
  bool json = false;
  bool csv = false;
  std::optional<std::string> file;
  std::optional<std::string> trialsFile;
  bool quiet = false;

  OutputOptions Interpret() const {
    // --csv excludes --json in DescribeOutput, so at most one flag is set; with neither, the
    // output is text.
    const OutputFormat format = json  ? OutputFormat::kJson
                                : csv ? OutputFormat::kCsv
                                      : OutputFormat::kText;
    return {format, file, trialsFile, quiet};
  }
};

// The raw command line, as CLI11 reads it.
struct RawOptions {
  // Options are optional so that a missing option can be told apart from a given one. The
  // default_str calls in Describe only show defaults in the help, and the field stays empty when
  // the option is absent.
  std::optional<std::string> alphabet;
  std::optional<double> scale;
  std::vector<std::string> words;
  std::optional<int> pattern;
  std::optional<std::string> noise;
  std::optional<std::string> params;
  std::optional<std::string> custom;
  std::optional<Int64> length;
  std::optional<Int64> tmin;
  std::optional<Int64> tmax;
  std::optional<std::string> count;
  std::optional<std::uint32_t> seed;
  std::optional<int> trials;
  std::optional<int> jobs;
  std::optional<std::string> shard;
  std::optional<int> planShards;
  std::optional<std::string> planFile;
  RawOutput output;
  // Kept as text; Given passes it on unparsed and records it for messages.
  std::optional<std::string> memoryLimit;
  bool keepTrials = false;
};

// Both parsers share these options. --quiet is added only in Describe, so merge has no --quiet.
void DescribeOutput(CLI::App& app, RawOutput& raw) {
  auto* json = app.add_flag("--json", raw.json, "Machine-readable output: one JSON document");
  app.add_flag("--csv", raw.csv,
               "A study's rows as CSV, after its definition as '# key: value' comment lines")
      ->excludes(json);
  app.add_option("--output,-o", raw.file,
                 "Write the output to FILE, whole or not at all, instead of standard output");
  app.add_option("--trials-csv", raw.trialsFile,
                 "Also write FILE: one CSV row per trial and count mode (noise level, trial, "
                 "pattern and found word, recognised, the count found, start error, the margin "
                 "between the best two words, and the seed that re-runs the trial alone)");
}

// Printed when the command has no arguments at all; ParseExperimentOptions returns it with status
// 2.
constexpr const char* kUsage =
    "tesselo-experiment hides a pattern word in a random series of fragments, observes it "
    "through Gaussian noise and finds the dictionary word that explains the observation best.\n"
    "example: tesselo-experiment --word 5,18,21 --word 3,11,16 --pattern 2 --noise 60 --seed "
    "12345\n"
    "see tesselo-experiment --help for every option, the output and the exit statuses\n";

constexpr const char* kFooter =
    "A study: several --trials, several --noise levels or both --count modes give one row of "
    "figures per noise level and count mode (recognition rate with its 95 % Wilson interval, "
    "start error, noise-to-signal ratios), computed on --jobs threads; the figures are the same "
    "for any number of threads. Split a study over machines with --shard I/K and join the shard "
    "results with `tesselo-experiment merge FILE...` (see `tesselo-experiment merge --help`).\n\n"
    "Ranges: --noise levels 0..2147483647 (the noise's standard deviation in sample units; the "
    "program's letters reach 139), or up to 2147483647 / S with --scale S; --trials 1..2147483647; "
    "--jobs 1..1024; --seed 0..4294967295; "
    "--memory-limit a size such as 512M or 8G (shared out among the --jobs threads).\n\n"
    "Without --seed the random source is seeded from the clock, and the seed it used is "
    "printed (the first line of the text, \"seed\" in JSON, \"# seed\" in CSV): the same "
    "command line with the same --seed gives the same result.\n\n"
    "Output: plain text, one JSON document with --json, or CSV with --csv, on standard output "
    "or whole into --output FILE; the README (\"Experiments from the command line\", "
    "\"Studies\") shows them, and docs/file-formats.md beside it describes the JSON and CSV. "
    "A progress line goes to standard error when it is a "
    "terminal (not with --quiet).\n\n"
    "Exit status: 0 the runs completed; 2 a command line that cannot be used (no argument at "
    "all included), or --custom bounds that the checks refuse (the reason on standard error, "
    "nothing on standard output); 3 the experiment refused to run (no pattern, words too long "
    "for the series, no layout of the fragments, not enough memory): the program's message and "
    "what to do on standard error.\n";

// The options that other options name in excludes or needs are kept as pointers, so these calls
// must come after the options they refer to.
void Describe(CLI::App& app, RawOptions& raw) {
  app.description(
      "Runs the experiment of the Tesselo desktop program headless: hides the pattern word in "
      "a random series, observes it through Gaussian noise and finds the dictionary word that "
      "explains the observation best. It starts from the desktop program's own state, so a "
      "seed reproduces a run exactly.");
  app.add_option("--alphabet", raw.alphabet,
                 "FILE: letters of one's own, one a line, all of one length (at least 2 samples, "
                 "at most 999 letters), read as tesselo-recognize reads them; they need bounds "
                 "of their own (--custom, or --length with --tmin and --tmax). Or a run's or a "
                 "study's document (--json), whose letters it takes with their scale, to run a "
                 "trial again. By default the program's 21 letters of 20 samples");
  app.add_option("--scale", raw.scale,
                 "S: the letters' numbers are multiplied by S and rounded to whole samples, and "
                 "the --noise levels, in the letters' units, may be fractional (0.05 volts with "
                 "--scale 1000 is a deviation of 50 samples)");
  app.add_option("--word", raw.words,
                 "One dictionary word as letter numbers from 1 (1..21 for the program's "
                 "letters), e.g. 3,11,16; repeat for each word, in dictionary order (at most 99 "
                 "words of at most 99 letters)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--pattern", raw.pattern,
                 "The pattern word's number; with exactly one word, word 1 by default");
  app.add_option("--noise", raw.noise,
                 "Noise level(s), the noise's standard deviation in the letters' units: S or "
                 "S1,S2,...; whole numbers of sample units without --scale")
      ->default_str("0");
  // IsMember limits the preset to three texts, which lets Given convert it with stoi without a
  // failure case.
  auto* params = app.add_option("--params", raw.params, "A standard preset: the length N")
                     ->check(CLI::IsMember({"200", "600", "1200"}))
                     ->default_str("200");
  app.add_option("--custom", raw.custom,
                 "Hand-set bounds A+,B-,B,T_min,T_max, checked as the parameters dialog checks "
                 "them; the sequence length is then B + q (q the letters' length, 20 for the "
                 "program's)")
      ->excludes(params);
  app.add_option("--length", raw.length,
                 "N: with --tmin and --tmax, a sequence of N samples whose other bounds follow "
                 "as a preset's do: A+ = T_max - q, B- = N - T_max, B = N - q");
  app.add_option("--tmin", raw.tmin, "With --length: the least distance between fragment starts");
  app.add_option("--tmax", raw.tmax,
                 "With --length: the greatest distance between fragment starts");
  app.add_option("--count", raw.count,
                 "Whether the number of fragments is known: known, unknown, or both as "
                 "known,unknown (each observation estimated once per mode)")
      ->default_str("known");
  app.add_option("--seed", raw.seed,
                 "The random source's seed (unsigned 32-bit); by default the current time");
  // The range check rejects 0 and negative counts at parse time; the upper bound is INT_MAX
  // because the field is an int.
  app.add_option("--trials", raw.trials, "Runs per noise level, in one random stream")
      ->check(CLI::Range(1, INT_MAX))
      ->default_str("1");
  app.add_option("--jobs,-j", raw.jobs,
                 "Threads that estimate a study's trials (or place a run's words) at once; by "
                 "default the cores the process may use. The output is the same for any number")
      ->check(CLI::Range(1, kMostThreads));
  auto* shard = app.add_option(
      "--shard", raw.shard,
      "I/K: run shard I of K of the study (0 <= I < K), estimating the trials whose index t "
      "has t mod K = I (with --plan, the blocks of trials the plan gives it), and write a "
      "shard result (JSON) to merge with `tesselo-experiment merge`");
  auto* planShards =
      app.add_option("--plan-shards", raw.planShards,
                     "K: run nothing, but walk the study's random stream once and write the "
                     "plan (JSON) that lets each of K shards start at its own trials: the "
                     "study's trials go to the shards in blocks, and the plan holds the random "
                     "source's state where each block begins")
          ->check(CLI::Range(1, INT_MAX))
          ->excludes(shard);
  app.add_option("--plan", raw.planFile,
                 "FILE: the plan written by --plan-shards K for this study; shard I/K then "
                 "estimates the blocks of trials the plan gives it, without stepping through "
                 "the others'")
      ->needs(shard);
  DescribeOutput(app, raw.output);
  // --csv and --trials-csv are created in DescribeOutput and fetched here, so these exclusions
  // must follow that call. A shard writes JSON sums, and a plan writes JSON only.
  app.get_option("--csv")->excludes(shard)->excludes(planShards);
  app.get_option("--trials-csv")->excludes(shard)->excludes(planShards);
  app.add_flag("--keep-trials", raw.keepTrials,
               "With --shard: keep a row per trial and count mode in the shard's result, for "
               "merge --trials-csv")
      ->needs(shard);
  app.add_flag("--quiet,-q", raw.output.quiet, "No progress line on standard error");
  app.add_option("--memory-limit", raw.memoryLimit,
                 "The most memory the estimation's tables may take, e.g. 512M or 8G; by default "
                 "three quarters of the memory available");
  app.footer(kFooter);
}

// The values as given, the texts of those the command reads itself kept for its messages.
GivenExperiment Given(const RawOptions& raw, GivenTexts& texts) {
  GivenExperiment given;
  if (raw.alphabet) given.alphabet = *raw.alphabet;
  given.scale = raw.scale;
  if (!raw.words.empty()) {
    // The words' raw texts are kept so that a refusal message can quote them as typed.
    given.words = GivenWords(raw.words);
    texts[Field::kWords] = raw.words;
  }
  given.pattern = raw.pattern;
  if (raw.noise) {
    // The noise levels are read as reals here, whatever --scale says; the words used for messages
    // keep the original text.
    given.noise = RealNumbers("--noise", *raw.noise);
    texts[Field::kNoise] = {*raw.noise};
  }
  // stoi cannot fail here, because IsMember allowed only "200", "600" or "1200".
  if (raw.params) given.params = std::stoi(*raw.params);
  if (raw.custom) {
    given.custom = WholeNumbers("--custom", *raw.custom);
    texts[Field::kCustom] = {*raw.custom};
  }
  given.length = raw.length;
  given.tmin = raw.tmin;
  given.tmax = raw.tmax;
  if (raw.count) {
    // "known,unknown" becomes two items; their meaning as count modes is judged later, by the
    // request readers.
    given.count = formats::CommaSeparated(*raw.count);
    texts[Field::kCount] = {*raw.count};
  }
  given.seed = raw.seed;
  given.trials = raw.trials;
  given.threads = raw.jobs;
  if (raw.shard) {
    // Throws BadValue from GivenShard on malformed text, and ParseExperimentOptions turns that
    // into status 2.
    given.shard = GivenShard(*raw.shard);
    texts[Field::kShard] = {*raw.shard};
  }
  given.planShards = raw.planShards;
  // A trials file needs per-trial rows, so --trials-csv turns on keeping trials even without
  // --keep-trials.
  given.keepTrials = raw.keepTrials || raw.output.trialsFile.has_value();
  if (raw.memoryLimit) {
    given.memoryLimit = *raw.memoryLimit;
    texts[Field::kMemoryLimit] = {*raw.memoryLimit};
  }
  return given;
}

// The output and plan file are copied before the request is read, so the choice of job can take
// the output format into account.
ExperimentOptions Interpret(const RawOptions& raw) {
  ExperimentOptions options;
  options.output = raw.output.Interpret();
  options.planFile = raw.planFile;
  GivenTexts texts;
  const GivenExperiment given = Given(raw, texts);
  try {
    const ExperimentJob job = JobOf(given);
    // A plan request wins. CSV and a trials file need a study's rows, so they force a study even
    // when the options describe a single run.
    if (job == ExperimentJob::kPlan)
      options.request = ReadPlanRequest(given);
    else if (job == ExperimentJob::kStudy || options.output.format == OutputFormat::kCsv ||
             options.output.trialsFile)
      options.request = ReadStudyRequest(given);
    else
      options.request = ReadRunRequest(given);
  } catch (const RequestRefused& refused) {
    // The texts collected by Given let the refusal quote the options as the user wrote them.
    throw BadValue{RefusalMessage(refused.Refused(), texts)};
  }
  return options;
}

}  // namespace

std::variant<ExperimentOptions, EarlyExit> ParseExperimentOptions(int argc,
                                                                  const char* const* argv) {
  // With no arguments the usage text goes to standard error with status 2, matching the footer's
  // exit status for an empty command line.
  if (argc <= 1) return EarlyExit{2, std::string(), kUsage};
  CLI::App app(std::string(), "tesselo-experiment");
  RawOptions raw;
  Describe(app, raw);
  AddVersionFlag(app, "tesselo-experiment");
  try {
    // Parsing fills `raw` through the references bound in Describe; Interpret must run after it.
    app.parse(argc, argv);
    return Interpret(raw);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as ParseError subclasses too, so EarlyExitOf handles
    // help, version and genuine errors alike.
    return EarlyExitOf(app, e);
  } catch (const BadValue& bad) {
    return EarlyExit{2, std::string(), bad.message + "\n"};
  }
}

std::variant<MergeOptions, EarlyExit> ParseMergeOptions(int argc, const char* const* argv) {
  CLI::App app(
      "Merges the shard results of a study run with --shard I/K (all K of them, each once) and "
      "prints the study's result, as the study run whole would print it.",
      "tesselo-experiment merge");
  MergeOptions options;
  RawOutput raw;
  app.add_option("files", options.files, "The shard results: FILE...")->required();
  DescribeOutput(app, raw);
  app.footer(
      "Exit status: 0 the study's result was printed; 2 a command line that cannot be used, or "
      "files that are not the K shard results of one study, each once (the file and the "
      "problem on standard error, nothing on standard output).");
  try {
    // Skipping argv[0] makes "merge" the first token CLI11 sees, which it takes as the program
    // name; the files start after it.
    app.parse(argc - 1, argv + 1);
    options.output = raw.Interpret();
    return options;
  } catch (const CLI::ParseError& e) {
    return EarlyExitOf(app, e);
  }
}

}  // namespace tesselo::cli
