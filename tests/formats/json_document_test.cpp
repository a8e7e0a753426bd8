#include "formats/json_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tesselo::formats {
namespace {

std::string Nested(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string RefusalOf(const std::string& text) {
  try {
    ParseDocument(text);
  } catch (const FormatError& error) {
    return error.Message();
  }
  return "read";
}

// Deep documents are refused while they are parsed, before anything recursive touches them:
// deep alone, or deep beside keys of a real document.
TEST(ParseDocument, RefusesNestingDeeperThanTheDocumentsNeed) {
  const std::string tooDeep =
      "not a JSON document this program reads (nested deeper than 16 levels)";
  EXPECT_EQ(RefusalOf(Nested(kDeepestNesting, "1")), "read");
  EXPECT_EQ(RefusalOf(Nested(kDeepestNesting + 1, "1")), tooDeep);
  EXPECT_EQ(RefusalOf(R"({"a":)" + Nested(100000, "") + R"(,"b":1})"), tooDeep);
  EXPECT_EQ(RefusalOf(Nested(100000, "")), tooDeep);
  std::string objects;
  for (int level = 0; level < 100000; ++level) objects += R"({"a":)";
  EXPECT_EQ(RefusalOf(objects), tooDeep);
}

TEST(ParseDocument, SaysWhereTheTextStopsBeingJson) {
  EXPECT_EQ(RefusalOf(R"({"a": [1, 2)"), "not a JSON document (it ends too early at byte 12)");
  EXPECT_EQ(RefusalOf(R"({"a": x})"), "not a JSON document (a syntax error at byte 7)");
  EXPECT_EQ(RefusalOf("1e999"), "not a JSON document this program reads (a number beyond range)");
}

// Text from outside, such as a file name, is written as valid UTF-8 whatever its bytes.
TEST(DocumentText, ReplacesBytesThatAreNotUtf8) {
  const Json document = {{"observation", "obs\xff.csv"}, {"accented", "\xC3\xA9t\xC3\xA9"}};
  EXPECT_EQ(DocumentText(document),
            "{\"observation\":\"obs\xEF\xBF\xBD.csv\",\"accented\":\"\xC3\xA9t\xC3\xA9\"}\n");
}

}  // namespace
}  // namespace tesselo::formats
