#pragma once
#include <ostream>

#include "formats/segmentation_document.h"

namespace tesselo::cli {

// A completed segmentation as text for people: its source, the alphabet, the grammar, the
// bounds and gains, the total cost, each series with its letter and starts, one line a fragment
// (start, letter, gain, cost), the residual's sum of squares and ratios, the estimate.
void PrintSegmentation(std::ostream& out, const formats::SegmentationRecord& record);

}  // namespace tesselo::cli
