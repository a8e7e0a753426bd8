#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/int_math.h"

// Reading the values of the commands' options.
namespace tesselo::cli {

// A command-line value that cannot be used; its text names the option and the value.
struct BadValue {
  std::string message;
};

// The text in double quotes, as the messages quote values.
std::string Quoted(std::string_view text);

// The comma-separated whole numbers of an option's value, each within 32 bits.
std::vector<Int64> WholeNumbers(std::string_view option, std::string_view text);

// The comma-separated numbers of an option's value, each finite.
std::vector<double> RealNumbers(std::string_view option, std::string_view text);

// The words of repeated --word options, each read as letter numbers L1,L2,... in order.
std::vector<std::vector<Int64>> GivenWords(const std::vector<std::string>& texts);

}  // namespace tesselo::cli
