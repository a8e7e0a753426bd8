#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Output files that are written whole or not at all.
namespace tesselo::cli {

// Why `path` could not take an output file (its folder missing or not writable, or the path
// a folder); nothing when it can. Meant to be asked before a long computation.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Writes `text` to a temporary file beside `path` and renames it to `path`, so that readers
// see the old file or the whole new one; an interruption (Ctrl-C, a termination request)
// waits until the rename is done. Returns why it failed, having removed the temporary file.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view text);

// Writes `text` whole to `file`, or to `out` when no file is given. Returns why it failed.
std::optional<std::string> Deliver(std::string_view text, const std::optional<std::string>& file,
                                   std::ostream& out);

}  // namespace tesselo::cli
