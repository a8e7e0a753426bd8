#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reading the JSON documents the commands write, with messages that say what is wrong.
namespace tesselo::cli {

using Json = nlohmann::ordered_json;

// A document that does not have the shape expected; the text says what is wrong.
struct BadDocument {
  std::string message;
};

// The document in `text`; BadDocument when it is not JSON (a truncated file, say).
Json ParseDocument(std::string_view text);

// The whole content of a file; BadDocument, with the system's reason, when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The value of `key` in `object`; BadDocument when it is not an object or has no such key.
const Json& Field(const Json& object, const char* key);

// The values of keys, read strictly: BadDocument when the key is missing or its value is
// not what is asked for.
std::int64_t ReadWhole(const Json& object, const char* key, std::int64_t lowest,
                       std::int64_t highest);
std::vector<int> ReadWholeList(const Json& object, const char* key);
std::vector<std::vector<int>> ReadWholeLists(const Json& object, const char* key);
double ReadReal(const Json& object, const char* key);  // finite
std::string ReadText(const Json& object, const char* key);
std::vector<std::string> ReadTexts(const Json& object, const char* key);

}  // namespace tesselo::cli
