#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_error.h"

// JSON documents: written with valid UTF-8, and read strictly, with messages that say what is
// wrong.
namespace tesselo::formats {

using Json = nlohmann::ordered_json;

// The deepest nesting a document may have: the program's own are at most 4 levels deep, and
// deeper ones are refused while they are parsed, before anything can recurse through them.
inline constexpr int kDeepestNesting = 16;

// The document's text on one line, ended by a line break. Text that is not valid UTF-8 (a
// file name from the system, say) has each bad byte replaced by U+FFFD.
std::string DocumentText(const Json& document);

// A JSON object written member by member, in order, into the text DocumentText gives for the
// same object built as Json, but for lists of whole numbers, which are written directly: the
// millions of samples of a long signal are not made Json values first.
class ObjectText {
 public:
  ObjectText& Add(const char* key, const Json& value);
  ObjectText& AddWholes(const char* key, std::span<const int> values);
  ObjectText& AddObject(const char* key, const ObjectText& object);

  // The object's text.
  std::string Text() const { return text_ + "}"; }
  // The object as a document: its text and a line break. The object is used up.
  std::string DocumentText() &&;

 private:
  void Key(const char* key);

  std::string text_ = "{";
};

// The document in `text`; FormatError when it is not JSON (a truncated file, say), holds a
// number beyond range or is nested deeper than kDeepestNesting.
Json ParseDocument(std::string_view text);

// The value of `key` in `object`; FormatError when it is not an object or has no such key.
const Json& Field(const Json& object, const char* key);

// The values of keys, read strictly: FormatError when the key is missing or its value is
// not what is asked for.
std::int64_t ReadWhole(const Json& object, const char* key, std::int64_t lowest,
                       std::int64_t highest);
std::vector<int> ReadWholeList(const Json& object, const char* key);
std::vector<std::uint32_t> ReadUnsignedList(const Json& object, const char* key);  // 32 bits
std::vector<std::vector<int>> ReadWholeLists(const Json& object, const char* key);
double ReadReal(const Json& object, const char* key);                   // finite
double ReadNonNegativeReal(const Json& object, const char* key);        // finite, at least 0
std::vector<double> ReadRealList(const Json& object, const char* key);  // each finite
std::optional<double> ReadRealOrNull(const Json& object, const char* key);
std::optional<std::int64_t> ReadWholeOrNull(const Json& object, const char* key,
                                            std::int64_t lowest, std::int64_t highest);
std::string ReadText(const Json& object, const char* key);
std::vector<std::string> ReadTexts(const Json& object, const char* key);

// A real as JSON: a whole one as an integer ("3", not "3.0"), so that whole values read as whole
// numbers, and a document read back is written the same.
Json RealJson(double value);
Json RealsJson(std::span<const double> values);

// A value, or null for none.
template <typename T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace tesselo::formats
