#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Whether two results of `tesselo-experiment --json` (a study run whole, or merged from its
// shards) are the same study's same result.
namespace tesselo::test_support {

// What tells the two results apart, one line each ("rows[3].rate: 0.25 vs 0.5"); none when
// they are the same. Same means: the same members at the top, "seed", "study" and every other
// member but "rows" equal; the same rows in the same order with the same members; in a row
// the rates and means equal within 1e-12 of their size (a merge adds the shards' sums in
// another order), and every other member (counts, levels, count mode, null or not) exactly
// equal.
std::vector<std::string> StudyDifferences(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace tesselo::test_support
