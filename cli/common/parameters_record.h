#pragma once
#include <array>
#include <string>

#include "cli/common/json_document.h"
#include "model/series_model.h"

namespace tesselo::cli {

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

}  // namespace tesselo::cli
