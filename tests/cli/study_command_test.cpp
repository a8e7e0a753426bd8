/*
 * Tests tesselo-experiment's study runs and its merge subcommand through test_support::Invoke,
 * checking status, standard output and error. One fixed study of three words, three noise levels,
 * six trials and both count modes is run whole, with several job counts, in shards merged back and
 * from shard plans; job counts and merge orders must give identical output, and merges the same
 * study. Other tests pin the JSON, CSV and text layouts, the per-trial table whose seeds rerun a
 * trial alone, the refusals of mismatched plans and shard files, output files written only whole
 * and on success, the progress line, and that a real process interrupted by SIGINT leaves no file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/common/progress_line.h"
#include "cli/experiment/study_report.h"
#include "cli/invoke.h"
#include "formats/number_text.h"
#include "support/document_fuzz.h"
#include "support/study_comparison.h"
#include "support/temp_files.h"

namespace tesselo::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::Invoke;
using test_support::Result;
using test_support::Slurp;
using test_support::TempFolder;
using test_support::Write;

// Three noise levels times six trials give the study's 18 trials; each runs in both count modes,
// so a whole study makes 36 runs and 6 rows, one per noise level and count mode.
const std::vector<std::string> kStudy = {
    "--word",  "5,18,21",  "--word",   "3,11,16", "--word",  "3,16",          "--pattern", "2",
    "--noise", "0,90,150", "--trials", "6",       "--count", "known,unknown", "--seed",    "41"};

// Copies the study's options and appends the given ones after them.
std::vector<std::string> Study(std::vector<std::string> more) {
  std::vector<std::string> args = kStudy;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The study with one option's value changed.
std::vector<std::string> StudyWith(const std::string& option, const std::string& value) {
  // The option must be one of kStudy's; the value after it is replaced, so the study differs from
  // kStudy in that one value only.
  std::vector<std::string> args = kStudy;
  *(std::find(args.begin(), args.end(), option) + 1) = value;
  return args;
}

// Two study results are the same study: the same definition, the counts identical and the
// means equal to within 1e-12 of their size (a merge adds the sums in another order).
void ExpectSameStudy(const json& merged, const json& whole) {
  // StudyDifferences lists how the two results differ; an empty list means the same study, and on
  // failure the printed list names each difference.
  EXPECT_EQ(test_support::StudyDifferences(merged, whole), std::vector<std::string>{});
}

// One, two and seven jobs must give byte-identical output in each of the three forms.
TEST(StudyCommand, OutputIsTheSameForEveryNumberOfJobs) {
  for (const char* format : {"--quiet", "--json", "--csv"}) {
    const Result one = Invoke(Study({format, "--jobs", "1"}));
    ASSERT_EQ(one.status, kCompleted) << one.error;
    for (const char* jobs : {"2", "7"})
      EXPECT_EQ(Invoke(Study({format, "--jobs", jobs})).out, one.out) << format << " " << jobs;
  }
}

TEST(StudyCommand, TheDefinitionTravelsWithTheResult) {
  const Result r = Invoke(Study({"--json"}));
  ASSERT_EQ(r.status, kCompleted) << r.error;
  // ordered_json keeps the document's key order, so the check below sees the top-level keys as the
  // command wrote them.
  const auto study = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& item : study.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"seed", "study", "rows"}));
  // Converting to json drops that order, so the definition is compared by content alone.
  EXPECT_EQ(json(study["study"]), json::parse(R"({"program": "tesselo-experiment",
      "version": "1.0", "parameters": {"N": 200, "q": 20, "T_min": 40, "T_max": 135, "M_min": 1,
      "M_max": 5, "A_minus": 0, "A_plus": 115, "B_minus": 65, "B": 180},
      "counts": ["known", "unknown"], "noiseLevels": [0, 90, 150], "trials": 6,
      "words": [[5, 18, 21], [3, 11, 16], [3, 16]], "pattern": 2})"));
  ASSERT_EQ(study["rows"].size(), 6u);
  // Rows go by noise level, then count mode: row 5 is noise 150 with count unknown and row 4 the
  // same level with count known, whose countFound is null.
  const json& noisy = study["rows"][5];
  EXPECT_EQ(noisy["noiseLevel"], 150);
  EXPECT_EQ(noisy["count"], "unknown");
  EXPECT_TRUE(noisy["countFound"].is_number_integer());
  EXPECT_TRUE(study["rows"][4]["countFound"].is_null());
  // The rate must lie within its interval rateLow..rateHigh.
  EXPECT_LE(noisy["rateLow"].get<double>(), noisy["rate"].get<double>());
  EXPECT_GE(noisy["rateHigh"].get<double>(), noisy["rate"].get<double>());

  // The CSV: the definition as comment lines, a header, then the JSON's rows field by field.
  const Result csv = Invoke(Study({"--csv"}));
  ASSERT_EQ(csv.status, kCompleted) << csv.error;
  std::istringstream lines(csv.out);
  std::string line;
  std::vector<std::string> comments;
  while (std::getline(lines, line) && line.starts_with("# ")) comments.push_back(line);
  for (const char* entry :
       {"# program: tesselo-experiment 1.0", "# seed: 41", "# N: 200", "# B_minus: 65",
        "# count: known unknown", "# noiseLevels: 0 90 150", "# trials: 6",
        "# words: 1: 5,18,21; 2: 3,11,16; 3: 3,16", "# pattern: 2"})
    EXPECT_NE(std::find(comments.begin(), comments.end(), entry), comments.end()) << entry;
  const std::string header = line;
  EXPECT_EQ(header,
            "noiseLevel,count,trials,recognized,rate,rateLow,rateHigh,countFound,layoutExact,"
            "meanStartError,startErrorRuns,meanNsr,meanAllNsr,startErrorSd,startErrorLow,"
            "startErrorHigh");
  // The CSV columns follow each JSON row's keys in order: a null is an empty field, a string is
  // copied as is, and a number must read back to exactly the JSON value, so the CSV may not round
  // numbers.
  for (const auto& row : study["rows"]) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    std::string field;
    for (const auto& [key, value] : row.items()) {
      std::getline(fields, field, ',');
      if (value.is_null())
        EXPECT_EQ(field, "") << key;
      else if (value.is_string())
        EXPECT_EQ(field, value.get<std::string>()) << key;
      else
        EXPECT_EQ(std::stod(field), value.get<double>()) << key;
    }
  }
  // Nothing may follow the last row.
  EXPECT_FALSE(std::getline(lines, line));

  const Result text = Invoke(Study({}));
  for (const char* fact :
       {"seed 41\n", "6 trials per noise level, count known and unknown",
        "parameters: N = 200, q = 20", "pattern word 2", "noise levels: 0, 90, 150"})
    EXPECT_NE(text.out.find(fact), std::string::npos) << fact;
  // Each row's start error with its interval, or a dash without one.
  std::istringstream rows(text.out.substr(text.out.find("noise level ")));
  std::getline(rows, line);
  EXPECT_NE(line.find("mean start error    its 95% interval    of runs"), std::string::npos);
  for (const json& row : study["rows"]) {
    ASSERT_TRUE(std::getline(rows, line));
    // Without startErrorLow the row shows a dash; otherwise the interval with four decimals, e.g.
    // 0.1234..0.5678. The surrounding spaces make it match a whole column, not part of a longer
    // number.
    char interval[64] = "-";
    if (!row["startErrorLow"].is_null())
      std::snprintf(interval, sizeof interval, "%.4f..%.4f", row["startErrorLow"].get<double>(),
                    row["startErrorHigh"].get<double>());
    EXPECT_NE(line.find(std::string(" ") + interval + " "), std::string::npos) << line;
  }
}

// The shards are made in reverse index order, so the merge cannot depend on the order the files
// were written; with --output a shard prints nothing.
TEST(StudyCommand, MergedShardsGiveTheWholeStudy) {
  const json whole = json::parse(Invoke(Study({"--json"})).out);
  // At most one shard per trial: 18 shards of one trial each.
  for (const int count : {1, 4, 18}) {
    TempFolder folder;
    std::vector<std::string> files;
    for (int index = count - 1; index >= 0; --index) {
      files.push_back(folder / ("shard-" + std::to_string(index) + ".json"));
      const Result shard =
          Invoke(Study({"--shard", std::to_string(index) + "/" + std::to_string(count), "--output",
                        files.back()}));
      ASSERT_EQ(shard.status, kCompleted) << shard.error;
      EXPECT_EQ(shard.out, "");
    }
    std::vector<std::string> merge = {"merge", "--json"};
    merge.insert(merge.end(), files.begin(), files.end());
    const Result merged = Invoke(merge);
    ASSERT_EQ(merged.status, kCompleted) << merged.error;
    SCOPED_TRACE(std::to_string(count) + " shards");
    ExpectSameStudy(json::parse(merged.out), whole);
  }
}

// The trials' table: the same for any number of jobs and from merged shards that kept their
// trials, and each row's seed runs its trial again alone.
TEST(StudyCommand, TrialsTableIsTheSameWhateverRunsItAndEachRowRunsAgain) {
  TempFolder folder;
  const std::string whole = folder / "whole.csv";
  const std::string threaded = folder / "threaded.csv";
  // One and two jobs must write the same trials table.
  ASSERT_EQ(Invoke(Study({"--quiet", "--jobs", "1", "--trials-csv", whole})).status, kCompleted);
  ASSERT_EQ(Invoke(Study({"--quiet", "--jobs", "2", "--trials-csv", threaded})).status, kCompleted);
  const std::string table = Slurp(whole);
  EXPECT_EQ(Slurp(threaded), table);
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    // Skips blank and comment lines, leaving the header and the data rows.
    if (line.empty() || line[0] == '#') continue;
    rows.push_back(formats::CommaSeparated(line));
  }
  // One header plus the 18 trials in each of the two count modes.
  ASSERT_EQ(rows.size(), 1 + 18 * 2u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"trial", "noiseLevel", "count", "pattern", "foundWord",
                                      "recognized", "fragmentsFound", "countFound", "layoutExact",
                                      "startError", "margin", "seed"}));

  std::vector<std::string> files;
  // The shards are written out of order and keep their trial rows, which the merged table needs.
  for (const int index : {2, 0, 1}) {
    files.push_back(folder / ("shard-" + std::to_string(index) + ".json"));
    ASSERT_EQ(Invoke(Study({"--shard", std::to_string(index) + "/3", "--keep-trials", "--output",
                            files.back()}))
                  .status,
              kCompleted);
  }
  const std::string merged = folder / "merged.csv";
  std::vector<std::string> merge = {"merge", "--trials-csv", merged};
  merge.insert(merge.end(), files.begin(), files.end());
  ASSERT_EQ(Invoke(merge).status, kCompleted);
  EXPECT_EQ(Slurp(merged), table);

  // Rows 1, 14 and 36 are the first, a middle and the last trial; each is rerun alone with the
  // noise level, count mode and seed of columns 1, 2 and 11, and columns 4 and 6 must match that
  // run's foundWord and estimation count.
  for (const std::size_t r : {1u, 14u, 36u}) {
    const std::vector<std::string>& row = rows[r];
    SCOPED_TRACE("trial " + row[0] + ", count " + row[2]);
    const Result alone =
        Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2",
                "--noise", row[1], "--count", row[2], "--seed", row[11], "--json"});
    ASSERT_EQ(alone.status, kCompleted) << alone.error;
    const json run = json::parse(alone.out);
    EXPECT_EQ(std::to_string(run["foundWord"].get<int>()), row[4]);
    EXPECT_EQ(std::to_string(run["estimation"]["count"].get<int>()), row[6]);
  }
}

// Shards run without --keep-trials hold no trial rows, so asking merge for a trials table is a
// command-line error, and the table file must not be created.
TEST(StudyCommand, MergeRefusesATrialsTableTheShardsDidNotKeep) {
  TempFolder folder;
  const std::string shard = folder / "shard.json";
  ASSERT_EQ(Invoke(Study({"--shard", "0/1", "--output", shard})).status, kCompleted);
  const Result merged = Invoke({"merge", "--trials-csv", folder / "t.csv", shard});
  EXPECT_EQ(merged.status, kBadCommandLine);
  EXPECT_EQ(merged.error,
            "--trials-csv: the shard results hold no trial rows: run each shard with "
            "--keep-trials\n");
  EXPECT_FALSE(fs::exists(folder / "t.csv"));
}

// Shards that start at their own trials from the random source's states in a plan: one shard
// of blocks of 7 trials, 3 of blocks of 2 and 7 of single trials.
TEST(StudyCommand, ShardsStartingFromAPlanGiveTheWholeStudy) {
  // 40 trials per noise level; for 1, 3 and 7 shards the plan's block must be 7, 2 and 1, and the
  // shards run from the plan must merge into the whole study.
  const std::vector<std::string> study = StudyWith("--trials", "40");
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = study;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const json whole = json::parse(Invoke(with({"--json"})).out);
  for (const auto& [count, block] : {std::pair{1, 7}, std::pair{3, 2}, std::pair{7, 1}}) {
    SCOPED_TRACE(std::to_string(count) + " shards");
    TempFolder folder;
    const std::string plan = folder / "plan.json";
    // --plan-shards K with --output writes the plan as JSON; its block is checked next.
    const Result planned = Invoke(with({"--plan-shards", std::to_string(count), "--output", plan}));
    ASSERT_EQ(planned.status, kCompleted) << planned.error;
    EXPECT_EQ(json::parse(Slurp(plan))["block"], block);
    std::vector<std::string> merge = {"merge", "--json"};
    for (int index = 0; index < count; ++index) {
      merge.push_back(folder / ("shard-" + std::to_string(index) + ".json"));
      const Result shard =
          Invoke(with({"--shard", std::to_string(index) + "/" + std::to_string(count), "--plan",
                       plan, "--output", merge.back()}));
      ASSERT_EQ(shard.status, kCompleted) << shard.error;
    }
    const Result merged = Invoke(merge);
    ASSERT_EQ(merged.status, kCompleted) << merged.error;
    ExpectSameStudy(json::parse(merged.out), whole);
  }
}

TEST(StudyCommand, RefusesPlansOfOtherStudies) {
  TempFolder folder;
  const std::string plan = folder / "plan.json";
  // A plan for 3 shards of kStudy, and a shard result that the cases below offer in a plan's
  // place.
  ASSERT_EQ(Invoke(Study({"--plan-shards", "3", "--output", plan})).status, kCompleted);
  const std::string shard = folder / "shard.json";
  ASSERT_EQ(Invoke(Study({"--shard", "0/3", "--output", shard})).status, kCompleted);
  const auto withPlan = [&](std::vector<std::string> study, const std::string& which,
                            const std::string& file) {
    study.insert(study.end(), {"--shard", which, "--plan", file, "--quiet"});
    return study;
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // The cases: a shard count other than the plan's, a changed seed or --params, a shard result or
  // a missing file given as the plan, --plan without --shard, --plan-shards with --shard, 19
  // shards for 18 trials, and a study without a pattern word, refused at run time.
  const Case cases[] = {
      {withPlan(kStudy, "0/4", plan), kBadCommandLine,
       "--plan " + plan + ": a plan for 3 shards, where --shard asks for shard 0 of 4"},
      {withPlan(StudyWith("--seed", "42"), "0/3", plan), kBadCommandLine,
       "--plan " + plan + ": a plan for another study"},
      {withPlan(Study({"--params", "600"}), "0/3", plan), kBadCommandLine,
       "--plan " + plan + ": a plan for another study"},
      {withPlan(kStudy, "0/3", shard), kBadCommandLine,
       "--plan " + shard + ": not a shard plan (written by tesselo-experiment --plan-shards K)"},
      {withPlan(kStudy, "0/3", folder / "absent"), kBadCommandLine,
       folder / "absent" + ": cannot be read"},
      {Study({"--plan", plan}), kBadCommandLine, "--plan requires --shard"},
      {Study({"--plan-shards", "3", "--shard", "0/3"}), kBadCommandLine, "excludes"},
      {Study({"--plan-shards", "19"}), kBadCommandLine,
       "--plan-shards 19: the number of shards K must be at most the study's 18 trials"},
      {{"--word", "1,2", "--word", "3", "--plan-shards", "2", "--trials", "4", "--seed", "1"},
       kRunRefused,
       "no pattern"},
  };
  // Each case must end with its status, print nothing to standard output and include its message
  // in the error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = Invoke(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

// The files in shard order, as a shell sorts shard-*.json (0, 1, 10, 11, ...), reversed and
// shuffled: the same bytes, JSON and CSV.
TEST(StudyCommand, MergeGivesTheSameBytesForEveryOrderOfTheFiles) {
  TempFolder folder;
  // 18 shards, one per trial.
  constexpr int kCount = 18;
  std::vector<std::string> files;
  for (int index = 0; index < kCount; ++index) {
    files.push_back(folder / ("shard-" + std::to_string(index) + ".json"));
    ASSERT_EQ(Invoke(Study({"--shard", std::to_string(index) + "/" + std::to_string(kCount),
                            "--output", files.back()}))
                  .status,
              kCompleted);
  }
  // Four orders: index order, name order as a shell glob sorts them (0, 1, 10, ..., 17, 2, ...),
  // reversed, and rotated by 7 with two entries swapped.
  std::vector<std::vector<std::string>> orders = {files, files, files, files};
  std::sort(orders[1].begin(), orders[1].end());
  std::reverse(orders[2].begin(), orders[2].end());
  std::rotate(orders[3].begin(), orders[3].begin() + 7, orders[3].end());
  std::swap(orders[3][2], orders[3][11]);
  for (const char* format : {"--json", "--csv"}) {
    std::vector<std::string> outputs;
    for (const std::vector<std::string>& order : orders) {
      std::vector<std::string> merge = {"merge", format};
      merge.insert(merge.end(), order.begin(), order.end());
      const Result merged = Invoke(merge);
      ASSERT_EQ(merged.status, kCompleted) << merged.error;
      outputs.push_back(merged.out);
    }
    // Each order's output must equal the first's, for JSON and for CSV.
    for (std::size_t k = 1; k < outputs.size(); ++k)
      EXPECT_EQ(outputs[k], outputs[0]) << format << ", order " << k;
  }
}

TEST(StudyCommand, MergeRefusesFilesThatAreNotTheShardsOfOneStudy) {
  TempFolder folder;
  const auto shard = [&](const std::string& name, const std::string& which,
                         std::vector<std::string> study = kStudy) {
    study.insert(study.end(), {"--shard", which, "--output", folder / name});
    EXPECT_EQ(Invoke(study).status, kCompleted);
    return folder / name;
  };
  // Three good shards of 3, and shards differing in seed, trials per level, shard count (3 of 4)
  // and one shard of 18, each used to provoke one refusal.
  const std::string s0 = shard("s0", "0/3"), s1 = shard("s1", "1/3"), s2 = shard("s2", "2/3");
  const std::string seed = shard("seed", "2/3", StudyWith("--seed", "42"));
  const std::string trials = shard("trials", "2/3", StudyWith("--trials", "7"));
  const std::string ofFour = shard("of4", "3/4");
  const std::string firstOfMany = shard("first", "0/18");
  const std::string truncated = folder / "truncated";
  // Keeps the first half of a valid shard, so the JSON ends too early.
  Write(truncated, Slurp(s2).substr(0, Slurp(s2).size() / 2));
  const std::string prose = folder / "prose";
  Write(prose, "hello");
  const std::string deep = folder / "deep";
  // 100000 nested arrays inside an otherwise valid object, far beyond the nesting depth of 16 in
  // the expected message.
  Write(deep, R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"b":1})");
  const std::string studyResult = folder / "study";
  Write(studyResult, Invoke(Study({"--json"})).out);
  const std::string tampered = folder / "tampered";
  std::string text = Slurp(s2);
  // "\"trials\":2," is 11 characters; its first occurrence becomes "\"trials\":3,", so a row
  // claims 3 trials where the shard's own count is 2.
  text.replace(text.find("\"trials\":2,"), 11, "\"trials\":3,");
  Write(tampered, text);
  // A shard of the version before the start errors' spread.
  const std::string older = folder / "older";
  // Removes every startErrorSquares field with its value and comma.
  Write(older, std::regex_replace(Slurp(s2), std::regex(R"("startErrorSquares":[^,]*,)"), ""));
  // Shard 0 of 2^31 - 1, of a study of 18 trials.
  const std::string tooMany = folder / "too-many";
  text = Slurp(s0);
  // "\"count\":3," is 10 characters, so the replacement keeps "block" after it and sets the shard
  // count to 2147483647, the largest int.
  text.replace(text.find("\"count\":3,\"block\""), 10, "\"count\":2147483647,");
  Write(tooMany, text);

  struct Case {
    std::vector<std::string> files;
    std::string message;
  };
  // For the single shard 0 of 18 the message names the first three missing shards and counts the
  // other 14.
  const Case cases[] = {
      {{s0, s1}, "shard 2 of 3 missing"},
      {{s1}, "shards 0, 2 of 3 missing"},
      {{s0, s1, s1, s2}, s1 + ": shard 1 of 3 again (" + s1 + " holds it too)"},
      {{s0, s1, seed},
       seed + ": a shard of another study than " + s0 + " (seed 42 where it is 41)"},
      {{s0, s1, trials},
       trials + ": a shard of another study than " + s0 + " (its \"trials\" differs)"},
      {{s0, ofFour}, ofFour + ": shard 3 of 4, where " + s0 + " is a shard of 3"},
      {{firstOfMany},
       "shards 1, 2, 3 and 14 more of 18 missing (1-17): give the shard result of every I in "
       "--shard I/18, each once"},
      {{tooMany}, tooMany + ": \"shard\": 2147483647 shards, more than the 18 trials of the study"},
      {{s0, s1, truncated}, truncated + ": not a JSON document (it ends too early"},
      {{prose, s0}, prose + ": not a JSON document (a syntax error at byte"},
      {{s0, deep}, deep + ": not a JSON document this program reads (nested deeper than 16"},
      {{s0, s1, folder / "absent"}, folder / "absent" + ": cannot be read"},
      {{studyResult}, studyResult + ": not a shard result"},
      {{s0, s1, tampered}, tampered + ": a row holds 3 trials where the shard has 2"},
      {{s0, s1, older},
       older + ": a shard result of an older tesselo-experiment, without the start "
               "errors' sum of squares (\"startErrorSquares\"): run the shard again with this "
               "one"},
  };
  // Each set of files must be refused as a command-line error with nothing on standard output and
  // the case's message in the error.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const Result r = Invoke(args);
    EXPECT_EQ(r.status, kBadCommandLine) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.message << "\n" << r.error;
  }
}

TEST(StudyCommand, AnOutputFileIsWrittenWholeAndOnlyOnSuccess) {
  TempFolder folder;
  for (const char* format : {"--quiet", "--json", "--csv"}) {
    const Result r = Invoke(Study({format, "--output", folder / "study"}));
    ASSERT_EQ(r.status, kCompleted) << r.error;
    EXPECT_EQ(r.out, "");
    // The file must hold exactly what the same study prints without --output.
    EXPECT_EQ(Slurp(folder / "study"), Invoke(Study({format})).out) << format;
  }
  // Emptied so that, after the refused run, the folder's names show only what that run left.
  fs::remove(folder / "study");
  // Two words without --pattern are refused at run time; the folder must then hold no file at all.
  const Result refused =
      Invoke({"--word", "1", "--word", "2", "--trials", "3", "--output", folder / "refused.json"});
  EXPECT_EQ(refused.status, kRunRefused);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

TEST(StudyCommand, ProgressGoesToTheTerminalOnly) {
  const Result quietly = Invoke(Study({}));
  // Invoke's second argument true makes the run show progress on the error stream; standard output
  // must not change, and the default run writes no error at all.
  const Result shown = Invoke(Study({}), true);
  ASSERT_EQ(shown.status, kCompleted) << shown.error;
  EXPECT_EQ(shown.out, quietly.out);
  EXPECT_EQ(quietly.error, "");
  // 36 runs are the 18 trials in both count modes; each progress line starts with a carriage
  // return to overwrite the previous one.
  EXPECT_NE(shown.error.find("\rruns 36 of 36 | noise level 150: rate "), std::string::npos)
      << shown.error;
  EXPECT_EQ(shown.error.back(), '\r') << "the line is erased at the end";
  EXPECT_EQ(Invoke(Study({"--quiet"}), true).error, "");
}

TEST(ProgressLine, TellsTheRunsTheRowAndTheTime) {
  // At noise 90, 7 of 8 recognized gives rate 0.8750 for count known, 6 of 8 gives 0.7500 for
  // count unknown.
  StudyRow known{90, CountMode::kKnown, {}};
  known.sums.trials = 8;
  known.sums.recognized = 7;
  StudyRow unknown{90, CountMode::kUnknown, {}};
  unknown.sums.trials = 8;
  unknown.sums.recognized = 6;
  const StudyRow one[] = {unknown};
  // 25 of 100 runs in 75 s is 3 s per run, so the 75 runs left take about 225 s, shown as 3:45,
  // and 75 s elapsed as 1:15.
  EXPECT_EQ(ProgressLine::Text("runs", 25, 100, ProgressDetail(one), std::chrono::seconds(75)),
            "runs 25 of 100 | noise level 90, count unknown: rate 0.7500 | 1:15 elapsed, about "
            "3:45 left");
  // With every run done no time left is shown; 3725 s is 1 h 2 min 5 s, written 1:02:05.
  EXPECT_EQ(ProgressLine::Text("runs", 100, 100, ProgressDetail(one), std::chrono::seconds(3725)),
            "runs 100 of 100 | noise level 90, count unknown: rate 0.7500 | 1:02:05 elapsed");
  // A paired study shows both modes' rates.
  const StudyRow paired[] = {known, unknown};
  // Two rows of one noise level show both count modes' rates.
  EXPECT_EQ(ProgressDetail(paired), "noise level 90: rate 0.8750 known, 0.7500 unknown");
}

// The real command, interrupted with Ctrl-C in the middle of a long study, leaves no file.
TEST(StudyCommand, AnInterruptedStudyLeavesNoOutputFile) {
  TempFolder folder;
  const std::string output = folder / "study.json";
  // The child becomes the built tesselo-experiment, running a million trials that cannot finish
  // within the half second before the interruption.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(TESSELO_EXPERIMENT, "tesselo-experiment", "--word", "1,2,3,4,5,6,7,8,9,10", "--params",
          "1200", "--noise", "90", "--trials", "1000000", "--seed", "1", "--jobs", "2", "--output",
          output.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves without running the test process's exit handlers
    // or flushing its buffers copied into the child.
    _exit(127);
  }
  usleep(500000);
  int status = 0;
  // WNOHANG returns 0 while the child still runs, so SIGINT truly arrives mid-study.
  ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the study ended before the interruption";
  kill(child, SIGINT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The process must die by SIGINT rather than exit, and the folder must hold no output file.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tesselo::cli
