/*
 * Builds the grammar in which any letter may start the sequence, follow any letter (itself
 * included) or end it.
 */
#include "model/grammar.h"

namespace tesselo {

Grammar Grammar::Complete(int letterCount) {
  Grammar grammar;
  // A letterCount of zero or less leaves all three lists empty.
  for (int letter = 1; letter <= letterCount; ++letter) {
    grammar.starts.push_back({letter, {}});
    grammar.ends.push_back({letter, {}});
    for (int to = 1; to <= letterCount; ++to)
      grammar.transitions.push_back({letter, to, {}, {}, {}});
  }
  return grammar;
}

}  // namespace tesselo
