#pragma once
#include <istream>
#include <string>
#include <vector>

#include "cli/recognize/options.h"
#include "experiment/recognition.h"

namespace tesselo::cli {

// The task the command line and its files describe: the alphabet, the words (checked against
// it), the observation (from `in` for "-") and the bounds. FormatError, naming the file and the
// line (and column) where there is one, when a file cannot be read or used; BadValue for a
// --word that cannot. `samples` receives the observation, which the task views.
RecognitionTask ReadTask(const RecognizeOptions& options, std::istream& in,
                         std::vector<int>& samples);

// How messages name the observation: its file, or "standard input".
std::string ObservationName(const RecognizeOptions& options);

}  // namespace tesselo::cli
