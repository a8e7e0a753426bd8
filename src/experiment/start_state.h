#pragma once
#include "model/series_model.h"

namespace tesselo {

// Puts the model where the desktop program has it once started: the alphabet built from the
// random source's initial state (state 1), the default 200-sample parameters, noise level 0,
// no dictionary and no experiment yet.
void ResetToStartState(SeriesModel& model);

}  // namespace tesselo
