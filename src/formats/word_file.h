#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_error.h"

namespace tesselo {
struct DicTable;
}

namespace tesselo::formats {

// A word file: one word a line, as letter numbers L1,L2,... (separated as the numbers of a file
// of samples are), lines starting with '#' comments. Its words in order, at most
// DicTable::kMaxWords of at most DicWord::kMaxLetters letters, each letter in 1..letterCount;
// FormatError naming the file and the line otherwise, or when it holds no word.
std::vector<std::vector<int>> ReadWords(std::istream& in, std::string_view name, int letterCount);

// The dictionary's words 1..NWords as a word file: the pattern's number noted in a comment
// line "# pattern: N" first when there is a pattern, then one word a line, L1,L2,...
std::string WordFileText(const DicTable& dictionary);

// The pattern's number noted in a word file's "# pattern: N" line; nothing when no such line
// holds a whole number.
std::optional<int> NotedPattern(std::string_view text);

}  // namespace tesselo::formats
