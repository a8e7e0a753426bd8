/*
 * Converts a count mode to and from its name; CountName gives "unknown" for every mode other than
 * kKnown, and CountModeOf throws FormatError quoting any other name.
 */
#include "formats/count_name.h"

#include "formats/format_error.h"

namespace tesselo::formats {

const char* CountName(CountMode count) { return count == CountMode::kKnown ? "known" : "unknown"; }

CountMode CountModeOf(const std::string& name) {
  if (name == "known") return CountMode::kKnown;
  if (name == "unknown") return CountMode::kUnknown;
  throw FormatError{"count mode \"" + name + "\" is neither known nor unknown"};
}

}  // namespace tesselo::formats
