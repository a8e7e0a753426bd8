#pragma once
#include <array>

#include "formats/json_document.h"
#include "model/series_model.h"

namespace tesselo::formats {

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

// The "parameters" object of a document.
Json ParametersJson(const ParametersRecord& p);
// Reads what ParametersJson writes; FormatError on anything else.
ParametersRecord ParametersFromJson(const Json& json);

}  // namespace tesselo::formats
