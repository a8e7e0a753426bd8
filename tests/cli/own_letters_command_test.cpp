/*
 * Tests runs and studies of tesselo-experiment on letters read from a file with --alphabet. A
 * fixture writes the same three letters, in volts and in millivolts, to a folder of the test's
 * own. Study builds a study of the volt letters scaled by 1000, on fixed bounds, seed, trials and
 * count modes. The cases check that output does not depend on --jobs and that the letters, scale
 * and levels appear in JSON, CSV and text. They also check that volts with a scale match
 * millivolts, that shards merge into the whole study, and that trial rows run again alone. A
 * parameterised set of refused command lines must leave the output file untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/bad_input.h"
#include "cli/invoke.h"
#include "formats/number_text.h"
#include "support/segmentation_records.h"
#include "support/study_comparison.h"
#include "support/temp_files.h"

// Runs and studies of a researcher's own letters: read from a file, in volts with --scale or in
// whole samples, with bounds of their own.
namespace tesselo::cli {
namespace {

using nlohmann::json;
using test_support::BadCase;
using test_support::Invoke;
using test_support::ProgramLetters;
using test_support::Result;
using test_support::Slurp;
using test_support::TempFolder;
using test_support::Write;

// Three letters of six samples in volts. The last sample, -0.0625 V, is -62.5 mV: --scale 1000
// rounds it away from zero.
const char kVolts[] =
    "0.1 0.2 0.3 0.2 0.1 0\n"
    "-0.05 -0.1 0.4 0.1 0 0.05\n"
    "0.3 0.3 0 -0.3 -0.3 -0.0625\n";

// The same letters in whole millivolts, as --scale 1000 makes them.
const char kMillivolts[] =
    "100 200 300 200 100 0\n"
    "-50 -100 400 100 0 50\n"
    "300 300 0 -300 -300 -63\n";

// The letters as one JSON array in the millivolts both files become. The volt file's last sample,
// -0.0625 × 1000 = -62.5, rounds away from zero to -63.
const json kMillivoltLetters = json::parse(
    "[[100, 200, 300, 200, 100, 0], [-50, -100, 400, 100, 0, 50], [300, 300, 0, -300, -300, "
    "-63]]");

// A dictionary of the three letters, the bounds of a 60-sample sequence, and the study's
// trials, count modes and seed; the letters, their scale and the noise levels are the tests'.
const std::vector<std::string> kWordsAndBounds = {
    "--word", "1,2,3",    "--word",   "2,3",    "--word",  "3,1",          "--pattern",
    "1",      "--length", "60",       "--tmin", "8",       "--tmax",       "25",
    "--seed", "7",        "--trials", "4",      "--count", "known,unknown"};

// args is a copy, so neither input vector changes; more is appended after it.
std::vector<std::string> Joined(std::vector<std::string> args,
                                const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Splits a CSV text into rows, skipping empty lines and lines that start with #, which carry the
// study's definition as comments.
std::vector<std::vector<std::string>> CsvRows(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(formats::CommaSeparated(line));
  return rows;
}

// The letters' files in a folder of the test's own.
class OwnLettersCommand : public testing::Test {
 protected:
  // Both letter files are written before each test body runs, into the fixture's own folder.
  OwnLettersCommand() {
    Write(volts_, kVolts);
    Write(millivolts_, kMillivolts);
  }

  // The study of the volt letters read with --scale 1000, at 0.25 V and 0.5 V of noise.
  std::vector<std::string> Study(const std::vector<std::string>& more = {}) const {
    // The noise levels 0.25 and 0.5 are in volts and become 250 and 500 once scaled.
    // kWordsAndBounds supplies the words, the 60-sample bounds, 4 trials, both count modes and
    // seed 7.
    return Joined(
        Joined({"--alphabet", volts_, "--scale", "1000", "--noise", "0.25,0.5"}, kWordsAndBounds),
        more);
  }

  // Declared before the two paths, so the folder exists when their initializers join file names
  // onto it.
  TempFolder folder_;
  const std::string volts_ = folder_ / "volts.txt";
  const std::string millivolts_ = folder_ / "millivolts.txt";
};

// For text, JSON and CSV, a study run with two jobs must print exactly what one job prints.
TEST_F(OwnLettersCommand, StudyOutputIsTheSameForOneAndTwoJobs) {
  for (const std::vector<std::string>& format :
       {std::vector<std::string>{}, {"--json"}, {"--csv"}}) {
    const Result one = Invoke(Study(Joined(format, {"--jobs", "1"})));
    ASSERT_EQ(one.status, kCompleted) << one.error;
    const Result two = Invoke(Study(Joined(format, {"--jobs", "2"})));
    ASSERT_EQ(two.status, kCompleted) << two.error;
    EXPECT_EQ(two.out, one.out) << (format.empty() ? "text" : format[0]);
  }
}

// The letters as read, the bounds they were given and the fractional levels travel with the
// study in each of its outputs.
TEST_F(OwnLettersCommand, TheDefinitionCarriesTheLetters) {
  const Result r = Invoke(Study({"--json"}));
  ASSERT_EQ(r.status, kCompleted) << r.error;
  const json study = json::parse(r.out);
  // q = 6 is the letters' sample count, and B = N - q = 54. M_max = floor((54 - 0) / 8) + 1 = 6 +
  // 1 = 7, the formula the --custom refusal states.
  json expected = json::parse(R"({"program": "tesselo-experiment", "version": "1.0",
      "parameters": {"N": 60, "q": 6, "T_min": 8, "T_max": 25, "M_min": 2, "M_max": 7,
      "A_minus": 0, "A_plus": 19, "B_minus": 35, "B": 54},
      "counts": ["known", "unknown"], "noiseLevels": [0.25, 0.5], "trials": 4,
      "words": [[1, 2, 3], [2, 3], [3, 1]], "pattern": 1})");
  // The alphabet entry records the path as given, the scale, and the letters after scaling.
  expected["alphabet"] = {{"source", volts_}, {"scale", 1000}, {"letters", kMillivoltLetters}};
  EXPECT_EQ(study["study"], expected);
  // Two levels times two count modes give four rows. They are ordered by level, then by count in
  // the order given, so row 3 is 0.5 unknown.
  ASSERT_EQ(study["rows"].size(), 4u);
  for (const auto& [row, level, count] :
       {std::tuple{0, 0.25, "known"}, {1, 0.25, "unknown"}, {3, 0.5, "unknown"}}) {
    EXPECT_EQ(study["rows"][row]["noiseLevel"], level);
    EXPECT_EQ(study["rows"][row]["count"], count);
  }

  const std::string named = "alphabet: " + volts_ + ", 3 letters of 6 samples, scale 1000";
  const Result csv = Invoke(Study({"--csv"}));
  ASSERT_EQ(csv.status, kCompleted) << csv.error;
  std::vector<std::string> comments;
  std::istringstream lines(csv.out);
  // Only the leading "# " lines are collected; the loop stops at the first line of another kind.
  for (std::string line; std::getline(lines, line) && line.starts_with("# ");)
    comments.push_back(line);
  for (const std::string& entry :
       {"# " + named, std::string("# noiseLevels: 0.25 0.5"), std::string("# N: 60"),
        std::string("# q: 6"), std::string("# A_plus: 19"), std::string("# B_minus: 35")})
    EXPECT_NE(std::find(comments.begin(), comments.end(), entry), comments.end()) << entry;
  // The alphabet's comment must be the last line of the header.
  EXPECT_EQ(comments.back(), "# " + named);

  const Result text = Invoke(Study());
  ASSERT_EQ(text.status, kCompleted) << text.error;
  for (const std::string& fact : {named + "\n", std::string("noise levels: 0.25, 0.5\n"),
                                  std::string("parameters: N = 60, q = 6, T_min = 8")})
    EXPECT_NE(text.out.find(fact), std::string::npos) << fact;

  // A run's document holds the letters at its top, and its text names them.
  const std::vector<std::string> run = {"--alphabet", volts_, "--scale", "1000", "--word", "1,2,3",
                                        "--length",   "60",   "--tmin",  "8",    "--tmax", "25",
                                        "--noise",    "0.5",  "--seed",  "3"};
  // A run's document has the same alphabet entry as the study, and its fractional level is kept as
  // 0.5.
  const Result runJson = Invoke(Joined(run, {"--json"}));
  ASSERT_EQ(runJson.status, kCompleted) << runJson.error;
  EXPECT_EQ(json::parse(runJson.out)["alphabet"], expected["alphabet"]);
  EXPECT_EQ(json::parse(runJson.out)["noiseLevel"], 0.5);
  const Result runText = Invoke(run);
  EXPECT_NE(runText.out.find(named + "\n"), std::string::npos) << runText.out;
}

// The volt letters read with --scale 1000 at 0.25 V of noise are the millivolt letters at 250
// samples: only the levels as written and the letters' source and scale tell them apart.
TEST_F(OwnLettersCommand, VoltsReadWithAScaleAreTheirMillivolts) {
  const Result volts = Invoke(Study({"--json"}));
  ASSERT_EQ(volts.status, kCompleted) << volts.error;
  // The same study on the millivolt file, without --scale, at levels 250 and 500.
  const Result millivolts = Invoke(Joined(
      Joined({"--alphabet", millivolts_, "--noise", "250,500"}, kWordsAndBounds), {"--json"}));
  ASSERT_EQ(millivolts.status, kCompleted) << millivolts.error;
  const json inVolts = json::parse(volts.out);
  json asVolts = json::parse(millivolts.out);
  // The millivolt study records its own file and scale 1. After its source, scale, levels and each
  // row's level are rewritten, the two documents must be equal.
  EXPECT_EQ(asVolts["study"]["alphabet"],
            (json{{"source", millivolts_}, {"scale", 1}, {"letters", kMillivoltLetters}}));
  asVolts["study"]["alphabet"]["source"] = volts_;
  asVolts["study"]["alphabet"]["scale"] = 1000;
  EXPECT_EQ(asVolts["study"]["noiseLevels"], json::parse("[250, 500]"));
  asVolts["study"]["noiseLevels"] = {0.25, 0.5};
  // 250 / 1000.0 = 0.25 and 500 / 1000.0 = 0.5 are exact in double, so the whole-document equality
  // can hold.
  for (json& row : asVolts["rows"]) row["noiseLevel"] = row["noiseLevel"].get<int>() / 1000.0;
  EXPECT_EQ(asVolts, inVolts);
  // Not every trial is recognised, so the rows compared tell the levels apart.
  EXPECT_LT(inVolts["rows"][3]["rate"].get<double>(), 1);

  // A run likewise.
  const std::vector<std::string> run = {
      "--word", "1,2,3",  "--word", "3,1",    "--pattern", "2",       "--length", "60",    "--tmin",
      "8",      "--tmax", "25",     "--seed", "11",        "--count", "unknown",  "--json"};
  // The single run is compared the same way: a level of 0.5 V with scale 1000 against 500 in the
  // millivolt file.
  const Result runVolts =
      Invoke(Joined({"--alphabet", volts_, "--scale", "1000", "--noise", "0.5"}, run));
  const Result runMillivolts = Invoke(Joined({"--alphabet", millivolts_, "--noise", "500"}, run));
  ASSERT_EQ(runVolts.status, kCompleted) << runVolts.error;
  ASSERT_EQ(runMillivolts.status, kCompleted) << runMillivolts.error;
  json runAsVolts = json::parse(runMillivolts.out);
  runAsVolts["noiseLevel"] = 0.5;
  runAsVolts["alphabet"]["source"] = volts_;
  runAsVolts["alphabet"]["scale"] = 1000;
  EXPECT_EQ(runAsVolts, json::parse(runVolts.out));
}

// The program's 21 letters given as one's own, with the bounds of its 200-sample preset (by
// hand or from the length), give the program's study and run: the documents differ only in
// the letters they record.
TEST_F(OwnLettersCommand, TheProgramsLettersAsOnesOwnGiveTheProgramsStudyAndRun) {
  // Each letter is written as one line, samples separated by single spaces. The file therefore
  // holds whole samples and reads back with scale 1.
  const std::vector<std::vector<int>> letters = ProgramLetters();
  std::string file;
  for (const std::vector<int>& letter : letters) {
    for (std::size_t i = 0; i < letter.size(); ++i)
      file += (i ? " " : "") + std::to_string(letter[i]);
    file += "\n";
  }
  const std::string own = folder_ / "program.txt";
  Write(own, file);

  const std::vector<std::string> study = {
      "--word", "5,18,21", "--word", "3,11,16",  "--word", "3,16",    "--pattern",
      "2",      "--noise", "0,60",   "--trials", "3",      "--count", "known,unknown",
      "--seed", "41",      "--json"};
  const std::vector<std::string> run = {"--word", "5,18,21",   "--word", "3,11,16", "--word",
                                        "3,16",   "--pattern", "2",      "--noise", "60",
                                        "--seed", "12345",     "--json"};
  // The reference study and run use the program's built-in letters with the default 200 preset.
  const Result programStudy = Invoke(study);
  const Result programRun = Invoke(run);
  ASSERT_EQ(programStudy.status, kCompleted) << programStudy.error;
  ASSERT_EQ(programRun.status, kCompleted) << programRun.error;

  // The 200 preset's bounds are given two ways: the five --custom values, and --length 200 --tmin
  // 40 --tmax 135. Both must lead to the same documents.
  for (const std::vector<std::string>& bounds :
       {std::vector<std::string>{"--custom", "115,65,180,40,135"},
        {"--length", "200", "--tmin", "40", "--tmax", "135"}}) {
    SCOPED_TRACE(bounds[0]);
    const std::vector<std::string> ownLetters = Joined({"--alphabet", own}, bounds);
    const Result ownStudy = Invoke(Joined(ownLetters, study));
    ASSERT_EQ(ownStudy.status, kCompleted) << ownStudy.error;
    json document = json::parse(ownStudy.out);
    EXPECT_EQ(document["study"]["alphabet"],
              (json{{"source", own}, {"scale", 1}, {"letters", letters}}));
    // Once the alphabet entry is erased, the study must equal the program's own, so the recorded
    // letters are the only difference.
    document["study"].erase("alphabet");
    EXPECT_EQ(document, json::parse(programStudy.out));

    const Result ownRun = Invoke(Joined(ownLetters, run));
    ASSERT_EQ(ownRun.status, kCompleted) << ownRun.error;
    document = json::parse(ownRun.out);
    EXPECT_EQ(document["alphabet"]["letters"], json(letters));
    // The run is compared the same way, by removing its top-level alphabet entry.
    document.erase("alphabet");
    EXPECT_EQ(document, json::parse(programRun.out));
  }
}

TEST_F(OwnLettersCommand, MergedShardsGiveTheWholeStudy) {
  const Result whole = Invoke(Study({"--json"}));
  ASSERT_EQ(whole.status, kCompleted) << whole.error;
  const json wholeStudy = json::parse(whole.out);
  // The whole study's trials table, used below to check the table rebuilt by merge.
  const std::string wholeTrials = folder_ / "whole-trials.csv";
  ASSERT_EQ(Invoke(Study({"--trials-csv", wholeTrials})).status, kCompleted);

  // The study has 8 trials: at most 8 shards.
  for (const int count : {1, 3, 8}) {
    SCOPED_TRACE(std::to_string(count) + " shards");
    TempFolder shards;
    std::vector<std::string> files;
    // Shards are run from the last index down and listed in that order, so merge must not depend
    // on the order of its files.
    for (int index = count - 1; index >= 0; --index) {
      files.push_back(shards / ("shard-" + std::to_string(index) + ".json"));
      // Each shard keeps its trials and writes its document to a file with -o, leaving standard
      // output empty. Its study definition must equal the whole study's.
      const Result shard =
          Invoke(Study({"--shard", std::to_string(index) + "/" + std::to_string(count),
                        "--keep-trials", "--json", "-o", files.back()}));
      ASSERT_EQ(shard.status, kCompleted) << shard.error;
      EXPECT_EQ(shard.out, "");
      EXPECT_EQ(json::parse(Slurp(files.back()))["study"], wholeStudy["study"]);
    }
    const std::string trials = shards / "trials.csv";
    // merge reads the shard files and writes both the merged study and a trials table. That table
    // must equal the whole study's byte for byte.
    const Result merged = Invoke(Joined({"merge", "--json", "--trials-csv", trials}, files));
    ASSERT_EQ(merged.status, kCompleted) << merged.error;
    const json mergedStudy = json::parse(merged.out);
    // An empty list of differences means the merged study matches the whole one.
    EXPECT_EQ(test_support::StudyDifferences(mergedStudy, wholeStudy), std::vector<std::string>{});
    EXPECT_EQ(mergedStudy["study"]["alphabet"]["letters"], kMillivoltLetters);
    EXPECT_EQ(Slurp(trials), Slurp(wholeTrials));
  }

  // A shard of the same study of other letters is another study's.
  TempFolder shards;
  // Only the third letter differs from the volt file, so a shard drawn with it belongs to another
  // study.
  Write(shards / "other.txt", "0.1 0.2 0.3 0.2 0.1 0\n-0.05 -0.1 0.4 0.1 0 0.05\n0 0 0 0 0 1\n");
  ASSERT_EQ(Invoke(Study({"--shard", "0/2", "-o", shards / "0.json"})).status, kCompleted);
  std::vector<std::string> other = Study({"--shard", "1/2", "-o", shards / "1.json"});
  // other[1] is the value after --alphabet in Study's arguments. Replacing it swaps the letters'
  // file and keeps every other option the same.
  other[1] = shards / "other.txt";
  ASSERT_EQ(Invoke(other).status, kCompleted);
  const Result mixed = Invoke({"merge", "--json", shards / "0.json", shards / "1.json"});
  EXPECT_EQ(mixed.status, kBadCommandLine);
  EXPECT_EQ(mixed.out, "");
  // merge names the second file and the first, and names "alphabet" as the key that differs.
  EXPECT_EQ(mixed.error, shards / "1.json" + ": a shard of another study than " +
                             shards / "0.json" + " (its \"alphabet\" differs)\n");
}

// The trials' table: the same for one and two jobs, and each row's seed runs its trial again
// alone with the same letters.
TEST_F(OwnLettersCommand, TrialsTableIsTheSameForOneAndTwoJobsAndEachRowRunsAgain) {
  const std::string one = folder_ / "one.csv";
  const std::string two = folder_ / "two.csv";
  // The two runs differ only in --jobs; --quiet and the trials table are the same for both.
  ASSERT_EQ(Invoke(Study({"--quiet", "--jobs", "1", "--trials-csv", one})).status, kCompleted);
  ASSERT_EQ(Invoke(Study({"--quiet", "--jobs", "2", "--trials-csv", two})).status, kCompleted);
  const std::string table = Slurp(one);
  EXPECT_EQ(Slurp(two), table);
  EXPECT_NE(table.find("# alphabet: " + volts_ + ", 3 letters of 6 samples, scale 1000\n"),
            std::string::npos);
  const std::vector<std::vector<std::string>> rows = CsvRows(table);
  // A header row plus 4 trials × 2 levels for each of the 2 count modes gives 1 + 16 = 17 rows.
  // Row 1 is the first at 0.25, and row 16 the last at 0.5.
  ASSERT_EQ(rows.size(), 1 + 8 * 2u);
  ASSERT_EQ(rows[0][1], "noiseLevel");
  EXPECT_EQ(rows[1][1], "0.25");
  EXPECT_EQ(rows[16][1], "0.5");

  // The row is used by column: 0 trial, 1 noise level, 2 count mode, 4 found word, 6 estimated
  // count, 11 seed. A run given that row's level, count and seed must find the same word and
  // count.
  for (const std::size_t r : {2u, 7u, 12u}) {
    const std::vector<std::string>& row = rows[r];
    SCOPED_TRACE("trial " + row[0] + ", count " + row[2]);
    const Result alone =
        Invoke({"--alphabet", volts_,   "--scale", "1000",      "--word",  "1,2,3",    "--word",
                "2,3",        "--word", "3,1",     "--pattern", "1",       "--length", "60",
                "--tmin",     "8",      "--tmax",  "25",        "--noise", row[1],     "--count",
                row[2],       "--seed", row[11],   "--json"});
    ASSERT_EQ(alone.status, kCompleted) << alone.error;
    const json run = json::parse(alone.out);
    EXPECT_EQ(std::to_string(run["foundWord"].get<int>()), row[4]);
    EXPECT_EQ(std::to_string(run["estimation"]["count"].get<int>()), row[6]);
  }
}

// A study's document gives the letters it records, with their scale: a trial of the study runs
// again from the document alone, to the same run as from the letters' file.
TEST_F(OwnLettersCommand, AStudysDocumentGivesTheLettersItRecords) {
  // The study's JSON written to a file is then given to --alphabet. Its recorded letters and scale
  // 1000 stand in for the volts file and --scale.
  const std::string study = folder_ / "study.json";
  const Result written = Invoke(Study({"--json", "-o", study}));
  ASSERT_EQ(written.status, kCompleted) << written.error;
  const std::vector<std::string> run = {
      "--word", "1,2,3", "--word", "2,3", "--word",  "3,1", "--pattern", "1", "--length", "60",
      "--tmin", "8",     "--tmax", "25",  "--noise", "0.5", "--seed",    "3", "--json"};
  const Result fromFile = Invoke(Joined({"--alphabet", volts_, "--scale", "1000"}, run));
  const Result fromDocument = Invoke(Joined({"--alphabet", study}, run));
  ASSERT_EQ(fromFile.status, kCompleted) << fromFile.error;
  ASSERT_EQ(fromDocument.status, kCompleted) << fromDocument.error;
  EXPECT_EQ(fromDocument.out, fromFile.out);
}

class OwnLettersRefused : public testing::TestWithParam<BadCase> {};

// Every case gets a fresh folder holding each file any case names. These are the good letters, a
// file whose second letter has five samples after a comment, one with only a comment, a document
// without letters, and a document whose letters carry scale 1000.
TEST_P(OwnLettersRefused, SaysWhyAndWritesNothing) {
  TempFolder folder;
  Write(folder / "volts.txt", kVolts);
  Write(folder / "millivolts.txt", kMillivolts);
  Write(folder / "ragged.txt", "1 2 3 4 5 6\n# a comment\n1 2 3 4 5\n6 5 4 3 2 1\n");
  Write(folder / "empty.txt", "# no letter\n\n");
  Write(folder / "run.json", "{\"seed\": 1}");
  Write(folder / "letters.json",
        R"({"alphabet": {"source": "volts.txt", "scale": 1000, "letters": [[1, 2], [3, 4]]}})");
  // The helper appends -o FOLDER/out.txt. It expects the case's status (2 unless set), empty
  // output, the exact message, and the file still holding "kept".
  test_support::ExpectRefusedWithNothingWritten(folder, GetParam(),
                                                [](auto args) { return Invoke(args); });
}

const std::vector<std::string> kVoltLetters = {"--alphabet", "FOLDER/volts.txt", "--scale",
                                               "1000",       "--word",           "1,2,3"};
const std::vector<std::string> kBounds = {"--length", "60", "--tmin", "8", "--tmax", "25"};
// The same message for letters given with no bounds and for letters given with a preset.
const std::string kNoBounds =
    "--alphabet: give the series bounds for these letters, --custom or --length, --tmin and "
    "--tmax (the standard presets suit the program's own letters of 20 samples)";

// Each instance is named after its case. In BoundsTheChecksRefuse, T_min = 6 is not greater than q
// = 6, with B = 60 - 6 = 54. In NoiseBeyond32BitsOnceScaled, 2147484 × 1000 passes 2147483647, and
// the message shows that limit divided by the scale, 2147483.647.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnLettersRefused,
    testing::Values(
        BadCase{"WithoutBounds", kVoltLetters, kNoBounds},
        BadCase{"WithAPreset", Joined(kVoltLetters, {"--params", "200"}), kNoBounds},
        BadCase{"LengthWithoutTMax", Joined(kVoltLetters, {"--length", "60", "--tmin", "8"}),
                "--length: give --length, --tmin and --tmax together"},
        BadCase{"DistancesWithoutLength", Joined(kVoltLetters, {"--tmin", "8", "--tmax", "25"}),
                "--length: give --length, --tmin and --tmax together"},
        BadCase{"LengthAndCustom",
                Joined(Joined(kVoltLetters, kBounds), {"--custom", "19,35,54,8,25"}),
                "--length: --length excludes --params and --custom: give one kind of bounds"},
        BadCase{"BoundsTheChecksRefuse",
                Joined(kVoltLetters, {"--length", "60", "--tmin", "6", "--tmax", "25"}),
                "Параметры некорректны: значение TMin недопустимо\n"
                "--length: T_min = 6 must be greater than the fragment length q = 6 and at most "
                "B = 54"},
        BadCase{"FractionalNoiseWithoutScale",
                Joined(Joined({"--alphabet", "FOLDER/millivolts.txt", "--word", "1,2,3"}, kBounds),
                       {"--noise", "250,2.5", "--trials", "2"}),
                "--noise \"250,2.5\": level 2.5 is not whole: without --scale the levels are in "
                "sample units"},
        BadCase{"FractionalNoiseOfTheProgramsLetters",
                {"--word", "3,11,16", "--noise", "2.5"},
                "--noise \"2.5\": level 2.5 is not whole: without --scale the levels are in "
                "sample units"},
        BadCase{"NoiseBeyond32BitsOnceScaled",
                Joined(Joined(kVoltLetters, kBounds), {"--noise", "2147484"}),
                "--noise \"2147484\": level 2147484 is outside 0..2147483.647"},
        BadCase{"FractionalLettersWithoutScale",
                Joined({"--alphabet", "FOLDER/volts.txt", "--word", "1,2,3"}, kBounds),
                "FOLDER/volts.txt:1:1: 0.1 has a fractional part: give --scale S to multiply "
                "every sample by S and round it to a whole number (e.g. --scale 1000)"},
        BadCase{"RaggedLetters",
                Joined({"--alphabet", "FOLDER/ragged.txt", "--word", "1,2"}, kBounds),
                "FOLDER/ragged.txt:3: letter 2 has 5 samples, letter 1 has 6: the letters must "
                "all have one length"},
        BadCase{"NoLetters", Joined({"--alphabet", "FOLDER/empty.txt", "--word", "1"}, kBounds),
                "FOLDER/empty.txt: no letter: the alphabet is empty"},
        BadCase{"WordLetterBeyondTheLetters",
                Joined({"--alphabet", "FOLDER/millivolts.txt", "--word", "1,4"}, kBounds),
                "--word \"1,4\": letter 4 is outside 1..3"},
        BadCase{"ScaleWithoutLetters",
                {"--word", "3,11,16", "--noise", "0.06", "--scale", "1000"},
                "--scale: a scale is for letters of one's own, given with --alphabet; the "
                "program's letters and noise levels are in sample units"},
        BadCase{"ADocumentWithoutLetters",
                Joined({"--alphabet", "FOLDER/run.json", "--word", "1"}, kBounds),
                "--alphabet: FOLDER/run.json: the document records no letters of one's own (a "
                "run's or a study's document does when its letters were)"},
        BadCase{
            "AScaleBesideADocumentsLetters",
            Joined({"--alphabet", "FOLDER/letters.json", "--scale", "10", "--word", "1"}, kBounds),
            "--scale: the letters of a document carry their own scale, 1000: give no other"},
        BadCase{"ScaleZero",
                Joined({"--alphabet", "FOLDER/volts.txt", "--scale", "0", "--word", "1"}, kBounds),
                "--scale 0: the scale must be a number greater than 0"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tesselo::cli
