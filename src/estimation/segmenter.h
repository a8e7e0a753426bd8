#pragma once
#include <span>
#include <vector>

#include "estimation/cost.h"
#include "estimation/estimation_settings.h"
#include "model/alphabet.h"
#include "model/gain_grid.h"

namespace tesselo {

// A transition of a grammar as the programme takes it: a fragment of letter `to` may start
// T_min..T_max after one of letter `from`, its bounds final (a pause already applied).
struct GrammarArc {
  int from = 0;
  int to = 0;
  int T_min = 0;
  int T_max = 0;
};

// A signal and a grammar to place fragments in it by: the first fragment of a letter that
// may begin, starting in 0..A+; each next one an arc's distance after the one before; the
// last of a letter that may end, starting in B-..B, B = N - q. Each fragment is its letter
// times the gain of the grid that fits it best. Every arc's T_min exceeds q, so that no two
// fragments overlap.
struct GrammarProgramme {
  std::span<const int> observation;
  const Alphabet* alphabet = nullptr;
  int A_plus = 0;
  int B_minus = 0;
  std::vector<int> beginning;  // letters that may begin
  std::vector<int> ending;     // letters that may end
  std::vector<GrammarArc> arcs;
  GainGrid gains;
};

// The best sequence of fragments, when one was found. Costs are whole numbers in units of
// 1 / denominator^2 of the gain grid.
struct GrammarPlacement {
  bool found = false;
  Cost cost = 0;
  std::vector<int> starts;
  std::vector<int> letters;
  std::vector<int> gainIndices;  // of the grid's values
  std::vector<Cost> costs;
};

// Places the fragments so that the sum of their costs is least, every sum exact. The work
// grows with N times the letters and the distinct ways into a letter, not with the square of
// the letters: the letters that lead into several letters by the same distances share one
// window of least costs. Up to settings.workers threads compute the letters' costs; the result
// is the same for any number. EstimationMemoryError when the tables exceed the budget;
// WorkStopped when settings.stop is requested.
GrammarPlacement PlaceByGrammar(const GrammarProgramme& programme,
                                const EstimationSettings& settings = {});

}  // namespace tesselo
