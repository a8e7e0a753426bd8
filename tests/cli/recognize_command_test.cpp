// tesselo-recognize in-process: observations saved from seeded runs recognised again exactly,
// the output's shapes, and every refusal.
#include "cli/recognize/recognize_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/bad_input.h"
#include "cli/invoke.h"
#include "support/document_fuzz.h"
#include "support/temp_files.h"

namespace tesselo::cli {
namespace {

using nlohmann::json;
using test_support::BadCase;
using test_support::InFolder;
using test_support::Invoke;
using test_support::Result;
using test_support::Slurp;
using test_support::TempFolder;
using test_support::Write;

// Runs RunRecognizeCommand inside the in-process harness under the program name tesselo-recognize,
// with `input` served as the command's input stream, so `--observation -` reads it. The stream is
// local and captured by reference, so it outlives every read the command makes during the call.
Result Recognize(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  return test_support::InvokeInProcess(
      "tesselo-recognize", std::move(args),
      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
        return RunRecognizeCommand(argc, argv, in, out, error, false);
      });
}

// The samples one a line, or as one row of a CSV.
std::string OneALine(const json& samples) {
  // The leading `# observation` line means the reader must skip comment lines before the samples;
  // for samples [3, -1] this gives "# observation\n3\n-1\n".
  std::string text = "# observation\n";
  for (const int x : samples) text += std::to_string(x) + "\n";
  return text;
}

// Puts every sample in a single CSV row ending in CRLF, so the reader must accept commas and a
// carriage return; [3, -1] gives "3,-1\r\n".
std::string OneRow(const json& samples) {
  std::string text;
  // A comma goes before each sample except the first, because `text` is still empty only on the
  // first pass.
  for (const int x : samples) text += (text.empty() ? "" : ",") + std::to_string(x);
  return text + "\r\n";
}

// `count` samples one a line, sample i being sample(i).
template <typename Sample>
std::string Lines(int count, Sample sample) {
  // For example, Lines(3, [](int i) { return i % 7 - 3; }) gives "-3\n-2\n-1\n".
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(sample(i)) + "\n";
  return text;
}

// One run configuration for the round trip: `name` names the generated test, `series` picks a
// preset or custom parameter set, and `noise` is passed to the run as `--noise`.
struct RoundTripCase {
  std::string name;
  std::vector<std::string> series;  // --params or --custom of tesselo-experiment
  int noise;
};

// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// The four words are passed unchanged to both the run and the recognition, so both see the same
// dictionary; the fourth word repeats letter 7.
const std::vector<std::string> kWords = {"--word", "5,18,21", "--word", "3,11,16",
                                         "--word", "3,16",    "--word", "7,7,2,9"};

// The bounds of a run's parameters as tesselo-recognize takes them; the presets' are its
// defaults.
std::vector<std::string> BoundsOf(const json& parameters, bool preset) {
  // Preset runs need no bound flags because their bounds are the recognizer's defaults. Custom
  // runs copy T_min, T_max, A_plus and B_minus from the run's parameters into --tmin, --tmax,
  // --first-start-max and --last-start-min.
  if (preset) return {};
  return {"--tmin",
          std::to_string(parameters["T_min"].get<int>()),
          "--tmax",
          std::to_string(parameters["T_max"].get<int>()),
          "--first-start-max",
          std::to_string(parameters["A_plus"].get<int>()),
          "--last-start-min",
          std::to_string(parameters["B_minus"].get<int>())};
}

// Parameterised fixture: each RoundTripCase below yields one test, which checks eight runs (two
// count modes times four seeds).
class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A run's observation, saved and recognised with the run's dictionary, bounds and count,
// gives the run's costs, word, starts and series ends.
TEST_P(RoundTrip, RecognisesASavedObservationAsTheRunDid) {
  const RoundTripCase& c = GetParam();
  TempFolder folder;
  for (const std::string count : {"known", "unknown"}) {
    for (int seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(::testing::Message() << count << ", seed " << seed);
      std::vector<std::string> run = kWords;
      run.insert(run.end(), c.series.begin(), c.series.end());
      // Seeds 1 to 4 choose patterns 2, 3, 4 and 1, so every pattern is used once per count mode;
      // the run itself uses a single job.
      run.insert(run.end(),
                 {"--pattern", std::to_string(1 + seed % 4), "--noise", std::to_string(c.noise),
                  "--count", count, "--seed", std::to_string(seed), "--json", "--jobs", "1"});
      // The run's JSON output supplies every figure the recognition must reproduce, including the
      // observable samples that are saved to a file below.
      const Result experiment = Invoke(run);
      ASSERT_EQ(experiment.status, 0) << experiment.error;
      const json expected = json::parse(experiment.out);
      const std::string observation = folder / "observation.csv";
      // Odd seeds save the samples one a line under a comment, and even seeds save them as one
      // CRLF-terminated CSV row, so both layouts are read back. The same file is overwritten on
      // each pass.
      Write(observation,
            seed % 2 ? OneALine(expected["observable"]) : OneRow(expected["observable"]));

      // The job count alternates between 2 (odd seeds) and 1 (even seeds), so the results must not
      // depend on the number of jobs.
      std::vector<std::string> args = {"--observation",
                                       observation,
                                       "--count",
                                       count,
                                       "--json",
                                       "--jobs",
                                       std::to_string(1 + seed % 2)};
      args.insert(args.end(), kWords.begin(), kWords.end());
      const std::vector<std::string> bounds =
          BoundsOf(expected["parameters"], c.series[0] == "--params");
      args.insert(args.end(), bounds.begin(), bounds.end());
      // With a known count the recognizer is given the run's own hidden fragment count; with an
      // unknown count it must find that count itself.
      if (count == "known")
        args.insert(args.end(),
                    {"--fragments", std::to_string(expected["unobservable"]["count"].get<int>())});
      const Result recognised = Recognize(args);
      ASSERT_EQ(recognised.status, 0) << recognised.error;
      const json found = json::parse(recognised.out);
      // The recognised document must match the run field for field in these six parts, so costs,
      // the found word and the estimated starts are reproduced exactly, not approximately.
      EXPECT_EQ(found["parameters"], expected["parameters"]);
      EXPECT_EQ(found["costs"], expected["costs"]);
      EXPECT_EQ(found["foundWord"], expected["foundWord"]);
      EXPECT_EQ(found["estimation"], expected["estimation"]);
      EXPECT_EQ(found["observable"], expected["observable"]);
      EXPECT_EQ(found["dictionary"], expected["dictionary"]);
    }
  }
}

// Three presets and two custom parameter sets, each with a different noise level; the lambda names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Runs, RoundTrip,
    ::testing::Values(RoundTripCase{"Preset200", {"--params", "200"}, 60},
                      RoundTripCase{"Preset600", {"--params", "600"}, 100},
                      RoundTripCase{"Preset1200", {"--params", "1200"}, 30},
                      RoundTripCase{"CustomNarrow", {"--custom", "30,330,380,45,80"}, 80},
                      RoundTripCase{"CustomWide", {"--custom", "115,65,180,25,150"}, 40}),
    [](const auto& info) { return info.param.name; });

// A small example whose every figure can be followed by hand: letters (2, -2, 2) and
// (-1, -1, -1), the first hidden twice at 1 and 6, the second at 11.
struct SmallExample {
  // `folder` is declared first so that it is constructed before the three paths that are built
  // from it in member order.
  TempFolder folder;
  std::string alphabet = folder / "letters.txt";
  std::string observation = folder / "trace.txt";
  std::string words = folder / "words.txt";
  SmallExample() {
    // A comment line, a space-separated letter and a semicolon-separated letter: letter 1 is (2,
    // -2, 2) and letter 2 is (-1, -1, -1), each of three samples.
    Write(alphabet, "# two letters of three samples\n2 -2 2\n-1;-1;-1\n");
    // Fifteen samples: letter 1 sits at zero-based indices 1 and 6 and letter 2 at index 11, with
    // zeros elsewhere, so an exact fit leaves a residual of 0.
    Write(observation, "0 2 -2 2 0 0 2 -2 2 0 0 -1 -1 -1 0\n");
    // The blank line and the comment are skipped, and "1, 2" with a space is read as 1,2. The
    // duplicate is kept as word 3, so the dictionary is [[1,2],[2],[1,2]].
    Write(words, "1,2\n\n2\n# the same again\n1, 2\n");
  }
  // --tmin 4 and --tmax 5 are always included, because a run with --alphabet that lacks them is
  // refused (see AlphabetWithoutDistances).
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--observation", observation, "--alphabet", alphabet,
                                     "--dictionary",  words,       "--tmin",     "4",
                                     "--tmax",        "5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

// Worked costs: an exact fit costs minus the sum of the squared letter samples placed, 12 + 12 + 3
// = -27. Words 1 and 3 tie, so the margin is 0, and the tie is listed in dictionary order, with
// word 1 found. Since letters have q = 3 samples, B = N - q = 15 - 3 = 12.
TEST(RecognizeCommand, TextReportOfASmallExample) {
  const SmallExample example;
  const Result result = Recognize(example.Args({"--count", "known", "--fragments", "3"}));
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.out,
            "observation: " + example.observation +
                ", 15 samples, scale 1\n"
                "alphabet: " +
                example.alphabet +
                ", 2 letters of 3 samples\n"
                "parameters: N = 15, q = 3, T_min = 4, T_max = 5, M_min = 3, M_max = 4, A- = 0, "
                "A+ = 2, B- = 10, B = 12\n"
                "count known, 3 fragments\n"
                "found word 1: 1,2\n"
                "costs, best first:\n"
                "  1. word 1 (1,2): -27\n"
                "  2. word 3 (1,2): -27\n"
                "  3. word 2 (2): 3\n"
                "margin: 0 (the second best cost less the best)\n"
                "series 1: letter 1, fragments 1..2 at 1 6\n"
                "series 2: letter 2, fragments 3..3 at 11\n"
                "estimation: 3 fragments; starts 1 6 11; series ends 2 3\n"
                "residual sum of squares: 0\n"
                "NSR = 0.000000\n"
                "All NSR = 0.000000\n"
                "estimate samples: 0 2 -2 2 0 0 2 -2 2 0 0 -1 -1 -1 0\n");
}

// The check on key order parses with ordered_json, because plain json sorts its keys. It also
// checks how --scale 2 carries through the document. The document read with plain json is used for
// the values.
TEST(RecognizeCommand, JsonHasTheRunsSharedShapesAndTheAlphabetOnlyWhenGiven) {
  const SmallExample example;
  const Result own = Recognize(example.Args({"--json", "--scale", "2"}));
  ASSERT_EQ(own.status, 0) << own.error;
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(own.out);
  std::vector<std::string> keys;
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  const json document = json::parse(own.out);
  EXPECT_EQ(keys, (std::vector<std::string>{"recognition", "parameters", "count", "observable",
                                            "estimation", "seriesLetters", "foundWord", "costs",
                                            "ranking", "margin", "residualSumOfSquares", "nsr",
                                            "allNsr", "dictionary", "alphabet"}));
  EXPECT_EQ(document["recognition"],
            json::parse(R"({"observation": ")" + example.observation + R"(", "alphabet": ")" +
                        example.alphabet + R"(", "scale": 2.0})"));
  // Scale 2 doubles every letter sample and every observed sample (observable[1] is 2 × 2 = 4).
  // The costs, being quadratic, grow fourfold: -27 becomes -108 and 3 becomes 12.
  EXPECT_EQ(document["alphabet"], json::parse("[[4, -4, 4], [-2, -2, -2]]"));
  EXPECT_EQ(document["observable"][1], 4);
  // No --count was given, so the count defaults to unknown.
  EXPECT_EQ(document["count"], "unknown");
  EXPECT_EQ(document["dictionary"], json::parse("[[1, 2], [2], [1, 2]]"));
  EXPECT_EQ(document["estimation"]["starts"], json::parse("[1, 6, 11]"));
  EXPECT_EQ(document["seriesLetters"], json::parse("[1, 2]"));
  EXPECT_EQ(document["ranking"], json::parse(R"([{"word": 1, "cost": -108},
      {"word": 3, "cost": -108}, {"word": 2, "cost": 12}])"));
  EXPECT_EQ(document["margin"], 0);

  // The second run reads 400 zero samples from standard input and uses no --alphabet, so it needs
  // no --tmin or --tmax. Its JSON omits the `alphabet` key and gives null for the recognition's
  // alphabet.
  const Result program = Recognize({"--observation", "-", "--word", "3,11", "--json"},
                                   Lines(400, [](int) { return 0; }));
  ASSERT_EQ(program.status, 0) << program.error;
  const json programDocument = json::parse(program.out);
  EXPECT_FALSE(programDocument.contains("alphabet"));
  EXPECT_EQ(programDocument["recognition"]["observation"], "standard input");
  EXPECT_EQ(programDocument["recognition"]["alphabet"], nullptr);
}

// One test per BadCase: each bad command must be refused with its exact message, and nothing may
// be written.
class BadInput : public ::testing::TestWithParam<BadCase> {};

// Files the bad cases read, in the test's folder.
void WriteFiles(const TempFolder& folder) {
  // 300 samples cycling through -3..3: long enough for the program's own 20-sample letters, and
  // the base of the Trace cases.
  Write(folder / "trace.txt", Lines(300, [](int i) { return i % 7 - 3; }));
  Write(folder / "empty.txt", "# nothing but a comment\n\n");
  Write(folder / "word.txt", "1 2\n3\nfour\n");
  Write(folder / "big.txt", "1\n2\n3000000000\n");
  Write(folder / "real.txt", "1\n2.5\n");
  // Nineteen samples, one fewer than the 20 samples of the program's own letters.
  Write(folder / "short.txt", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n");
  // A first sample of 2000000000 still fits in 32 bits, so it is read and is only refused later by
  // the exact-sum check.
  Write(folder / "huge.txt", Lines(300, [](int i) { return i == 0 ? 2000000000 : 1; }));
  Write(folder / "five.txt", "1 2 3 4 5\n");
  Write(folder / "letters.txt", "1 2 3\n4 5 6\n7 8 9\n");
  Write(folder / "unequal.txt", "1 2 3\n4 5 6\n7 8\n");
  Write(folder / "single.txt", "# one sample\n5\n");
  // Word 2 uses letter 4, outside the three letters of letters.txt.
  Write(folder / "words.txt", "1,2\n2,4\n");
}

// Every case runs in a fresh folder that holds all of the files above, whichever of them the case
// reads.
TEST_P(BadInput, SaysWhyAndWritesNothing) {
  TempFolder folder;
  WriteFiles(folder);
  test_support::ExpectRefusedWithNothingWritten(folder, GetParam(),
                                                [](auto args) { return Recognize(args); });
}

// The 300-sample trace with the word 3,11 from the program's own letters is accepted as it stands,
// so each Trace case fails only because of the options it adds.
const std::vector<std::string> kTrace = {"--observation", "FOLDER/trace.txt", "--word", "3,11"};

std::vector<std::string> Trace(std::vector<std::string> more) {
  std::vector<std::string> args = kTrace;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Worked bounds: with five samples and q = 3, B = 5 - 3 = 2, which T_min = 4 exceeds. For
// SamplesTooLarge, W + X = 2000000139 stays under 2^31 - 1, but 300 × 2000000139² is about 1.2e21,
// far above 2^63 - 1 (about 9.2e18). For NotEnoughMemory, 1K is 1024 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"MissingFile",
                {"--observation", "FOLDER/none.txt", "--word", "3"},
                "tesselo-recognize: FOLDER/none.txt: cannot be opened: No such file or directory"},
        BadCase{"EmptyObservation",
                {"--observation", "FOLDER/empty.txt", "--word", "3"},
                "tesselo-recognize: FOLDER/empty.txt: no sample: the observation is empty"},
        BadCase{"NotANumber",
                {"--observation", "FOLDER/word.txt", "--word", "3"},
                "tesselo-recognize: FOLDER/word.txt:3:1: \"four\" is not a number"},
        BadCase{"Beyond32Bits",
                {"--observation", "FOLDER/big.txt", "--word", "3"},
                "tesselo-recognize: FOLDER/big.txt:3:1: 3000000000 is outside the 32-bit range "
                "-2147483648..2147483647"},
        BadCase{"FractionalWithoutScale",
                {"--observation", "FOLDER/real.txt", "--word", "3"},
                "tesselo-recognize: FOLDER/real.txt:2:1: 2.5 has a fractional part: give --scale "
                "S to multiply every sample by S and round it to a whole number (e.g. --scale "
                "1000)"},
        BadCase{"ShorterThanALetter",
                {"--observation", "FOLDER/short.txt", "--word", "3"},
                "tesselo-recognize: the observation has 19 samples, fewer than a letter's 20"},
        BadCase{"TooShortForTheBounds",
                {"--observation", "FOLDER/five.txt", "--alphabet", "FOLDER/letters.txt", "--word",
                 "1", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: the bounds are refused: T_min = 4 must be greater than the "
                "fragment length q = 3 and at most B = 2"},
        BadCase{"UnequalLetters",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/unequal.txt", "--word",
                 "1", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: FOLDER/unequal.txt:3: letter 3 has 2 samples, letter 1 has "
                "3: the letters must all have one length"},
        BadCase{"EmptyAlphabet",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/empty.txt", "--word",
                 "1", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: FOLDER/empty.txt: no letter: the alphabet is empty"},
        BadCase{"OneSampleLetter",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/single.txt", "--word",
                 "1", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: FOLDER/single.txt:2: letter 1 has 1 sample; a letter has at "
                "least 2"},
        BadCase{"WordLetterBeyondTheAlphabet",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/letters.txt", "--word",
                 "1,4", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: --word \"1,4\": letter 4 is outside 1..3"},
        BadCase{"FileWordLetterBeyondTheAlphabet",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/letters.txt",
                 "--dictionary", "FOLDER/words.txt", "--tmin", "4", "--tmax", "5"},
                "tesselo-recognize: FOLDER/words.txt:2: letter 4 of word 2 is outside 1..3, the "
                "alphabet's letters"},
        BadCase{
            "KnownWithoutFragments", Trace({"--count", "known"}),
            "tesselo-recognize: --count known: give the number of fragments with --fragments M"},
        BadCase{"FragmentsWithUnknown", Trace({"--fragments", "3"}),
                "tesselo-recognize: --fragments 3: the number of fragments is for --count known"},
        BadCase{"CountTheBoundsCannotHold", Trace({"--count", "known", "--fragments", "9"}),
                "tesselo-recognize: no placement of 9 fragments fits the bounds; the counts that "
                "fit are 2..8"},
        BadCase{"ScaleZero", Trace({"--scale", "0"}),
                "tesselo-recognize: --scale 0: the scale must be a number greater than 0"},
        BadCase{"ScaleNegative", Trace({"--scale", "-2"}),
                "tesselo-recognize: --scale -2: the scale must be a number greater than 0"},
        BadCase{"AlphabetWithoutDistances",
                {"--observation", "FOLDER/trace.txt", "--alphabet", "FOLDER/letters.txt", "--word",
                 "1"},
                "tesselo-recognize: --alphabet: give the distances between fragment starts, --tmin "
                "and --tmax, for "
                "these letters (the program's 40 and 135 suit its own letters of 20 samples)"},
        BadCase{"NoDictionary",
                {"--observation", "FOLDER/trace.txt"},
                "tesselo-recognize: no dictionary: give its words with --word L1,L2,... (repeated) "
                "or --dictionary "
                "FILE"},
        BadCase{"SamplesTooLarge",
                {"--observation", "FOLDER/huge.txt", "--word", "3"},
                "tesselo-recognize: the samples are too large for exact sums: N * (W + X)^2 "
                "with N = 300, the letters' greatest magnitude W = 139 and the observation's X "
                "= 2000000000 exceeds 2^63 - 1 (and W + X must be at most 2^31 - 1); scale "
                "them down (--scale)"},
        BadCase{"NotEnoughMemory", Trace({"--memory-limit", "1K"}),
                "tesselo-recognize: not enough memory: the estimation's tables need 4496 bytes "
                "(4.4 KiB), more than the limit of 1024 bytes (1.0 KiB) (--memory-limit); what "
                "reduces it: fewer fragments (--fragments), narrower bounds (--tmin, --tmax, "
                "--first-start-max, --last-start-min), fewer or shorter words, fewer --jobs, a "
                "shorter observation; or a larger --memory-limit if the machine has it",
                3}),
    [](const auto& info) { return info.param.name; });

// The piped observation has only three samples and would itself be refused, so an error that names
// `-o` shows the output is checked before the input is read. The status is 2 and standard output
// stays empty.
TEST(RecognizeCommand, AnUnwritableOutputIsRefusedBeforeAnyWork) {
  TempFolder folder;
  const Result result =
      Recognize({"--observation", "-", "--word", "3", "-o", folder / "missing/out.json"}, "1 2 3");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.error.find("tesselo-recognize: -o "), std::string::npos) << result.error;
}

// A file name that is not UTF-8 goes into the JSON with its bad byte replaced; the text report
// keeps it as given.
TEST(RecognizeCommand, AFileNameThatIsNotUtf8IsWrittenAsValidJson) {
  TempFolder folder;
  // Byte 0xFF never occurs in UTF-8, so the JSON must carry U+FFFD (EF BF BD) in its place; the
  // 200 samples cycle through 0..6.
  const std::string name = folder / "obs\xff.csv";
  Write(name, Lines(200, [](int i) { return i % 7; }));
  const Result result = Recognize({"--observation", name, "--word", "3", "--json"});
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(json::parse(result.out)["recognition"]["observation"], folder / "obs\xEF\xBF\xBD.csv");
}

// Whole runs of the command on mutated alphabets, dictionaries and observations: each is
// recognised or refused with status 2, and nothing else happens (the sanitizer build runs
// this too).
TEST(RecognizeCommand, MutatedFilesAreRecognisedOrRefused) {
  // The example's three valid files are read once, so that each can be restored after its
  // mutations.
  const SmallExample example;
  const std::string valid[] = {Slurp(example.alphabet), Slurp(example.words),
                               Slurp(example.observation)};
  const std::string paths[] = {example.alphabet, example.words, example.observation};
  // One file at a time is truncated and mutated while the other two stay valid, so each refusal
  // comes from the file under test.
  for (int file = 0; file < 3; ++file) {
    test_support::FeedTruncatedAndMutated(
        valid[file],
        [&](const std::string& text) {
          Write(paths[file], text);
          const Result result = Recognize(example.Args({"--json"}));
          // Only two outcomes pass: status 0, or status 2 with nothing on standard output. Any
          // other status, or output from a refused run, fails and shows the text that caused it.
          EXPECT_TRUE(result.status == 0 || (result.status == 2 && result.out.empty()))
              << text << "\n"
              << result.error;
          if (result.status == 0) {
            // Only checks that an accepted run's output parses as JSON; its values are not
            // compared.
            EXPECT_TRUE(json::accept(result.out)) << result.out;
          }
        },
        1, 300, 17 + file, "0123456789-+.,;# \n\r\tex");
    // Restores the valid file before the next file is mutated, so later mutations meet the other
    // two files intact.
    Write(paths[file], valid[file]);
  }
}

}  // namespace
}  // namespace tesselo::cli
