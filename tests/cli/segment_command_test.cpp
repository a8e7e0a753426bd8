// tesselo-recognize --grammar in-process: a small example followed by hand in every output form,
// a word's grammar placing as --word does, and every refusal with nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/bad_input.h"
#include "cli/invoke.h"
#include "cli/recognize/recognize_command.h"
#include "support/document_fuzz.h"
#include "support/temp_files.h"

namespace tesselo::cli {
namespace {

using nlohmann::json;
using test_support::BadCase;
using test_support::Result;
using test_support::Slurp;
using test_support::TempFolder;
using test_support::Write;

// Runs RunRecognizeCommand through test_support::InvokeInProcess under the program name
// tesselo-recognize, so each test gets the status, standard output and error of one run as a
// Result; the input stream handed to the command stays empty.
Result Recognize(std::vector<std::string> args) {
  // The lambda captures this stream by reference; it lives until InvokeInProcess returns, which
  // covers every use the command can make of it.
  std::istringstream in;
  return test_support::InvokeInProcess(
      "tesselo-recognize", std::move(args),
      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
        return RunRecognizeCommand(argc, argv, in, out, error, false);
      });
}

// Letters (2, -2, 2) and (-1, -1, -1); letter 1 hidden at 1 twice as loud and at 6, letter 2 at
// 11. At 1 the gains 0.5, 1, 1.5 and 2 cost 3 - 24, 12 - 48, 27 - 72 and 48 - 96: the gain 2
// fits best at -48; letter 1 at 6 costs 12 - 24, letter 2 at 11 costs 3 - 6.
struct GainedExample {
  // Declared before the three paths so it is constructed first; members are built in declaration
  // order, and the paths below are formed from it.
  TempFolder folder;
  std::string letters = folder / "letters.txt";
  std::string observation = folder / "trace.txt";
  std::string grammar = folder / "rhythm.txt";
  GainedExample() {
    // Two letters of 3 samples each: letter 1 is (2, -2, 2) with squared norm 12, letter 2 is (-1,
    // -1, -1) with squared norm 3.
    Write(letters, "2 -2 2\n-1 -1 -1\n");
    // 15 samples: 4 -4 4 at 1..3 is twice letter 1, 2 -2 2 at 6..8 is letter 1, -1 -1 -1 at 11..13
    // is letter 2, and zeros lie between, so the right placement leaves no residual.
    Write(observation, "0 4 -4 4 0 0 2 -2 2 0 0 -1 -1 -1 0\n");
    // Letter 1 may repeat and then hand over to letter 2, which ends the sequence; the first line
    // is a comment line of the grammar format.
    Write(grammar, "# letter 1 goes on, then letter 2 ends\nstart 1\nend 2\n1 -> 1\n1 -> 2\n");
  }
  // Builds the arguments every run shares and appends the test's own; the starts 1, 6 and 11 are 5
  // apart, inside --tmin 4 and --tmax 5, and --gain 0.5:2:0.5 offers the four gains 0.5, 1, 1.5
  // and 2.
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--observation", observation, "--alphabet", letters,
                                     "--tmin",        "4",         "--tmax",     "5",
                                     "--gain",        "0.5:2:0.5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

TEST(SegmentCommand, EveryOutputFormOfAnExampleFollowedByHand) {
  const GainedExample example;
  // The total -63 is -48 - 12 - 3, the three fragment costs; a series groups consecutive fragments
  // of one letter, so fragments 1..2 form letter 1's series and fragment 3 letter 2's. The
  // estimate reproduces the observation exactly, hence the zero residual and both NSR values of 0.
  const Result text = Recognize(example.Args({"--grammar", example.grammar}));
  ASSERT_EQ(text.status, 0) << text.error;
  EXPECT_EQ(text.out,
            "observation: " + example.observation + ", 15 samples, scale 1\n" + "alphabet: " +
                example.letters + ", 2 letters of 3 samples\n" + "grammar: " + example.grammar +
                "\n"
                "bounds: N = 15, q = 3, T_min = 4, T_max = 5, first start 0..2, last start 10..12, "
                "pause none\n"
                "gains: 0.5 to 2 by 0.5\n"
                "total cost: -63 (3 fragments in 2 series)\n"
                "series 1: letter 1, fragments 1..2 at 1 6\n"
                "series 2: letter 2, fragments 3..3 at 11\n"
                "fragments (start letter gain cost):\n"
                "  1 1 2 -48\n"
                "  6 1 1 -12\n"
                "  11 2 1 -3\n"
                "residual sum of squares: 0\n"
                "NSR = 0.000000\n"
                "All NSR = 0.000000\n"
                "estimate samples: 0 4 -4 4 0 0 2 -2 2 0 0 -1 -1 -1 0\n");

  // With --grammar any no grammar file is read; the CSV opens with comment lines that describe the
  // run and ends with a header and one row per fragment.
  const Result csv = Recognize(example.Args({"--grammar", "any", "--csv"}));
  ASSERT_EQ(csv.status, 0) << csv.error;
  EXPECT_NE(csv.out.find("# grammar: any\n# scale: 1\n# gain: 0.5:2:0.5\n# N: 15\n"),
            std::string::npos)
      << csv.out;
  const std::string rows = "start,letter,gain,cost\n1,1,2,-48\n6,1,1,-12\n11,2,1,-3\n";
  // Guards the substr below, which would throw if the output were shorter than the expected rows.
  ASSERT_GE(csv.out.size(), rows.size());
  EXPECT_EQ(csv.out.substr(csv.out.size() - rows.size()), rows);

  // A pause of 9 lies beyond T_max 5; the starts and gains must still be those of the text form,
  // and the JSON records the pause among its bounds.
  const Result document = Recognize(example.Args({"--grammar", "any", "--json", "--pause", "9"}));
  ASSERT_EQ(document.status, 0) << document.error;
  const json read = json::parse(document.out);
  EXPECT_EQ(read["format"], "tesselo-segmentation");
  EXPECT_EQ(read["fragments"]["starts"], json::parse("[1, 6, 11]"));
  EXPECT_EQ(read["fragments"]["gains"], json::parse("[2, 1, 1]"));
  EXPECT_EQ(read["totalCost"], -63);
  EXPECT_EQ(read["bounds"]["pause"], 9);
  // The gain range is kept as low, high and step, the three values given to --gain.
  EXPECT_EQ(read["source"]["gain"], json::parse(R"({"low": 0.5, "high": 2, "step": 0.5})"));
}

// The grammar of a word, each letter going on as a series, finds the word's own placement.
TEST(SegmentCommand, AWordsGrammarPlacesAsTheWord) {
  TempFolder folder;
  std::string trace;
  // A fixed trace of 600 samples: (i * 37) % 101 runs over 0..100 and repeats every 101 samples,
  // so the values lie in -50..50.
  for (int i = 0; i < 600; ++i) trace += std::to_string((i * 37) % 101 - 50) + "\n";
  Write(folder / "trace.txt", trace);
  // Each of the word's letters 3, 11 and 16 may follow itself and then passes to the next, so the
  // grammar admits the word with each letter stretched into a series.
  Write(folder / "word.txt", "start 3\nend 16\n3 -> 3\n3 -> 11\n11 -> 11\n11 -> 16\n16 -> 16\n");
  const Result byWord =
      Recognize({"--observation", folder / "trace.txt", "--word", "3,11,16", "--json"});
  const Result byGrammar = Recognize(
      {"--observation", folder / "trace.txt", "--grammar", folder / "word.txt", "--json"});
  ASSERT_EQ(byWord.status, 0) << byWord.error;
  ASSERT_EQ(byGrammar.status, 0) << byGrammar.error;
  const json word = json::parse(byWord.out);
  const json grammar = json::parse(byGrammar.out);
  // The two runs report in different JSON shapes: the grammar's fragments.starts and totalCost are
  // set against the word's estimation.starts and the cost of its first ranking entry.
  EXPECT_EQ(grammar["fragments"]["starts"], word["estimation"]["starts"]);
  EXPECT_EQ(grammar["totalCost"], word["ranking"][0]["cost"]);
  EXPECT_EQ(grammar["residualSumOfSquares"], word["residualSumOfSquares"]);
}

class BadSegmentation : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSegmentation, SaysWhyAndWritesNothing) {
  // Every case reads this flat trace of 300 samples of 1, so each refusal comes from the arguments
  // or the grammar files.
  TempFolder folder;
  std::string flat;
  for (int i = 0; i < 300; ++i) flat += "1\n";
  Write(folder / "flat.txt", flat);
  Write(folder / "syntax.txt", "start 1\nend 2\n1 -> 2 70..x\n");
  // Letter 30 lies outside the alphabet of 21 letters that the expected message reports.
  Write(folder / "unknown.txt", "start 1\nend 2\n1 -> 30\n");
  // Letter 1 may only follow itself, so no path reaches the end letter 2.
  Write(folder / "nopath.txt", "start 1\nend 2\n1 -> 1\n");
  // One step from 1 to 2 makes exactly two fragments; with the first start at most 5 and the last
  // at least 270, the starts would be at least 265 apart.
  Write(folder / "onestep.txt", "start 1\nend 2\n1 -> 2\n");
  // A distance range of 20..30 between starts would let fragments of 20 samples touch, so T_min =
  // 20 is refused against q = 20.
  Write(folder / "overlap.txt", "start 1\nend 1\n1 -> 1 20..30\n");
  BadCase bad = GetParam();
  // The observation and -q go in front of each case's own arguments before the shared helper runs
  // Recognize with them against this folder.
  bad.args.insert(bad.args.begin(), {"--observation", "FOLDER/flat.txt", "-q"});
  test_support::ExpectRefusedWithNothingWritten(folder, bad,
                                                [](auto args) { return Recognize(args); });
}

// Each case's name becomes its test name. In TooManyGains, (2 - 0.001) / 0.001 + 1 gives 2000
// gains, over the limit of 1000; ShortPause falls short of the default T_max 135; the last three
// are option conflicts, reported without the program-name prefix and with the --help hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSegmentation,
    ::testing::Values(
        BadCase{"GrammarSyntax",
                {"--grammar", "FOLDER/syntax.txt"},
                "tesselo-recognize: FOLDER/syntax.txt:3:12: \"x\" is not a whole number"},
        BadCase{"GrammarFileMissing",
                {"--grammar", "FOLDER/none.txt"},
                "tesselo-recognize: FOLDER/none.txt: cannot be opened: No such file or directory"},
        BadCase{"UnknownLetter",
                {"--grammar", "FOLDER/unknown.txt"},
                "tesselo-recognize: FOLDER/unknown.txt:3: letter 30 is not in the alphabet of 21 "
                "letters"},
        BadCase{"OverlappingFragments",
                {"--grammar", "FOLDER/overlap.txt"},
                "tesselo-recognize: FOLDER/overlap.txt:3: T_min = 20 must exceed the letters' "
                "length q = 20, so that fragments do not overlap"},
        BadCase{"NoPath",
                {"--grammar", "FOLDER/nopath.txt"},
                "tesselo-recognize: no path of the grammar leads from a letter that may begin to "
                "one that may end"},
        BadCase{"NoSequenceFits",
                {"--grammar", "FOLDER/onestep.txt", "--first-start-max", "5", "--last-start-min",
                 "270"},
                "tesselo-recognize: no sequence of fragments fits the signal within the bounds: "
                "no path of the grammar leads from a first start in 0..5 to a last start in "
                "270..280 (N = 300 samples) by its distances"},
        BadCase{"EmptyGains",
                {"--grammar", "any", "--gain", "2:1:0.1"},
                "tesselo-recognize: --gain \"2:1:0.1\": no gain: the highest is below the lowest"},
        BadCase{"NegativeGains",
                {"--grammar", "any", "--gain", "-1:1:0.1"},
                "tesselo-recognize: --gain \"-1:1:0.1\": the lowest gain and the step must be "
                "greater than 0"},
        BadCase{"TooManyGains",
                {"--grammar", "any", "--gain", "0.001:2:0.001"},
                "tesselo-recognize: --gain \"0.001:2:0.001\": 2000 gains, more than 1000: give a "
                "coarser step or a narrower range"},
        BadCase{"GainsTooFine",
                {"--grammar", "any", "--gain", "0.5:2:0.0000001"},
                "tesselo-recognize: --gain \"0.5:2:0.0000001\": give the gains with at most 6 "
                "decimals"},
        BadCase{"GainsNotThree",
                {"--grammar", "any", "--gain", "1:2"},
                "tesselo-recognize: --gain \"1:2\": give the gains as LOW:HIGH:STEP, e.g. "
                "0.5:2:0.05"},
        BadCase{"ShortPause",
                {"--grammar", "any", "--pause", "100"},
                "tesselo-recognize: --pause 100: a pause is a distance between starts beyond "
                "T_max: give at least T_max = 135"},
        BadCase{"OwnLettersWithoutDistances",
                {"--grammar", "any", "--alphabet", "FOLDER/flat.txt"},
                "tesselo-recognize: --alphabet: give the distances between fragment starts, --tmin "
                "and --tmax, for these letters (the program's 40 and 135 suit its own letters of "
                "20 samples)"},
        BadCase{"GrammarAndWord",
                {"--grammar", "any", "--word", "3"},
                "--word excludes --grammar\nRun with --help for more information."},
        BadCase{"GainWithoutGrammar",
                {"--word", "3", "--gain", "1:2:0.5"},
                "--gain requires --grammar\nRun with --help for more information."},
        BadCase{"CsvAndJson",
                {"--grammar", "any", "--csv", "--json"},
                "--json excludes --csv\nRun with --help for more information."}),
    [](const auto& info) { return info.param.name; });

// Feeds truncated and mutated copies of the example grammar to the whole command; each run must
// either segment, with valid JSON on output, or be refused with status 2 and nothing on standard
// output.
TEST(SegmentCommand, MutatedGrammarFilesAreSegmentedOrRefused) {
  const GainedExample example;
  test_support::FeedTruncatedAndMutated(
      Slurp(example.grammar),
      [&](const std::string& text) {
        // Rewrites the one grammar file in place, so each variant replaces the previous one before
        // its run.
        Write(example.grammar, text);
        const Result result = Recognize(example.Args({"--grammar", example.grammar, "--json"}));
        EXPECT_TRUE(result.status == 0 || (result.status == 2 && result.out.empty()))
            << text << "\n"
            << result.error;
        if (result.status == 0) {
          // accept checks that the output parses without throwing, so a malformed document fails
          // the expectation and prints the output.
          EXPECT_TRUE(json::accept(result.out)) << result.out;
        }
      },
      1, 300, 29, "0123456789-.> \n#startend");
}

}  // namespace
}  // namespace tesselo::cli
