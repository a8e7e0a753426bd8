// same_study A.json B.json: whether two results of `tesselo-experiment --json` (a study run
// whole, or merged from its shards) are the same study's same result, as StudyDifferences
// (tests/support/study_comparison.h) judges them.
//
// Exit status: 0 the same ("same" on standard output); 1 they differ (each difference on standard
// output); 2 a file that cannot be read or is not such a result.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/study_comparison.h"

namespace {

using nlohmann::json;

constexpr std::size_t kMostShown = 50;

std::optional<json> Load(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "same_study: cannot read " << path << "\n";
    return std::nullopt;
  }
  json document = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    std::cerr << "same_study: " << path << " is not JSON\n";
    return std::nullopt;
  }
  if (!document.is_object() || !document.contains("rows") || !document["rows"].is_array()) {
    std::cerr << "same_study: " << path << " is not a study result (no \"rows\" list)\n";
    return std::nullopt;
  }
  for (const json& row : document["rows"]) {
    if (!row.is_object()) {
      std::cerr << "same_study: " << path << " has a row that is not an object\n";
      return std::nullopt;
    }
  }
  return document;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: same_study A.json B.json\n";
    return 2;
  }
  const std::optional<json> a = Load(argv[1]);
  const std::optional<json> b = Load(argv[2]);
  if (!a || !b) return 2;

  const std::vector<std::string> differences = tesselo::test_support::StudyDifferences(*a, *b);
  if (differences.empty()) {
    std::cout << "same\n";
    return 0;
  }
  for (std::size_t i = 0; i < differences.size() && i < kMostShown; ++i)
    std::cout << differences[i] << "\n";
  if (differences.size() > kMostShown)
    std::cout << "... " << differences.size() - kMostShown << " more differences\n";
  std::cout << differences.size() << " difference(s) between " << argv[1] << " and " << argv[2]
            << "\n";
  return 1;
}
