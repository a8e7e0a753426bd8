/*
 * Compares two parsed study results member by member and collects each difference as one line,
 * "where: what". StudyDifferences walks the top-level members through Comparison::Members, sending
 * "rows" to Rows and judging every other member exactly. Rows pairs rows by index and compares
 * each pair's members, the ones named in kRealMembers within a relative tolerance. All lines
 * gather in one vector, which Take hands back at the end.
 */
#include "support/study_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tesselo::test_support {
namespace {

using nlohmann::json;

// Two reals are equal when their gap is at most this fraction of the larger magnitude.
constexpr double kRelativeTolerance = 1e-12;
constexpr std::array<std::string_view, 9> kRealMembers = {
    "rate",       "rateLow",      "rateHigh",      "meanStartError", "meanNsr",
    "meanAllNsr", "startErrorSd", "startErrorLow", "startErrorHigh"};

bool IsReal(const std::string& member) {
  return std::find(kRealMembers.begin(), kRealMembers.end(), member) != kRealMembers.end();
}

// A value as the differences show it; reals with every digit that tells them apart.
std::string Shown(const json& value) {
  if (!value.is_number_float()) return value.dump();
  char text[40];
  // Seventeen significant digits are enough to tell any two distinct doubles apart.
  std::snprintf(text, sizeof text, "%.17g", value.get<double>());
  return text;
}

class Comparison {
 public:
  void Differs(const std::string& where, const std::string& what) {
    differences_.push_back(where + ": " + what);
  }

  void Exactly(const std::string& where, const json& a, const json& b) {
    if (a != b) Differs(where, Shown(a) + " vs " + Shown(b));
  }

  void Closely(const std::string& where, const json& a, const json& b) {
    // Nulls, strings and other non-numbers fall back to exact equality.
    if (a.is_null() || b.is_null() || !a.is_number() || !b.is_number()) return Exactly(where, a, b);
    const double x = a.get<double>();
    const double y = b.get<double>();
    const double scale = std::max(std::fabs(x), std::fabs(y));
    const double gap = std::fabs(x - y);
    // For example, 1 against 1 + 1e-13 gives a gap of 1e-13, within 1e-12 × 1, so they count as
    // equal; two zeros pass with a gap of 0 ≤ 0.
    if (gap <= kRelativeTolerance * scale) return;
    char relative[40];
    // The relative figure divides by scale only when scale is positive.
    std::snprintf(relative, sizeof relative, "%.3g", scale > 0 ? gap / scale : gap);
    Differs(where, Shown(a) + " vs " + Shown(b) + " (relative difference " + relative + ")");
  }

  // The members of one object against the other's, both ways: a member in one only is a
  // difference, and `compare` judges those in both.
  template <typename Compare>
  void Members(const std::string& where, const json& a, const json& b, Compare compare) {
    // If either side is not an object, the two are compared whole.
    if (!a.is_object() || !b.is_object()) return Exactly(where, a, b);
    for (const auto& [name, value] : a.items()) {
      if (!b.contains(name))
        Differs(where + name, "only in the first");
      else
        compare(where + name, name, value, b.at(name));
    }
    for (const auto& [name, value] : b.items())
      if (!a.contains(name)) Differs(where + name, "only in the second");
  }

  void Rows(const json& a, const json& b) {
    if (!a.is_array() || !b.is_array()) return Exactly("rows", a, b);
    // A difference in length is reported once, and then only the common leading rows are paired.
    if (a.size() != b.size())
      Differs("rows", std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " rows");
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      Members("rows[" + std::to_string(i) + "].", a[i], b[i],
              [&](const std::string& where, const std::string& name, const json& x, const json& y) {
                if (IsReal(name))
                  Closely(where, x, y);
                else
                  Exactly(where, x, y);
              });
  }

  // Moves the collected lines out, so it should be called once, after every comparison.
  std::vector<std::string> Take() { return std::move(differences_); }

 private:
  std::vector<std::string> differences_;
};

}  // namespace

std::vector<std::string> StudyDifferences(const json& a, const json& b) {
  Comparison comparison;
  comparison.Members(
      "", a, b,
      [&](const std::string& where, const std::string& name, const json& x, const json& y) {
        if (name == "rows")
          comparison.Rows(x, y);
        else
          comparison.Exactly(where, x, y);
      });
  return comparison.Take();
}

}  // namespace tesselo::test_support
