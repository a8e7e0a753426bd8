#pragma once
#include <optional>
#include <string>
#include <variant>

#include "cli/common/command_exit.h"
#include "cli/common/option_spelling.h"
#include "requests/recognition_request.h"
#include "requests/segmentation_request.h"

namespace tesselo::cli {

// What `tesselo-recognize` was asked to do: a recognition by a dictionary or a segmentation by
// a grammar (its files read afterwards), and where the report goes.
struct RecognizeOptions {
  std::variant<RecognitionRequest, SegmentationRequest> request;
  GivenTexts texts;  // for the messages about the words, read with the files
  bool json = false;
  bool csv = false;                   // a segmentation's fragments as CSV
  std::optional<std::string> output;  // standard output when not given
  bool quiet = false;                 // no progress line
};

// Reads the command line (argv[0] is the program); no argument at all gets a short usage.
std::variant<RecognizeOptions, EarlyExit> ParseRecognizeOptions(int argc, const char* const* argv);

}  // namespace tesselo::cli
