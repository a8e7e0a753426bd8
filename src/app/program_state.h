#pragma once
#include "model/random_source.h"
#include "model/series_model.h"

namespace tesselo {

// The desktop program's one model: the parameters, the dictionary's copy, the alphabet and the
// last experiment, which every window reads and "Create" writes.
SeriesModel& Model();

// The desktop program's one random source, seeded with the time when the result window is
// created; every experiment of the session draws from it in turn.
RandomSource& ProgramRandomSource();

}  // namespace tesselo
