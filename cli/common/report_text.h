#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/common/json_document.h"

// How the commands' reports write numbers.
namespace tesselo::cli {

// A real number, or null for none.
Json OrNull(const std::optional<double>& value);

// The numbers with `separator` between them: "3,11,16".
std::string Joined(std::span<const int> values, std::string_view separator);

// Text of a real number: with six decimals (as printf's %f), or "-" for none.
std::string Fixed(double value);
// The shortest text that reads back as the same real number: "1000", "0.25".
std::string Shortest(double value);
std::string FixedOrDash(const std::optional<double>& value);

}  // namespace tesselo::cli
