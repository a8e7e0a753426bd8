/*
 * Builds the text of format errors and quotes tokens for messages. Message puts whichever location
 * parts are set in front of the description, InFile fills in a file only where none is set, and
 * Shown shortens and escapes a token.
 */
#include "formats/format_error.h"

#include <algorithm>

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

std::string Shown(std::string_view token) {
  constexpr std::size_t kShownBytes = 40;
  std::size_t length = std::min(token.size(), kShownBytes);
  // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls where a character begins
  // and never splits one.
  while (length > 0 && length < token.size() &&
         (static_cast<unsigned char>(token[length]) & 0xC0) == 0x80)
    --length;
  std::string shown;
  for (const char c : token.substr(0, length)) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and DEL are escaped; bytes of 0x80 and up pass unchanged, so UTF-8
    // text stays readable.
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
      continue;
    }
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    shown += "\\x";
    shown += kHexDigits[byte >> 4];
    shown += kHexDigits[byte & 0xF];
  }
  return length < token.size() ? shown + "..." : shown;
}

}  // namespace tesselo::formats
