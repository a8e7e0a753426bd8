#pragma once
#include <string>
#include <vector>

#include "experiment/study.h"
#include "formats/json_document.h"
#include "formats/study_definition.h"

// A study's trials, one row an estimation of a trial: the table a researcher takes for
// statistics of their own, and what a shard result holds of them for the merge.
namespace tesselo::formats {

// The CSV: the study's "# key: value" lines, as its table of rows begins with them, then the
// header trial,noiseLevel,count,pattern,foundWord,recognized,fragmentsFound,countFound,
// layoutExact,startError,margin,seed and one line a row (an empty field for no value; seed the
// state that `tesselo-experiment --seed` runs the trial again from).
std::string TrialsCsv(const StudyDefinition& definition, const std::vector<TrialRow>& trials);

// The rows as a list of objects of the same keys.
Json TrialsJson(const std::vector<TrialRow>& trials);

// Reads what TrialsJson writes. FormatError naming the row when one is not of the study: a trial
// beyond its trials, a noise level or count mode not its trial's, a word beyond its words.
std::vector<TrialRow> TrialsFromJson(const Json& list, const StudyDefinition& definition);

}  // namespace tesselo::formats
