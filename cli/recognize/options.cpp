/*
 * Reads the tesselo-recognize command line with CLI11 into RawOptions, then turns it into either a
 * recognition request, with words given by --word or --dictionary, or a segmentation request, with
 * --grammar. Describe binds each option to a RawOptions field and declares which options exclude
 * or need others, so CLI11 refuses conflicting combinations before Interpret runs. Interpret
 * copies the values into the matching given record and keeps the texts of some options in
 * GivenTexts, so a refused request is reported quoting what was typed. No argument gives the short
 * usage with status 2, a CLI11 error goes through EarlyExitOf, and a BadValue gives status 2 with
 * the message prefixed by the program's name.
 */
#include "cli/recognize/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <string>

#include "cli/common/command_values.h"
#include "cli/common/option_spelling.h"

namespace tesselo::cli {
namespace {

// The raw command line, as CLI11 reads it.
struct RawOptions {
  // Required by CLI11, so it is always set once parsing succeeds.
  std::string observation;
  std::optional<std::string> alphabet;
  // One entry per --word, kept in the order given.
  std::vector<std::string> words;
  std::optional<std::string> dictionary;
  std::optional<std::string> grammar;
  std::optional<std::string> gain;
  std::optional<long long> pause;
  std::optional<int> T_min;
  std::optional<int> T_max;
  std::optional<int> A_plus;
  std::optional<int> B_minus;
  std::optional<std::string> count;
  std::optional<int> fragments;
  std::optional<double> scale;
  bool json = false;
  bool csv = false;
  std::optional<std::string> output;
  bool quiet = false;
  std::optional<int> jobs;
  std::optional<std::string> memoryLimit;
};

// Printed on standard error when the command gets no argument at all.
constexpr const char* kUsage =
    "tesselo-recognize finds the dictionary word, and the placement of its fragments, that "
    "explain a recorded signal best.\n"
    "example: tesselo-recognize --observation trace.csv --word 3,11,16 --word 5,18,21\n"
    "or, the word unknown: tesselo-recognize --observation trace.csv --grammar any\n"
    "see tesselo-recognize --help for every option, the output and the exit statuses\n";

// Shown at the end of --help.
constexpr const char* kFooter =
    "Files of samples (--observation, --alphabet) hold whole numbers separated by blanks, "
    "commas, semicolons or line breaks; lines starting with # are comments; a CSV of one column "
    "or one row works as it is. A file holds at most 100000000 numbers. Numbers with a "
    "fractional part need --scale.\n\n"
    "A word file (--dictionary) holds one word a line, as letter numbers L1,L2,...\n\n"
    "A grammar file (--grammar) holds one rule a line: \"start L L ...\" (letters that may "
    "begin), \"end L L ...\" (letters that may end), \"FROM -> TO\" (a fragment of letter TO may "
    "follow one of FROM; FROM -> FROM lets a series go on) or \"FROM -> TO TMIN..TMAX\" (with "
    "its own distances between the two starts); text after # is a comment. \"any\" lets every "
    "letter begin, follow every letter and end. With --grammar the word is not asked for: the "
    "command finds the sequence of fragments of least cost whose letters follow the grammar, "
    "each fragment its letter times the gain of --gain LOW:HIGH:STEP that fits it best (1 "
    "without), consecutive starts T_min..T_max apart or, with --pause MAX, up to MAX apart.\n\n"
    "Bounds: a series starts in 0..A+ (--first-start-max), its last fragment starts in B-..B "
    "(--last-start-min) with B = N - q for an observation of N samples and letters of q, and "
    "consecutive starts lie T_min..T_max apart (--tmin, --tmax; T_min must exceed q). They are "
    "checked as the desktop program's parameters dialog checks them, the longest word taken as "
    "the pattern. The samples are refused when N * (W + X)^2 would leave 64 bits (W and X the "
    "greatest magnitudes of the letters' and the observation's samples), so that every sum is "
    "exact.\n\n"
    "Output: the found word, every word's cost from best to worst, the margin between the best "
    "two, the estimated fragments and series with their letters, the estimate's samples, the "
    "residual sum of squares and the fit's noise-to-signal ratios; with --json one document "
    "that tesselo-figure draws. With --grammar: the series, the fragments (start, letter, gain, "
    "cost), the total cost, the residual sum of squares and the ratios; --json a segmentation "
    "document that tesselo-figure draws; --csv one row a fragment, start,letter,gain,cost, "
    "after # lines of the settings.\n\n"
    "Exit status: 0 recognised; 2 a command line, a file or bounds that cannot be used, or no "
    "word that can be placed or no sequence of fragments that fits (the reason on standard "
    "error, nothing on standard output); 3 not "
    "enough memory for the estimation's tables (the need, the limit and what reduces it on "
    "standard error).\n";

void Describe(CLI::App& app, RawOptions& o) {
  app.description(
      "Recognises a researcher's own signal: finds which word of the dictionary, repeated as "
      "series of identical fragments, explains the observation best, and where the fragments "
      "lie.");
  app.add_option("--observation", o.observation,
                 "The observed samples: FILE, or - for standard "
                 "input")
      ->required();
  app.add_option("--alphabet", o.alphabet,
                 "The letters: FILE, one letter a line, all of one length q >= 2, at most 999; "
                 "by default the program's own 21 letters of 20 samples");
  // Each --word takes exactly one value, and every repetition is kept, so the words stay in the
  // order given.
  auto* word = app.add_option("--word", o.words,
                              "One dictionary word as letter numbers, e.g. 3,11,16; repeat for "
                              "each word, in order (at most 99 words of at most 99 letters)")
                   ->expected(1)
                   ->allow_extra_args(false)
                   ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  auto* dictionary =
      app.add_option("--dictionary", o.dictionary, "The dictionary: FILE, one word a line")
          ->excludes(word);
  // Together with --dictionary excluding --word, this leaves at most one source of words.
  auto* grammar =
      app.add_option("--grammar", o.grammar,
                     "Instead of a dictionary, what may follow what: a grammar FILE, or any")
          ->excludes(word)
          ->excludes(dictionary);
  app.add_option("--gain", o.gain,
                 "With --grammar: the gains a fragment may carry, LOW:HIGH:STEP, e.g. 0.5:2:0.05 "
                 "(at most 1000 values); 1 alone by default")
      ->needs(grammar);
  app.add_option("--pause", o.pause,
                 "With --grammar: consecutive starts may also lie up to MAX apart (at least "
                 "T_max), a pause left unexplained")
      ->needs(grammar);
  app.add_option("--tmin", o.T_min,
                 "The least distance between fragment starts, T_min; 40 with the program's "
                 "letters, to be given with --alphabet");
  app.add_option("--tmax", o.T_max,
                 "The greatest distance between fragment starts, T_max; 135 with the program's "
                 "letters, to be given with --alphabet");
  app.add_option("--first-start-max", o.A_plus,
                 "A+, the latest start of the first fragment; by default T_max - q");
  app.add_option("--last-start-min", o.B_minus,
                 "B-, the earliest start of the last fragment; by default N - T_max");
  // CLI11 checks the value is known or unknown. default_str only sets the default shown in help,
  // not the contained value, so o.count stays empty when the option is absent.
  app.add_option("--count", o.count,
                 "Whether the number of fragments is known: unknown, or known with --fragments")
      ->check(CLI::IsMember({"known", "unknown"}))
      ->default_str("unknown")
      ->excludes(grammar);
  app.add_option("--fragments", o.fragments, "The number of fragments M, with --count known")
      ->excludes(grammar);
  app.add_option("--scale", o.scale,
                 "Multiply every sample (the observation's and the letters') by S and round it "
                 "to a whole number");
  auto* json = app.add_flag("--json", o.json, "Machine-readable output: one JSON document");
  // CSV applies only to a segmentation and cannot be combined with JSON.
  app.add_flag("--csv", o.csv, "With --grammar: the fragments as CSV, one row a fragment")
      ->needs(grammar)
      ->excludes(json);
  app.add_option("--output,-o", o.output,
                 "Write the output to FILE, whole or not at all, instead of standard output");
  app.add_flag("--quiet,-q", o.quiet, "No progress line on standard error");
  // The thread count must lie in 1..kMostThreads.
  app.add_option("--jobs,-j", o.jobs,
                 "Threads that place words at once; by default the cores the process may use. "
                 "The result is the same for any number")
      ->check(CLI::Range(1, kMostThreads));
  app.add_option("--memory-limit", o.memoryLimit,
                 "The most memory the estimation's tables may take, e.g. 512M or 8G; by default "
                 "three quarters of the memory available");
  app.footer(kFooter);
}

// The values a recognition and a segmentation share, as given, the texts of those the command
// reads itself kept for its messages.
template <typename Given>
void TakeSignalOptions(const RawOptions& raw, Given& given, GivenTexts& texts) {
  given.observation = raw.observation;
  // The alphabet is assigned only when given, so the given record keeps its own default otherwise.
  if (raw.alphabet) given.alphabet = *raw.alphabet;
  given.tmin = raw.T_min;
  given.tmax = raw.T_max;
  given.firstStartMax = raw.A_plus;
  given.lastStartMin = raw.B_minus;
  given.scale = raw.scale;
  given.threads = raw.jobs;
  if (raw.memoryLimit) {
    given.memoryLimit = *raw.memoryLimit;
    // The memory limit's text is kept so that a refusal can quote it as typed.
    texts[Field::kMemoryLimit] = {*raw.memoryLimit};
  }
}

GivenRecognition Given(const RawOptions& raw, GivenTexts& texts) {
  GivenRecognition given;
  TakeSignalOptions(raw, given, texts);
  // CLI11 lets at most one of --dictionary and --word through, so only one of these two
  // assignments ever happens.
  if (raw.dictionary) given.words = *raw.dictionary;
  if (!raw.words.empty()) {
    given.words = GivenWords(raw.words);
    texts[Field::kWords] = raw.words;
  }
  given.count = raw.count;
  given.fragments = raw.fragments;
  return given;
}

// The gains LOW:HIGH:STEP.
GainRange GainOf(std::string_view text) {
  std::vector<double> numbers;
  // Splits at each colon and parses each part as a double, stopping at the first part that is
  // empty or not wholly a number. For "0.5:2:0.05" the parts are 0.5, 2 and 0.05.
  for (std::string_view rest = text;;) {
    const std::string_view part = rest.substr(0, rest.find(':'));
    double number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) break;
    numbers.push_back(number);
    // When no colon remains, the part is all of the rest and the text is used up.
    if (part.size() == rest.size()) break;
    rest.remove_prefix(part.size() + 1);
  }
  // Exactly three numbers and exactly two colons are needed. "0.5:2:" stops at the empty third
  // part, and "0.5:2:0.05:" has three numbers but three colons.
  if (numbers.size() != 3 || std::ranges::count(text, ':') != 2)
    throw BadValue{"--gain " + Quoted(text) + ": give the gains as LOW:HIGH:STEP, e.g. 0.5:2:0.05"};
  return {numbers[0], numbers[1], numbers[2]};
}

GivenSegmentation GivenGrammar(const RawOptions& raw, GivenTexts& texts) {
  GivenSegmentation given;
  TakeSignalOptions(raw, given, texts);
  // Called only when --grammar was given, so the dereference has a value.
  given.grammar = *raw.grammar;
  if (raw.gain) {
    given.gain = GainOf(*raw.gain);
    texts[Field::kGain] = {*raw.gain};
  }
  given.pause = raw.pause;
  return given;
}

RecognizeOptions Interpret(const RawOptions& raw) {
  // Declared outside the try so that the catch can quote the texts gathered before the refusal.
  GivenTexts texts;
  try {
    if (raw.grammar) {
      const GivenSegmentation given = GivenGrammar(raw, texts);
      return {ReadSegmentationRequest(given), texts, raw.json, raw.csv, raw.output, raw.quiet};
    }
    const GivenRecognition given = Given(raw, texts);
    // CSV output belongs only to a segmentation, so a recognition always gets false here.
    return {ReadRecognitionRequest(given), texts, raw.json, false, raw.output, raw.quiet};
  } catch (const RequestRefused& refused) {
    throw BadValue{RefusalMessage(refused.Refused(), texts)};
  }
}

}  // namespace

std::variant<RecognizeOptions, EarlyExit> ParseRecognizeOptions(int argc, const char* const* argv) {
  // With only the program name, the short usage goes out with status 2 and nothing on standard
  // output.
  if (argc <= 1) return EarlyExit{2, std::string(), kUsage};
  CLI::App app(std::string(), "tesselo-recognize");
  RawOptions raw;
  Describe(app, raw);
  AddVersionFlag(app, "tesselo-recognize");
  try {
    app.parse(argc, argv);
    return Interpret(raw);
  } catch (const CLI::ParseError& e) {
    return EarlyExitOf(app, e);
  } catch (const BadValue& bad) {
    // Values that CLI11 accepted but that cannot be used give status 2, with the program's name in
    // front of the message.
    return EarlyExit{2, std::string(), "tesselo-recognize: " + bad.message + "\n"};
  }
}

}  // namespace tesselo::cli
