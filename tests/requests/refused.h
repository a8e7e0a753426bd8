#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "experiment/field_text.h"
#include "requests/request_refusal.h"

// What the request builders refuse, caught for the tests to compare.
namespace tesselo::test_support {

// The refusal `read` throws, or nothing when it throws none.
template <typename Read>
std::optional<RefusedValue> RefusalOf(Read&& read) {
  try {
    read();
  } catch (const RequestRefused& refused) {
    return refused.Refused();
  }
  return std::nullopt;
}

// The rule as a face with the code's names spells it.
inline std::string PlainRule(const RefusedValue& refused) {
  return refused.rule.Spelled(PlainSpelling());
}

// A refusal as expected: the field, the head, the item and the value, and the rule spelled
// plainly. The value is compared only when given.
struct ExpectedRefusal {
  Field field;
  RefusalHead head;
  std::optional<std::size_t> item;
  std::optional<std::string> value;
  std::string rule;
};

inline void ExpectRefusal(const std::optional<RefusedValue>& refused,
                          const ExpectedRefusal& expected) {
  ASSERT_TRUE(refused) << "accepted; expected: " << expected.rule;
  EXPECT_EQ(refused->field, expected.field) << expected.rule;
  EXPECT_EQ(refused->head, expected.head) << expected.rule;
  EXPECT_EQ(refused->item, expected.item) << expected.rule;
  if (expected.value) {
    EXPECT_EQ(refused->value, *expected.value) << expected.rule;
  }
  EXPECT_EQ(PlainRule(*refused), expected.rule);
}

}  // namespace tesselo::test_support
