#pragma once
#include <ostream>

#include "formats/recognition_document.h"

namespace tesselo::cli {

// A completed recognition as text for people: its source, the alphabet, the parameters, the
// count, the found word, every word's cost best first and the margin, each series with its
// letter and starts, the estimate, the residual's sum of squares and ratios.
void PrintRecognition(std::ostream& out, const formats::RecognitionRecord& record);

}  // namespace tesselo::cli
