// Every document read back as written: write, read, write again gives the same bytes; and the
// readers' refusals of what the writers never write.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/run_document.h"
#include "formats/sample_documents.h"
#include "formats/shard_document.h"
#include "formats/shard_plan.h"
#include "formats/study_document.h"

namespace tesselo::formats {
namespace {

// A document's text, and how its reader and writer take it back to text.
struct DocumentKind {
  // Shown by SCOPED_TRACE, so a failing comparison names the document.
  const char* name;
  std::function<std::string()> written;
  // Parses nothing itself: it takes the parsed text through the reader and back through the
  // writer, so the result can be compared with the text from written.
  std::function<std::string(const Json&)> readAndWritten;
};

// Runs and recognitions are read into a document whose Record() the writer takes, so the round
// trip passes through that record rather than the read document itself.
std::string RunAgain(const Json& document) {
  return RunDocumentText(ReadRunDocument(document).Record());
}

std::string RecognitionAgain(const Json& document) {
  return RecognitionDocumentText(ReadRecognitionDocument(document).Record());
}

// Every kind the tests cover, with both count modes for runs, and both the program's and the
// researcher's letters where a kind can hold either.
const DocumentKind kDocuments[] = {
    {"a run, count known", [] { return test_support::RunText(CountMode::kKnown); }, RunAgain},
    {"a run, count unknown", [] { return test_support::RunText(CountMode::kUnknown); }, RunAgain},
    {"a run of the researcher's letters", test_support::OwnLettersRunText, RunAgain},
    {"a recognition with the program's letters", test_support::ProgramLettersRecognitionText,
     RecognitionAgain},
    {"a recognition with the researcher's letters", test_support::OwnLettersRecognitionText,
     RecognitionAgain},
    {"a study", test_support::StudyText,
     [](const Json& document) { return StudyDocumentText(ReadStudyDocument(document)); }},
    {"a study of the researcher's letters", test_support::OwnLettersStudyText,
     [](const Json& document) { return StudyDocumentText(ReadStudyDocument(document)); }},
    {"a shard result", test_support::ShardText,
     [](const Json& document) { return ShardDocumentText(ReadShardDocument(document)); }},
    {"a shard plan", test_support::ShardPlanText,
     [](const Json& document) { return ShardPlanText(ReadShardPlan(document)); }},
};

TEST(Documents, ReadBackAsWritten) {
  for (const DocumentKind& kind : kDocuments) {
    SCOPED_TRACE(kind.name);
    const std::string text = kind.written();
    // Compared as bytes, so a field dropped, renamed, reordered or formatted differently on the
    // way back shows as a failure.
    EXPECT_EQ(kind.readAndWritten(ParseDocument(text)), text);
  }
}

// The documents hold what the round trip could lose: a word not placed, a count found only in
// the unknown mode, rows without a mean start error, a file name made valid UTF-8.
TEST(Documents, HoldWhatTheRoundTripCouldLose) {
  const Json run = ParseDocument(test_support::RunText(CountMode::kKnown));
  // Index 3 of the sample run's costs is null, the word that was not placed, so the round trip
  // above also carries a null cost.
  EXPECT_TRUE(run["costs"][3].is_null());
  EXPECT_EQ(run["count"], "known");
  const Json study = ParseDocument(test_support::StudyText());
  // Row 0 has no count found and row 1 has one, so both forms of countFound go through the round
  // trip above; row 4 has no mean start error.
  EXPECT_TRUE(study["rows"][0]["countFound"].is_null());
  EXPECT_TRUE(study["rows"][1]["countFound"].is_number());
  EXPECT_TRUE(study["rows"][4]["meanStartError"].is_null()) << study["rows"][4];
  // A study written before the start errors' spread still reads, without it.
  Json older = study;
  // Dropping the three spread keys from every row stands in for an older study; its mean start
  // error must read as before and its spread as absent.
  for (Json& row : older["rows"])
    for (const char* key : {"startErrorSd", "startErrorLow", "startErrorHigh"}) row.erase(key);
  const StudyDocument read = ReadStudyDocument(older);
  EXPECT_EQ(read.rows[1].meanStartError, ReadStudyDocument(study).rows[1].meanStartError);
  EXPECT_EQ(read.rows[1].startErrorSd, std::nullopt);
  // A shard result written before shards took their trials in blocks holds every K-th trial.
  Json shard = ParseDocument(test_support::ShardText());
  // Without its block the shard reads with a block of 1, which takes every K-th trial.
  shard["shard"].erase("block");
  EXPECT_EQ(ReadShardDocument(shard).shard.block, 1);
  const Json recognition = ParseDocument(test_support::ProgramLettersRecognitionText());
  // The sample's observation file name is held in the parsed text in its valid UTF-8 form.
  EXPECT_EQ(recognition["recognition"]["observation"], "obs\xEF\xBF\xBD.csv");
  // One's own letters come back with their scale, the noise levels in their units.
  const Json ownRun = ParseDocument(test_support::OwnLettersRunText());
  // The sample run of the program's letters holds no alphabet at all; only the researcher's
  // letters carry theirs, with its scale.
  EXPECT_FALSE(run.contains("alphabet"));
  EXPECT_EQ(ownRun["noiseLevel"], 0.03);
  const RunDocument readRun = ReadRunDocument(ownRun);
  // The letters come back in whole units of the scale: with scale 1000, the peaks of 250 in the
  // letter at index 4 are a quarter of it, and q matches that letter's 5 samples.
  EXPECT_EQ(readRun.model.alphabet->scale, 1000);
  EXPECT_EQ(readRun.model.alphabet->letters[4].samples, (std::vector<int>{0, 250, -250, 250, 0}));
  EXPECT_EQ(readRun.model.q, 5);
  const StudyDocument ownStudy =
      ReadStudyDocument(ParseDocument(test_support::OwnLettersStudyText()));
  // The noise levels stay in the letters' units, and the study's CSV names them and its alphabet
  // in its comment lines.
  EXPECT_EQ(ownStudy.definition.noiseLevels, (std::vector<double>{0.01, 0.25}));
  EXPECT_EQ(ownStudy.rows[1].noiseLevel, 0.25);
  EXPECT_EQ(ownStudy.definition.alphabet->source, "letters.txt");
  EXPECT_NE(StudyCsv(ownStudy).find("# noiseLevels: 0.01 0.25\n"), std::string::npos);
  EXPECT_NE(
      StudyCsv(ownStudy).find("# alphabet: letters.txt, 4 letters of 5 samples, scale 1000\n"),
      std::string::npos);
}

// Documents that no writer writes: each refused with what is wrong.
TEST(Documents, RefuseWhatTheWritersNeverWrite) {
  // Each case starts from a writer's text, makes one change, and names the exact message the
  // reader must refuse it with.
  struct Case {
    const char* what;
    std::function<std::string()> written;
    std::function<void(Json&)> change;
    std::function<void(const Json&)> read;
    std::string message;
  };
  // The readers' results are dropped: only whether and how they throw matters here.
  const auto readRun = [](const Json& d) { ReadRunDocument(d); };
  const auto readRecognition = [](const Json& d) { ReadRecognitionDocument(d); };
  const auto readShard = [](const Json& d) { ReadShardDocument(d); };
  const auto readStudy = [](const Json& d) { ReadStudyDocument(d); };
  const auto readPlan = [](const Json& d) { ReadShardPlan(d); };
  const auto knownRun = [] { return test_support::RunText(CountMode::kKnown); };
  // Messages number rows and trial rows from 1, so index 1 is row 2 and index 0 is trial row 1;
  // 4294967296 is one past the highest state the plan's message allows; the shard result read as a
  // plan needs no change at all.
  const Case cases[] = {
      {"a cost short", knownRun, [](Json& d) { d["costs"].erase(3); }, readRun,
       "\"costs\" does not hold one cost or null per word of the dictionary"},
      {"a cost beyond 64 bits", knownRun, [](Json& d) { d["costs"][3] = 9223372036854775807u; },
       readRun, "\"costs\" does not hold whole numbers within 64 bits, or null"},
      {"a count mode unheard of", knownRun, [](Json& d) { d["count"] = "guessed"; }, readRun,
       "count mode \"guessed\" is neither known nor unknown"},
      {"letters without their file", test_support::OwnLettersRecognitionText,
       [](Json& d) { d["recognition"]["alphabet"] = nullptr; }, readRecognition,
       "\"alphabet\": the letters are given exactly when their file is named"},
      {"a scale of 0", test_support::OwnLettersRecognitionText,
       [](Json& d) { d["recognition"]["scale"] = 0; }, readRecognition,
       "\"scale\" is not greater than 0"},
      {"a ranked word beyond the dictionary", test_support::ProgramLettersRecognitionText,
       [](Json& d) { d["ranking"][0]["word"] = 4; }, readRecognition,
       "\"word\" does not hold a whole number in 1..3"},
      {"more shards than trials", test_support::ShardText,
       [](Json& d) { d["shard"]["count"] = 13; }, readShard,
       "\"shard\": 13 shards, more than the 12 trials of the study"},
      {"a shard of other blocks than its rows", test_support::ShardText,
       [](Json& d) { d["shard"]["block"] = 2; }, readShard,
       "a row holds 1 trials where the shard has 2"},
      {"a trial of another shard", test_support::ShardText,
       [](Json& d) { d["trials"][0]["trial"] = 0; }, readShard, "trial 0 is not the shard's"},
      {"a trial row at another noise level", test_support::ShardText,
       [](Json& d) { d["trials"][0]["noiseLevel"] = 5; }, readShard,
       "trial row 1: \"noiseLevel\" is not the trial's, 0"},
      {"a plan with more shards than blocks", test_support::ShardPlanText,
       [](Json& d) { d["shards"] = 7; }, readPlan,
       "\"shard\": 7 shards, more than the 6 blocks of 2 trials of the study"},
      {"a plan a state short", test_support::ShardPlanText,
       [](Json& d) { d["blockStarts"].erase(5); }, readPlan,
       "\"blockStarts\" holds 5 states where the study has 6 blocks"},
      {"a state beyond 32 bits", test_support::ShardPlanText,
       [](Json& d) { d["blockStarts"][2] = 4294967296u; }, readPlan,
       "\"blockStarts\" does not hold a list of whole numbers from 0 to 4294967295"},
      {"a shard result for a plan", test_support::ShardText, [](Json&) {}, readPlan,
       "not a shard plan (written by tesselo-experiment --plan-shards K)"},
      {"a mean start error below its interval", test_support::StudyText,
       [](Json& d) {
         // Setting the low end one above the mean puts the mean below its interval while leaving
         // the high end as written.
         d["rows"][1]["startErrorLow"] = d["rows"][1]["meanStartError"].get<double>() + 1;
       },
       readStudy,
       "row 2: \"meanStartError\" lies outside its interval \"startErrorLow\"..\"startErrorHigh\""},
      {"half an interval", test_support::StudyText,
       [](Json& d) { d["rows"][1]["startErrorLow"] = nullptr; }, readStudy,
       "row 2: \"startErrorLow\" and \"startErrorHigh\" are numbers together, and only with a "
       "\"meanStartError\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json document = ParseDocument(c.written());
    c.change(document);
    // A read that returns is a failure; a FormatError must carry exactly the case's message, not
    // just contain it, and any other exception escapes and fails the test.
    try {
      c.read(document);
      ADD_FAILURE() << "read";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace tesselo::formats
