#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "formats/format_error.h"
#include "model/grammar.h"

// A grammar file: what may follow what in a signal whose word is not known.
//
//   # a normal rhythm with premature beats
//   start 1            letters that may begin, one or more a line
//   end 1 2            letters that may end
//   1 -> 1             a transition: a fragment of letter 2 may follow one of letter 1
//   1 -> 2 60..140     with its own distances between the two starts, T_min..T_max
//   2 -> 1
//
// Blank lines and text after '#' are ignored; letter numbers count from 1.
namespace tesselo::formats {

// The file's rules in order, each with its origin "NAME:LINE". FormatError naming the file,
// the line and the column when a line is none of the three rules, a number is not a whole
// number of 32 bits, or the file holds no rule at all. Whether the letters exist, the bounds
// hold and a path leads from a start to an end is checked against the task, not here.
Grammar ReadGrammar(std::istream& in, std::string_view name);

// The grammar as a grammar file, one rule a line (starts, ends, then the transitions), that
// ReadGrammar reads back to the same rules (their origins aside).
std::string GrammarFileText(const Grammar& grammar);

}  // namespace tesselo::formats
