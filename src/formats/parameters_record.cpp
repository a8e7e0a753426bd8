/*
 * Maps the ten model parameters to and from a JSON object through one table of keys and member
 * pointers, so writing and reading use the same keys in the same order. Of copies them from a
 * SeriesModel, and ParametersFromJson requires every key to hold a 32-bit whole number.
 */
#include "formats/parameters_record.h"

#include <limits>

namespace tesselo::formats {

ParametersRecord ParametersRecord::Of(const SeriesModel& m) {
  // Aggregate initialisation, so this order must follow the order of ParametersRecord's members.
  return {m.N, m.q, m.T_min, m.T_max, m.M_min, m.M_max, m.A_minus, m.A_plus, m.B_minus, m.B};
}

const std::array<ParameterField, 10>& ParameterFields() {
  // Built once, on the first call. The count 10 also appears in the return type, so both change
  // with the list.
  static const std::array<ParameterField, 10> fields = {{{"N", &ParametersRecord::N},
                                                         {"q", &ParametersRecord::q},
                                                         {"T_min", &ParametersRecord::T_min},
                                                         {"T_max", &ParametersRecord::T_max},
                                                         {"M_min", &ParametersRecord::M_min},
                                                         {"M_max", &ParametersRecord::M_max},
                                                         {"A_minus", &ParametersRecord::A_minus},
                                                         {"A_plus", &ParametersRecord::A_plus},
                                                         {"B_minus", &ParametersRecord::B_minus},
                                                         {"B", &ParametersRecord::B}}};
  return fields;
}

Json ParametersJson(const ParametersRecord& p) {
  Json json = Json::object();
  // An ordered Json keeps the keys in table order.
  for (const auto& [key, field] : ParameterFields()) json[key] = p.*field;
  return json;
}

ParametersRecord ParametersFromJson(const Json& json) {
  ParametersRecord p;
  for (const auto& [key, field] : ParameterFields())
    p.*field = static_cast<int>(
        ReadWhole(json, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  return p;
}

}  // namespace tesselo::formats
