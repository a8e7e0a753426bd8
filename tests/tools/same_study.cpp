// same_study A.json B.json: whether two results of `tesselo-experiment --json` (a study run
// whole, or merged from its shards) are the same study's same result.
//
// Same means: the same members at the top; "seed", "study" and every other member but "rows"
// equal; the same rows in the same order, each with the same members; in a row the means
// and rates (the real-valued members below) equal within 1e-12 relative, since a merge adds
// the shards' sums in another order, and every other member (counts, levels, the count mode,
// null or not) exactly equal.
//
// Exit status: 0 the same; 1 they differ (each difference on standard output); 2 a file
// that cannot be read or is not such a result.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

constexpr double kRelativeTolerance = 1e-12;
constexpr std::array<std::string_view, 6> kRealMembers = {
    "rate", "rateLow", "rateHigh", "meanStartError", "meanNsr", "meanAllNsr"};
constexpr int kMostShown = 50;

bool isReal(const std::string& member) {
  return std::find(kRealMembers.begin(), kRealMembers.end(), member) != kRealMembers.end();
}

std::optional<json> load(const char* path) {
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

class Comparison {
 public:
  void differs(const std::string& where, const std::string& what) {
    if (++differences_ <= kMostShown) std::cout << where << ": " << what << "\n";
  }
  int differences() const { return differences_; }

 private:
  int differences_ = 0;
};

std::string shown(const json& value) {
  // Reals with every digit that tells them apart.
  if (value.is_number_float()) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    return text;
  }
  return value.dump();
}

void compareReal(const std::string& where, const json& a, const json& b, Comparison& out) {
  if (a.is_null() || b.is_null()) {
    if (a.is_null() != b.is_null()) out.differs(where, shown(a) + " vs " + shown(b));
    return;
  }
  if (!a.is_number() || !b.is_number()) {
    out.differs(where, shown(a) + " vs " + shown(b) + " (not numbers)");
    return;
  }
  const double x = a.get<double>();
  const double y = b.get<double>();
  const double scale = std::max(std::fabs(x), std::fabs(y));
  const double gap = std::fabs(x - y);
  if (!(gap <= kRelativeTolerance * scale)) {
    char relative[40];
    std::snprintf(relative, sizeof relative, "%.3g", scale > 0 ? gap / scale : gap);
    out.differs(where, shown(a) + " vs " + shown(b) + " (relative difference " + relative + ")");
  }
}

// The members of one object against the other's, both ways: a member in one only is a
// difference, and compareMember judges those in both.
template <typename CompareMember>
void compareMembers(const std::string& where, const json& a, const json& b, Comparison& out,
                    CompareMember compareMember) {
  for (const auto& [name, value] : a.items()) {
    if (!b.contains(name))
      out.differs(where + name, "only in the first");
    else
      compareMember(where + name, name, value, b.at(name));
  }
  for (const auto& [name, value] : b.items())
    if (!a.contains(name)) out.differs(where + name, "only in the second");
}

void compareRows(const json& a, const json& b, Comparison& out) {
  if (a.size() != b.size())
    out.differs("rows", std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " rows");
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    compareMembers("rows[" + std::to_string(i) + "].", a[i], b[i], out,
                   [&](const std::string& where, const std::string& name, const json& x,
                       const json& y) {
                     if (isReal(name))
                       compareReal(where, x, y, out);
                     else if (x != y)
                       out.differs(where, shown(x) + " vs " + shown(y));
                   });
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: same_study A.json B.json\n";
    return 2;
  }
  const std::optional<json> a = load(argv[1]);
  const std::optional<json> b = load(argv[2]);
  if (!a || !b) return 2;

  Comparison out;
  compareMembers("", *a, *b, out,
                 [&](const std::string& where, const std::string& name, const json& x,
                     const json& y) {
                   if (name == "rows")
                     compareRows(x, y, out);
                   else if (x != y)
                     out.differs(where, shown(x) + " vs " + shown(y));
                 });
  if (out.differences() == 0) return 0;
  if (out.differences() > kMostShown)
    std::cout << "... " << out.differences() - kMostShown << " more differences\n";
  std::cout << out.differences() << " difference(s) between " << argv[1] << " and " << argv[2]
            << "\n";
  return 1;
}
