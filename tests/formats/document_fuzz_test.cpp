// The documents' readers fed truncated and mutated texts: each is refused with a FormatError or
// read, and nothing else happens (the sanitizer build runs this too).
#include "support/document_fuzz.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/run_document.h"
#include "formats/sample_documents.h"
#include "formats/segmentation_document.h"
#include "formats/shard_document.h"
#include "formats/shard_plan.h"
#include "formats/study_document.h"
#include "support/segmentation_records.h"

namespace tesselo::formats {
namespace {

// A FormatError is the expected refusal and is swallowed here; any other exception escapes into
// the test and fails it. Parsing sits inside the try, so a text too broken to parse must also fail
// with a FormatError.
void ReadsOrRefuses(const std::string& text, const std::function<void(const Json&)>& read) {
  try {
    read(ParseDocument(text));
  } catch (const FormatError&) {
  }
}

// The untouched text must read first, so that the variants' refusals are not all just the refusal
// of a broken original; each variant is then fed to ReadsOrRefuses.
void Fuzz(const std::string& valid, const std::function<void(const Json&)>& read) {
  ASSERT_NO_THROW(read(ParseDocument(valid)));
  test_support::FeedTruncatedAndMutated(
      valid, [&](const std::string& text) { ReadsOrRefuses(text, read); }, 13, 2000, 23);
}

TEST(DocumentReaders, SurviveTruncatedAndMutatedRuns) {
  for (const std::string& valid :
       {test_support::RunText(CountMode::kKnown), test_support::OwnLettersRunText()})
    Fuzz(valid, [](const Json& d) { ReadRunDocument(d); });
}

TEST(DocumentReaders, SurviveTruncatedAndMutatedRecognitions) {
  for (const std::string& valid :
       {test_support::ProgramLettersRecognitionText(), test_support::OwnLettersRecognitionText()})
    Fuzz(valid, [](const Json& d) { ReadRecognitionDocument(d); });
}

// What is read is written again, odd values and all.
TEST(DocumentReaders, SurviveTruncatedAndMutatedSegmentations) {
  // The reader's result is written again, so whatever the reader lets through must also be
  // something the writer can take without failing.
  for (const SegmentationRecord& valid :
       {test_support::ProgramLettersSegmentation(), test_support::OwnLettersSegmentation()})
    Fuzz(SegmentationDocumentText(valid),
         [](const Json& d) { SegmentationDocumentText(ReadSegmentationDocument(d)); });
}

TEST(DocumentReaders, SurviveTruncatedAndMutatedStudiesAndShards) {
  for (const std::string& valid : {test_support::StudyText(), test_support::OwnLettersStudyText()})
    Fuzz(valid, [](const Json& d) { ReadStudyDocument(d); });
  // Shard results and shard plans have one sample text each, fuzzed like the studies.
  Fuzz(test_support::ShardText(), [](const Json& d) { ReadShardDocument(d); });
  Fuzz(test_support::ShardPlanText(), [](const Json& d) { ReadShardPlan(d); });
}

}  // namespace
}  // namespace tesselo::formats
