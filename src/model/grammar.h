#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tesselo {

// Where a rule of a grammar was given, for the messages that refuse it: a file's line
// ("rhythm.txt:3"), an entry of a face's value ("transitions[2]"), or nothing for the
// complete grammar.
using RuleOrigin = std::string;

// A letter that may begin or end the sequence of fragments.
struct GrammarLetter {
  int letter = 0;  // from 1
  RuleOrigin origin;

  friend bool operator==(const GrammarLetter&, const GrammarLetter&) = default;
};

// A fragment of letter `to` may follow one of letter `from` (from == to: a series goes on),
// its start T_min..T_max after the other's; the task's distances when these are not given.
struct LetterTransition {
  int from = 0;
  int to = 0;
  std::optional<int> T_min;
  std::optional<int> T_max;
  RuleOrigin origin;

  friend bool operator==(const LetterTransition&, const LetterTransition&) = default;
};

// What may follow what in a signal whose word is not known: the letters that may begin, the
// transitions between letters, the letters that may end. A word is the grammar of one path,
// each of its letters going on as a series.
struct Grammar {
  std::vector<GrammarLetter> starts;
  std::vector<GrammarLetter> ends;
  std::vector<LetterTransition> transitions;

  // Every letter of 1..letterCount may begin, follow every letter (itself included) and end,
  // at the task's distances.
  static Grammar Complete(int letterCount);

  friend bool operator==(const Grammar&, const Grammar&) = default;
};

}  // namespace tesselo
