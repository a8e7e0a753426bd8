#include "formats/format_error.h"

namespace tesselo::formats {

std::string FormatError::Message() const {
  std::string where = file;
  if (line) where += ":" + std::to_string(*line);
  if (column) where += ":" + std::to_string(*column);
  return where.empty() ? what : where + ": " + what;
}

FormatError InFile(FormatError error, const std::string& file) {
  if (error.file.empty()) error.file = file;
  return error;
}

}  // namespace tesselo::formats
