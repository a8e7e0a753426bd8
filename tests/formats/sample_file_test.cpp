/*
 * Tests reading whole numbers from text through `ReadSamples`, `ReadSampleLines`, the letter and
 * word readers, and `detail::ForEachSample`. Numbers are separated by commas, semicolons, blanks
 * and line ends, with whole-line comments, an optional byte-order mark and an optional scale. Most
 * checks run twice: through the public reader, and through `ForEachSample` with chunks of 1 to 8
 * bytes, so nearly every token crosses a chunk boundary and both paths must agree. `Refusal` turns
 * a caught `FormatError` into its message, marking the fractional kind. `FailingBuffer` makes a
 * stream that throws once its text is used up. The word-file tests check that written words and
 * the pattern line read back.
 */
#include "formats/sample_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "experiment/dictionary.h"
#include "formats/word_file.h"
#include "support/document_fuzz.h"

namespace tesselo::formats {
namespace {

using detail::ReadingBounds;

// Chunk sizes that put a chunk boundary inside nearly every token of a short text.
const std::size_t kSmallChunks[] = {1, 2, 3, 5, 8};

// Range refusals end with this text, after "is outside" or "times the scale S is outside".
const std::string kRangeText = "the 32-bit range -2147483648..2147483647";

// A fractional sample without a scale, as Refusal shows it.
const std::string kFractional = " has a fractional part [a scale would take it]";

// A default `SampleReading` reads without a scale.
std::vector<int> Samples(const std::string& text, const SampleReading& reading = {}) {
  std::istringstream in(text);
  return ReadSamples(in, "trace.csv", reading);
}

// The samples of `text` read in chunks of the given bounds.
std::vector<int> SamplesInChunks(const std::string& text, const SampleReading& reading,
                                 const ReadingBounds& bounds) {
  // The callback's first argument is ignored; only the sample values are collected.
  std::istringstream in(text);
  std::vector<int> samples;
  detail::ForEachSample(in, "trace.csv", reading, bounds,
                        [&](std::int64_t, int sample) { samples.push_back(sample); });
  return samples;
}

// Why the text is refused, or "read" when it is not; a fractional sample read without a scale
// is marked so, for the commands' hint of a scale.
std::string Refusal(const std::string& text, const SampleReading& reading = {},
                    const ReadingBounds& bounds = {}) {
  // Runs through the chunked path with default bounds, so the tables below are also checked
  // against `ForEachSample`.
  try {
    SamplesInChunks(text, reading, bounds);
  } catch (const FormatError& refusal) {
    // The suffix appears only for `kFractionalSample`, so the tables check which kind was thrown,
    // not only the message text.
    const bool fractional = refusal.kind == FormatError::Kind::kFractionalSample;
    return refusal.Message() + (fractional ? " [a scale would take it]" : "");
  }
  return "read";
}

using Lines = std::vector<std::pair<std::int64_t, std::vector<int>>>;

// Only lines holding numbers give an entry, each with the line number counted from 1.
Lines LinesOf(const std::string& text) {
  std::istringstream in(text);
  Lines lines;
  for (const SampleLine& line : ReadSampleLines(in, "alphabet.txt", {}))
    lines.emplace_back(line.line, line.values);
  return lines;
}

// A stream that holds `text` and then fails, as a file on a disk that cannot be read further.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    // The whole text is the get area from the start. Reads within it succeed, and the first read
    // past it calls underflow, which throws. An istream turns that throw into badbit unless its
    // exception mask asks for a rethrow.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("input/output error"); }

 private:
  std::string text_;
};

struct GoodCase {
  const char* what;
  std::string text;
  std::vector<int> samples;
};

// A comma is always a separator, so "1,5" is two numbers. Real forms are taken when their value is
// whole: "5." and ".5e1" give 5, and "-0" gives 0. A comment needs "#" as the first non-blank byte
// of its line.
const GoodCase kGoodCases[] = {
    {"one per line", "1\n2\n3\n", {1, 2, 3}},
    {"separators mixed and repeated", "1, 2;3\t4 ,,5;;\n\n6", {1, 2, 3, 4, 5, 6}},
    {"a CSV of one row with empty fields and a trailing comma", "1,,2,3,", {1, 2, 3}},
    {"a CSV of one column", "10\n-20\n30\n", {10, -20, 30}},
    {"Windows line ends", "1\r\n2\r\n\r\n3", {1, 2, 3}},
    {"comments, also indented, and blank lines",
     "# recorded 2024-05-01, 1 kHz\n\n  \t# gain 2.5\n4\n#5\n6 7\n",
     {4, 6, 7}},
    {"a byte-order mark",
     "\xEF\xBB\xBF"
     "8,9\n",
     {8, 9}},
    {"a byte-order mark before a comment", "\xEF\xBB\xBF# header\n5", {5}},
    {"signs and leading zeros", "+5 -5 -0 007 +007", {5, -5, 0, 7, 7}},
    {"real numbers that are whole",
     "3.0 1e3 -2.50e1 .5e1 5. 1E+2 +4.000",
     {3, 1000, -25, 5, 5, 100, 4}},
    {"the 32-bit extremes", "-2147483648 2147483647", {-2147483648, 2147483647}},
    {"the extremes written as real numbers",
     "-2.147483648e9;2147483647.0",
     {-2147483648, 2147483647}},
    {"a decimal comma splits into two numbers", "1,5", {1, 5}},
    {"an empty text", "", {}},
    {"only blanks", " \r\n\t\n", {}},
    {"only comments", "# a\n#b", {}},
    {"only a byte-order mark", "\xEF\xBB\xBF", {}},
};

TEST(SampleFile, ReadsGoodTexts) {
  for (const GoodCase& good : kGoodCases) EXPECT_EQ(Samples(good.text), good.samples) << good.what;
}

TEST(SampleFile, ReadsTheSameWhateverTheChunks) {
  // The second bound, `kMostSamples`, keeps the public limit, so only the chunk size differs from
  // `Samples`.
  for (const GoodCase& good : kGoodCases)
    for (const std::size_t chunk : kSmallChunks)
      EXPECT_EQ(SamplesInChunks(good.text, {}, {chunk, kMostSamples}), good.samples)
          << good.what << ", chunks of " << chunk;
}

TEST(SampleFile, ReadsLinesWithTheirNumbers) {
  EXPECT_EQ(LinesOf("# letter per line\n1,2\n\n3\r\n# 4\n4 5 6"),
            (Lines{{2, {1, 2}}, {4, {3}}, {6, {4, 5, 6}}}));
  EXPECT_EQ(LinesOf("\xEF\xBB\xBF"
                    "7;8;\n;;\n9"),
            (Lines{{1, {7, 8}}, {3, {9}}}));
  EXPECT_EQ(LinesOf("# nothing\n\n"), Lines{});
}

TEST(SampleFile, ScalesAndRoundsHalvesAwayFromZero) {
  // Halves round away from zero: 3 * 0.5 = 1.5 gives 2, -0.0625 * 1000 = -62.5 gives -63, and
  // 2.0004 * 1000 = 2000.4 gives 2000. 1e-999 scaled is 0 and is read, whereas without a scale it
  // is refused as fractional. 2147483647.4 at scale 1 rounds back into range.
  EXPECT_EQ(Samples("1 3 -1 -3 2 0", {0.5}), (std::vector<int>{1, 2, -1, -2, 1, 0}));
  EXPECT_EQ(Samples("1.5,-0.0625,2.0004,3,1e-999", {1000.0}),
            (std::vector<int>{1500, -63, 2000, 3000, 0}));
  EXPECT_EQ(Samples("2147483647.4 -2147483648.4", {1.0}),
            (std::vector<int>{2147483647, -2147483648}));
}

struct BadCase {
  std::string text;
  SampleReading reading;
  std::string message;
};

// Without a scale, any nonzero fraction is refused as fractional, even 1e-999. A number outside
// int is refused for its range, with "times the scale S" when a scale was given. -2147483648.5 at
// scale 1 rounds away from zero to -2147483649, which is out of range. Hex, nan, inf, a lone sign
// and a doubled sign are not numbers, and "#" after a number is a token, not a comment. 1001 zeros
// exceed the thousand-byte token limit.
const BadCase kBadCases[] = {
    {"1\n2\n1,2,3 abc", {}, R"(trace.csv:3:7: "abc" is not a number)"},
    {"1\n2\n1,2,3 1.5", {}, "trace.csv:3:7: 1.5" + kFractional},
    {"-0.25", {}, "trace.csv:1:1: -0.25" + kFractional},
    {"2147483647.5", {}, "trace.csv:1:1: 2147483647.5" + kFractional},
    {"1e-999", {}, "trace.csv:1:1: 1e-999" + kFractional},
    {"1e-99999999999999999999", {}, "trace.csv:1:1: 1e-99999999999999999999" + kFractional},
    {"3000000000", {}, "trace.csv:1:1: 3000000000 is outside " + kRangeText},
    {"2147483648", {}, "trace.csv:1:1: 2147483648 is outside " + kRangeText},
    {"-2147483649", {}, "trace.csv:1:1: -2147483649 is outside " + kRangeText},
    {"99999999999999999999", {}, "trace.csv:1:1: 99999999999999999999 is outside " + kRangeText},
    {"3e9", {}, "trace.csv:1:1: 3e9 is outside " + kRangeText},
    {"-1e999", {}, "trace.csv:1:1: -1e999 is outside " + kRangeText},
    {"0.001e400", {}, "trace.csv:1:1: 0.001e400 is outside " + kRangeText},
    {"1e+99999999999999999999",
     {},
     "trace.csv:1:1: 1e+99999999999999999999 is outside " + kRangeText},
    {"3e6", {1000.0}, "trace.csv:1:1: 3e6 times the scale 1000 is outside " + kRangeText},
    {"1 -2147483648.5",
     {1.0},
     "trace.csv:1:3: -2147483648.5 times the scale 1 is outside " + kRangeText},
    {"1e999", {0.001}, "trace.csv:1:1: 1e999 times the scale 0.001 is outside " + kRangeText},
    {"1 x", {1000.0}, R"(trace.csv:1:3: "x" is not a number)"},
    {"nan", {}, R"(trace.csv:1:1: "nan" is not a number)"},
    {"inf", {1000.0}, R"(trace.csv:1:1: "inf" is not a number)"},
    {"-infinity", {}, R"(trace.csv:1:1: "-infinity" is not a number)"},
    {"0x10", {}, R"(trace.csv:1:1: "0x10" is not a number)"},
    {"1e", {}, R"(trace.csv:1:1: "1e" is not a number)"},
    {"+", {}, R"(trace.csv:1:1: "+" is not a number)"},
    {"-", {1.0}, R"(trace.csv:1:1: "-" is not a number)"},
    {"+-5", {}, R"(trace.csv:1:1: "+-5" is not a number)"},
    {"++5", {1.0}, R"(trace.csv:1:1: "++5" is not a number)"},
    {"1.2.3", {}, R"(trace.csv:1:1: "1.2.3" is not a number)"},
    {"1 # a comment after a number", {}, R"(trace.csv:1:3: "#" is not a number)"},
    {"1\n,#2", {}, R"(trace.csv:2:2: "#2" is not a number)"},
    {"12#", {}, R"(trace.csv:1:1: "12#" is not a number)"},
    {"1\r\n2 x\r\n", {}, R"(trace.csv:2:3: "x" is not a number)"},
    {"\t\tx", {}, R"(trace.csv:1:3: "x" is not a number)"},
    {"\xEF\xBB\xBF"
     "1 x",
     {},
     R"(trace.csv:1:3: "x" is not a number)"},
    {"# 1\n\n  x", {}, R"(trace.csv:3:3: "x" is not a number)"},
    {"1\x01", {}, R"(trace.csv:1:1: "1\x01" is not a number)"},
    {std::string(50, 'a'),
     {},
     "trace.csv:1:1: \"" + std::string(40, 'a') + "...\" is not a number"},
    {std::string(39, 'a') + "\xC3\xA9" + "bcd",
     {},
     "trace.csv:1:1: \"" + std::string(39, 'a') + "...\" is not a number"},
    {std::string(1001, '0'),
     {},
     "trace.csv:1:1: \"" + std::string(40, '0') + "...\" is not a number"},
};

TEST(SampleFile, RefusesBadTextsSayingWhereAndWhy) {
  for (const BadCase& bad : kBadCases)
    EXPECT_EQ(Refusal(bad.text, bad.reading), bad.message) << bad.text;
}

TEST(SampleFile, RefusesTheSameWhateverTheChunks) {
  for (const BadCase& bad : kBadCases)
    for (const std::size_t chunk : kSmallChunks)
      EXPECT_EQ(Refusal(bad.text, bad.reading, {chunk, kMostSamples}), bad.message)
          << bad.text << ", chunks of " << chunk;
}

// The longest token taken is a thousand bytes, in one chunk or across many.
TEST(SampleFile, TakesATokenOfAThousandBytes) {
  // 999 zeros and a 7 make a token of exactly 1000 bytes.
  const std::string longest = std::string(999, '0') + "7";
  EXPECT_EQ(Samples(longest), std::vector<int>{7});
  EXPECT_EQ(SamplesInChunks(longest + " 8", {}, {3, kMostSamples}), (std::vector<int>{7, 8}));
}

// The public readers read a mebibyte at a time after the first three bytes (where a
// byte-order mark may be): these tokens cross the boundary at byte 3 + 2^20.
TEST(SampleFile, ReadsTokensAcrossTheChunkOfAMebibyte) {
  const std::string padding((1 << 20) + 1, ',');
  EXPECT_EQ(Samples(padding + "12345,6"), (std::vector<int>{12345, 6}));
  EXPECT_EQ(Refusal(padding + "12a45"), R"(trace.csv:1:1048578: "12a45" is not a number)");
  EXPECT_EQ(Refusal("1\n" + padding.substr(2) + "12a45"),
            R"(trace.csv:2:1048576: "12a45" is not a number)");
}

TEST(SampleFile, RefusesMoreNumbersThanTheMost) {
  // Chunks of 4 bytes and at most 3 numbers. The commented "# 4" is not counted, so the first text
  // reads exactly three numbers.
  const ReadingBounds three{4, 3};
  EXPECT_EQ(SamplesInChunks("1 2\n# 4\n3", {}, three), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Refusal("1 2 3 4", {}, three),
            "trace.csv: more than 3 numbers; a file holds at most 3 samples");
  // Refused as soon as the fourth number ends, before the stream fails further on.
  FailingBuffer failing("1 2 3 4 5 6");
  std::istream in(&failing);
  try {
    detail::ForEachSample(in, "trace.csv", {}, three, [](std::int64_t, int) {});
    FAIL() << "read";
  } catch (const FormatError& refusal) {
    EXPECT_EQ(refusal.Message(), "trace.csv: more than 3 numbers; a file holds at most 3 samples");
  }
}

TEST(SampleFile, RefusesAStreamThatCannotBeRead) {
  // underflow throws once "1 2 3" is consumed, so the refusal carries the file name with no line,
  // not the numbers read before it.
  FailingBuffer failing("1 2 3");
  std::istream in(&failing);
  try {
    ReadSamples(in, "trace.csv", {});
    FAIL() << "read";
  } catch (const FormatError& refusal) {
    EXPECT_EQ(refusal.Message(), "trace.csv: could not be read");
  }
}

// The word file written of a dictionary is read back to the same words, and its comment line
// gives the pattern back.
TEST(WordFile, WrittenWordsAndPatternAreReadBack) {
  // No pattern has been chosen yet, so no comment line is written.
  DicTable dictionary;
  for (const std::vector<int>& word : {std::vector<int>{5, 18, 21}, {3, 11, 16}, {3, 16}})
    dictionary.AddWord(word);
  EXPECT_EQ(WordFileText(dictionary), "5,18,21\n3,11,16\n3,16\n");
  dictionary.ChoosePattern(2);
  const std::string text = WordFileText(dictionary);
  // Choosing pattern 2 adds a first line, "# pattern: 2", before the words.
  EXPECT_EQ(text, "# pattern: 2\n5,18,21\n3,11,16\n3,16\n");
  std::istringstream in(text);
  EXPECT_EQ(ReadWords(in, "words.txt", 21),
            (std::vector<std::vector<int>>{{5, 18, 21}, {3, 11, 16}, {3, 16}}));
  EXPECT_EQ(NotedPattern(text), 2);
}

TEST(WordFile, NotedPatternTakesOnlyAWholeNumberLine) {
  // Only a line of "# pattern: " followed by a whole int counts. A space must follow the colon,
  // CRLF is allowed, and the line may follow the words. A later line is taken when an earlier one
  // has no number, and 99999999999 overflows int, giving nullopt.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1,2\n# pattern: 7\r\n", 7},    {"# pattern: 7x\n", std::nullopt},
      {"# pattern:7\n", std::nullopt}, {"# pattern: \n# pattern: 3", 3},
      {"1,2\n", std::nullopt},         {"# pattern: 99999999999\n", std::nullopt}};
  for (const auto& [text, pattern] : cases) EXPECT_EQ(NotedPattern(text), pattern) << text;
}

// Truncated and mutated files of samples (of letters, of words): each reader refuses them or reads
// them, and nothing else happens (the sanitizer build runs this too).
TEST(SampleFile, ReadersSurviveTruncatedAndMutatedFiles) {
  // Ten numbers, including both int extremes, a real form, a fraction and a byte-order mark.
  const std::string valid =
      "\xEF\xBB\xBF# recorded at 1 kHz\r\n12,-3;+4\r\n\r\n  # gain\n5.0 1e2 -2147483648\t7,\n"
      "2147483647 0.25e1,,9";
  const auto readsOrRefuses = [](const std::string& text) {
    // Each sample reader runs without a scale and at scale 1000.
    for (const SampleReading& reading : {SampleReading{}, SampleReading{1000.0}}) {
      try {
        std::istringstream in(text);
        ReadSampleLines(in, "trace.csv", reading);
      } catch (const FormatError&) {
      }
      try {
        // At most 8 numbers, fewer than the ten in the unmutated text, so the limit's refusal is
        // exercised too.
        SamplesInChunks(text, reading, {3, 8});
      } catch (const FormatError&) {
      }
      try {
        std::istringstream in(text);
        ReadLetters(in, "letters.csv", reading);
      } catch (const FormatError&) {
      }
    }
    try {
      std::istringstream in(text);
      ReadWords(in, "words.txt", 21);
    } catch (const FormatError&) {
    }
    // Returns an optional rather than throwing, so it runs outside any try block.
    NotedPattern(text);
  };
  // The byte string holds the separators, the comment sign, sign and exponent characters, the
  // byte-order mark's bytes and a letter.
  test_support::FeedTruncatedAndMutated(valid, readsOrRefuses, 1, 4000, 16,
                                        "0123456789#;,\n\r\t .+-eE\xEF\xBB\xBFx");
}

}  // namespace
}  // namespace tesselo::formats
