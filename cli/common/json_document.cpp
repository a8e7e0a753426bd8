/*
 * Strict readers for the commands' JSON documents, built on nlohmann's ordered_json. A file's text
 * is read whole and parsed, and Field then finds each key, which is checked for its type and
 * range. Every failure becomes a BadDocument whose message names the key and what it should hold.
 * IsWhole is the range test shared by all the whole-number reads.
 */
#include "cli/common/json_document.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace tesselo::cli {

Json ParseDocument(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // An error at or past the text's last byte means the input stopped before the value closed, as
    // a truncated file does; an error anywhere earlier is reported as a syntax error.
    throw BadDocument{
        "not a JSON document (" +
        std::string(error.byte >= text.size() ? "it ends too early" : "a syntax error") +
        " at byte " + std::to_string(error.byte) + ")"};
  } catch (const nlohmann::json::exception&) {
    // Every other nlohmann exception raised while parsing gets this one message.
    throw BadDocument{"not a JSON document this program reads (a number beyond range)"};
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // The buffer is copied only when the file opened; if the open failed or the read went bad,
  // strerror(errno) supplies the system's reason.
  if (file) text << file.rdbuf();
  if (!file || file.bad())
    throw BadDocument{std::string("cannot be read: ") + std::strerror(errno)};
  return text.str();
}

const Json& Field(const Json& object, const char* key) {
  if (!object.is_object())
    throw BadDocument{"expected an object holding \"" + std::string(key) + "\""};
  const auto at = object.find(key);
  if (at == object.end()) throw BadDocument{"\"" + std::string(key) + "\" is missing"};
  return *at;
}

namespace {

BadDocument NotHolding(const char* key, const std::string& what) {
  return BadDocument{"\"" + std::string(key) + "\" does not hold " + what};
}

bool IsWhole(const Json& value, std::int64_t lowest, std::int64_t highest) {
  if (value.is_number_unsigned()) {
    // Every number of 0 or more is read as unsigned, so the lower bound counts here too.
    const std::uint64_t number = value.get<std::uint64_t>();
    // Any unsigned value meets a lower bound of 0 or below, so the bound is tested only when it is
    // positive; with lowest 1, the value 0 fails.
    return number <= static_cast<std::uint64_t>(highest) &&
           (lowest <= 0 || number >= static_cast<std::uint64_t>(lowest));
  }
  // Floats and non-numbers fail here, so 3.0 is not taken as a whole number.
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number >= lowest && number <= highest;
}

std::vector<int> WholeList(const Json& list, const char* key) {
  if (!list.is_array()) throw NotHolding(key, "a list of whole numbers");
  std::vector<int> numbers;
  for (const Json& item : list) {
    // Each item is checked against the int range first, so the get<int> that follows cannot narrow
    // it.
    if (!IsWhole(item, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      throw NotHolding(key, "a list of whole numbers within 32 bits");
    numbers.push_back(item.get<int>());
  }
  return numbers;
}

}  // namespace

std::int64_t ReadWhole(const Json& object, const char* key, std::int64_t lowest,
                       std::int64_t highest) {
  const Json& value = Field(object, key);
  if (!IsWhole(value, lowest, highest))
    throw NotHolding(
        key, "a whole number in " + std::to_string(lowest) + ".." + std::to_string(highest));
  // The value is read as int64 only after IsWhole has confirmed it lies within lowest..highest.
  return value.get<std::int64_t>();
}

std::vector<int> ReadWholeList(const Json& object, const char* key) {
  return WholeList(Field(object, key), key);
}

std::vector<std::vector<int>> ReadWholeLists(const Json& object, const char* key) {
  const Json& lists = Field(object, key);
  // This check makes the message name a list of lists; each inner list is then checked by
  // WholeList under the same key.
  if (!lists.is_array()) throw NotHolding(key, "a list of lists of whole numbers");
  std::vector<std::vector<int>> result;
  for (const Json& list : lists) result.push_back(WholeList(list, key));
  return result;
}

double ReadReal(const Json& object, const char* key) {
  const Json& value = Field(object, key);
  // is_number accepts integers and floats alike, so 3 reads as 3.0; only a non-number or a
  // non-finite value is refused.
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw NotHolding(key, "a finite number");
  return value.get<double>();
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
    // One item that is not a text refuses the whole list, with the same message as a value that is
    // not a list.
    if (!item.is_string()) throw NotHolding(key, "a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace tesselo::cli
