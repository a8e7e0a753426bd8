#pragma once
#include <string>
#include <vector>

#include "model/count_mode.h"

// Documents of each kind, made in-process by the core and the library's writers from seeded
// runs: what the formats' tests read back, mutate and fuzz.
namespace tesselo::test_support {

// A run of words 5 18 21 / 3 11 16 / 3 16 / 1 2 3 4 5 6 7 8 (longer than the 200 preset's
// greatest count, so that its cost is null), pattern 2, noise 60, seed 12345, in the given
// count mode.
std::string RunText(CountMode count);

// A run of four letters of the researcher's own of 5 samples, read at scale 1000, words 1 2 3 /
// 4 1, pattern 1, a sequence of 80 samples with starts 7..20 apart, noise 0.03 (30 samples),
// seed 7.
std::string OwnLettersRunText();

// A recognition of a seeded run's observation: with the program's letters, the count unknown,
// read from a file whose name is not valid UTF-8; or with three letters of the researcher's own
// of 7 samples, the count known, at scale 1000.
std::string ProgramLettersRecognitionText();
std::string OwnLettersRecognitionText();

// A paired study of the run's three first words over noise levels 0, 90 and 1000, 4 trials
// each, seed 41: rows with and without a mean start error.
std::string StudyText();

// A study of the own-letters run's words over noise levels 0.01 and 0.25, 3 trials each, the
// count known, seed 7.
std::string OwnLettersStudyText();

// Shard 1 of 3 of that study, with each estimation of its trials.
std::string ShardText();

// The plan of that study for 3 shards, in blocks of 2 trials.
std::string ShardPlanText();

}  // namespace tesselo::test_support
