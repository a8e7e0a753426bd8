/*
 * Formats numbers and the parameter record as text for the reports that people read.
 */
#include "cli/common/report_text.h"

#include <cstdio>

namespace tesselo::cli {

std::string Fixed(double value) {
  char text[64];
  // %f writes six decimals: 0.5 becomes 0.500000.
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string FixedOrDash(const std::optional<double>& value) { return value ? Fixed(*value) : "-"; }

std::string ParametersText(const formats::ParametersRecord& p) {
  // The fields follow the record's order, with A_minus written as A-, A_plus as A+ and B_minus as
  // B-.
  return "N = " + std::to_string(p.N) + ", q = " + std::to_string(p.q) +
         ", T_min = " + std::to_string(p.T_min) + ", T_max = " + std::to_string(p.T_max) +
         ", M_min = " + std::to_string(p.M_min) + ", M_max = " + std::to_string(p.M_max) +
         ", A- = " + std::to_string(p.A_minus) + ", A+ = " + std::to_string(p.A_plus) +
         ", B- = " + std::to_string(p.B_minus) + ", B = " + std::to_string(p.B);
}

}  // namespace tesselo::cli
