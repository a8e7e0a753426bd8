#pragma once
#include <vector>

#include "model/int_math.h"

namespace tesselo {

// The words of a dictionary as given, each a list of letter numbers in 1..letterCount, checked
// in order: at most as many words as the dictionary holds, then word by word its letters and its
// length (1 to the most a word holds). RequestRefused names the first word refused.
std::vector<std::vector<int>> ReadWordValues(const std::vector<std::vector<Int64>>& given,
                                             int letterCount);

// RequestRefused when the dictionary given holds no word at all.
void CheckSomeWords(const std::vector<std::vector<Int64>>& given);

}  // namespace tesselo
