#pragma once
#include "estimation/segmenter.h"

namespace tesselo::test_support::literal {

// The grammar's programme written plainly, the oracle of PlaceByGrammar: every start of every
// letter in turn, each letter cost summed sample by sample with every gain of the grid tried,
// each predecessor looked for arc by arc through its whole window and chosen by the rule
// PlaceByGrammar states, then followed back from the best last fragment. O(N x arcs x window).
GrammarPlacement PlaceByGrammar(const GrammarProgramme& programme);

}  // namespace tesselo::test_support::literal
