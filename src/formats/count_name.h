#pragma once
#include <string>

#include "model/count_mode.h"

namespace tesselo::formats {

// "known" or "unknown": a count mode as the documents, the CSV and the reports name it.
const char* CountName(CountMode count);

// The count mode a name gives; FormatError for any other name.
CountMode CountModeOf(const std::string& name);

}  // namespace tesselo::formats
