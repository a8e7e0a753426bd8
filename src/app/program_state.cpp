/*
 * Function-local statics give one model and one random source, each built on first use.
 */
#include "app/program_state.h"

namespace tesselo {

SeriesModel& Model() {
  static SeriesModel model;
  return model;
}

RandomSource& ProgramRandomSource() {
  static RandomSource random;
  return random;
}

}  // namespace tesselo
