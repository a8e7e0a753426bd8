#pragma once
#include "estimation/estimation_settings.h"
#include "model/count_mode.h"
#include "model/series_model.h"

// The estimation operations on a series model: placing its current word, and finding the
// dictionary word that explains its observation best. Letter costs and costs are 64-bit; a
// cost of INT64_MAX means that no placement exists. Each operation throws
// EstimationMemoryError, leaving the model's `estimation` and `word` as they were, when its
// tables would exceed the memory budget of `settings` or memory runs out.
namespace tesselo {

// Places the model's current word as exactly M fragments in its `observable`; writes the
// placement to `estimation` and returns its cost. Expects the word to have at most M letters.
Int64 PlaceKnownCount(SeriesModel& model, const Alphabet& alphabet,
                      const EstimationSettings& settings = {});

// Places the model's current word in its `observable` choosing the number of fragments as
// well; writes the placement to `estimation` and returns its cost.
Int64 DividePattern(SeriesModel& model, const Alphabet& alphabet,
                    const EstimationSettings& settings = {});

// Places every word of the model's `words` that can fit (with exactly M fragments when the
// count is known, any number when not) and returns the number of the one of least cost, the
// earlier on equal costs; `estimation` receives its placement, and `costs`, when given, every
// word's cost. Returns 0, and leaves `estimation` with no fragment, when no word fits. The
// pattern word (PatNum) is the current word afterwards. Up to settings.workers threads place
// words at once, each with tables of its own; the result is the same for any number. The
// progress goes to settings.progress when given. WorkStopped, with nothing changed, when
// settings.stop is requested before the last word is placed.
int FindWord(SeriesModel& model, const Alphabet& alphabet, CountMode known,
             SeriesModel::WordCosts* costs = nullptr, const EstimationSettings& settings = {});

// The least memory FindWord's tables take for the model's words, known before the observation
// is: the costs of the letters the words use and, with the count unknown, the tables of up to
// `workers` threads for the largest words; with it known, the stages of M_max fragments (the
// programme fits the rest to the budget).
Int64 LeastEstimationBytes(const SeriesModel& model, CountMode known, int workers);

}  // namespace tesselo
