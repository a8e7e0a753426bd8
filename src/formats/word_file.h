#pragma once
#include <istream>
#include <string_view>
#include <vector>

#include "formats/format_error.h"

namespace tesselo::formats {

// A word file: one word a line, as letter numbers L1,L2,... (separated as the numbers of a file
// of samples are), lines starting with '#' comments. Its words in order, at most
// DicTable::kMaxWords of at most DicWord::kMaxLetters letters, each letter in 1..letterCount;
// FormatError naming the file and the line otherwise, or when it holds no word.
std::vector<std::vector<int>> ReadWords(std::istream& in, std::string_view name, int letterCount);

}  // namespace tesselo::formats
