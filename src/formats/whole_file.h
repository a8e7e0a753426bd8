#pragma once
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

// Files read whole, and written whole or not at all.
namespace tesselo::formats {

// The whole content of a file; FormatError, with the system's reason, when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The file opened for reading; FormatError naming it, with the system's reason, when it cannot
// be opened.
std::ifstream OpenForReading(const std::string& path);

// Why `path` could not take an output file (its folder missing or not writable, or the path
// a folder); nothing when it can. Meant to be asked before a long computation.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Writes `text` to a temporary file beside `path` and renames it to `path`, so that readers
// see the old file or the whole new one; an interruption (Ctrl-C, a termination request)
// waits until the rename is done. Returns why it failed, having removed the temporary file.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace tesselo::formats
