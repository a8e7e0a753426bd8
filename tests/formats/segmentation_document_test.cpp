// The segmentation's document read back as written, its refusals of what it never writes, and
// its table of fragments.
#include "formats/segmentation_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/json_document.h"
#include "formats/sample_documents.h"
#include "support/segmentation_records.h"
#include "version.h"

namespace tesselo::formats {
namespace {

using test_support::OwnLettersSegmentation;
using test_support::ProgramLettersSegmentation;

// Pairs a trace name with a function that builds a fresh record, so each round trip below starts
// from its own copy and a failure names the record it came from.
struct Fixture {
  const char* name;
  SegmentationRecord (*record)();
};

// The two records cover both sides of every optional value: the first has no alphabet file, no
// gain range and no pause, the second has all three, so the writer and reader are run through the
// null and the present branch alike.
const Fixture kFixtures[] = {
    {"the program's letters, the gain 1, no pause", ProgramLettersSegmentation},
    {"the researcher's letters, gains, a pause", OwnLettersSegmentation},
};

// Written, read and written again: the same bytes, and the same record but for the grammar's
// origins, which the document does not keep.
TEST(SegmentationDocument, ReadsBackAsWritten) {
  for (const Fixture& fixture : kFixtures) {
    // SCOPED_TRACE puts the fixture's name in front of every failure reported in this iteration.
    SCOPED_TRACE(fixture.name);
    const SegmentationRecord written = fixture.record();
    const std::string text = SegmentationDocumentText(written);
    const Json document = ParseDocument(text);
    ASSERT_TRUE(IsSegmentationDocument(document));
    const SegmentationRecord read = ReadSegmentationDocument(document);
    // Writing the read record again and getting the first text shows the reader loses nothing the
    // writer puts out; the field-by-field checks below name which part differs when it does.
    EXPECT_EQ(SegmentationDocumentText(read), text);

    // The source's fields are compared one by one rather than as a whole.
    EXPECT_EQ(read.source.observation, written.source.observation);
    EXPECT_EQ(read.source.alphabet, written.source.alphabet);
    EXPECT_EQ(read.source.grammar, written.source.grammar);
    EXPECT_EQ(read.source.scale, written.source.scale);
    EXPECT_EQ(read.source.gain, written.source.gain);
    EXPECT_EQ(read.letters, written.letters);
    EXPECT_EQ(read.grammar, written.grammar);
    EXPECT_EQ(read.observation, written.observation);
    const Segmentation& s = read.segmentation;
    EXPECT_EQ(s.bounds, written.segmentation.bounds);
    EXPECT_EQ(s.fragments, written.segmentation.fragments);
    EXPECT_EQ(s.series, written.segmentation.series);
    EXPECT_EQ(s.totalCost, written.segmentation.totalCost);
    EXPECT_EQ(s.residualSumOfSquares, written.segmentation.residualSumOfSquares);
    // The ratios are compared as two values, the fragments' ratio and the ratio over all samples,
    // which the document writes as "nsr" and "allNsr".
    EXPECT_EQ(s.ratios.fragments, written.segmentation.ratios.fragments);
    EXPECT_EQ(s.ratios.all, written.segmentation.ratios.all);
    EXPECT_EQ(s.estimate, written.segmentation.estimate);
  }
}

// The keys in order, whole numbers without a decimal point, fractions as they are, and what
// is not there as null.
TEST(SegmentationDocument, WritesWholeNumbersAsIntegers) {
  // The own-letters record has every optional value set, so every key appears with a value and
  // none as null.
  const Json own = ParseDocument(SegmentationDocumentText(OwnLettersSegmentation()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : own.items()) keys.push_back(key);
  // The expected keys are not alphabetical, so this passes only if the writer puts them in this
  // order and the parsed Json keeps the order it read.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"format", "version", "source", "bounds", "grammar",
                                      "alphabet", "observation", "fragments", "series", "totalCost",
                                      "residualSumOfSquares", "nsr", "allNsr", "estimate"}));
  EXPECT_EQ(own["format"], "tesselo-segmentation");
  EXPECT_EQ(own["version"], kVersion);
  // "high":2 is the gain 2 written without a decimal point, while 0.5 and 0.25 keep theirs.
  EXPECT_EQ(own["source"].dump(),
            R"({"observation":"trace.csv","alphabet":"shapes.csv","grammar":"rhythm.txt",)"
            R"("scale":0.5,"gain":{"low":0.5,"high":2,"step":0.25}})");
  // B is N - q = 32 - 6 = 26; the refusals below check that relation when reading.
  EXPECT_EQ(own["bounds"].dump(),
            R"({"N":32,"q":6,"T_min":8,"T_max":12,"A_plus":4,"B_minus":20,"B":26,"pause":30})");
  EXPECT_EQ(own["grammar"].dump(),
            R"({"start":[1],"end":[2],"transitions":[[1,1],[1,2,9,14],[2,1]]})");
  // The costs add up to the total cost: -10185 - 2598.75 - 6518.75 = -19302.5; the whole one is
  // written as an integer, the fractional ones as they are.
  EXPECT_EQ(own["fragments"].dump(),
            R"({"starts":[2,11,22],"letters":[1,1,2],"gains":[1.5,0.75,1.25],)"
            R"("costs":[-10185,-2598.75,-6518.75]})");
  // A series is a run of consecutive fragments of one letter, numbered from 1: fragments 1 and 2
  // are letter 1, fragment 3 is letter 2.
  EXPECT_EQ(own["series"].dump(),
            R"([{"letter":1,"first":1,"last":2},{"letter":2,"first":3,"last":3}])");
  EXPECT_EQ(own["totalCost"].dump(), "-19302.5");
  EXPECT_EQ(own["residualSumOfSquares"].dump(), "127.5");
  // The estimate is read at samples 2 and 11, the first two fragment starts; 15 is written as an
  // integer and 7.5 with its fraction.
  EXPECT_EQ(own["estimate"][2].dump() + " " + own["estimate"][11].dump(), "15 7.5");

  // The program's-letters record has no alphabet file, gain range or pause, so each is written as
  // null rather than left out.
  const Json program = ParseDocument(SegmentationDocumentText(ProgramLettersSegmentation()));
  EXPECT_TRUE(program["source"]["alphabet"].is_null());
  EXPECT_TRUE(program["source"]["gain"].is_null());
  EXPECT_TRUE(program["bounds"]["pause"].is_null());
  EXPECT_TRUE(program["alphabet"].is_null());
  // 441 is 21 × 21, a transition for every ordered pair of the program's 21 letters.
  EXPECT_EQ(program["grammar"]["transitions"].size(), 441u);
  EXPECT_EQ(program["fragments"]["gains"].dump(), "[1,1,1,1,1,1]");
  // With every gain 1 the costs come out whole and are written as integers.
  for (const Json& cost : program["fragments"]["costs"]) EXPECT_TRUE(cost.is_number_integer());
  EXPECT_TRUE(program["totalCost"].is_number_integer());
  // Letter 3 appears in two series because letter 11 comes between them: a series is a run, not
  // all fragments of one letter.
  EXPECT_EQ(program["series"].dump(),
            R"([{"letter":3,"first":1,"last":3},{"letter":11,"first":4,"last":4},)"
            R"({"letter":3,"first":5,"last":6}])");
}

// A transition with one distance of its own takes the segmentation's other, as the
// segmentation did; read back, it has both.
TEST(SegmentationDocument, CompletesATransitionsDistancesWithTheTasks) {
  SegmentationRecord record = OwnLettersSegmentation();
  // Entry 2 keeps only its own T_min of 9 and entry 3 only its own T_max of 11; the missing
  // distance is taken from the bounds, T_max 12 and T_min 8.
  record.grammar.transitions[1] = {1, 2, 9, std::nullopt, {}};
  record.grammar.transitions[2] = {2, 1, std::nullopt, 11, {}};
  const std::string text = SegmentationDocumentText(record);
  const Json document = ParseDocument(text);
  // Both transitions are written with four numbers: [1,2,9,nullopt] became [1,2,9,12] and
  // [2,1,nullopt,11] became [2,1,8,11].
  EXPECT_EQ(document["grammar"]["transitions"].dump(), "[[1,1],[1,2,9,12],[2,1,8,11]]");
  const SegmentationRecord read = ReadSegmentationDocument(document);
  EXPECT_EQ(read.grammar.transitions[1], (LetterTransition{1, 2, 9, 12, {}}));
  // Because the filled-in distances are written, reading and writing again gives the same text.
  EXPECT_EQ(SegmentationDocumentText(read), text);
}

// Only an object whose "format" is exactly this text counts: a longer format name, an object
// without "format", an array holding the same words and a number as format are all turned down.
TEST(SegmentationDocument, IsKnownByItsFormat) {
  EXPECT_TRUE(IsSegmentationDocument(ParseDocument(R"({"format": "tesselo-segmentation"})")));
  for (const char* other :
       {R"({"format": "tesselo-experiment shard plan"})", R"({"observable": []})",
        R"(["format", "tesselo-segmentation"])", R"({"format": 1})"})
    EXPECT_FALSE(IsSegmentationDocument(ParseDocument(other))) << other;
  // A recognition document written from the same letters is told apart by its format.
  EXPECT_FALSE(
      IsSegmentationDocument(ParseDocument(test_support::ProgramLettersRecognitionText())));
}

// Documents that the writer never writes: each refused with what is wrong, naming the key.
TEST(SegmentationDocument, RefusesWhatItNeverWrites) {
  // Each case takes a document the writer produced, changes one thing and expects the reader to
  // throw a FormatError with exactly this message.
  struct Case {
    const char* what;
    SegmentationRecord (*record)();
    std::function<void(Json&)> change;
    std::string message;
  };
  const auto own = OwnLettersSegmentation;
  const auto program = ProgramLettersSegmentation;
  // The own-letters document starts its fragments at 2, 11 and 22 with letters 1, 1, 2; its
  // grammar starts with letter 1, ends with 2, and allows 1→1, 1→2 at distances 9..14 and 2→1.
  const Case cases[] = {
      {"another format", own, [](Json& d) { d["format"] = "tesselo-segmentation 2"; },
       "not a segmentation (written by tesselo-recognize --grammar ... --json)"},
      {"no version", own, [](Json& d) { d.erase("version"); }, "\"version\" is missing"},
      {"no source", own, [](Json& d) { d.erase("source"); }, "\"source\" is missing"},
      {"a scale of 0", own, [](Json& d) { d["source"]["scale"] = 0; },
       "\"source\": \"scale\" is not greater than 0"},
      {"a grammar not named", own, [](Json& d) { d["source"]["grammar"] = nullptr; },
       "\"source\": \"grammar\" does not hold a text"},
      {"gains from high to low", own, [](Json& d) { d["source"]["gain"]["high"] = 0.25; },
       "\"source\": \"gain\": \"high\" 0.25 is below \"low\" 0.5"},
      {"a gain step of 0", own, [](Json& d) { d["source"]["gain"]["step"] = 0; },
       "\"source\": \"gain\": \"step\" is not greater than 0"},
      {"letters without their file", own, [](Json& d) { d["source"]["alphabet"] = nullptr; },
       "\"alphabet\": the letters are given exactly when their file is named"},
      {"a file without its letters", own, [](Json& d) { d["alphabet"] = nullptr; },
       "\"alphabet\": the letters are given exactly when their file is named"},
      {"letters of two lengths", own, [](Json& d) { d["alphabet"][1].erase(0); },
       "\"alphabet\": letter 2 has 5 samples, letter 1 has 6"},
      {"letters of one sample", own,
       [](Json& d) {
         // Two letters of one sample each are the same length, so the only rule they break is the
         // two-sample minimum.
         d["alphabet"] = {{1}, {2}};
       },
       "\"alphabet\": letter 1 has fewer than 2 samples"},
      {"no letters", own, [](Json& d) { d["alphabet"] = Json::array(); },
       "\"alphabet\" has no letter"},
      {"a thousand letters", own,
       [](Json& d) {
         // A thousand letters of two samples each break only the count, one over the 999 allowed.
         d["alphabet"] = std::vector<std::vector<int>>(1000, {1, 2});
       },
       "\"alphabet\" has 1000 letters, more than 999"},
      {"a start beyond the letters", own, [](Json& d) { d["grammar"]["start"] = {3}; },
       "\"grammar\": \"start\" names letter 3, not one of 1..2"},
      {"no end", own, [](Json& d) { d["grammar"]["end"] = Json::array(); },
       "\"grammar\": \"end\" names no letter"},
      {"a transition of three numbers", own,
       [](Json& d) {
         // Three numbers are neither [from, to] nor [from, to, T_min, T_max]; entries are counted
         // from 1, so index 1 is entry 2.
         d["grammar"]["transitions"][1] = {1, 2, 9};
       },
       "\"grammar\": \"transitions\": entry 2 is not [from, to] or [from, to, T_min, T_max]"},
      {"a transition from a letter of the program's", program,
       [](Json& d) { d["grammar"]["transitions"][0][0] = 22; },
       "\"grammar\": \"transitions\": entry 1 names letter 22, not one of 1..21"},
      {"a transition's distances decreasing", own,
       [](Json& d) {
         // The distances run from 14 down to 9, where the reader wants them increasing.
         d["grammar"]["transitions"][1] = {1, 2, 14, 9};
       },
       "\"grammar\": \"transitions\": entry 2 has the distances 14..9, not 1 or more and "
       "increasing"},
      {"a sample short", own, [](Json& d) { d["observation"].erase(0); },
       "\"bounds\": \"N\" is 32 where \"observation\" holds 31 samples"},
      {"a fractional sample", own, [](Json& d) { d["observation"][3] = 0.5; },
       "\"observation\" does not hold a list of whole numbers within 32 bits"},
      {"q not the letters' length", program, [](Json& d) { d["bounds"]["q"] = 19; },
       "\"bounds\": \"q\" is 19 where the letters have 20 samples"},
      {"B not N - q", own, [](Json& d) { d["bounds"]["B"] = 25; },
       "\"bounds\": \"B\" is 25, not N - q = 26"},
      {"T_max below T_min", own, [](Json& d) { d["bounds"]["T_max"] = 7; },
       "\"bounds\": \"T_max\" does not hold a whole number in 8..2147483647"},
      {"A_plus past B", own, [](Json& d) { d["bounds"]["A_plus"] = 27; },
       "\"bounds\": \"A_plus\" does not hold a whole number in 0..26"},
      {"a pause below T_max", own, [](Json& d) { d["bounds"]["pause"] = 11; },
       "\"bounds\": \"pause\" does not hold a whole number in 12..2147483647"},
      {"no fragment", own,
       [](Json& d) {
         // All four lists are emptied so that no length mismatch is found first; the refusal names
         // "starts", the list the others are counted against.
         for (const char* key : {"starts", "letters", "gains", "costs"})
           d["fragments"][key] = Json::array();
       },
       "\"fragments\": \"starts\" holds no fragment"},
      {"a letter short", own, [](Json& d) { d["fragments"]["letters"].erase(2); },
       "\"fragments\": \"letters\" holds 2 values for 3 fragments"},
      {"a cost too many", own, [](Json& d) { d["fragments"]["costs"].push_back(1); },
       "\"fragments\": \"costs\" holds 4 values for 3 fragments"},
      {"a cost of text", own, [](Json& d) { d["fragments"]["costs"][1] = "-2598.75"; },
       "\"fragments\": \"costs\" does not hold a list of finite numbers"},
      {"a first start past A_plus", own, [](Json& d) { d["fragments"]["starts"][0] = 5; },
       "\"fragments\": \"starts\": the first start 5 is outside 0..A_plus = 0..4"},
      {"overlapping fragments", own, [](Json& d) { d["fragments"]["starts"][1] = 7; },
       "\"fragments\": \"starts\": starts 2 and 7 overlap or are out of order"},
      {"starts out of order", own, [](Json& d) { d["fragments"]["starts"][2] = 10; },
       "\"fragments\": \"starts\": starts 11 and 10 overlap or are out of order"},
      {"a last start before B_minus", own, [](Json& d) { d["fragments"]["starts"][2] = 19; },
       "\"fragments\": \"starts\": the last start 19 is outside B_minus..B = 20..26"},
      {"a letter beyond the program's", program, [](Json& d) { d["fragments"]["letters"][3] = 22; },
       "\"fragments\": \"letters\": fragment 4 names letter 22, not one of 1..21"},
      {"a gain of 0", own, [](Json& d) { d["fragments"]["gains"][1] = 0; },
       "\"fragments\": \"gains\": fragment 2 has the gain 0, outside 0.5..2"},
      {"a gain without a range", program, [](Json& d) { d["fragments"]["gains"][5] = 1.5; },
       "\"fragments\": \"gains\": fragment 6 has the gain 1.5 where no gain range was given"},
      {"a first letter that may not begin", own,
       [](Json& d) {
         // The grammar starts only with letter 1, so a first fragment of letter 2 is refused.
         d["fragments"]["letters"] = {2, 1, 2};
       },
       "\"fragments\": \"letters\": the first fragment's letter 2 may not begin"},
      {"a letter that may not follow", own,
       [](Json& d) {
         // The grammar has no transition 2→2, so fragment 3 may not follow fragment 2.
         d["fragments"]["letters"] = {1, 2, 2};
       },
       "\"fragments\": \"letters\": letter 2 of fragment 3 may not follow letter 2"},
      {"a last letter that may not end", own,
       [](Json& d) {
         // The grammar ends only with letter 2, so a last fragment of letter 1 is refused.
         d["fragments"]["letters"] = {1, 1, 1};
       },
       "\"fragments\": \"letters\": the last fragment's letter 1 may not end"},
      {"a series missing", own, [](Json& d) { d["series"].erase(1); },
       "\"series\": the series end at fragment 2, not at the last, 3"},
      {"series overlapping", own, [](Json& d) { d["series"][1]["first"] = 2; },
       "\"series\": series 2 holds fragments 2..3, not 3 on"},
      {"a series past the fragments", own, [](Json& d) { d["series"][1]["last"] = 4; },
       "\"series\": \"last\" does not hold a whole number in 1..3"},
      {"a series of another letter", program, [](Json& d) { d["series"][1]["letter"] = 3; },
       "\"series\": series 2 is of letter 3, its fragment 4 of letter 11"},
      {"series as an object", own, [](Json& d) { d["series"] = Json::object(); },
       "\"series\": not a list of series"},
      {"a negative residual", own, [](Json& d) { d["residualSumOfSquares"] = -1; },
       "\"residualSumOfSquares\" is negative"},
      {"a ratio of text", own, [](Json& d) { d["allNsr"] = "none"; },
       "\"allNsr\" does not hold a finite number"},
      {"a negative ratio", own, [](Json& d) { d["nsr"] = -0.5; }, "\"nsr\" is negative"},
      {"no total cost", own, [](Json& d) { d.erase("totalCost"); }, "\"totalCost\" is missing"},
      {"an estimate short", own, [](Json& d) { d["estimate"].erase(31); },
       "\"estimate\" holds 31 samples, not N = 32"},
  };
  // The ranges in the messages come from the document itself: T_max 7 is refused against T_min 8,
  // A_plus 27 against B 26, a pause of 11 against T_max 12, and a first start of 5 against A_plus
  // 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json document = ParseDocument(SegmentationDocumentText(c.record()));
    c.change(document);
    // A read that succeeds is a failure; any exception other than a FormatError leaves the loop
    // and fails the test too.
    try {
      ReadSegmentationDocument(document);
      ADD_FAILURE() << "read";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

// The settings come first as "# key: value" lines in the document's key order, the gain range as
// low:high:step; then a header and one row per fragment with its start, letter, gain and cost.
TEST(SegmentationCsv, HoldsTheSettingsThenOneRowAFragment) {
  // The ratios are written with as many digits as it takes to read the same double back.
  EXPECT_EQ(SegmentationCsvText(OwnLettersSegmentation()),
            "# format: tesselo-segmentation\n# version: " + std::string(kVersion) + "\n" +
                "# observation: trace.csv\n"
                "# alphabet: shapes.csv\n"
                "# grammar: rhythm.txt\n"
                "# scale: 0.5\n"
                "# gain: 0.5:2:0.25\n"
                "# N: 32\n"
                "# q: 6\n"
                "# T_min: 8\n"
                "# T_max: 12\n"
                "# A_plus: 4\n"
                "# B_minus: 20\n"
                "# B: 26\n"
                "# pause: 30\n"
                "# totalCost: -19302.5\n"
                "# residualSumOfSquares: 127.5\n"
                "# nsr: 0.003173770491803279\n"
                "# allNsr: 0.006688524590163935\n"
                "start,letter,gain,cost\n"
                "2,1,1.5,-10185\n"
                "11,1,0.75,-2598.75\n"
                "22,2,1.25,-6518.75\n");
}

// The program's letters, no gain range, no pause and ratios without a value: "none".
TEST(SegmentationCsv, SaysNoneForWhatIsNotThere) {
  // Starting from the own-letters record and clearing each optional value reaches every "none"
  // line in one text.
  SegmentationRecord record = OwnLettersSegmentation();
  record.source.alphabet.reset();
  record.source.gain.reset();
  record.segmentation.bounds.pause.reset();
  // Resetting the ratios to {} leaves both without a value, so both print as none.
  record.segmentation.ratios = {};
  // Each line is searched with the newlines around it, so only a whole line matches, not a value
  // that merely starts with "none".
  const std::string csv = SegmentationCsvText(record);
  for (const char* line : {"\n# alphabet: none\n", "\n# gain: none\n", "\n# pause: none\n",
                           "\n# nsr: none\n", "\n# allNsr: none\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace tesselo::formats
