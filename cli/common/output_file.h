#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tesselo::cli {

// Writes `text` whole to `file` (whole or not at all), or to `out` when no file is given.
// Returns why it failed.
std::optional<std::string> Deliver(std::string_view text, const std::optional<std::string>& file,
                                   std::ostream& out);

}  // namespace tesselo::cli
