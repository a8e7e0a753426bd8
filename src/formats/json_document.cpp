/*
 * Reads and writes JSON documents held as nlohmann ordered_json. ParseDocument turns text into a
 * Json value, refusing deep nesting and turning each parser failure into a FormatError. Field and
 * the Read functions then pull values by key; each checks the type and range and throws a
 * FormatError naming the key. DocumentText, ObjectText and RealJson write documents back.
 * ObjectText keeps one string that starts with "{" and stays open until Text or DocumentText
 * closes it, so every member must be added before that call.
 */
#include "formats/json_document.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace tesselo::formats {
namespace {

// Thrown by the parser's callback at the first value nested too deep.
struct TooDeep {};

// The error names the key only and carries no file or line.
FormatError NotHolding(const char* key, const std::string& what) {
  return FormatError{"\"" + std::string(key) + "\" does not hold " + what};
}

bool IsWhole(const Json& value, std::int64_t lowest, std::int64_t highest) {
  if (value.is_number_unsigned()) {
    // Every number of 0 or more is read as unsigned, so the lower bound counts here too.
    const std::uint64_t number = value.get<std::uint64_t>();
    // For lowest 1 and a number of 0, the second test fails. A lowest of 0 or below is met by
    // every unsigned number, so that test is skipped, which also keeps a negative bound from being
    // cast to unsigned.
    return number <= static_cast<std::uint64_t>(highest) &&
           (lowest <= 0 || number >= static_cast<std::uint64_t>(lowest));
  }
  // A float such as 3.0 is not an integer to the library, so it is refused here even though its
  // value is whole.
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number >= lowest && number <= highest;
}

// A list of whole numbers that T holds; `range` says which, for the message.
template <class T>
std::vector<T> WholeList(const Json& list, const char* key, const char* range) {
  if (!list.is_array()) throw NotHolding(key, "a list of whole numbers");
  std::vector<T> numbers;
  numbers.reserve(list.size());
  for (const Json& item : list) {
    // The bounds come from T, so for uint32_t a -1 or 4294967296 is refused before get<T> narrows
    // it.
    if (!IsWhole(item, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
      throw NotHolding(key, std::string("a list of whole numbers ") + range);
    numbers.push_back(item.get<T>());
  }
  return numbers;
}

std::vector<int> WholeList(const Json& list, const char* key) {
  return WholeList<int>(list, key, "within 32 bits");
}

}  // namespace

// An indent of -1 gives a single line. The replace handler puts U+FFFD in place of each invalid
// UTF-8 byte instead of throwing.
std::string DocumentText(const Json& document) {
  return document.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

ObjectText& ObjectText::Add(const char* key, const Json& value) {
  Key(key);
  // Dumped with the same settings as DocumentText, so both give the same text for the same value.
  text_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return *this;
}

ObjectText& ObjectText::AddWholes(const char* key, std::span<const int> values) {
  Key(key);
  const std::size_t start = text_.size();
  // A whole number of 32 bits takes at most 11 characters, and a comma.
  text_.resize(start + 2 + 12 * values.size());
  char* at = text_.data() + start;
  *at++ = '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) *at++ = ',';
    at = std::to_chars(at, text_.data() + text_.size(), values[i]).ptr;
  }
  *at++ = ']';
  text_.resize(at - text_.data());
  return *this;
}

ObjectText& ObjectText::AddObject(const char* key, const ObjectText& object) {
  Key(key);
  // The nested text is still open, so it is closed here; this gives what object.Text() would.
  text_ += object.text_;
  text_ += '}';
  return *this;
}

// Only callable on an rvalue. The string is moved out, so the object must not be used afterwards.
std::string ObjectText::DocumentText() && {
  text_ += "}\n";
  return std::move(text_);
}

void ObjectText::Key(const char* key) {
  // A size above 1 means a member already follows the "{", so a comma is needed. Dumping the key
  // as Json escapes its quotes and backslashes.
  if (text_.size() > 1) text_ += ',';
  text_ += Json(key).dump();
  text_ += ':';
}

Json ParseDocument(std::string_view text) {
  // The library passes the current nesting depth to the callback as it parses. Throwing stops the
  // parse before anything deeper is built.
  const Json::parser_callback_t refuseTooDeep = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kDeepestNesting) throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, refuseTooDeep);
  } catch (const TooDeep&) {
    throw FormatError{"not a JSON document this program reads (nested deeper than " +
                      std::to_string(kDeepestNesting) + " levels)"};
  } catch (const nlohmann::json::parse_error& error) {
    // An error position at or past the end of the text is reported as a document that ends too
    // early; any other position is reported as a syntax error.
    throw FormatError{
        "not a JSON document (" +
        std::string(error.byte >= text.size() ? "it ends too early" : "a syntax error") +
        " at byte " + std::to_string(error.byte) + ")"};
  } catch (const nlohmann::json::exception&) {
    // Any other library error raised while parsing gets the message about a number beyond range.
    throw FormatError{"not a JSON document this program reads (a number beyond range)"};
  }
}

const Json& Field(const Json& object, const char* key) {
  if (!object.is_object())
    throw FormatError{"expected an object holding \"" + std::string(key) + "\""};
  const auto at = object.find(key);
  if (at == object.end()) throw FormatError{"\"" + std::string(key) + "\" is missing"};
  return *at;
}

std::int64_t ReadWhole(const Json& object, const char* key, std::int64_t lowest,
                       std::int64_t highest) {
  const Json& value = Field(object, key);
  if (!IsWhole(value, lowest, highest))
    throw NotHolding(
        key, "a whole number in " + std::to_string(lowest) + ".." + std::to_string(highest));
  // This cannot overflow, because IsWhole has already held the value within int64 bounds.
  return value.get<std::int64_t>();
}

std::vector<int> ReadWholeList(const Json& object, const char* key) {
  return WholeList(Field(object, key), key);
}

std::vector<std::uint32_t> ReadUnsignedList(const Json& object, const char* key) {
  return WholeList<std::uint32_t>(Field(object, key), key, "from 0 to 4294967295");
}

std::vector<std::vector<int>> ReadWholeLists(const Json& object, const char* key) {
  const Json& lists = Field(object, key);
  if (!lists.is_array()) throw NotHolding(key, "a list of lists of whole numbers");
  std::vector<std::vector<int>> result;
  // Each inner list is checked as 32-bit ints; a message names the key but not which inner list
  // failed.
  for (const Json& list : lists) result.push_back(WholeList(list, key));
  return result;
}

Json RealJson(double value) {
  constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
  // 2^63 is exact as a double. The upper test is strict because 2^63 does not fit in int64, while
  // -2^63 does. So 3.0 becomes 3, while 2.5 and 1e19 stay reals. NaN fails the trunc test, and
  // infinities fail the range test.
  if (std::trunc(value) == value && value >= -kInt64Bound && value < kInt64Bound)
    return Json(static_cast<std::int64_t>(value));
  return Json(value);
}

Json RealsJson(std::span<const double> values) {
  Json list = Json::array();
  for (const double value : values) list.push_back(RealJson(value));
  return list;
}

double ReadReal(const Json& object, const char* key) {
  const Json& value = Field(object, key);
  // Integers pass too and are converted to double; isfinite turns away NaN and infinity in values
  // built in memory.
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw NotHolding(key, "a finite number");
  return value.get<double>();
}

double ReadNonNegativeReal(const Json& object, const char* key) {
  const double value = ReadReal(object, key);
  // A negative zero passes, since it is not below 0.
  if (value < 0) throw NotHolding(key, "a number of at least 0");
  return value;
}

std::vector<double> ReadRealList(const Json& object, const char* key) {
  const Json& list = Field(object, key);
  if (!list.is_array()) throw NotHolding(key, "a list of finite numbers");
  std::vector<double> values;
  for (const Json& value : list) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
      throw NotHolding(key, "a list of finite numbers");
    values.push_back(value.get<double>());
  }
  return values;
}

std::optional<double> ReadRealOrNull(const Json& object, const char* key) {
  // A missing key is still an error through Field. Only an explicit null gives nothing; any other
  // value must be a finite number.
  if (Field(object, key).is_null()) return std::nullopt;
  return ReadReal(object, key);
}

std::optional<std::int64_t> ReadWholeOrNull(const Json& object, const char* key,
                                            std::int64_t lowest, std::int64_t highest) {
  if (Field(object, key).is_null()) return std::nullopt;
  return ReadWhole(object, key, lowest, highest);
}

std::string ReadText(const Json& object, const char* key) {
  const Json& value = Field(object, key);
  if (!value.is_string()) throw NotHolding(key, "a text");
  return value.get<std::string>();
}

std::vector<std::string> ReadTexts(const Json& object, const char* key) {
  const Json& list = Field(object, key);
  if (!list.is_array()) throw NotHolding(key, "a list of texts");
  std::vector<std::string> texts;
  for (const Json& item : list) {
    if (!item.is_string()) throw NotHolding(key, "a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace tesselo::formats
