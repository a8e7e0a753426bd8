/*
 * Drives tesselo-experiment in-process through Invoke and checks its exit statuses, streams and
 * reports. A bad command line gets kBadCommandLine with nothing on standard output. A refused run
 * gets kRunRefused with the program's message followed by one line of advice. Completed runs are
 * compared with a replay: test_support::Experiment redraws the model from the same seed, and the
 * literal estimation searches that replay. Helpers build the three-word dictionary most cases use.
 * Other tests cover ByteSize, Guarded, the help text and the stream that estimation diagnostics
 * reach.
 */
#include "cli/experiment/experiment_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/common/command_exit.h"
#include "cli/common/command_values.h"
#include "cli/experiment/options.h"
#include "cli/invoke.h"
#include "estimation/find_word.h"
#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "formats/number_text.h"
#include "support/experiment_setup.h"
#include "support/literal_estimation.h"

namespace tesselo::cli {
namespace {

using nlohmann::json;
using test_support::Letters;
using test_support::SeriesBounds;

using test_support::Invoke;
using test_support::Result;

// Three words in the program's letters, numbered 1..3 in this order. Most runs pick word 2, 3 11
// 16, as the pattern.
const std::vector<std::string> kThreeWords = {"--word",  "5,18,21", "--word",
                                              "3,11,16", "--word",  "3,16"};

// Appends more options after the three words, so the words always come first.
std::vector<std::string> ThreeWords(std::vector<std::string> more) {
  std::vector<std::string> args = kThreeWords;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Joins item times with commas: Repeated("1", 3) gives "1,1,1". A times of 1 or less gives item
// alone, because the loop never runs.
std::string Repeated(const std::string& item, int times) {
  std::string text = item;
  for (int i = 1; i < times; ++i) text += "," + item;
  return text;
}

// Each case must fail with kBadCommandLine, print nothing on standard output, and contain its
// named text somewhere in the error. Because this is a substring match, a short named text such as
// "--" or "2" only asks that the token appears.
TEST(ExperimentCommand, BadCommandLinesNameTheOptionAndPrintNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
  };
  // A hundred --word options of one letter each, so it is the number of words that is refused
  // here, not any word's length.
  std::vector<std::string> hundredWords;
  for (int w = 0; w < 100; ++w) hundredWords.insert(hundredWords.end(), {"--word", "1"});
  // The cases show the limits. Letters run 1..21. Noise levels run up to 2147483647, and
  // 2147483648 is refused. Seeds of -1 and 4294967296 are refused. --jobs refuses 0, negatives,
  // 1025 and a number past int range. The shard count K must not exceed trials times noise levels:
  // 200 trials of one level refuse K = 2147483647, and 2 trials at levels 0 and 50 make 4 trials,
  // so K = 5 is refused. --shard cannot be combined with --csv.
  const Case cases[] = {
      {{"--word", "1,22"}, "letter 22 is outside 1..21"},
      {{"--word", "0"}, "letter 0 is outside 1..21"},
      {{"--word", "1,x"}, "\"x\" is not a whole number"},
      {{"--word", ""}, "--word"},
      {{"--word", "1,,2"}, "--word"},
      {{"--word", Repeated("1", 100)}, "a word of 100 letters"},
      {hundredWords, "100 words"},
      {{"--word", "1", "2"}, "2"},
      {{"--word"}, "--word"},
      {{"--pattern"}, "--pattern"},
      {{"--pattern", "two"}, "--pattern"},
      {{"--pattern", "99999999999"}, "--pattern"},
      {{"--noise", "-5"}, "level -5 is outside 0..2147483647"},
      {{"--noise", "10,,20"}, "--noise"},
      {{"--noise", "2147483648"}, "--noise"},
      {{"--params", "300"}, "--params"},
      {{"--params", "600", "--custom", "115,65,180,40,135"}, "--"},
      {{"--custom", "115,65,180"}, "--custom"},
      {{"--custom", ""}, "--custom"},
      {{"--custom", "a,b,c,d,e"}, "--custom"},
      {{"--count", "maybe"}, "--count"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--trials", "0"}, "--trials"},
      {{"--trials", "-3"}, "--trials"},
      {{"--json", "stray"}, "stray"},
      {{"--memory-limit", "0"}, "--memory-limit \"0\": expected a size such as 512M"},
      {{"--memory-limit", "-5M"}, "--memory-limit"},
      {{"--memory-limit", "12X"}, "--memory-limit"},
      {{"--memory-limit", "9000000000T"}, "--memory-limit"},
      {{"--memory-limit", ""}, "--memory-limit"},
      {{"--jobs", "0"}, "--jobs"},
      {{"--jobs", "-2"}, "--jobs"},
      {{"--jobs", "1025"}, "--jobs"},
      {{"--jobs", "99999999999"}, "--jobs"},
      {{"--shard", "3/3"}, "--shard \"3/3\": the shard number must be in 0..2"},
      {{"--shard", "1/0"}, "--shard \"1/0\": the number of shards K must be at least 1"},
      {{"--shard", "a/b"}, "--shard \"a/b\""},
      {{"--shard", "2"}, "--shard \"2\": expected I/K"},
      {{"--shard", "-1/4"}, "--shard"},
      {{"--shard", "1/4", "--csv"}, "--csv"},
      {{"--shard", "0/2147483647", "--trials", "200"},
       "--shard \"0/2147483647\": the number of shards K must be at most the study's 200 trials "
       "(--trials times the --noise levels)"},
      {{"--shard", "0/5", "--trials", "2", "--noise", "0,50"},
       "--shard \"0/5\": the number of shards K must be at most the study's 4 trials"},
      {{"--count", "known,known"}, "--count \"known,known\": known is given twice"},
      {{"--count", "known,sometimes"}, "\"sometimes\" is neither known nor unknown"},
      {{"--count", "unknown,"}, "--count"},
      {{"--count", ""}, "--count"},
      {{"--json", "--csv"}, "--csv"},
      {{"--output"}, "--output"},
      {{"--word", "1", "--output", "/no/such/folder/out.json"}, "cannot write in /no/such/folder"},
      {{"--word", "1", "--output", "/tmp"}, "is a folder"},
      {{"merge"}, "files"},
      {{"merge", "--json", "--csv", "a.json"}, "--csv"},
  };
  // PrintToString labels each failure with its arguments, so the failing case can be found in the
  // long table.
  for (const Case& c : cases) {
    const Result r = Invoke(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(r.status, kBadCommandLine) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.error.find(c.named), std::string::npos) << shown << ": " << r.error;
  }
}

// A refusal keeps the program's own message, which callers match, and adds one line on
// what failed and what to do.
TEST(ExperimentCommand, RefusedCustomBoundsGiveTheChecksOwnMessageAndTheCondition) {
  namespace msg = parameter_messages;
  struct Case {
    std::vector<std::string> args;
    std::string_view message;
    std::string condition;
  };
  // --custom takes A+,B-,B,T_min,T_max, and 115,65,180,40,135 is the 200 preset as the seeded run
  // reports it. The last case traces the M_max check: floor((180 - 0) / 40) + 1 = 4 + 1 = 5, which
  // is fewer than the six letters of pattern 1. T_min = 20 fails because it must exceed q = 20.
  const Case cases[] = {
      {{"--word", "3,11", "--custom", "115,65,180,20,135"},
       msg::kTMin,
       "T_min = 20 must be greater than the fragment length q = 20 and at most B = 180"},
      {{"--word", "3,11", "--custom", "115,65,180,40,300"},
       msg::kTMax,
       "T_max = 300 must be within T_min..B = 40..180"},
      {{"--word", "3,11", "--custom", "190,65,180,40,135"},
       msg::kAMid,
       "A+ = 190 must be within 0..B = 0..180"},
      {{"--word", "3,11", "--custom", "115,200,180,40,135"},
       msg::kBMid,
       "B- = 200 must be within 0..B = 0..180"},
      {{"--word", "3,11", "--custom", "0,60,70,40,45"},
       msg::kEmptySet,
       "no fragment start in 0..B = 0..70 lies on a series that starts in A-..A+ = 0..0, ends "
       "in B-..B = 60..70 and steps by T_min..T_max = 40..45"},
      // M_max = 5 is too few for the chosen pattern of six letters.
      {{"--word", "1,2,3,4,5,6", "--pattern", "1", "--custom", "115,65,180,40,135"},
       msg::kIncorrect,
       "the greatest number of fragments, floor((B - A-) / T_min) + 1 = 5 (B = 180, A- = 0, "
       "T_min = 40), must be at least the pattern word's length, 6 letters (the pattern's "
       "length took part in this check)"},
  };
  for (const Case& c : cases) {
    const Result r = Invoke(c.args);
    EXPECT_EQ(r.status, kBadCommandLine);
    EXPECT_EQ(r.out, "");
    // The whole error is matched: the check's message, then "--custom: " and the condition, each
    // ending in a newline.
    EXPECT_EQ(r.error, std::string(c.message) + "\n--custom: " + c.condition + "\n");
  }
  // The single word taken as the pattern by default is not yet chosen when the bounds are
  // checked, so they pass and the run refuses instead.
  const Result single = Invoke({"--word", "1,2,3,4,5,6", "--custom", "115,65,180,40,135"});
  EXPECT_EQ(single.status, kRunRefused);
  EXPECT_EQ(single.error.substr(0, single.error.find('\n')), refusal::kWordsTooLong);
}

// Refused runs exit with kRunRefused and a message line followed by an advice line. The advice
// depends on what was given: an empty dictionary, several words without --pattern, a --pattern
// past the word count, a pattern longer than M_max, or every word longer than M_max.
TEST(ExperimentCommand, RefusedRunsGiveTheRunsMessageAndWhatToDo) {
  const std::string givePattern =
      "give --pattern N (the word's number), or give exactly one --word";
  const std::string longerSeries =
      "a longer series (--params 600 or 1200, or --custom with a greater B or a smaller T_min)";
  struct Case {
    std::vector<std::string> args;
    std::string_view message;
    std::string advice;
  };
  // --pattern 0 counts as no pattern, so its advice is the one for a missing --pattern, not "names
  // no word". In the words-too-long case both words exceed M_max = 5, and the advice names word 2
  // as the shortest at six letters. The memory case needs 3272 bytes against a 1K limit of 1024.
  const Case cases[] = {
      {{"--noise", "5"},
       refusal::kNoPattern,
       "the dictionary is empty: give its words with --word L1,L2,... (letters 1..21); " +
           givePattern},
      {kThreeWords, refusal::kNoPattern, "no pattern among 3 words: " + givePattern},
      {ThreeWords({"--pattern", "4"}), refusal::kNoPattern,
       "--pattern 4 names no word of the 3: " + givePattern},
      {ThreeWords({"--pattern", "0", "--trials", "5"}), refusal::kNoPattern,
       "no pattern among 3 words: " + givePattern},
      {{"--word", "1,2,3,4,5,6", "--word", "4", "--pattern", "1"},
       refusal::kPatternTooLong,
       "the pattern, word 1, has 6 letters, more than the greatest number of fragments of the "
       "chosen parameters, M_max = 5 (N = 200, T_min = 40): choose a pattern of at most 5 "
       "letters, or " +
           longerSeries},
      {{"--word", "1,2,3,4,5,6,7", "--word", "1,2,3,4,5,6", "--pattern", "1", "--noise", "0,30"},
       refusal::kWordsTooLong,
       "every word is longer than the greatest number of fragments of the chosen parameters, "
       "M_max = 5 (N = 200, T_min = 40); the shortest, word 2, has 6 letters: give words of at "
       "most 5 letters, or " +
           longerSeries},
      {{"--word", "3,11,16", "--memory-limit", "1K"},
       refusal::kOutOfMemory,
       "the tables need 3272 bytes (3.2 KiB), more than the limit of 1024 bytes (1.0 KiB) "
       "(--memory-limit): give a larger --memory-limit if the machine has it, or use fewer or "
       "shorter words, or a shorter series"},
  };
  for (const Case& c : cases) {
    const Result r = Invoke(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(r.status, kRunRefused) << shown;
    EXPECT_EQ(r.out, "") << shown;
    // Exact match: the refusal constant, a newline, the advice, and a final newline.
    EXPECT_EQ(r.error, std::string(c.message) + "\n" + c.advice + "\n") << shown;
  }
}

// A bare number gives bytes, B multiplies by 1, and K, M, G and T multiply by 2^10, 2^20, 2^30 and
// 2^40. 3KiB and a lowercase g are also read. Zero, negative, fractional, spaced, doubled or
// unknown suffixes, and empty text, all give nullopt. The top case just fits: 8388607 << 40 is one
// TiB below 2^63, while 8388608 << 40 is exactly 2^63 and overflows int64.
TEST(ByteSize, ReadsBytesAndPowersOf1024) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> bytes;
  };
  const Case cases[] = {
      {"4096", 4096},
      {"512M", Int64{512} << 20},
      {"8G", Int64{8} << 30},
      {"8g", Int64{8} << 30},
      {"3KiB", 3072},
      {"1T", Int64{1} << 40},
      {"100B", 100},
      {"8388607T", Int64{8388607} << 40},
      {"8388608T", std::nullopt},  // 2^63 bytes
      {"0", std::nullopt},
      {"0G", std::nullopt},
      {"-1M", std::nullopt},
      {"M", std::nullopt},
      {"5 M", std::nullopt},
      {"5MM", std::nullopt},
      {"5X", std::nullopt},
      {"", std::nullopt},
      {"1.5G", std::nullopt},
  };
  // ByteSize returns std::optional<std::int64_t>, so an expected nullopt compares equal only when
  // parsing fails.
  for (const Case& c : cases) EXPECT_EQ(formats::ByteSize(c.text), c.bytes) << c.text;
}

// An empty command line is refused as bad. The short usage goes to the error stream and carries an
// example line and a pointer to --help.
TEST(ExperimentCommand, NoArgumentsGetAShortUsage) {
  const Result r = Invoke({});
  EXPECT_EQ(r.status, kBadCommandLine);
  EXPECT_EQ(r.out, "");
  for (const char* part : {"hides a pattern word", "example: tesselo-experiment --word",
                           "see tesselo-experiment --help"})
    EXPECT_NE(r.error.find(part), std::string::npos) << part;
  // The short usage must not contain this one program message.
  EXPECT_EQ(r.error.find("Не выбран образец"), std::string::npos);
}

// A budget that the run fits in leaves every figure as it is.
TEST(ExperimentCommand, AMemoryLimitThatSufficesChangesNothing) {
  // --seed fixes the random stream, so the output with and without a 64M limit must be
  // byte-identical.
  const std::vector<std::string> run = ThreeWords({"--pattern", "2", "--seed", "9", "--json"});
  std::vector<std::string> limited = run;
  limited.insert(limited.end(), {"--memory-limit", "64M"});
  const Result r = Invoke(limited);
  ASSERT_EQ(r.status, kCompleted) << r.error;
  EXPECT_EQ(r.out, Invoke(run).out);
}

// The diagnostic of a count with no admissible starts, reported by the estimation to the
// command's routing, lands among the command's messages and never on standard output beside
// the report.
TEST(ExperimentCommand, EstimationDiagnosticsGoToTheErrorStream) {
  // Arguments after the words are the pattern number 1, seed 5 and noise level 0.
  SeriesModel m = test_support::Experiment(SeriesBounds::Preset(200), {{3, 16}}, 1, 5, 0);
  m.M = 6;  // more fragments than the 200 preset can hold: Omega(k) is empty throughout
  std::ostringstream error;
  ::testing::internal::CaptureStdout();
  {
    // With diagnostics routed to the error stream, FindWord must write its message there and
    // return 0. Captured standard output must stay empty.
    EstimationSettings routed;
    routed.diagnostics = DiagnosticsTo(error);
    EXPECT_EQ(FindWord(m, test_support::StartAlphabet(), CountMode::kKnown, nullptr, routed), 0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Position 0 requires the diagnostic to start the error text, not merely appear in it.
  EXPECT_EQ(error.str().find("something wrong with Omega"), 0u) << error.str();
}

// A single word is the pattern unless --pattern names another number, which is refused as
// with several words.
TEST(ExperimentCommand, ASingleWordIsThePatternUnlessAnotherIsNamed) {
  // No --pattern and --pattern 1 must both make word 1, the only word, the pattern.
  for (const std::vector<std::string>& pattern : {std::vector<std::string>{}, {"--pattern", "1"}}) {
    std::vector<std::string> args = {"--word", "3,11", "--seed", "5", "--json"};
    args.insert(args.end(), pattern.begin(), pattern.end());
    const Result r = Invoke(args);
    ASSERT_EQ(r.status, kCompleted) << r.error;
    EXPECT_EQ(json::parse(r.out)["pattern"], 1);
  }
  // 7 is past the single word and -1 is negative. Both reach the run and get its no-pattern
  // refusal, which repeats the number as it was written.
  for (const char* number : {"7", "-1"}) {
    const Result r = Invoke({"--word", "3,11", "--seed", "5", "--pattern", number});
    EXPECT_EQ(r.status, kRunRefused) << number;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.error, std::string(refusal::kNoPattern) + "\n--pattern " + number +
                           " names no word of the 1: give --pattern N (the word's number), or "
                           "give exactly one --word\n");
  }
}

// What a command does not foresee ends it with its own status and a message, never with an
// exception that escapes it.
TEST(Guarded, NamesAnUnforeseenFailure) {
  std::ostringstream error;
  // Guarded returns the callable's own status when nothing is thrown, and the first call writes
  // nothing to the stream.
  EXPECT_EQ(Guarded("tesselo-x", error, [] { return 3; }), 3);
  // A thrown exception becomes kUnforeseenFailure and one error line: the program name, a fixed
  // phrase, and the exception's what() text.
  EXPECT_EQ(Guarded("tesselo-x", error, []() -> int { throw std::length_error("too long"); }),
            kUnforeseenFailure);
  EXPECT_EQ(error.str(), "tesselo-x: stopped by an unforeseen failure: too long\n");
}

TEST(ExperimentCommand, HelpGoesToStandardOutput) {
  // Help is a completed command: it goes to standard output with an empty error stream. It lists
  // the options' ranges, the seeding rule and the exit statuses.
  const Result r = Invoke({"--help"});
  EXPECT_EQ(r.status, kCompleted);
  for (const char* part :
       {"--trials", "--memory-limit", "--noise levels 0..2147483647", "--trials 1..2147483647",
        "--seed 0..4294967295", "seeded from the clock", "the same --seed gives the same result",
        "README", "Exit status: 0", "2 a command line that cannot be used",
        "3 the experiment refused to run"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  EXPECT_EQ(r.error, "");
}

// Seed 12345, pattern 3 11 16 at noise 60: the layout, noise and ratios that the
// independent reference (tests/tools/reference_generator.py) derives from the drawing
// rules, and the estimate that the literal programmes find in the same observation.
TEST(ExperimentCommand, ASeededRunIsReproducedExactly) {
  const Result r =
      Invoke(ThreeWords({"--pattern", "2", "--noise", "60", "--seed", "12345", "--json"}));
  ASSERT_EQ(r.status, kCompleted) << r.error;
  EXPECT_EQ(r.error, "");
  const json run = json::parse(r.out);

  // json keeps keys sorted, while ordered_json keeps them in the order printed, so this check
  // holds the report's key order.
  const auto inOrder = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& item : inOrder.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"seed", "parameters", "count", "noiseLevel", "pattern",
                                            "unobservable", "noise", "observable", "estimation",
                                            "foundWord", "costs", "nsr", "allNsr", "dictionary"}));
  EXPECT_EQ(run["seed"], 12345);
  // The default parameters are the 200 preset: N = 200 with q = 20, B = 180 and T_min = 40, so
  // M_max = floor(180 / 40) + 1 = 5.
  EXPECT_EQ(run["parameters"], json::parse(R"({"N": 200, "q": 20, "T_min": 40, "T_max": 135,
      "M_min": 1, "M_max": 5, "A_minus": 0, "A_plus": 115, "B_minus": 65, "B": 180})"));
  EXPECT_EQ(run["count"], "known");
  EXPECT_EQ(run["noiseLevel"], 60);
  EXPECT_EQ(run["pattern"], 2);
  EXPECT_EQ(run["dictionary"], json::parse("[[5, 18, 21], [3, 11, 16], [3, 16]]"));

  // The hidden layout and the first noise samples are figures that the reference generator derives
  // on its own from the same seed.
  const json& hidden = run["unobservable"];
  EXPECT_EQ(hidden["count"], 3);
  EXPECT_EQ(hidden["starts"], json({10, 56, 130}));
  EXPECT_EQ(hidden["seriesEnds"], json({1, 2, 3}));
  ASSERT_EQ(run["noise"].size(), 200u);
  EXPECT_EQ(std::vector<int>(run["noise"].begin(), run["noise"].begin() + 5),
            (std::vector<int>{40, -20, 27, -2, 18}));
  EXPECT_EQ(run["observable"][16], 219);
  EXPECT_NEAR(run["nsr"].get<double>(), 1.150793, 5e-7);
  EXPECT_NEAR(run["allNsr"].get<double>(), 3.370682, 5e-7);

  const std::vector<Letters> words = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  // The replay draws the same model from seed 12345 at noise 60. Its unobservable, noise and
  // observable samples must match the report element for element.
  const SeriesModel replay =
      test_support::Experiment(SeriesBounds::Preset(200), words, 2, 12345, 60);
  EXPECT_EQ(hidden["samples"], json(replay.unobservable.samples));
  EXPECT_EQ(run["noise"], json(replay.noise.samples));
  EXPECT_EQ(run["observable"], json(replay.observable.samples));
  // The literal estimation of the replay must choose the same word, with that word's cost, starts
  // and count.
  const test_support::literal::FoundWord found =
      test_support::literal::FindWord(replay, test_support::StartAlphabet(), CountMode::kKnown);
  EXPECT_EQ(run["foundWord"], found.number);
  EXPECT_EQ(run["costs"].size(), 3u);
  EXPECT_EQ(run["costs"][found.number - 1], found.placement.cost);
  // The placement's starts begin with an entry the report leaves out, so the comparison skips the
  // first element.
  const std::vector<int> starts(found.placement.starts.begin() + 1, found.placement.starts.end());
  EXPECT_EQ(run["estimation"]["starts"], json(starts));
  EXPECT_EQ(run["estimation"]["count"], found.placement.Count());

  // A second run with the same arguments must print the same text.
  EXPECT_EQ(
      Invoke(ThreeWords({"--pattern", "2", "--noise", "60", "--seed", "12345", "--json"})).out,
      r.out);
}

TEST(ExperimentCommand, CustomBoundsAreStoredAndUsedLikeAnAcceptedDialog) {
  // --custom 115,245,380,40,135 sets B = 380. Each report shown has N = B + q: 180 + 20 = 200 here
  // too gives 400. M_max = floor(380 / 40) + 1 = 9 + 1 = 10, enough for the ten-letter word.
  const Result r = Invoke({"--word", "1,2,3,4,5,6,7,8,9,10", "--custom", "115,245,380,40,135",
                           "--count", "unknown", "--seed", "3", "--json"});
  ASSERT_EQ(r.status, kCompleted) << r.error;
  const json run = json::parse(r.out);
  EXPECT_EQ(run["parameters"]["N"], 400);
  EXPECT_EQ(run["parameters"]["M_max"], 10);
  EXPECT_EQ(run["parameters"]["M_min"], 2);
  EXPECT_EQ(run["parameters"]["B_minus"], 245);
  EXPECT_EQ(run["count"], "unknown");
  // The hidden count is 10, the pattern's ten letters, even with --count unknown.
  EXPECT_EQ(run["unobservable"]["count"], 10);
  EXPECT_EQ(run["unobservable"]["samples"].size(), 400u);
}

TEST(ExperimentCommand, WordsThatCannotBePlacedHaveNoCost) {
  // Word 2 has six letters, more than M_max = 5 of the 200 preset. Its cost is null, while words
  // of three letters and one letter get integer costs.
  const Result r = Invoke({"--word", "3,11,16", "--word", "1,2,3,4,5,6", "--word", "3", "--pattern",
                           "1", "--seed", "12345", "--json"});
  ASSERT_EQ(r.status, kCompleted) << r.error;
  const json costs = json::parse(r.out)["costs"];
  ASSERT_EQ(costs.size(), 3u);
  EXPECT_TRUE(costs[0].is_number_integer());
  EXPECT_TRUE(costs[1].is_null());  // six letters, more than M_max = 5
  EXPECT_TRUE(costs[2].is_number_integer());
}

// A batch is the single runs one after another in one random stream: its figures are
// those of the runs repeated by hand.
TEST(ExperimentCommand, ABatchCountsTheRunsOfOneStream) {
  // Four trials at levels 0 and 150 make eight runs drawn one after another from seed 77. The
  // report has one row per level.
  const Result r = Invoke(ThreeWords(
      {"--pattern", "2", "--noise", "0,150", "--trials", "4", "--seed", "77", "--json"}));
  ASSERT_EQ(r.status, kCompleted) << r.error;
  const json batch = json::parse(r.out);
  EXPECT_EQ(batch["seed"], 77);
  ASSERT_EQ(batch["rows"].size(), 2u);

  const std::vector<Letters> words = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  // The replay shares one RandomSource. Experiment draws run 0 from it, and each later run draws
  // its layout and then its observation, in that order.
  RandomSource random;
  SeriesModel replay =
      test_support::Experiment(SeriesBounds::Preset(200), words, 2, 77, 0, &random);
  int recognized[2] = {0, 0};
  int countFound[2] = {0, 0};
  for (int run = 0; run < 8; ++run) {
    // run / 4 puts runs 0..3 at level 0 and runs 4..7 at level 150.
    const int level = run / 4;
    // Run 0 uses the model Experiment already drew; drawing again here would shift the stream for
    // every later run.
    if (run > 0) {
      replay.Generate(test_support::StartAlphabet(), random);
      replay.observable.MakeObservation(level * 150, replay.unobservable, replay.noise, random);
    }
    const test_support::literal::FoundWord found =
        test_support::literal::FindWord(replay, test_support::StartAlphabet(), CountMode::kKnown);
    // A run counts as recognised when the literal estimation picks word 2, the pattern. countFound
    // checks the placement count against the hidden count.
    recognized[level] += found.number == 2;
    countFound[level] += found.placement.Count() == replay.unobservable.count;
  }
  for (int level = 0; level < 2; ++level) {
    const json& row = batch["rows"][level];
    EXPECT_EQ(row["noiseLevel"], level * 150);
    EXPECT_EQ(row["count"], "known");
    EXPECT_EQ(row["trials"], 4);
    EXPECT_EQ(row["recognized"], recognized[level]);
    EXPECT_EQ(row["rate"], recognized[level] / 4.0);
    // The known count is the hidden one by construction.
    EXPECT_EQ(countFound[level], 4);
    // With a known count the row carries no countFound figure, so the value is null.
    EXPECT_TRUE(row["countFound"].is_null());
  }
  // At level 0 all four runs recognise the pattern with an exact layout, and the mean start error
  // and mean NSR are both 0.0.
  const json& silent = batch["rows"][0];
  EXPECT_EQ(silent["recognized"], 4);
  EXPECT_EQ(silent["layoutExact"], 4);
  EXPECT_EQ(silent["meanStartError"], 0.0);
  EXPECT_EQ(silent["meanNsr"], 0.0);
}

TEST(ExperimentCommand, PlainTextStatesTheSameFacts) {
  const Result run = Invoke(ThreeWords({"--pattern", "2", "--noise", "60", "--seed", "12345"}));
  ASSERT_EQ(run.status, kCompleted);
  // The text report states the same seed, parameters, hidden layout and NSR figures as the JSON of
  // the seeded run, with NSR printed to six decimals.
  for (const char* fact : {"seed 12345\n", "N = 200", "M_max = 5", "pattern word 2",
                           "unobservable: 3 fragments; starts 10 56 130; series ends 1 2 3",
                           "NSR = 1.150793\n", "All NSR = 3.370682\n"})
    EXPECT_NE(run.out.find(fact), std::string::npos) << fact;

  const Result batch =
      Invoke(ThreeWords({"--pattern", "2", "--noise", "0,150", "--trials", "4", "--seed", "77"}));
  ASSERT_EQ(batch.status, kCompleted);
  EXPECT_NE(batch.out.find("recognized"), std::string::npos);
  // The level-0 row of the batch table is matched whole, spacing included, so any change in column
  // widths or figures fails here.
  EXPECT_NE(batch.out.find("\n          0   known       4          4   1.0000    0.5101..1.0000"
                           "           -            4"),
            std::string::npos)
      << batch.out;
}

}  // namespace
}  // namespace tesselo::cli
