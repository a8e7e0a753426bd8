#include "formats/format_error.h"

namespace tesselo::formats {

std::string FormatError::Message() const {
  std::string where = file;
  if (line) where += ":" + std::to_string(*line);
  if (column) where += ":" + std::to_string(*column);
  return where.empty() ? what : where + ": " + what;
}

std::string ScaleAdvice(std::string_view giveScale, std::string_view example) {
  return ": give " + std::string(giveScale) +
         " to multiply every sample by S and round it to a whole number (e.g. " +
         std::string(example) + ")";
}

FormatError InFile(FormatError error, const std::string& file) {
  if (error.file.empty()) error.file = file;
  return error;
}

}  // namespace tesselo::formats
