/*
 * Rebuilds the model from defaults: an alphabet built from a freshly constructed random source,
 * the 200-sample standard parameters, and zero noise.
 */
#include "experiment/start_state.h"

#include <memory>

#include "experiment/series_presets.h"
#include "model/random_source.h"

namespace tesselo {

void ResetToStartState(SeriesModel& model) {
  model = SeriesModel{};
  model.alphabet = std::make_unique<Alphabet>();
  RandomSource atStart;
  model.alphabet->Build(atStart);
  SetStandardParameters(model, 200);
  model.noiseLevel = 0;
}

}  // namespace tesselo
