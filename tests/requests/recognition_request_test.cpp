/*
 * Tests the reading of recognition requests in two steps. ReadRecognitionRequest checks the given
 * fields one rule at a time and stops at the first broken one, with a refusal naming the field.
 * ReadRecognitionInput then reads the observation, letters and dictionary from arrays, files or a
 * stream given as standard input, applies the scale, and checks words against the letters. The
 * resulting RecognitionTask views its observation through a span, either the caller's array or
 * samples the input itself owns, and that view must survive moves. Held builds a request every
 * check accepts, and each test changes one thing.
 */
#include "requests/recognition_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "estimation/worker_threads.h"
#include "requests/refused.h"
#include "support/temp_files.h"

namespace tesselo {
namespace {

using test_support::ExpectedRefusal;
using test_support::ExpectRefusal;
using test_support::RefusalOf;
using test_support::TempFolder;
using test_support::Write;

using Change = std::function<void(GivenRecognition&)>;
using Words = std::vector<std::vector<Int64>>;
using Letters = std::vector<std::vector<int>>;

// Eight samples held by the caller. The task must view this array directly rather than copy it.
const std::vector<int> kSamples = {3, -1, 4, 1, -5, 9, 2, -6};

// An observation a face holds and one word of the program's letters: what every check accepts.
GivenRecognition Held(const Change& change = {}) {
  // Without an alphabet the program's own letters apply, so the word {1, 2} needs no tmin or tmax.
  GivenRecognition given;
  given.observation = std::span<const int>(kSamples);
  given.words = Words{{1, 2}};
  if (change) change(given);
  return given;
}

// The stream is read only when the observation is "-". Files are opened by path.
RecognitionInput InputOf(const GivenRecognition& given, const std::string& standardInput = "") {
  std::istringstream in(standardInput);
  return ReadRecognitionInput(ReadRecognitionRequest(given), in);
}

std::optional<RefusedValue> InputRefusal(const GivenRecognition& given,
                                         const std::string& standardInput = "") {
  return RefusalOf([&] { InputOf(given, standardInput); });
}

// Copies the viewed samples so they can be compared with a vector.
std::vector<int> Viewed(const RecognitionTask& task) {
  return {task.observation.begin(), task.observation.end()};
}

TEST(RecognitionRequest, DefaultsAndGivenValuesReachTheRequest) {
  const RecognitionRequest plain = ReadRecognitionRequest(Held());
  // By default the worker count is the usable cores, capped at kMostThreads, and no memory limit
  // is set.
  EXPECT_EQ(plain.estimation.workers, std::min(UsableCores(), kMostThreads));
  EXPECT_EQ(plain.estimation.memoryLimit, std::nullopt);
  EXPECT_EQ(plain.fragments, std::nullopt);
  EXPECT_EQ(plain.scale, std::nullopt);
  EXPECT_EQ(plain.alphabet, std::nullopt);
  EXPECT_FALSE(plain.bounds.T_min || plain.bounds.T_max || plain.bounds.A_plus ||
               plain.bounds.B_minus);

  const RecognitionRequest full = ReadRecognitionRequest(Held([](GivenRecognition& g) {
    g.alphabet = Letters{{1, 2, 3}, {-1, -2, -3}};
    g.tmin = 4;
    g.tmax = 9;
    // firstStartMax and lastStartMin arrive as the bounds A_plus and B_minus.
    g.firstStartMax = 2;
    g.lastStartMin = 7;
    g.count = "known";
    g.fragments = 3;
    g.scale = 0.5;
    g.threads = 3;
    // Sizes use powers of 1024, so "1M" is 1 << 20 = 1048576 bytes.
    g.memoryLimit = std::string("1M");
  }));
  EXPECT_EQ(full.bounds.T_min, 4);
  EXPECT_EQ(full.bounds.T_max, 9);
  EXPECT_EQ(full.bounds.A_plus, 2);
  EXPECT_EQ(full.bounds.B_minus, 7);
  EXPECT_EQ(full.fragments, 3);
  EXPECT_EQ(full.scale, 0.5);
  EXPECT_EQ(full.estimation.workers, 3);
  EXPECT_EQ(full.estimation.memoryLimit, Int64{1} << 20);
  EXPECT_TRUE(full.alphabet);

  // A count given as unknown takes no fragments.
  const RecognitionRequest unknown =
      ReadRecognitionRequest(Held([](GivenRecognition& g) { g.count = "unknown"; }));
  EXPECT_EQ(unknown.fragments, std::nullopt);
}

TEST(RecognitionRequest, EachRuleRefusesItsFieldWithTheRuleBroken) {
  using H = RefusalHead;
  // Each case breaks one rule of an otherwise accepted request. Index is empty throughout because
  // no case names a word.
  const struct {
    const char* name;
    Change change;
    ExpectedRefusal expected;
  } cases[] = {
      {"no such count",
       [](GivenRecognition& g) { g.count = "maybe"; },
       {Field::kCount, H::kNameAndValue, std::nullopt, "maybe",
        "\"maybe\" is neither known nor unknown"}},
      {"count known without fragments",
       [](GivenRecognition& g) { g.count = "known"; },
       {Field::kCount, H::kNameAndValue, std::nullopt, "known",
        "give the number of fragments with fragments M"}},
      {"fragments with the count unknown",
       [](GivenRecognition& g) {
         g.count = "unknown";
         g.fragments = 3;
       },
       {Field::kFragments, H::kNameAndValue, std::nullopt, "3",
        "the number of fragments is for count known"}},
      {"fragments without a count",
       [](GivenRecognition& g) { g.fragments = 3; },
       {Field::kFragments, H::kNameAndValue, std::nullopt, "3",
        "the number of fragments is for count known"}},
      {"fragments beyond 32 bits",
       [](GivenRecognition& g) {
         g.count = "known";
         // 1 << 31 = 2147483648 is one past the 32-bit maximum 2147483647.
         g.fragments = Int64{1} << 31;
       },
       {Field::kFragments, H::kNameAndValue, std::nullopt, "2147483648",
        "2147483648 is beyond the 32-bit range"}},
      {"scale 0",
       [](GivenRecognition& g) { g.scale = 0.0; },
       {Field::kScale, H::kNameAndValue, std::nullopt, "0",
        "the scale must be a number greater than 0"}},
      {"negative scale",
       [](GivenRecognition& g) { g.scale = -2.5; },
       {Field::kScale, H::kNameAndValue, std::nullopt, "-2.5",
        "the scale must be a number greater than 0"}},
      {"scale NaN",
       [](GivenRecognition& g) { g.scale = std::numeric_limits<double>::quiet_NaN(); },
       {Field::kScale, H::kNameAndValue, std::nullopt, "nan",
        "the scale must be a number greater than 0"}},
      {"infinite scale",
       [](GivenRecognition& g) { g.scale = std::numeric_limits<double>::infinity(); },
       {Field::kScale, H::kNameAndValue, std::nullopt, "inf",
        "the scale must be a number greater than 0"}},
      {"no dictionary",
       [](GivenRecognition& g) { g.words.reset(); },
       {Field::kWords, H::kNone, std::nullopt, "",
        "no dictionary: give its words with words L1,L2,... (repeated) or dictionary FILE"}},
      {"no words",
       [](GivenRecognition& g) { g.words = Words{}; },
       {Field::kWords, H::kName, std::nullopt, "", "no dictionary: give at least one word"}},
      {"own letters without tmax",
       [](GivenRecognition& g) {
         // Given letters need both tmin and tmax, and a missing one is reported against the
         // alphabet, not tmax.
         g.alphabet = Letters{{1, 2}};
         g.tmin = 3;
       },
       {Field::kAlphabet, H::kName, std::nullopt, "",
        "give the distances between fragment starts, tmin and tmax, for these letters (the "
        "program's 40 and 135 suit its own letters of 20 samples)"}},
      {"tmin beyond 32 bits",
       [](GivenRecognition& g) { g.tmin = Int64{1} << 31; },
       {Field::kTMin, H::kNameAndValue, std::nullopt, "2147483648",
        "2147483648 is beyond the 32-bit range"}},
      {"last start min beyond 32 bits",
       [](GivenRecognition& g) { g.lastStartMin = -(Int64{1} << 32); },
       {Field::kLastStartMin, H::kNameAndValue, std::nullopt, "-4294967296",
        "-4294967296 is beyond the 32-bit range"}},
      {"no threads",
       [](GivenRecognition& g) { g.threads = 0; },
       {Field::kThreads, H::kNameAndValue, std::nullopt, "0", "give 1..1024"}},
      {"no size",
       [](GivenRecognition& g) { g.memoryLimit = std::string("lots"); },
       {Field::kMemoryLimit, H::kNameAndValue, std::nullopt, "lots",
        "expected a size such as 512M or 8G (bytes, or K, M, G, T: powers of 1024)"}},
      // In order: the count before the scale, the dictionary before the threads.
      {"count before scale",
       [](GivenRecognition& g) {
         // Both the scale and the count break a rule here, but the count is checked first, so its
         // refusal is the one raised.
         g.scale = 0.0;
         g.count = "known";
       },
       {Field::kCount, H::kNameAndValue, std::nullopt, "known",
        "give the number of fragments with fragments M"}},
      {"dictionary before threads",
       [](GivenRecognition& g) {
         // The missing dictionary is reported although the thread count is also invalid.
         g.threads = 0;
         g.words.reset();
       },
       {Field::kWords, H::kNone, std::nullopt, "",
        "no dictionary: give its words with words L1,L2,... (repeated) or dictionary FILE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefusal(RefusalOf([&] { ReadRecognitionRequest(Held(c.change)); }), c.expected);
  }
}

TEST(RecognitionInput, FilesAreReadIntoTheTask) {
  TempFolder folder;
  const std::string letters = folder / "letters.csv";
  const std::string words = folder / "words.txt";
  const std::string observation = folder / "signal.csv";
  // Lines starting with # are skipped, and commas, semicolons and spaces all separate samples. The
  // words file also has an empty line, which is skipped.
  Write(letters, "# two letters\n1,2,3\n-1;-2;-3\n");
  Write(words, "1,2\n\n# the second\n2\n");
  Write(observation, "5 6\n7,8\n");

  GivenRecognition given;
  given.observation = observation;
  given.alphabet = letters;
  given.words = words;
  given.tmin = 4;
  given.tmax = 9;
  // firstStartMax and lastStartMin reach the task's bounds as A_plus = 1 and B_minus = 7.
  given.firstStartMax = 1;
  given.lastStartMin = 7;
  given.count = "known";
  given.fragments = 2;
  given.threads = 1;
  // 2K is 2 × 1024 = 2048 bytes.
  given.memoryLimit = std::string("2K");
  const RecognitionInput input = InputOf(given);
  const RecognitionTask& task = input.task;
  EXPECT_EQ(task.letters, (Letters{{1, 2, 3}, {-1, -2, -3}}));
  EXPECT_EQ(task.words, (Letters{{1, 2}, {2}}));
  EXPECT_EQ(Viewed(task), (std::vector<int>{5, 6, 7, 8}));
  // A file's samples are owned by the input, and the task's span points into them.
  EXPECT_EQ(task.observation.data(), input.samples.data());
  EXPECT_EQ(task.bounds.T_min, 4);
  EXPECT_EQ(task.bounds.T_max, 9);
  EXPECT_EQ(task.bounds.A_plus, 1);
  EXPECT_EQ(task.bounds.B_minus, 7);
  EXPECT_EQ(task.fragments, 2);
  EXPECT_EQ(task.estimation.workers, 1);
  EXPECT_EQ(task.estimation.memoryLimit, 2048);
  EXPECT_EQ(input.source.observation, observation);
  EXPECT_EQ(input.source.alphabet, letters);
  // The scale defaults to 1.0 when none is given.
  EXPECT_EQ(input.source.scale, 1.0);
}

// Halves (exact in binary) are rounded away from zero.
TEST(RecognitionInput, ScaleMultipliesTheSamplesOfEveryFile) {
  // With scale 4: 0.5 → 2, -0.625 → -2.5 → -3, 0.25 → 1, 1.75 → 7. In the signal, 0.375 → 1.5 → 2,
  // -0.625 → -3 and 1 → 4.
  TempFolder folder;
  Write(folder / "letters.csv", "0.5,-0.625\n0.25,1.75\n");
  Write(folder / "signal.csv", "0.375\n-0.625\n1\n");
  GivenRecognition given;
  given.observation = folder / "signal.csv";
  given.alphabet = folder / "letters.csv";
  given.words = Words{{2, 1}};
  given.tmin = 3;
  given.tmax = 5;
  given.scale = 4;
  const RecognitionInput input = InputOf(given);
  EXPECT_EQ(input.task.letters, (Letters{{2, -3}, {1, 7}}));
  EXPECT_EQ(Viewed(input.task), (std::vector<int>{2, -3, 4}));
  EXPECT_EQ(input.source.scale, 4);
}

TEST(RecognitionInput, WordsAreCheckedAgainstTheLettersGiven) {
  TempFolder folder;
  // The second word uses letter 3, beyond the two letters given.
  Write(folder / "words.txt", "1,2\n2,3\n");
  const Letters twoLetters = {{1, 2}, {3, 4}};
  const auto withLetters = [&](WordsSource words) {
    return Held([&](GivenRecognition& g) {
      g.alphabet = twoLetters;
      g.tmin = 3;
      g.tmax = 4;
      g.words = std::move(words);
    });
  };
  // A held word list is refused on the words field with the zero-based word index 1 and that
  // word's text.
  ExpectRefusal(InputRefusal(withLetters(Words{{1, 2}, {2, 3}})),
                {Field::kWords, RefusalHead::kNameAndValue, 1, "2,3", "letter 3 is outside 1..2"});
  ExpectRefusal(
      InputRefusal(withLetters(folder / "words.txt")),
      {Field::kDictionary, RefusalHead::kNone, std::nullopt, "",
       folder / "words.txt" + ":2: letter 3 of word 2 is outside 1..2, the alphabet's letters"});

  // The letters a face holds are named as such; the program's own 21 take letter 21.
  const RecognitionInput held = InputOf(withLetters(Words{{2, 1}}));
  EXPECT_EQ(held.task.letters, twoLetters);
  EXPECT_EQ(held.source.alphabet, "array");
  // Without given letters the task holds none (nullopt), and word indices are checked against the
  // program's 21 letters.
  const RecognitionInput own = InputOf(Held([](GivenRecognition& g) { g.words = Words{{21}}; }));
  EXPECT_EQ(own.task.letters, std::nullopt);
  EXPECT_EQ(own.source.alphabet, std::nullopt);
  EXPECT_EQ(own.task.words, (Letters{{21}}));
  // 22 is one past the program's 21 letters. Index 0 is the only word.
  ExpectRefusal(
      InputRefusal(Held([](GivenRecognition& g) {
        g.words = Words{{21, 22}};
      })),
      {Field::kWords, RefusalHead::kNameAndValue, 0, "21,22", "letter 22 is outside 1..21"});
}

// Letters a face holds obey the rules a file's letters do: some, not too many, long enough, all
// of one length.
TEST(RecognitionInput, HeldLettersAreCheckedAsAFilesAre) {
  // Every case uses word {1} and tmin 3 and tmax 4, so only the letters break a rule.
  const struct {
    const char* name;
    Letters letters;
    ExpectedRefusal expected;
  } cases[] = {
      {"none",
       {},
       {Field::kAlphabet, RefusalHead::kName, std::nullopt, "",
        "no letter: the alphabet is empty"}},
      {"too many",
       Letters(1000, {1, 2}),
       {Field::kAlphabet, RefusalHead::kName, std::nullopt, "",
        "1000 letters, more than the 999 an alphabet holds"}},
      {"one sample",
       {{1, 2}, {3}},
       {Field::kAlphabet, RefusalHead::kName, 1, "",
        "letter 2 has 1 sample; a letter has at least 2"}},
      {"lengths differ",
       {{1, 2, 3}, {4, 5}},
       {Field::kAlphabet, RefusalHead::kName, 1, "",
        "letter 2 has 2 samples, letter 1 has 3: the letters must all have one length"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefusal(InputRefusal(Held([&](GivenRecognition& g) {
                    g.alphabet = c.letters;
                    g.tmin = 3;
                    g.tmax = 4;
                    g.words = Words{{1}};
                  })),
                  c.expected);
  }
}

// The file-problem cases share the missing and fractional files, and each refusal starts with the
// file's name or "standard input".
TEST(RecognitionInput, FileProblemsNameTheFile) {
  TempFolder folder;
  const std::string missing = folder / "missing.csv";
  const std::string fractional = folder / "fractional.csv";
  Write(fractional, "1\n  2.5\n");
  const std::string advice =
      ": give scale S to multiply every sample by S and round it to a whole number (e.g. scale "
      "1000)";
  using H = RefusalHead;
  const struct {
    const char* name;
    Change change;
    std::string standardInput;
    ExpectedRefusal expected;
  } cases[] = {
      {"missing observation",
       [&](GivenRecognition& g) { g.observation = missing; },
       "",
       {Field::kObservation, H::kNone, std::nullopt, "",
        missing + ": cannot be opened: No such file or directory"}},
      {"fractional observation",
       [&](GivenRecognition& g) { g.observation = fractional; },
       "",
       {Field::kObservation, H::kNone, std::nullopt, "",
        fractional + ":2:3: 2.5 has a fractional part" + advice}},
      {"fractional standard input",
       [](GivenRecognition& g) { g.observation = std::string("-"); },
       "4 0.25",
       {Field::kObservation, H::kNone, std::nullopt, "",
        "standard input:1:3: 0.25 has a fractional part" + advice}},
      {"empty standard input",
       [](GivenRecognition& g) { g.observation = std::string("-"); },
       "# nothing\n",
       {Field::kObservation, H::kNone, std::nullopt, "",
        "standard input: no sample: the observation is empty"}},
      {"missing letters",
       [&](GivenRecognition& g) {
         // Given letters still need tmin and tmax so that the request step passes and the file is
         // reached.
         g.alphabet = missing;
         g.tmin = 3;
         g.tmax = 4;
       },
       "",
       {Field::kAlphabet, H::kNone, std::nullopt, "",
        missing + ": cannot be opened: No such file or directory"}},
      {"fractional letters",
       [&](GivenRecognition& g) {
         g.alphabet = fractional;
         g.tmin = 3;
         g.tmax = 4;
       },
       "",
       {Field::kAlphabet, H::kNone, std::nullopt, "",
        fractional + ":2:3: 2.5 has a fractional part" + advice}},
      {"missing dictionary",
       [&](GivenRecognition& g) { g.words = missing; },
       "",
       {Field::kDictionary, H::kNone, std::nullopt, "",
        missing + ": cannot be opened: No such file or directory"}},
  };
  // Each case passes its own standard input, which only the "-" cases read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefusal(InputRefusal(Held(c.change), c.standardInput), c.expected);
  }
}

TEST(RecognitionInput, DashReadsTheStreamGivenAsStandardInput) {
  const RecognitionInput input =
      InputOf(Held([](GivenRecognition& g) { g.observation = std::string("-"); }), "9\n-9 4\n");
  EXPECT_EQ(Viewed(input.task), (std::vector<int>{9, -9, 4}));
  EXPECT_EQ(input.task.observation.data(), input.samples.data());
  EXPECT_EQ(input.source.observation, "standard input");
  // ObservationName names the source without reading it: "-" becomes "standard input", a path
  // stays as given, and a span becomes "array".
  EXPECT_EQ(ObservationName(std::string("-")), "standard input");
  EXPECT_EQ(ObservationName(std::string("a.csv")), "a.csv");
  EXPECT_EQ(ObservationName(std::span<const int>(kSamples)), "array");
}

TEST(RecognitionInput, HeldObservationIsViewedNotCopied) {
  // A held observation is viewed in place, so the input owns no samples of its own.
  const RecognitionInput input = InputOf(Held());
  EXPECT_EQ(input.task.observation.data(), kSamples.data());
  EXPECT_EQ(input.task.observation.size(), kSamples.size());
  EXPECT_TRUE(input.samples.empty());
  EXPECT_EQ(input.source.observation, "array");
  EXPECT_EQ(input.source.scale, 1.0);
}

TEST(RecognitionInput, HeldObservationHasSomeSamples) {
  // An empty span is refused at the input step, on the observation field.
  ExpectRefusal(
      InputRefusal(Held([](GivenRecognition& g) { g.observation = std::span<const int>(); })),
      {Field::kObservation, RefusalHead::kName, std::nullopt, "", "no samples; give at least one"});
}

TEST(RecognitionInput, MovedInputKeepsItsTaskViewingItsSamples) {
  TempFolder folder;
  // Read from a file, so the samples are owned by the input and the span must follow them when the
  // input moves.
  Write(folder / "signal.csv", "1 2 3 4 5 6 7\n");
  RecognitionInput read =
      InputOf(Held([&](GivenRecognition& g) { g.observation = folder / "signal.csv"; }));
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7};

  // After move construction the span must view the new object's samples.
  RecognitionInput moved(std::move(read));
  EXPECT_EQ(moved.task.observation.data(), moved.samples.data());
  EXPECT_EQ(Viewed(moved.task), expected);

  // The input is default-constructible, so move assignment into an empty input can be checked.
  RecognitionInput assigned;
  // After move assignment the span must view the destination's samples, and the source name must
  // move with them.
  assigned = std::move(moved);
  EXPECT_EQ(assigned.task.observation.data(), assigned.samples.data());
  EXPECT_EQ(Viewed(assigned.task), expected);
  EXPECT_EQ(assigned.source.observation, folder / "signal.csv");
}

}  // namespace
}  // namespace tesselo
