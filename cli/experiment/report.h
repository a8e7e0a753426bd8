#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common/json_document.h"
#include "experiment/experiment_run.h"
#include "model/series_model.h"

namespace tesselo::cli {

// One completed run as the model and the outcome leave it.
struct RunReport {
  std::uint32_t seed;
  int known;
  const SeriesModel& model;
  const ExperimentOutcome& outcome;
};

Json RunJson(const RunReport& run);
void PrintRun(std::ostream& out, const RunReport& run);

// The series parameters a run or a study used.
struct ParametersRecord {
  int N = 0, q = 0, T_min = 0, T_max = 0, M_min = 0, M_max = 0;
  int A_minus = 0, A_plus = 0, B_minus = 0, B = 0;

  static ParametersRecord Of(const SeriesModel& model);
  bool operator==(const ParametersRecord&) const = default;
};

// Each parameter's key, as JSON and CSV name it, and its place in the record, in order.
struct ParameterField {
  const char* key;
  int ParametersRecord::*field;
};
const std::array<ParameterField, 10>& ParameterFields();

Json ParametersJson(const ParametersRecord& p);
// Reads what ParametersJson writes; BadDocument on anything else.
ParametersRecord ParametersFromJson(const Json& json);
// "N = 200, q = 20, ..., B = 180"
std::string ParametersText(const ParametersRecord& p);

// "known" or "unknown".
const char* CountName(int known);

// A real number, or null for none.
Json OrNull(const std::optional<double>& value);

// The numbers with `separator` between them: "3,11,16".
std::string Joined(std::span<const int> values, std::string_view separator);

// Text of a real number: with six decimals (as printf's %f), or "-" for none.
std::string Fixed(double value);
std::string FixedOrDash(const std::optional<double>& value);

}  // namespace tesselo::cli
