// Runs and studies of a researcher's own letters: read and checked as the requests read them,
// generated exactly as the program's letters are, and recorded in their documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "experiment/start_state.h"
#include "formats/json_document.h"
#include "formats/run_document.h"
#include "formats/study_document.h"
#include "requests/experiment_jobs.h"
#include "requests/refused.h"
#include "support/segmentation_records.h"
#include "support/temp_files.h"

namespace tesselo {
namespace {

using test_support::ExpectedRefusal;
using test_support::ExpectRefusal;
using test_support::ProgramLetters;
using test_support::RefusalOf;
using Letters = std::vector<std::vector<int>>;
using Change = std::function<void(GivenExperiment&)>;

// Two letters of three samples: a bump up and a bump down.
const Letters kTiny = {{40, 100, 40}, {-30, -90, -30}};

// A run of the tiny letters: words of letters 1..2, sequences of 30 samples with starts 4..8
// apart (A+ = 5, B- = 22, B = 27), no noise, seeded.
GivenExperiment Tiny(const Change& change = {}) {
  // The words use only letters 1 and 2, the two letters of kTiny. Pattern 2 picks the second word,
  // {2, 1}, as the hidden one: the run test expects the sequence built from {2, 1} and a found
  // word of 2.
  GivenExperiment given;
  given.alphabet = kTiny;
  given.words = {{1, 2}, {2, 1}, {1}};
  given.pattern = 2;
  given.length = 30;
  given.tmin = 4;
  given.tmax = 8;
  given.seed = 99;
  given.threads = 1;
  // The change runs after every default is set, so a case can override any field or reset length,
  // tmin and tmax to remove the bounds altogether.
  if (change) change(given);
  return given;
}

// The run's document without the keys that name what differs by design.
formats::Json RunJsonWithout(const GivenExperiment& given, std::vector<const char*> keys) {
  // The record is rendered as document text and parsed back, so callers compare what a run writes
  // out rather than the record in memory.
  formats::Json run =
      formats::ParseDocument(formats::RunDocumentText(RunJob(ReadRunRequest(given)).Record()));
  for (const char* key : keys) run.erase(key);
  return run;
}

// No alphabet is given, so the run uses the program's own letters, which the bounds message gives
// as 20 samples long. The words index those letters from 1.
GivenExperiment ProgramRun(const Change& change = {}) {
  GivenExperiment given;
  given.words = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  given.pattern = 2;
  given.noise = {60};
  // Custom bounds are given in the order A+, B-, B, T_min, T_max, while SeriesParameters holds
  // T_min, T_max, A+, B-, B. With q = 20 and N = 200: A+ = 135 - 20 = 115, B- = 200 - 135 = 65, B
  // = 200 - 20 = 180.
  given.custom = {115, 65, 180, 40, 135};  // the 200-sample preset's bounds
  given.seed = 12345;
  given.threads = 1;
  if (change) change(given);
  return given;
}

TEST(OwnLetters, BoundsFollowFromTheLengthAsAPresetsDo) {
  // Letters held in the request are recorded with source "array" and scale 1, and the letter
  // length q comes from them (3 here).
  const RunRequest request = ReadRunRequest(Tiny());
  const ExperimentBasis& basis = request.basis;
  ASSERT_TRUE(basis.alphabet);
  EXPECT_EQ(basis.alphabet->source, "array");
  EXPECT_EQ(basis.alphabet->scale, 1);
  EXPECT_EQ(basis.alphabet->letters, kTiny);
  EXPECT_EQ(basis.LetterLength(), 3);
  // kAnother marks bounds that were not taken from a standard preset.
  EXPECT_EQ(basis.preset, SeriesPreset::kAnother);
  // A+ = T_max - q, B- = N - T_max, B = N - q.
  EXPECT_EQ(basis.custom, (SeriesParameters{4, 8, 5, 22, 27}));

  // With the program's letters the same values give the same bounds as its preset of 200.
  const RunRequest program = ReadRunRequest(ProgramRun([](GivenExperiment& g) {
    // Custom bounds are dropped so that length, tmin and tmax derive them instead. The result must
    // equal the hand-given bounds of ProgramRun.
    g.custom.reset();
    g.length = 200;
    g.tmin = 40;
    g.tmax = 135;
  }));
  EXPECT_EQ(program.basis.custom, (SeriesParameters{40, 135, 115, 65, 180}));
}

TEST(OwnLetters, EachRuleRefusesItsFieldWithTheRuleBroken) {
  using H = RefusalHead;
  // The refusal for missing bounds is reported against the alphabet field, because the letters are
  // what make a preset unsuitable.
  const std::string kBounds =
      "give the series bounds for these letters, custom or length, tmin and tmax (the standard "
      "presets suit the program's own letters of 20 samples)";
  // Each case changes one thing in Tiny and names the field, head, index, value and rule the
  // refusal must carry.
  const struct {
    const char* name;
    Change change;
    ExpectedRefusal expected;
  } cases[] = {
      {"no bounds",
       [](GivenExperiment& g) { g.length = g.tmin = g.tmax = std::nullopt; },
       {Field::kAlphabet, H::kName, std::nullopt, "", kBounds}},
      {"a preset",
       [](GivenExperiment& g) {
         // Even a standard preset is refused for one's own letters, with the same message as
         // giving no bounds.
         g.length = g.tmin = g.tmax = std::nullopt;
         g.params = 200;
       },
       {Field::kAlphabet, H::kName, std::nullopt, "", kBounds}},
      {"a length without tmax",
       [](GivenExperiment& g) { g.tmax.reset(); },
       {Field::kLength, H::kName, std::nullopt, "", "give length, tmin and tmax together"}},
      {"a length and bounds by hand",
       [](GivenExperiment& g) {
         // Tiny already gives a length, so adding custom bounds mixes two kinds of bounds.
         g.custom = {5, 22, 27, 4, 8};
       },
       {Field::kLength, H::kName, std::nullopt, "",
        "length excludes params and custom: give one kind of bounds"}},
      {"letter 3 of 2",
       [](GivenExperiment& g) {
         // The refusal's index 1 is the zero-based position of the word {3}, and its value is that
         // word's text.
         g.words = {{1, 2}, {3}};
       },
       {Field::kWords, H::kNameAndValue, 1, "3", "letter 3 is outside 1..2"}},
      {"a fractional level without a scale",
       [](GivenExperiment& g) {
         // Without a scale, noise levels are in whole sample units, so 2.5 is refused.
         g.noise = {0, 2.5};
       },
       {Field::kNoise, H::kNameAndValue, std::nullopt, "0,2.5",
        "level 2.5 is not whole: without scale the levels are in sample units"}},
      {"a deviation beyond 32 bits",
       [](GivenExperiment& g) {
         // With scale 1000 a level becomes level × 1000 in samples, and the limit 2147483.647 is
         // the 32-bit maximum 2147483647 divided by 1000. Here 3000000 × 1000 = 3×10^9, which is
         // over that maximum.
         g.scale = 1000;
         g.noise = {3000000};
       },
       {Field::kNoise, H::kNameAndValue, std::nullopt, "3000000",
        "level 3000000 is outside 0..2147483.647"}},
      {"a scale without letters of one's own",
       [](GivenExperiment& g) {
         // Scale is refused when the program's letters are used, even with a level that a scale
         // would make whole.
         g.alphabet.reset();
         g.words = {{3, 11, 16}};
         g.scale = 1000;
         g.noise = {0.06};
       },
       {Field::kScale, H::kName, std::nullopt, "",
        "a scale is for letters of one's own, given with alphabet; the program's letters and "
        "noise levels are in sample units"}},
      {"T_min not above the letters' length",
       [](GivenExperiment& g) { g.tmin = 3; },
       {Field::kLength, H::kName, std::nullopt, "",
        "T_min = 3 must be greater than the fragment length q = 3 and at most B = 27"}},
      {"bounds by hand that the letters' length refuses",
       [](GivenExperiment& g) {
         // With custom bounds in place of a length, T_min = 3 (the fourth value) breaks the same
         // rule as tmin 3, but the refusal names the custom field.
         g.length = g.tmin = g.tmax = std::nullopt;
         g.custom = {5, 22, 27, 3, 8};
       },
       {Field::kCustom, H::kName, std::nullopt, "",
        "T_min = 3 must be greater than the fragment length q = 3 and at most B = 27"}},
  };
  // ReadStudyRequest applies the same checks as a run request, plus the study's own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefusal(RefusalOf([&] { ReadStudyRequest(Tiny(c.change)); }), c.expected);
  }
}

TEST(OwnLetters, ALetterFileIsReadWithTheScaleAndNamedInRefusals) {
  test_support::TempFolder folder;
  const std::string path = folder / "letters.txt";
  // Each file value times the scale 1000 gives kTiny's integers, for example 0.04 → 40 and -0.09 →
  // -90.
  std::ofstream(path) << "0.04 0.1 0.04\n-0.03 -0.09 -0.03\n";
  const RunRequest request = ReadRunRequest(Tiny([&](GivenExperiment& g) {
    g.alphabet = path;
    g.scale = 1000;
    // The noise level stays in the file's units (0.05) in the request, as the check below shows.
    g.noise = {0.05};
  }));
  EXPECT_EQ(request.basis.alphabet->source, path);
  EXPECT_EQ(request.basis.alphabet->scale, 1000);
  EXPECT_EQ(request.basis.alphabet->letters, kTiny);
  EXPECT_EQ(request.basis.noiseLevels, std::vector<double>{0.05});

  std::ofstream(path) << "1 2 3\n4 5\n";
  const auto refused =
      RefusalOf([&] { ReadRunRequest(Tiny([&](auto& g) { g.alphabet = path; })); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->field, Field::kAlphabet);
  EXPECT_NE(test_support::PlainRule(*refused).find(path + ":2"), std::string::npos)
      << test_support::PlainRule(*refused);
}

// The hidden sequence, built by hand: each series' letter at each of its fragments' starts.
std::vector<int> PlacedByHand(const FragmentSequence& layout, const std::vector<int>& word, int N) {
  // The sequence starts at zero everywhere, so samples outside every fragment stay 0, as in a run
  // without noise.
  std::vector<int> samples(static_cast<std::size_t>(N), 0);
  const auto starts = layout.RecordedStarts();
  const auto ends = layout.RecordedSeriesEnds();
  // The fragment index carries over from one series to the next: ends[series] is where that
  // series' fragments stop in the list of starts.
  int fragment = 0;
  for (std::size_t series = 0; series < ends.size(); ++series)
    for (; fragment < ends[series]; ++fragment) {
      // Words number letters from 1, so subtracting 1 gives the index into kTiny. Starts are at
      // least T_min = 4 apart and letters are 3 long, so no two letters overlap.
      const std::vector<int>& letter = kTiny[static_cast<std::size_t>(word[series] - 1)];
      for (std::size_t i = 0; i < letter.size(); ++i)
        samples[static_cast<std::size_t>(starts[fragment]) + i] = letter[i];
    }
  return samples;
}

TEST(OwnLetters, TheHiddenSequenceIsMadeOfTheLettersAndFoundWithoutNoise) {
  // Several seeds place the fragments differently, and each placement must match the hand-built
  // sequence.
  for (const std::uint32_t seed : {1u, 99u, 2026u}) {
    SCOPED_TRACE(seed);
    const CompletedRun run = RunJob(ReadRunRequest(Tiny([seed](auto& g) { g.seed = seed; })));
    const SeriesModel& m = run.run.model;
    EXPECT_EQ(m.N, 30);
    EXPECT_EQ(m.q, 3);
    EXPECT_EQ(m.unobservable.samples, PlacedByHand(m.unobservable, {2, 1}, 30));
    // With no noise the observed sequence is exactly the hidden one, so recognition must find word
    // 2 and estimate the sequence exactly.
    EXPECT_EQ(m.observable.samples, m.unobservable.samples);
    EXPECT_EQ(run.outcome.foundWord, 2);
    EXPECT_EQ(m.estimation.samples, m.unobservable.samples);
    // The completed run carries the alphabet exactly as reading the request produced it.
    EXPECT_EQ(run.alphabet, ReadRunRequest(Tiny()).basis.alphabet);
  }
}

TEST(OwnLetters, TheProgramsLettersGivenAsOnesOwnGiveTheProgramsRun) {
  // The program's own run writes no alphabet key, so only that key can differ when the same
  // letters are given explicitly.
  const formats::Json program = RunJsonWithout(ProgramRun(), {});
  EXPECT_FALSE(program.contains("alphabet"));
  const GivenExperiment own = ProgramRun([](GivenExperiment& g) { g.alphabet = ProgramLetters(); });
  EXPECT_EQ(RunJsonWithout(own, {"alphabet"}), program);

  // The same letters in thousandths read with a scale of 1000, the noise in the same units.
  test_support::TempFolder folder;
  // Each sample is written in thousandths with three decimals, for example 40 becomes "0.040 ". A
  // scale of 1000 turns them back into the same integers.
  const std::string path = folder / "volts.txt";
  {
    std::ofstream file(path);
    for (const std::vector<int>& letter : ProgramLetters()) {
      for (const int sample : letter) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f ", sample / 1000.0);
        file << text;
      }
      file << "\n";
    }
  }
  const GivenExperiment volts = ProgramRun([&](GivenExperiment& g) {
    g.alphabet = path;
    g.scale = 1000;
    // A level of 0.06 at scale 1000 is 60 in samples, the program run's own noise level.
    g.noise = {0.06};
  });
  const formats::Json scaled =
      formats::ParseDocument(formats::RunDocumentText(RunJob(ReadRunRequest(volts)).Record()));
  // The document records the level and the scale as given, so noiseLevel is removed from both
  // sides before the rest is compared.
  EXPECT_EQ(scaled["noiseLevel"], 0.06);
  EXPECT_EQ(scaled["alphabet"]["scale"], 1000);
  EXPECT_EQ(RunJsonWithout(volts, {"alphabet", "noiseLevel"}),
            RunJsonWithout(ProgramRun(), {"noiseLevel"}));
}

TEST(OwnLetters, AStudyOfThemIsTheProgramsStudyAndRecordsThem) {
  const auto study = [](const Change& change) {
    GivenExperiment given = ProgramRun(change);
    // Both studies share these settings, so the only difference between them is whether the
    // letters are given.
    given.noise = {0, 150};
    given.trials = 6;
    given.count = {"known", "unknown"};
    given.threads = 2;
    return StudyJob(ReadStudyRequest(given));
  };
  const CompletedStudy program = study({});
  const CompletedStudy own = study([](GivenExperiment& g) { g.alphabet = ProgramLetters(); });
  ASSERT_TRUE(own.definition.alphabet);
  EXPECT_EQ(own.definition.alphabet->letters, ProgramLetters());
  // Once its letters are removed, the study with given letters has the same definition, and the
  // same CSV, as the program's own study.
  formats::StudyDefinition withoutLetters = own.definition;
  withoutLetters.alphabet.reset();
  EXPECT_EQ(withoutLetters, program.definition);
  EXPECT_EQ(formats::FiguresOf(own.rows).size(), 4u);
  EXPECT_EQ(formats::StudyCsv({withoutLetters, formats::FiguresOf(own.rows)}),
            formats::StudyCsv({program.definition, formats::FiguresOf(program.rows)}));

  // The document carries the letters back.
  const std::string text =
      formats::StudyDocumentText({own.definition, formats::FiguresOf(own.rows)});
  // Reading the document back must restore the definition, letters included.
  EXPECT_EQ(formats::ReadStudyDocument(formats::ParseDocument(text)).definition, own.definition);
}

}  // namespace
}  // namespace tesselo
