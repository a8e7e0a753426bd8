/*
 * Sends output either to a named file through formats::WriteWholeFile, returning that call's
 * failure text, or to a stream.
 */
#include "cli/common/output_file.h"

#include "formats/whole_file.h"

namespace tesselo::cli {

std::optional<std::string> Deliver(std::string_view text, const std::optional<std::string>& file,
                                   std::ostream& out) {
  if (file) return formats::WriteWholeFile(*file, text);
  out << text << std::flush;
  return std::nullopt;
}

}  // namespace tesselo::cli
