/*
 * Tests the grammar file reader and writer. `Read` hands a text to `ReadGrammar` under the name
 * "rhythm.txt", and each test compares the `Grammar` that comes back, or the `FormatError` message
 * that `Refusal` catches, with what it expects. Every start, end and transition carries an origin
 * "file:line". `WithoutOrigins` empties those origins, so a grammar written by `GrammarFileText`
 * and read back can be compared with one built by hand. The last test feeds truncated and mutated
 * copies of a valid file to the reader, which must either read each one or throw `FormatError`.
 */
#include "formats/grammar_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/document_fuzz.h"

namespace tesselo::formats {
namespace {

// The 32-bit extremes, used as TMIN..TMAX to show that the whole int range is read and written
// back.
constexpr int kLowest = std::numeric_limits<int>::min();
constexpr int kHighest = std::numeric_limits<int>::max();

// What a line of the wrong shape is refused with; the bad cases put it after the
// "file:line:column: " prefix.
const std::string kExpected =
    R"(expected "FROM -> TO" or "FROM -> TO TMIN..TMAX", "start L..." or "end L...")";
// Follows the echoed number in a range refusal, as in "2147483648" plus this text.
const std::string kRangeText = " is outside the 32-bit range -2147483648..2147483647";

// Every test uses the same file name, so each origin and each message begins with "rhythm.txt".
Grammar Read(const std::string& text) {
  std::istringstream in(text);
  return ReadGrammar(in, "rhythm.txt");
}

// Why the text is refused, as FormatError::Message() says it, or "read" when it is not.
std::string Refusal(const std::string& text) {
  // Only `FormatError` is caught; any other exception leaves this function and fails the test.
  try {
    Read(text);
  } catch (const FormatError& refusal) {
    return refusal.Message();
  }
  return "read";
}

// A bare "FROM -> TO" line reads with TMIN and TMAX both unset, so this overload leaves them as
// nullopt.
LetterTransition Transition(int from, int to, const RuleOrigin& origin) {
  return {from, to, std::nullopt, std::nullopt, origin};
}

LetterTransition Transition(int from, int to, int tMin, int tMax, const RuleOrigin& origin) {
  return {from, to, tMin, tMax, origin};
}

// Takes the grammar by value, so the caller's grammar keeps its origins; every letter and
// transition is emptied in place.
Grammar WithoutOrigins(Grammar grammar) {
  for (GrammarLetter& letter : grammar.starts) letter.origin.clear();
  for (GrammarLetter& letter : grammar.ends) letter.origin.clear();
  for (LetterTransition& transition : grammar.transitions) transition.origin.clear();
  return grammar;
}

TEST(GrammarFile, ReadsEveryRuleWithItsOrigin) {
  const std::string text =
      "\xEF\xBB\xBF# a rhythm with premature beats\r\n"
      "start 1\r\n"
      "\r\n"
      "end 1\t2   # either may end\r\n"
      "  1 -> 1\r\n"
      "1->2 60..140\r\n"
      "2 ->1# back to the rhythm\r\n"
      "start 3 # another start, after the others\n"
      "3-> 1 -5..2147483647\n"
      "   \t \n"
      "#";
  const Grammar expected{
      {{1, "rhythm.txt:2"}, {3, "rhythm.txt:8"}},
      {{1, "rhythm.txt:4"}, {2, "rhythm.txt:4"}},
      {Transition(1, 1, "rhythm.txt:5"), Transition(1, 2, 60, 140, "rhythm.txt:6"),
       Transition(2, 1, "rhythm.txt:7"), Transition(3, 1, -5, kHighest, "rhythm.txt:9")}};
  EXPECT_EQ(Read(text), expected);
}

TEST(GrammarFile, ReadsATransitionHoweverItsArrowIsSpaced) {
  // Blanks around the arrow may be absent or repeated, and leading or trailing tabs and spaces are
  // ignored.
  const char* const lines[] = {"4 -> 7 1..2", "4->7 1..2", "4 ->7\t1..2", "\t4->  7 1..2 "};
  for (const char* line : lines)
    EXPECT_EQ(Read(line).transitions, std::vector{Transition(4, 7, 1, 2, "rhythm.txt:1")}) << line;
}

// A file of only starts or only ends is read: whether a path leads from one to the other is
// the task's to say.
TEST(GrammarFile, ReadsAFileWithoutTransitions) {
  // 2147483647 is accepted as a letter number, so the upper end of the int range is open to
  // letters.
  const Grammar grammar = Read("end 5 2147483647");
  EXPECT_EQ(grammar.ends,
            (std::vector<GrammarLetter>{{5, "rhythm.txt:1"}, {kHighest, "rhythm.txt:1"}}));
  EXPECT_TRUE(grammar.starts.empty());
  EXPECT_TRUE(grammar.transitions.empty());
}

struct BadCase {
  std::string text;
  std::string message;
};

// Messages give "file:line:column", with the column in bytes from 1, counted after a byte-order
// mark: "1 -> x" puts x at column 6 with or without the mark. A lone "\r" is not a line end, so
// "2\r3" is one token, and control bytes are echoed as \x escapes. An echoed token is cut to 40
// bytes plus "...", or to 39 when byte 40 would split "é". "1...4" splits at the first "..",
// leaving TMAX ".4" at column 11. Letters must be at least 1, while TMIN may be negative. "Start
// 1" is refused for its shape: keywords match only in lower case.
const BadCase kBadCases[] = {
    {"", "rhythm.txt: the grammar has no rule"},
    {"# only a comment\n\n \t\r\n", "rhythm.txt: the grammar has no rule"},
    {"1 -> 2\n3x -> 1", R"(rhythm.txt:2:1: "3x" is not a letter number)"},
    {"1 -> 2\r\nstart 1 x\r\n", R"(rhythm.txt:2:9: "x" is not a letter number)"},
    {"1->x", R"(rhythm.txt:1:4: "x" is not a letter number)"},
    {"\xEF\xBB\xBF"
     "1 -> x",
     R"(rhythm.txt:1:6: "x" is not a letter number)"},
    {"+1 -> 2", R"(rhythm.txt:1:1: "+1" is not a letter number)"},
    {"1\x01 -> 2", R"(rhythm.txt:1:1: "1\x01" is not a letter number)"},
    {"1 -> 2\r3", R"(rhythm.txt:1:6: "2\x0d3" is not a letter number)"},
    {std::string(50, 'a') + " -> 1",
     "rhythm.txt:1:1: \"" + std::string(40, 'a') + "...\" is not a letter number"},
    {std::string(39, 'a') + "\xC3\xA9 -> 1",
     "rhythm.txt:1:1: \"" + std::string(39, 'a') + "...\" is not a letter number"},
    {"1 -> 2 1..4\n1 -> 1 -> 2", "rhythm.txt:2:11: " + kExpected},
    {"start 2 0", "rhythm.txt:1:9: letter 0: letter numbers count from 1"},
    {"1 -> -2", "rhythm.txt:1:6: letter -2: letter numbers count from 1"},
    {"end 2147483648", "rhythm.txt:1:5: 2147483648" + kRangeText},
    {"99999999999999999999 -> 1", "rhythm.txt:1:1: 99999999999999999999" + kRangeText},
    {"start", R"(rhythm.txt:1:1: "start" names no letter)"},
    {"  end # none", R"(rhythm.txt:1:3: "end" names no letter)"},
    {"1", "rhythm.txt:1:1: " + kExpected},
    {"1 2", "rhythm.txt:1:3: " + kExpected},
    {"1 ->", "rhythm.txt:1:3: " + kExpected},
    {"1 => 2", "rhythm.txt:1:3: " + kExpected},
    {"Start 1", "rhythm.txt:1:7: " + kExpected},
    {"1 -> 2 60..140 7", "rhythm.txt:1:16: " + kExpected},
    {"1 -> 2 60-140", R"(rhythm.txt:1:8: "60-140" is not of the form TMIN..TMAX)"},
    {"1 -> 2 ..140", R"(rhythm.txt:1:8: "..140" is not of the form TMIN..TMAX)"},
    {"1 -> 2 60..", R"(rhythm.txt:1:8: "60.." is not of the form TMIN..TMAX)"},
    {"1 -> 2 6x..140", R"(rhythm.txt:1:8: "6x" is not a whole number)"},
    {"1 -> 2 60..1x4", R"(rhythm.txt:1:12: "1x4" is not a whole number)"},
    {"1 -> 2 1...4", R"(rhythm.txt:1:11: ".4" is not a whole number)"},
    {"1 -> 2 60..3000000000", "rhythm.txt:1:12: 3000000000" + kRangeText},
    {"1 -> 2 -2147483649..1", "rhythm.txt:1:8: -2147483649" + kRangeText},
};

TEST(GrammarFile, RefusesBadFilesSayingWhereAndWhy) {
  // The case's text is streamed with a failure, so a failing case can be told apart from the
  // others in the table.
  for (const BadCase& bad : kBadCases) EXPECT_EQ(Refusal(bad.text), bad.message) << bad.text;
}

TEST(GrammarFile, RefusesMoreThanAMillionRules) {
  std::string letters;
  for (int i = 0; i < 999'999; ++i) letters += " 1";
  EXPECT_EQ(Read("1 -> 1\nstart" + letters).starts.size(), 999'999u);
  EXPECT_EQ(Refusal("1 -> 1\nend" + letters + "\n2 -> 2"),
            "rhythm.txt:3: more than 1000000 rules; a grammar holds at most 1000000");
}

TEST(GrammarFile, RefusesAStreamThatCannotBeRead) {
  std::istringstream in("1 -> 2\n");
  // badbit is set before any reading, so the refusal carries the file name but no line.
  in.setstate(std::ios::badbit);
  try {
    ReadGrammar(in, "rhythm.txt");
    FAIL() << "read";
  } catch (const FormatError& refusal) {
    EXPECT_EQ(refusal.Message(), "rhythm.txt: could not be read");
  }
}

TEST(GrammarFile, WrittenGrammarIsReadBack) {
  const Grammar grammar{{{1, "a"}, {3, "b"}},
                        {{2, "c"}},
                        {Transition(1, 1, "d"), Transition(1, 2, 60, 140, "e"),
                         Transition(3, 2, kLowest, kHighest, "f"), Transition(2, 1, "g")}};
  const std::string text = GrammarFileText(grammar);
  // Starts are written on one line and ends on one line, then the transitions in vector order. A
  // range appears only when the transition has one.
  EXPECT_EQ(text,
            "start 1 3\n"
            "end 2\n"
            "1 -> 1\n"
            "1 -> 2 60..140\n"
            "3 -> 2 -2147483648..2147483647\n"
            "2 -> 1\n");
  // The hand-built origins "a".."g" differ from the "rhythm.txt:n" origins read back, so both
  // sides drop them before comparing.
  EXPECT_EQ(WithoutOrigins(Read(text)), WithoutOrigins(grammar));
}

TEST(GrammarFile, WrittenTransitionsAloneAreReadBack) {
  const Grammar grammar{{}, {}, {Transition(2, 2, 5, 9, "")}};
  // With no starts or ends, no start or end line is written; the grammar's only origin is already
  // empty, so it is compared unchanged.
  EXPECT_EQ(GrammarFileText(grammar), "2 -> 2 5..9\n");
  EXPECT_EQ(WithoutOrigins(Read(GrammarFileText(grammar))), grammar);
}

// Truncated and mutated grammar files are each refused with a FormatError or read, and
// nothing else happens (the sanitizer build runs this too).
TEST(GrammarFile, ReaderSurvivesTruncatedAndMutatedFiles) {
  const std::string valid =
      "\xEF\xBB\xBF# premature beats\r\nstart 1 2\r\n\r\n  end 2 # last\n1 -> 1\n"
      "1->2 60..140\n\t2 ->1 -7..2147483647 # back\nstart 3\n3 -> 3 1..1\n";
  // Guards the fuzz seed itself: if the unmutated text were refused, the mutations would start
  // from a refusal.
  ASSERT_NO_THROW(Read(valid));
  // Only `FormatError` is swallowed, so any other exception escapes and fails the test.
  const auto readsOrRefuses = [](const std::string& text) {
    try {
      Read(text);
    } catch (const FormatError&) {
    }
  };
  // The byte string holds the grammar's own characters and keywords' letters, plus "+", a control
  // byte and the byte-order mark's bytes.
  test_support::FeedTruncatedAndMutated(valid, readsOrRefuses, 1, 4000, 31,
                                        "0123456789-.> \t\r\n#startend+\x01\xEF\xBB\xBF");
}

}  // namespace
}  // namespace tesselo::formats
