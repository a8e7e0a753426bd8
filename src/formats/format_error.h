#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tesselo::formats {

// A file or document that cannot be read as what it should be: what is wrong, and where
// when that is known (the file, or what stands for it such as "standard input"; the line and
// the column, counted from 1, the column in bytes).
struct FormatError {
  // What a reader's caller may want to add advice to.
  enum class Kind {
    kOther,
    kFractionalSample,  // a sample with a fractional part, read without a scale
  };

  explicit FormatError(std::string what, std::string file = {},
                       std::optional<std::int64_t> line = {},
                       std::optional<std::int64_t> column = {}, Kind kind = Kind::kOther)
      : what(std::move(what)), file(std::move(file)), line(line), column(column), kind(kind) {}

  std::string what;
  std::string file;  // empty when the text came from no named source
  std::optional<std::int64_t> line;
  std::optional<std::int64_t> column;
  Kind kind = Kind::kOther;

  // "FILE:LINE:COLUMN: WHAT", with the parts that are known.
  std::string Message() const;
};

// A token as a message shows it: its first 40 bytes at most, cut where a UTF-8 character begins
// and followed by "..." when cut, with control characters written as \xNN.
std::string Shown(std::string_view token);

// The error with its file named, unless it names one already.
FormatError InFile(FormatError error, const std::string& file);

}  // namespace tesselo::formats
