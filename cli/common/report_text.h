#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "formats/parameters_record.h"

// How the commands' reports for people write numbers.
namespace tesselo::cli {

// Text of a real number: with six decimals (as printf's %f), or "-" for none.
std::string Fixed(double value);
std::string FixedOrDash(const std::optional<double>& value);

// "N = 200, q = 20, ..., B = 180"
std::string ParametersText(const formats::ParametersRecord& p);

}  // namespace tesselo::cli
